#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"

#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "services/store/floor_plan/floor_plan_service.h"
#include "services/store/party/party_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/enter_name.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dialogs/show_share_table.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_orders.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_preview_actions.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/failure_text.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/translations.h"
#include "utils/async/debouncer.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/typed_name.h"

namespace landscape {

namespace {

const QString kDineInMode = QStringLiteral("dinein");
const QString kBarMode = QStringLiteral("bar");

std::shared_ptr<ValueHolder<std::optional<QString>>> _dineInSectionHolder(const QString& mode) {
  try {
    if (mode == kDineInMode) return AppWideProviders::sectionHolder(AppWideProviders::selectedDineInSection);
    if (mode == kBarMode) return AppWideProviders::sectionHolder(AppWideProviders::selectedBarSection);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in: no chosen section:" << e.what();
  }
  return nullptr;
}

std::shared_ptr<ValueHolder<bool>> _dineInFlag(const QString& name) {
  try {
    return AppWideProviders::flag(name);
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The section of the store data with that id; none without one.
FloorSection::Ptr _dineInStoreSection(const std::optional<QString>& id) {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data || !id) return nullptr;
  for (const FloorSection::Ptr& section : data->floorSections)
    if (section && section->id == *id) return section;
  return nullptr;
}

bool _dineInSkipsPin() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->posDisplaySetting && data->posDisplaySetting->skipTablePin.value_or(false);
}

}  // namespace

DineInPage::DineInPage(QString floorType, QWidget* parent)
    : PageBase(parent),
      _mode(std::move(floorType)),
      _editFlag(std::make_shared<FloorEditFlag>(false)),
      _shown(std::make_shared<ShownFloorSection>(nullptr)),
      _actions(std::make_unique<DineInPreviewActions>(this, _mode)) {
  setObjectName("DineInPage");
  auto* fill = new QVBoxLayout(this);
  fill->setContentsMargins(0, 0, 0, 0);
  QPointer<DineInPage> self(this);
  FloorPlanPage::Options options;
  options.mode = _mode;
  options.gridStep = 10.5;
  options.sections = sections();
  options.onTable = [self](FloorSectionTable::Ptr table) {
    if (!self) return;
    Debouncer::debounce(kTableTag, kTableDebounceMs, self.data(), [self, table] {
      if (self) spawn(self->tableOnClicked(table), self.data());
    });
  };
  options.editFlag = _editFlag;
  options.shown = _shown;
  options.onSwitch = [self](QString id) {
    if (self) spawn(self->switchAndReloadFloor(id), self.data());
  };
  _floor = new FloorPlanPage(std::move(options));
  _frame = new PosMainContent({.body = _floor, .key = QStringLiteral("DineInPageFrame")}, this);
  fill->addWidget(_frame);

  if (_mode == kDineInMode || _mode == kBarMode) {
    const auto holder = _dineInSectionHolder(_mode);
    if (_mode == kDineInMode) _eventToken = UdpEventManager::AddUpdateFloorPlanEventHandler([self] {
      if (self) spawn(self->reloadFloor(), self.data());
    });
    else _eventToken = UdpEventManager::AddUpdateBarPlanEventHandler([self] {
      if (self) spawn(self->reloadFloor(), self.data());
    });
    _registered = true;
    _shown->setState(_dineInStoreSection(holder ? holder->state() : std::nullopt));
    spawn(reloadFloor(), this);
  }
  // The store data names the sections; a new payload lists them again.
  shows({DataService::providerName}, {.language = false, .scale = false, .theme = false});
  if (auto preview = _dineInFlag(AppWideProviders::showOrderPreview)) {
    connect(preview.get(), &StateHolder::changed, this, [self] {
      if (self) self->_scheduleAutoPreview();
    });
  }
  _scheduleAutoPreview();
}

DineInPage::~DineInPage() {
  if (!_registered) return;
  if (_mode == kDineInMode) UdpEventManager::RemoveUpdateFloorPlanEventHandler(_eventToken);
  else UdpEventManager::RemoveUpdateBarPlanEventHandler(_eventToken);
}

QList<FloorSection::Ptr> DineInPage::sections() const {
  QList<FloorSection::Ptr> out;
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) return out;
  for (const FloorSection::Ptr& section : data->floorSections)
    if (section && section->floorType == _mode) out.append(section);
  return out;
}

QCoro::Task<> DineInPage::switchAndReloadFloor(QString sectionId) {
  if (_editFlag->state()) co_return;
  if (const auto holder = _dineInSectionHolder(_mode)) holder->setState(sectionId);
  spawn(reloadFloor(), this);
}

QCoro::Task<> DineInPage::reloadFloor() {
  if (_editFlag->state()) co_return;
  const auto holder = _dineInSectionHolder(_mode);
  if (!holder || !holder->state()) co_return;
  const QString id = *holder->state();
  if (LocalStorage::isDemoMode()) {
    // The demo store has no server: its sections are the store data's own.
    _shown->setState(_dineInStoreSection(id));
    co_return;
  }
  QPointer<DineInPage> self(this);
  const quint64 ticket = ++_floorIssued;
  FloorSection::Ptr section;
  try {
    section = co_await FloorPlanService::getFloorPlanById(id, _mode);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in: the section was not loaded:" << e.what();
    co_return;
  }
  // An answer to an older load than the one on screen is dropped, and so is one that comes
  // back while the editor is open.
  if (!self || !section || ticket < _floorShown || _editFlag->state()) co_return;
  _floorShown = ticket;
  _shown->setState(section);
}

QCoro::Task<> DineInPage::tableOnClicked(FloorSectionTable::Ptr table) {
  QPointer<DineInPage> self(this);
  if (!table) co_return;
  if (_dineInSkipsPin()) {
    co_await loadTable(table);
    co_return;
  }
  // A signed-in staff member who may take orders opens the table at once; the pad opens only
  // when nobody is signed in or the one signed in lacks the right.
  PosStaffPasscode::Options asked;
  asked.permissions.append(StaffPermission::takeOrder);
  asked.checkCurrentStaff = true;
  const std::optional<Staff> signedIn = StaffService::read()->state();
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(asked));
  if (!self || !staff) co_return;
  // The one who opened the table takes its order.
  if (!signedIn || signedIn->id != staff->id) {
    co_await StaffService::read()->setStaff(staff);
    if (!self) co_return;
  }
  co_await loadTable(table);
}

QCoro::Task<> DineInPage::loadTable(FloorSectionTable::Ptr table) {
  QPointer<DineInPage> self(this);
  const QString name = table ? table->name.value_or(QString()) : QString();
  const quint64 ticket = ++_tapIssued;
  QList<Party> parties;
  if (LocalStorage::isDemoMode()) {
    // The demo store keeps its parties as its open orders: a seated table opens its order again.
    const std::shared_ptr<TakingOrder> orders = TakingOrder::read();
    if (const Order::Ptr seated = orders ? orders->openDemoOrderAtTable(name) : nullptr) {
      if (ticket != _tapIssued) co_return;
      orders->updateState(seated);
      if (Navigator* nav = Navigator::rootOf(this)) nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
      co_return;
    }
  } else {
    try {
      parties = co_await PartyService::read()->getPartiesByTableName(name, _mode);
    } catch (const std::exception& e) {
      if (self) LoadingWidget::showMessage(FailureText::of(e));
      co_return;
    }
  }
  // A lookup overtaken by a newer tap leaves the newer one to decide.
  if (!self || ticket != _tapIssued) co_return;
  co_await handleTableOrderList(std::move(parties), name);
}

QCoro::Task<> DineInPage::handleTableOrderList(QList<Party> parties, QString tableName) {
  if (parties.size() == 1 && parties.first().orders.size() == 1) {
    const PartyOrder order = parties.first().orders.first();
    co_await showOrderPreview(parties.first(), tableName, order.orderID.value_or(QString()), order.orderStatus);
    co_return;
  }
  if (parties.isEmpty()) {
    co_await newTableOrder(tableName);
    co_return;
  }
  if (parties.size() == 1 && parties.first().orders.isEmpty()) {
    // A party without orders has nothing to open; the table is seated anew.
    co_await newTableOrder(tableName);
    co_return;
  }
  co_await _handleShareTableChoice(std::move(parties), tableName);
}

QCoro::Task<> DineInPage::newTableOrder(QString tableName) {
  QPointer<DineInPage> self(this);
  QPointer<Navigator> nav(Navigator::rootOf(this));
  if (!nav) co_return;
  if (_mode == kBarMode) {
    std::optional<QString> name;
    const auto ask = _dineInFlag(AppWideProviders::barAskForName);
    if (ask && ask->state()) {
      const std::optional<QString> typed = co_await EnterName::ask(this, QStringLiteral("barArea.customerName"));
      // Without a name (spaces only are none) the tab does not open.
      if (typed) name = typedName(*typed);
      if (!self || !name) co_return;
    }
    TakingOrder::CreateOptions created;
    created.customerName = name;
    created.tableName = tableName;
    spawn(createFloorOrder(QStringLiteral("bar"), std::move(created)), nullptr);
    if (nav) nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
    co_return;
  }
  NumberInputPopup::Options asked;
  asked.title = i18n("numberGuest");
  asked.inputType = QStringLiteral("int");
  const QVariant answer = co_await nav->showDialog(new NumberInputPopup(std::move(asked)),
                                                   DialogOptions().dismissible(false).named("Dialog"));
  if (!self || !nav || !answer.isValid() || answer.isNull()) co_return;
  bool ok = false;
  const qint64 guests = answer.toLongLong(&ok);
  if (!ok || guests <= 0) co_return;
  TakingOrder::CreateOptions created;
  created.guests = guests;
  created.tableName = tableName;
  spawn(createFloorOrder(QStringLiteral("stay"), std::move(created)), nullptr);
  nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
}

QCoro::Task<> DineInPage::showOrderPreview(std::optional<Party> party, QString tableName, QString orderId,
                                           std::optional<QString> orderStatus) {
  QPointer<DineInPage> self(this);
  _previewFlag = true;
  OrderPreview::Options options;
  options.orderId = orderId;
  options.party = party;
  options.source = QStringLiteral("floor_plan");
  options.showActions = true;
  options.partyOrderStatus = orderStatus;
  const QVariant answer = co_await OrderPreview::show(this, std::move(options));
  if (!self) co_return;
  _previewFlag = false;
  if (auto preview = _dineInFlag(AppWideProviders::showOrderPreview)) preview->setState(false);
  if (!answer.canConvert<OrderPreviewDineinActionButton>() ||
      answer.metaType() != QMetaType::fromType<OrderPreviewDineinActionButton>())
    co_return;
  co_await _actions->handleOrderPreviewResponse(orderId, answer.value<OrderPreviewDineinActionButton>(), tableName,
                                                party);
}

void DineInPage::build() { _floor->setSections(sections()); }

void DineInPage::_scheduleAutoPreview() {
  const auto preview = _dineInFlag(AppWideProviders::showOrderPreview);
  if (!preview || !preview->state()) return;
  QPointer<DineInPage> self(this);
  _autoPreviewTimer = Clock::instance().singleShot(kAutoPreviewMs, this, [self] {
    if (self) spawn(self->_autoPreview(), self.data());
  });
}

QCoro::Task<> DineInPage::_autoPreview() {
  QPointer<DineInPage> self(this);
  if (_previewFlag == false) co_return;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) co_return;
  std::optional<Party> party;
  try {
    party = co_await PartyService::read()->getPartyByOrderId(order->id);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "dine-in: the order's party was not found:" << e.what();
  }
  if (!self) co_return;
  co_await showOrderPreview(party, order->tableName.value_or(QString()), order->id,
                            order->orderStatus);
}

QCoro::Task<> DineInPage::_handleShareTableChoice(QList<Party> parties, QString tableName) {
  QPointer<DineInPage> self(this);
  const QVariant chosen = co_await ShowShareTable::ask(this, parties, tableName);
  if (!self) co_return;
  if (chosen.metaType() == QMetaType::fromType<QString>() && chosen.toString() == "addParty") {
    co_await newTableOrder(tableName);
    co_return;
  }
  if (chosen.metaType() != QMetaType::fromType<Party>()) co_return;
  const Party party = chosen.value<Party>();
  if (party.orders.size() == 1) {
    const PartyOrder order = party.orders.first();
    co_await showOrderPreview(party, tableName, order.orderID.value_or(QString()), order.orderStatus);
    co_return;
  }
  if (party.orders.isEmpty()) co_return;
  const QVariant picked = co_await ShowShareOrder::ask(this, party);
  if (!self) co_return;
  if (picked.metaType() == QMetaType::fromType<PartyOrder>()) {
    const PartyOrder order = picked.value<PartyOrder>();
    co_await showOrderPreview(party, tableName, order.orderID.value_or(QString()), order.orderStatus);
  } else if (picked.metaType() == QMetaType::fromType<ActionButton>()) {
    co_await _actions->handlePartyAction(picked.value<ActionButton>(), party);
  }
}

}  // namespace landscape
