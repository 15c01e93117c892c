#include "providers/order_provider/taking_order.h"

#include <QLoggingCategory>
#include <QPointer>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <exception>
#include <functional>

#include "extensions/double_extension.h"
#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/general/menu/menu_item.h"
#include "models/general/menu/menu_item_modifier_group.h"
#include "models/general/menu/modifier_group.h"
#include "models/general/staff/staff.h"
#include "models/vesk/data/data.h"
#include "models/vesk/order/create_order_request.h"
#include "models/vesk/order_detail/add_item_request.h"
#include "models/vesk/order_detail/break_line_request.h"
#include "models/vesk/order_detail/full_detail_request.h"
#include "models/vesk/order_detail_history/order_detail_history.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/data/data_service.h"
#include "utils/alert_sink.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"

Q_LOGGING_CATEGORY(lcTakingOrder, "pos.taking_order")

namespace {

const QString kDetail = QStringLiteral("detail");
const QString kComboDetail = QStringLiteral("combo_detail");
const QString kModifier = QStringLiteral("modifier");
const QString kComboModifier = QStringLiteral("combo_modifier");

qint64& _demoCounter() {
  static qint64 counter = 1;
  return counter;
}

bool _isNoteKind(const QString& kind) {
  return kind == kDetail || kind == kComboDetail || kind == kModifier || kind == kComboModifier;
}

// Throws when the holder went away while a call was in flight.
void _checkAlive(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

bool _printerNumSlip() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->printerSetting && data->printerSetting->printerNumSlip;
}

}  // namespace

QHash<QString, OrderDetail::Ptr>& orderDetailsSnapshot() {
  static QHash<QString, OrderDetail::Ptr> snapshot;
  return snapshot;
}

void TakingOrder::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<TakingOrder>(); });
}

void TakingOrder::defineProviders() {
  defineProvider();
  defineSelectionProviders();
  OrderDetailRequest::defineProvider();
  SecondaryScreenService::defineProvider();
}

std::shared_ptr<TakingOrder> TakingOrder::read() { return Providers::read<TakingOrder>(providerName); }

TakingOrder::TakingOrder(std::shared_ptr<KitchenTicketPrinter> printer, std::shared_ptr<SelectedOrderItems> selection,
                         std::shared_ptr<SeatNumber> seat)
    : _printer(std::move(printer)), _selectionHolder(std::move(selection)), _seatNumber(std::move(seat)) {}

TakingOrder::~TakingOrder() = default;

// --- the update rule -----------------------------------------------------------------------

bool TakingOrder::updateState(Order::Ptr order, bool allowNullState, quint64 call) {
  if (call == 0) call = startCall();
  bool replaced = false;
  if ((order || allowNullState) && call >= _applied) {
    _state = std::move(order);
    _applied = call;
    replaced = true;
    if (_state) _selection().rebindReferences(*_state);
  } else if (order && call < _applied) {
    qCInfo(lcTakingOrder) << "An answer older than the order on screen was left out";
  }
  _mirror();
  if (replaced) emit changed();
  return replaced;
}

Order::Ptr TakingOrder::requireOrder() const {
  if (!_state) throw TakingOrderError("There is no order on screen");
  return _state;
}

void TakingOrder::_mirror() { mirrorOrderToCustomerScreens(_state); }

SelectedOrderItems& TakingOrder::_selection() const {
  if (!_selectionHolder) const_cast<TakingOrder*>(this)->_selectionHolder = SelectedOrderItems::read();
  return *_selectionHolder;
}

SeatNumber& TakingOrder::_seatHolder() const {
  if (!_seatNumber) const_cast<TakingOrder*>(this)->_seatNumber = SeatNumber::read();
  return *_seatNumber;
}

qint64 TakingOrder::_seat() const { return _seatHolder().state(); }

std::optional<Staff> TakingOrder::_staff() const { return StaffService::read()->state(); }

QString TakingOrder::_requireStaff() const {
  const std::optional<Staff> staff = _staff();
  if (!staff) throw TakingOrderError("No staff member is signed in");
  return staff->nickName;
}

void TakingOrder::_selectNewestLine(qint64 seat) {
  if (!_state) return;
  OrderDetail::Ptr newest;
  for (const OrderDetail::Ptr& line : _state->getDetails()) {
    if (!line || !line->lastAddedTime) continue;
    if (!newest || line->lastAddedTime->fieldMicros() > newest->lastAddedTime->fieldMicros()) newest = line;
  }
  if (newest) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *newest));
}

QCoro::Task<Order::Ptr> TakingOrder::_batch(QCoro::Task<Order::Ptr> (OrderApi::*call)(const OrderApi::Batch&) const,
                                            OrderApi::Batch requests) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await (api.*call)(requests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// --- lifecycle -----------------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::createOrder(QString orderType) {
  CreateOptions options;
  co_return co_await createOrder(std::move(orderType), options);
}

QCoro::Task<Order::Ptr> TakingOrder::createOrder(QString orderType, CreateOptions options) {
  QPointer<TakingOrder> self(this);
  CreateOrderRequest request;
  request.staff = _requireStaff();
  request.orderType = orderType;
  request.guests = options.guests;
  request.tableName = options.tableName;
  request.customerId = options.customerId;
  request.customerName = options.customerName;
  request.customerPhone = options.customerPhone;
  request.customerAddress = options.customerAddress;
  request.deliveryFee = options.deliveryFee;
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.createOrder(request);
  _checkAlive(self);
  updateState(answer, false, number);
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::subscribeToOrder(QString orderId) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.lockOrderById(orderId);
  _checkAlive(self);
  updateState(answer, true, number);
  _seatHolder().resetSeatNumber();
  _selection().resetSelection();
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<bool> TakingOrder::unsubscribeFromOrder(bool forceUnlock) {
  if (LocalStorage::isDemoMode()) co_return true;
  if (!_state && !forceUnlock) co_return false;
  QPointer<TakingOrder> self(this);
  const OrderApi api = _api.order();
  const bool released = co_await api.unlockOrder();
  _checkAlive(self);
  if (!released) co_return false;
  // Numbered after the release: an edit that answered while the release was on its way is no
  // newer than the clearing, and never puts the released order back on screen.
  updateState(nullptr, true, startCall());
  _seatHolder().resetSeatNumber();
  _selection().resetSelection();
  co_return true;
}

QCoro::Task<bool> TakingOrder::leaveOrder(bool forceUnlock) {
  if (_leaving) co_return false;
  if (!_state && !forceUnlock) co_return false;
  QPointer<TakingOrder> self(this);
  _leaving = true;
  bool released = false;
  try {
    released = co_await unsubscribeFromOrder(forceUnlock);
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder).noquote() << "The order was not released on leaving it:" << e.what();
  }
  if (!self) co_return released;
  _leaving = false;
  if (!released) {
    if (_state) qCWarning(lcTakingOrder).noquote() << "The order" << _state->id << "is left unreleased; it is off the screen";
    updateState(nullptr, true, startCall());
    _seatHolder().resetSeatNumber();
    _selection().resetSelection();
  }
  co_return released;
}

QCoro::Task<Order::Ptr> TakingOrder::getOrderFromVesk() {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.getOrder();
  _checkAlive(self);
  updateState(answer, true, number);
  _seatHolder().resetSeatNumber();
  _selection().resetSelection();
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::setOrder(Order::Ptr order) {
  updateState(std::move(order));
  co_return requireOrder();
}

QCoro::Task<std::optional<OrderInvalidResponse>> TakingOrder::validateOrder() {
  if (LocalStorage::isDemoMode()) co_return OrderInvalidResponse{};
  const OrderApi api = _api.order();
  std::optional<OrderInvalidResponse> answer = co_await api.isValid();
  co_return answer;
}

QCoro::Task<Order::Ptr> TakingOrder::reopenOrder() {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.reopenOrder();
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::voidOrder(QString reason, std::optional<QString> approvedBy, bool doPrint) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  const QString stamp = _requireStaff();
  const QString orderId = current->id;
  const OrderApi api = _api.order();
  const DeleteOrderRequest request{
      .orderId = orderId, .voidBy = stamp, .authorizedBy = approvedBy.value_or(stamp), .voidReason = reason};
  const bool voided = co_await api.voidOrder(request, doPrint);
  _checkAlive(self);
  if (!voided) co_return requireOrder();
  const Order::Ptr base = requireOrder();
  Order::Ptr copy = base->copyWith([&](Order& o) {
    o.orderStatus = QStringLiteral("void");
    o.voidedByName = stamp;
    o.voidReason = reason;
  });
  updateState(copy);
  if (doPrint) {
    std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
    try {
      if (copy->hasPayment(QStringLiteral("cash"))) co_await printer->openCashDrawer();
      const QList<OrderDetail::Ptr> lines = copy->detailList();
      const QList<OrderDetailHistory> none;
      co_await printer->printPacker(copy, lines, none, false);
    } catch (const std::exception& e) {
      AlertSink::failed(QStringLiteral("The void ticket could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
    co_await api.incrementPrintCount(orderId);
    _checkAlive(self);
  }
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::combineOrder(QList<QString> orderIds) {
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.combineOrder(orderIds, stamp);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::reorder(QString orderId, bool remark) {
  QPointer<TakingOrder> self(this);
  const std::optional<Staff> staff = _staff();
  const QString stamp = staff ? staff->nickName : QString();
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.reorderByOrderId(orderId, remark, stamp);
  _checkAlive(self);
  updateState(answer, true, number);
  _selection().resetSelection();
  _seatHolder().resetSeatNumber();
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::setTable(QString tableName) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  if (!current->isTableOrder()) co_return current;
  const OrderApi api = _api.order();
  const QString orderId = current->id;
  const std::optional<Party> party = co_await api.getPartyByOrderId(orderId);
  _checkAlive(self);
  if (!party) co_return requireOrder();
  const QString partyId = party->id.value_or(QString());
  const PartyApi parties = _api.party();
  bool done = false;
  if (current->orderType == QLatin1String("bar")) {
    done = co_await parties.createBarTable(partyId, tableName);
  } else {
    done = co_await parties.createTable(partyId, tableName);
  }
  _checkAlive(self);
  if (done) {
    const Order::Ptr now = requireOrder();
    updateState(now->copyWith([&](Order& o) { o.tableName = tableName; }));
  }
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setStaff(QString nickName) {
  QPointer<TakingOrder> self(this);
  const OrderApi api = _api.order();
  const bool done = co_await api.setStaff(nickName);
  _checkAlive(self);
  const Order::Ptr now = requireOrder();
  if (done) updateState(now->copyWith([&](Order& o) { o.serverName = nickName; }));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setGuests(qint64 guests) {
  if (LocalStorage::isDemoMode()) co_return co_await setDemoGuests(guests);
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.setGuestNumber(guests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setOrderType(QString orderType, std::optional<QString> tableName) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.setOrderType(orderType, tableName);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setCustomerDetails(std::optional<QString> id, std::optional<QString> name,
                                                        std::optional<QString> phone, std::optional<QString> address) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  const OrderCustomerRequest request{.customerId = id, .name = name, .phone = phone, .address = address};
  Order::Ptr answer = co_await api.setCustomerDetails(request);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// --- line edits ----------------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::addItem(MenuMenuItem::Ptr item, qint64 quantity) {
  AddItemOptions options;
  co_return co_await addItem(std::move(item), quantity, options);
}

QCoro::Task<Order::Ptr> TakingOrder::addItem(MenuMenuItem::Ptr item, qint64 quantity, AddItemOptions options) {
  QPointer<TakingOrder> self(this);
  if (!item) throw TakingOrderError("No item to add");
  const std::optional<Staff> staff = _staff();
  const qint64 seat = _seat();
  std::optional<qint64> index;
  if (options.selectedDetailId && !options.selectedDetailId->isEmpty()) {
    const Order::Ptr current = requireOrder();
    if (seat < 0 || seat >= current->seatList.size() || !current->seatList[seat]) {
      throw TakingOrderError("The current seat is not a seat of the order");
    }
    const QList<OrderDetail::Ptr>& lines = current->seatList[seat]->detailsList;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines[i] && lines[i]->id == options.selectedDetailId) {
        index = i + 1;
        break;
      }
    }
  }
  AddItemRequest request;
  if (staff) request.staffName = staff->nickName;
  request.menuId = item->menuId;
  request.menuItemId = item->menuItemId;
  request.openFoodPrice = options.openFoodPrice;
  request.seatNumber = seat;
  request.ignoreGrouping = options.ignoreGrouping;
  request.name = options.name;
  request.quantity = quantity;
  request.weight = options.weight;
  request.index = index;
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.addItem(request);
  _checkAlive(self);
  updateState(answer, false, number);
  _selectNewestLine(seat);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addComboItem(ComboItem item, std::optional<double> itemValue) {
  if (LocalStorage::isDemoMode()) co_return co_await addDemoComboItem(std::move(item), itemValue);
  QPointer<TakingOrder> self(this);
  const ReadOnlyList<SelectedOrderItem::Ptr> selected = _selection().state();
  if (selected.isEmpty()) throw TakingOrderError("No line is selected for the combo item");
  const SelectedOrderItem& first = *selected.first();
  std::optional<QString> parentId;
  if (first.rowType == kDetail) parentId = first.rowId;
  if (first.rowType == kComboDetail) parentId = first.parentPath;
  if (!parentId || parentId->isEmpty()) co_return _state;
  if (!item.sectionId || !item.menuItemId) throw TakingOrderError("The combo item has no section or item");
  const quint64 number = startCall();
  const ComboDetailApi api = _api.comboDetail();
  const QString detailId = *parentId;
  const AddComboItemRequest request{
      .detailId = detailId, .comboSectionId = item.sectionId, .menuItemId = item.menuItemId, .price = itemValue};
  Order::Ptr answer = co_await api.addComboItem(request);
  _checkAlive(self);
  updateState(answer, false, number);
  const Order::Ptr now = requireOrder();
  const OrderDetail::Ptr parent = now->getDetail(detailId);
  if (!parent) throw TakingOrderError("The combo item's line is not in the answer");
  const OrderComboDetail* newest = nullptr;
  for (const OrderComboDetail& combo : parent->comboDetailsList) {
    if (!combo.addedTime) continue;
    if (!newest || combo.addedTime->fieldMicros() > newest->addedTime->fieldMicros()) newest = &combo;
  }
  if (newest) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderComboDetail(detailId, parent->menuItemID, *newest));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addModifier(SelectedOrderItem::Ptr line, qint64 modifierId) {
  QPointer<TakingOrder> self(this);
  if (!line) throw TakingOrderError("No line is selected for the modifier");
  if (LocalStorage::isDemoMode()) co_return co_await addDemoModifier(line, modifierId);
  const quint64 number = startCall();
  const ModifierApi api = _api.modifier();
  const QString detailId = line->rowId;
  const bool isCombo = line->rowType == kComboDetail;
  Order::Ptr answer = co_await api.toggleModifier(detailId, modifierId, isCombo);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setVariant(SelectedOrderItem::Ptr line, qint64 variantId) {
  QPointer<TakingOrder> self(this);
  if (!line) throw TakingOrderError("No line is selected for the variant");
  if (LocalStorage::isDemoMode() && line->rowType == kDetail) co_return co_await setDemoVariant(line->rowId, variantId);
  if (LocalStorage::isDemoMode() && line->rowType == kComboDetail)
    co_return co_await setDemoComboVariant(line->parentPath.value_or(QString()), line->rowId, variantId);
  Order::Ptr answer;
  const quint64 number = startCall();
  if (line->rowType == kDetail) {
    const OrderDetailApi api = _api.orderDetail();
    const QString detailId = line->rowId;
    answer = co_await api.setVariant(variantId, detailId);
  } else if (line->rowType == kComboDetail) {
    const ComboDetailApi api = _api.comboDetail();
    const ComboDetailApi::ComboLine combo{.detailId = line->parentPath.value_or(QString()), .comboDetailId = line->rowId};
    answer = co_await api.setVariant(variantId, combo);
  }
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addSpecialRequest(QList<SelectedOrderItem::Ptr> lines, QString prefix,
                                                       qint64 requestId, std::optional<double> price) {
  if (LocalStorage::isDemoMode()) co_return co_await addDemoSpecialRequest(lines, prefix, requestId, price);
  QList<UpdateDetailRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    const UpdateDetailRequest r = UpdateDetailRequest::createSetSpecialRequestRequest(*line, prefix, requestId, price);
    if (r.isSendableSpecialRequest()) requests.append(r);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.setSpecialRequests(requests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::breakLine(QList<SelectedOrderItem::Ptr> lines) {
  QList<BreakLineRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != kDetail) continue;
    BreakLineRequest r;
    r.detailId = line->rowId;
    r.seat = line->seatIndex.value_or(0);
    requests.append(r);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.breakLine(requests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// One request per selected order line (sub-lines skipped), each naming its line and the
// signed-in staff member; `fill` sets what the edit changes.
QList<UpdateDetailRequest> TakingOrder::_detailRequests(const QList<SelectedOrderItem::Ptr>& lines,
                                                        const std::function<void(UpdateDetailRequest&)>& fill) const {
  QList<UpdateDetailRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != kDetail) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.itemType = kDetail;
    fill(r);
    r.staff = _requireStaff();
    requests.append(r);
  }
  return requests;
}

QCoro::Task<Order::Ptr> TakingOrder::compItems(QList<SelectedOrderItem::Ptr> lines) {
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != kDetail) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.name = QStringLiteral("Comp Item");
    r.staff = _requireStaff();
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updatePosComps, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::compOrder() {
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.setComp(stamp);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::reseatItems(QList<SelectedOrderItem::Ptr> lines, qint64 seat) {
  if (LocalStorage::isDemoMode()) co_return co_await reseatDemoItems(lines, seat);
  const OrderApi::Batch requests = _detailRequests(lines, [seat](UpdateDetailRequest& r) { r.seat = seat; });
  co_return co_await _batch(&OrderApi::assignItemToSeat, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::orderBySeat() {
  if (LocalStorage::isDemoMode()) {
    const Order::Ptr order = requireOrder();
    co_return co_await setDemoGuests(std::max<qint64>(1, order->numOfGuest));
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.setSeats();
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::deleteItems(QList<SelectedOrderItem::Ptr> lines, std::optional<QString> reason) {
  QPointer<TakingOrder> self(this);
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    requests.append(UpdateDetailRequest::createDeleteRequest(*line, _requireStaff(), reason));
  }
  if (requests.isEmpty()) co_return requireOrder();
  Order::Ptr out = co_await _batch(&OrderApi::deleteItems, requests);
  _checkAlive(self);
  if (reason && !reason->isEmpty()) co_await _printPackerAgain();
  co_return out;
}

QCoro::Task<> TakingOrder::_printPackerAgain() {
  const Order::Ptr order = _state;
  if (!order) co_return;
  std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  const QList<OrderDetail::Ptr> lines = order->detailList();
  const QList<OrderDetailHistory> none;
  try {
    co_await printer->printPacker(order, lines, none, true);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The packer ticket could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
}

QCoro::Task<Order::Ptr> TakingOrder::setItemQuantity(Quantities quantities) {
  OrderApi::Batch requests;
  for (const auto& [line, quantity] : quantities) {
    if (!line) continue;
    (void)_requireStaff();
    requests.append(UpdateDetailRequest::createSetQuantityRequest(*line, quantity));
  }
  if (requests.isEmpty()) co_return requireOrder();
  co_return co_await _batch(&OrderApi::updateQuantities, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::weightOverrideItems(QList<SelectedOrderItem::Ptr> lines, double weight) {
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    (void)_requireStaff();
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.itemType = line->rowType;
    r.detailParentID = line->parentPath;
    r.ptn = weight;
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updateWeights, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::surchargeItems(QList<SelectedOrderItem::Ptr> lines, QString surchargeName,
                                                    QString surchargeType, double value) {
  if (LocalStorage::isDemoMode()) co_return co_await surchargeDemoItems(lines, surchargeName, surchargeType, value);
  const OrderApi::Batch requests = _detailRequests(lines, [&](UpdateDetailRequest& r) {
    r.surchargeName = surchargeName;
    r.surchargeType = surchargeType;
    r.value = value;
  });
  co_return co_await _batch(&OrderApi::updatePosSurcharges, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::discountItems(QList<SelectedOrderItem::Ptr> lines, QString discountName,
                                                   QString discountType, double value) {
  if (LocalStorage::isDemoMode()) co_return co_await discountDemoItems(lines, discountName, discountType, value);
  const OrderApi::Batch requests = _detailRequests(lines, [&](UpdateDetailRequest& r) {
    r.name = discountName;
    r.discountType = discountType;
    r.value = value;
  });
  co_return co_await _batch(&OrderApi::updatePosDiscounts, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::priceOverrideItems(QList<SelectedOrderItem::Ptr> lines, double price) {
  if (LocalStorage::isDemoMode()) co_return co_await priceOverrideDemoItems(lines, price);
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    (void)_requireStaff();
    requests.append(UpdateDetailRequest::createPriceOverrideRequest(*line, price));
  }
  co_return co_await _batch(&OrderApi::updatePrices, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::addItemNote(QList<SelectedOrderItem::Ptr> lines, QString note,
                                                 std::optional<double> price) {
  if (LocalStorage::isDemoMode()) co_return co_await addDemoItemNote(lines, note, price.value_or(0.0));
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || !_isNoteKind(line->rowType)) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.itemType = line->rowType;
    r.detailParentID = line->parentPath;
    r.note = note;
    r.price = price.value_or(0.0);
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updatePosNotes, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::itemOrderType(QList<SelectedOrderItem::Ptr> lines) {
  QList<QString> ids;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (line && line->rowType == kDetail) ids.append(line->rowId);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.setOrderType(ids);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<bool> TakingOrder::transferItems(QString targetOrderId, QList<QString> transferedItems,
                                             QList<QString> receivedItems) {
  OrderTransferDetailRequest request;
  request.transferOrderID = targetOrderId;
  request.transferedItems = transferedItems;
  request.receivedItems = receivedItems;
  const OrderApi api = _api.order();
  const bool done = co_await api.transferItems(request);
  co_return done;
}

QCoro::Task<bool> TakingOrder::transferBarItems(QString targetOrderId, QList<QString> transferedItems,
                                                QList<QString> receivedItems) {
  OrderTransferDetailRequest request;
  request.transferOrderID = targetOrderId;
  request.transferedItems = transferedItems;
  request.receivedItems = receivedItems;
  const OrderApi api = _api.order();
  const bool done = co_await api.transferBarItems(request);
  co_return done;
}

QCoro::Task<Order::Ptr> TakingOrder::fetchOrder(QString orderId) const {
  const OrderApi api = _api.order();
  co_return co_await api.getOrderById(orderId);
}

QCoro::Task<std::optional<DateTime>> TakingOrder::fetchScheduledSendTime(QString orderId) const {
  const OrderApi api = _api.order();
  co_return co_await api.getScheduleOrderTime(orderId);
}

QCoro::Task<Order::Ptr> TakingOrder::priceOverrideItemsByUpdateDetailRequest(QList<UpdateDetailRequest> requests) {
  co_return co_await _batch(&OrderApi::updatePrices, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::setItemQuantityByUpdateDetailRequests(QList<UpdateDetailRequest> requests) {
  co_return co_await _batch(&OrderApi::updateQuantities, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::deleteItemByUpdateDetailRequest(UpdateDetailRequest request) {
  QPointer<TakingOrder> self(this);
  const OrderApi::Batch batch{request};
  Order::Ptr out = co_await _batch(&OrderApi::deleteItems, batch);
  _checkAlive(self);
  if (request.deleteReason && !request.deleteReason->isEmpty()) co_await _printPackerAgain();
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::addItemNoteByUpdateDetailRequest(UpdateDetailRequest request) {
  const OrderApi::Batch batch{request};
  co_return co_await _batch(&OrderApi::updatePosNotes, batch);
}

// --- whole-line bodies ---------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::createOrderDetail(OrderDetailReqBody body) {
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  const qint64 seat = _seat();
  if (!body.menuItemId || !body.menuId) throw TakingOrderError("The line has no menu or menu item");
  const std::optional<QString> orderType = _state ? std::optional<QString>(_state->orderType) : std::nullopt;
  const std::optional<FullDetailRequest> request = FullDetailRequest::fromReqBody(body, seat, orderType, stamp);
  if (!request) throw TakingOrderError("The line has no menu or menu item");
  const QList<FullDetailRequest> bodies{*request};
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.createOrderDetails(bodies);
  _checkAlive(self);
  updateState(answer, false, number);
  _selectNewestLine(seat);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::replaceOrderDetail(QString detailId, OrderDetailReqBody body) {
  QPointer<TakingOrder> self(this);
  (void)_staff();
  const qint64 seat = _seat();
  const OrderDetailReqBody merged = body.withMergedModifiers();
  OrderDetailReqBody sent;
  sent.variantId = merged.variantId;
  sent.quantity = merged.quantity;
  sent.weight = merged.weight;
  sent.basePrice = merged.basePrice;
  sent.modifierTotal = merged.modifierTotal;
  sent.total = merged.total;
  sent.menuId = merged.menuId;
  sent.menuItemId = merged.menuItemId;
  sent.note = merged.note;
  sent.modifierList = merged.modifierList;
  sent.comboDetailsList = merged.comboDetailsList;
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.replaceOrderDetail(detailId, sent);
  _checkAlive(self);
  updateState(answer, false, number);
  const Order::Ptr now = requireOrder();
  OrderDetail::Ptr found;
  int matches = 0;
  for (const OrderDetail::Ptr& line : now->getDetails()) {
    if (line && line->id == detailId) {
      found = line;
      ++matches;
    }
  }
  if (matches == 1) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *found));
  co_return requireOrder();
}

// --- kitchen sends -------------------------------------------------------------------------

QList<OrderDetail::Ptr> TakingOrder::newLines(const Order& order) {
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : order.getDetails()) {
    const QString status = line->sendStatus.value_or(QString());
    if (status == QLatin1String("modified") || (status == QLatin1String("new") && !line->sendTime)) out.append(line);
  }
  return out;
}

QList<OrderDetail::Ptr> TakingOrder::unsentLines(const Order& order) {
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : order.getDetails()) {
    if (line->sendStatus.value_or(QString()) != QLatin1String("sent")) out.append(line);
  }
  return out;
}

QCoro::Task<> TakingOrder::_printTickets(Order::Ptr base, QList<OrderDetail::Ptr> lines, bool withHistory) {
  QPointer<TakingOrder> self(this);
  const QString orderId = base->id;
  QList<OrderDetailHistory> history;
  if (withHistory) {
    const DetailHistoryApi historyApi = _api.detailHistory();
    try {
      history = co_await historyApi.getHistory(orderId);
    } catch (const std::exception& e) {
      qCWarning(lcTakingOrder).noquote() << "No line history; the tickets go without it:" << e.what();
    }
  }
  _checkAlive(self);
  std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  // A ticket that cannot be printed never holds back the send: it is reported and the order
  // still goes to the kitchen.
  try {
    const Order::Ptr runnerCopy = std::make_shared<Order>(*base);
    co_await printer->printRunner(runnerCopy, lines, history);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The runner tickets could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
  try {
    const Order::Ptr packerCopy = std::make_shared<Order>(*base);
    co_await printer->printPacker(packerCopy, lines, history, false);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The packer tickets could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
  _checkAlive(self);
}

QCoro::Task<Order::Ptr> TakingOrder::_send(SendKind kind, QList<SelectedOrderItem::Ptr> selected) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  QList<OrderDetail::Ptr> lines;
  if (kind == SendKind::newLines) lines = newLines(*current);
  if (kind == SendKind::unsent) lines = unsentLines(*current);

  Order::Ptr base = current;
  if (current->orderNumber.isEmpty()) {
    const OrderApi api = _api.order();
    base = co_await api.getSeqNumber();
    _checkAlive(self);
  }
  if (kind == SendKind::selected) {
    const Order::Ptr now = requireOrder();
    for (const OrderDetail::Ptr& line : now->getDetails()) {
      for (const SelectedOrderItem::Ptr& item : selected) {
        if (item && line->id == item->rowId) {
          lines.append(line);
          break;
        }
      }
    }
  }

  Order::Ptr result;
  quint64 number = 0;
  if (base) {
    if (!lines.isEmpty()) co_await _printTickets(base, lines);
    _checkAlive(self);
    number = startCall();
    const OrderDetailApi api = _api.orderDetail();
    if (kind == SendKind::unsent) {
      result = co_await api.sendUnsent();
    } else {
      Order::Ptr sent;
      if (kind == SendKind::newLines) {
        sent = co_await api.sendNew();
      } else {
        QList<QString> ids;
        for (const OrderDetail::Ptr& line : lines) ids.append(line->id.value_or(QString()));
        sent = co_await api.sendSelected(ids);
      }
      result = sent ? sent : base;
      _checkAlive(self);
      if (_printerNumSlip() && result && result->orderType == QLatin1String("to go")) {
        std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
        try {
          co_await printer->printSlip(result);
        } catch (const std::exception& e) {
          AlertSink::failed(QStringLiteral("The number slip could not be printed: %1").arg(QString::fromUtf8(e.what())));
        }
      }
    }
    _checkAlive(self);
  }
  updateState(result, false, number);
  if (kind == SendKind::selected) {
    QList<QString> ids;
    for (const SelectedOrderItem::Ptr& item : selected) {
      if (item) ids.append(item->rowId);
    }
    takeSnapshotOfOrderDetails(ids);
  } else {
    takeSnapshotOfOrderDetails();
  }
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::sendNew() { return _send(SendKind::newLines, {}); }
QCoro::Task<Order::Ptr> TakingOrder::sendUnsent() { return _send(SendKind::unsent, {}); }
QCoro::Task<Order::Ptr> TakingOrder::sendSelected(QList<SelectedOrderItem::Ptr> items) {
  return _send(SendKind::selected, std::move(items));
}

QCoro::Task<Order::Ptr> TakingOrder::delaySend(QList<DelaySendReq> requests) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api.orderDetail();
  Order::Ptr answer = co_await api.delaySend(requests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::getSeqNumber() {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api.order();
  Order::Ptr answer = co_await api.getSeqNumber();
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

void TakingOrder::takeSnapshotOfOrderDetails(std::optional<QList<QString>> ids) {
  if (!_state) return;
  QHash<QString, OrderDetail::Ptr>& snapshot = orderDetailsSnapshot();
  if (!ids) {
    QHash<QString, OrderDetail::Ptr> full;
    for (const OrderDetail::Ptr& line : _state->getDetails()) {
      const QString status = line->sendStatus.value_or(QString());
      if (status == QLatin1String("new") || status == QLatin1String("no print") || !line->id) continue;
      full.insert(*line->id, line);
    }
    snapshot = std::move(full);
    return;
  }
  for (const QString& id : *ids) {
    const OrderDetail::Ptr line = _state->getDetail(id);
    if (line) snapshot.insert(id, line);
  }
}

OrderDetail::Ptr TakingOrder::getOrderDetailFromSnapshot(const QString& id) const {
  return orderDetailsSnapshot().value(id);
}

// --- demo mode -----------------------------------------------------------------------------

qint64 TakingOrder::demoOrderCounter() { return _demoCounter(); }
void TakingOrder::setDemoOrderCounter(qint64 next) { _demoCounter() = next; }

namespace {

double _r(double x) { return DoubleExtension::roundToPrecision(x); }

Order::Ptr _requireDemoOrder(const Order::Ptr& state) {
  if (!state) throw TakingOrderError("There is no demo order: start one first");
  return state;
}

// A demo line's own charge or reduction of the line's amount before tax: a fraction of it
// ("percent") or dollars, never more than the amount.
double _demoLineAdjustment(const std::optional<QString>& type, const std::optional<double>& rate, double amount,
                           double gross) {
  if (type.value_or(QString()) == QLatin1String("percent")) return _r(gross * rate.value_or(0.0));
  return std::min(_r(amount), gross);
}

// A demo combo choice's amount: its price with its note, modifiers and requests, times its
// quantity.
void _demoPriceCombo(OrderComboDetail& c) {
  double unit = c.price + c.notePrice;
  for (const OrderModifierDetail& m : c.modifierList) unit += m.totalAmount;
  for (const OrderSpecialRequest& r : c.specialRequestList) unit += r.totalAmount.value_or(0.0);
  c.subtotalAmount = _r(unit * double(c.quantity));
  c.totalAmount = c.subtotalAmount;
}

// A demo line's amounts as the store server sums them: the unit is the price with the note's
// price and the totals of the modifiers, special requests and combo choices, times the
// quantity; a line discount comes off and a line surcharge is added before tax.
void _demoPriceLine(OrderDetail& d) {
  const double q = double(d.quantity);
  for (OrderComboDetail& c : d.comboDetailsList) _demoPriceCombo(c);
  const double unit = d.price + d.notePrice + d.modifiersTotal() + d.specialRequestTotal() + d.comboTotal();
  if (d.discountList.isEmpty() && d.surchargeList.isEmpty()) {
    d.subtotalAmount = _r(unit * q);
    d.taxAmount = _r(unit * 0.08875) * q;
    d.totalAmount = _r(unit * 1.08875) * q;
    d.totalDiscountAmount.reset();
    return;
  }
  const double gross = _r(unit * q);
  double discount = 0;
  for (OrderDiscount& x : d.discountList) {
    x.amount = _demoLineAdjustment(x.discountType, x.rate, x.amount, gross - discount);
    discount += x.amount;
  }
  double surcharge = 0;
  for (OrderSurcharge& x : d.surchargeList) {
    x.amount = _demoLineAdjustment(x.surchargeType, x.rate, x.amount, gross);
    surcharge += x.amount;
  }
  d.subtotalAmount = _r(gross - discount + surcharge);
  d.taxAmount = _r(d.subtotalAmount * 0.08875);
  d.totalAmount = _r(d.subtotalAmount + *d.taxAmount);
  d.totalDiscountAmount = discount > 0 ? std::optional<double>(_r(discount)) : std::nullopt;
}

// A demo line's amounts after its price, note price, quantity or options changed.
OrderDetail::Ptr _demoRepriced(const OrderDetail& line, const std::function<void(OrderDetail&)>& change) {
  return line.copyWith([&](OrderDetail& d) {
    change(d);
    _demoPriceLine(d);
  });
}

}  // namespace

Order::Ptr TakingOrder::_demoRecalculated(const Order& order, QList<OrderDetail::Ptr> lines) const {
  return _demoRecalculated(order, std::move(lines), {}, 0);
}

Order::Ptr TakingOrder::_demoRecalculated(const Order& order, QList<OrderDetail::Ptr> lines,
                                          const QHash<QString, qint64>& reseated, qint64 lastSeat) const {
  // The seats keep their names and order; each line stays on its seat unless moved, and a new
  // line goes to the seat the cashier has chosen.
  QList<OrderSeat::Ptr> seats;
  QHash<QString, qint64> seatOfLine;
  for (const OrderSeat::Ptr& s : order.seatList) {
    if (!s) continue;
    auto kept = std::make_shared<OrderSeat>(*s);
    kept->detailsList.clear();
    seats.append(kept);
    for (const OrderDetail::Ptr& line : s->detailsList) {
      if (line && line->id) seatOfLine.insert(*line->id, s->seat);
    }
  }
  auto seatNumbered = [&seats](qint64 number) -> OrderSeat::Ptr {
    for (const OrderSeat::Ptr& s : seats) {
      if (s->seat == number) return s;
    }
    auto added = std::make_shared<OrderSeat>();
    added->seat = number;
    seats.append(added);
    std::stable_sort(seats.begin(), seats.end(),
                     [](const OrderSeat::Ptr& x, const OrderSeat::Ptr& y) { return x->seat < y->seat; });
    return added;
  };
  for (qint64 n = 0; n <= lastSeat; ++n) seatNumbered(n);
  const qint64 chosen = _seat();
  double total = 0;
  double subtotal = 0;
  double tax = 0;
  double discounts = 0;
  for (const OrderDetail::Ptr& line : lines) {
    if (!line->totalAmount || !line->taxAmount) throw TakingOrderError("A demo line has no totals");
    total += *line->totalAmount;
    subtotal += line->subtotalAmount;
    tax += *line->taxAmount;
    discounts += line->totalDiscountAmount.value_or(0.0);
    const QString id = line->id.value_or(QString());
    const qint64 seat = reseated.contains(id) ? reseated.value(id) : seatOfLine.value(id, chosen);
    seatNumbered(seat)->detailsList.append(line);
  }
  double paid = 0;
  for (const PaymentDetail& payment : order.paymentList) paid += payment.paidAmount;
  return order.copyWith([&](Order& o) {
    o.seatList = seats;
    o.totalAmount = _r(total);
    o.subtotalAmount = _r(subtotal);
    o.preDiscountSubtotalAmount = _r(subtotal + discounts);
    o.itemDiscountAmount = _r(discounts);
    o.totalDiscountAmount = _r(discounts);
    o.totalTaxAmount = _r(tax);
    OrderTax demoTax;
    demoTax.taxID = 0;
    demoTax.name = QStringLiteral("Tax");
    demoTax.taxRate = demoTaxRate;
    demoTax.amount = tax;
    demoTax.inclusiveTax = false;
    o.taxList = {demoTax};
    o.balanceAmount = _r(total - paid);
  });
}

QCoro::Task<> TakingOrder::createDemoOrder(QString orderType) { co_await createDemoOrder(std::move(orderType), {}); }

QCoro::Task<> TakingOrder::createDemoOrder(QString orderType, CreateOptions options) {
  auto order = std::make_shared<Order>();
  order->tableName = options.tableName;
  order->customerName = options.customerName;
  if (options.tableName) order->numOfGuest = options.guests;
  order->id = QString::number(QRandomGenerator::global()->bounded(999999));
  const qint64 number = _demoCounter();
  order->orderNumber = QString::number(number);
  order->sequenceNumber = number;
  order->orderType = orderType.isEmpty() ? QStringLiteral("to go") : orderType;
  order->orderStatus = QStringLiteral("open");
  order->serverName = QStringLiteral("Manager");
  order->terminal = QStringLiteral("5");
  // The tickets print the time the order was made, as the store server stamps it.
  order->created = Clock::instance().now();
  auto seat = std::make_shared<OrderSeat>();
  seat->seat = 0;
  order->seatList = {seat};
  updateState(order);
  _demoCounter() = number + 1;
  co_return;
}

QCoro::Task<> TakingOrder::addDemoItem(MenuMenuItem::Ptr item) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!item || !item->menuItemId || !item->menuItem) throw TakingOrderError("The demo item has no menu item");
  const MenuItem& menuItem = *item->menuItem;
  if (menuItem.nameList.isEmpty()) throw TakingOrderError("The demo item has no name");
  std::shared_ptr<Menu> menu;
  int menus = 0;
  for (const std::shared_ptr<Menu>& m : LocalStorage::menus()) {
    if (m && m->id == item->menuId) {
      menu = m;
      ++menus;
    }
  }
  if (menus != 1 || menu->nameList.isEmpty() || !menu->nameList.first().localName) {
    throw TakingOrderError("The demo item's menu is not in the store data");
  }
  const MenuCategory* category =
      item->menuCategoryId ? LocalStorage::menuCategories().find(*item->menuCategoryId) : nullptr;
  if (!category || !category->nameList || category->nameList->isEmpty() || !category->nameList->first().localName) {
    throw TakingOrderError("The demo item's category is not in the store data");
  }
  QList<OrderDetail::Ptr> lines = order->detailList();
  const double p = item->defaultPrice;
  const DateTime now = Clock::instance().now();
  auto line = std::make_shared<OrderDetail>();
  line->id = QString::number(QRandomGenerator::global()->bounded(100000));
  line->menuID = item->menuId;
  line->menuItemID = *item->menuItemId;
  line->menuItemName = menuItem.nameList.first().localName;
  line->menuName = menu->nameList.first().localName;
  line->menuCategory = category->nameList->first().localName;
  line->orderType = order->orderType;
  line->addedBy = order->serverName;
  line->quantity = 1;
  line->price = p;
  line->subtotalAmount = p;
  line->taxAmount = _r(0.08875 * p);
  line->totalAmount = _r(p * 1.08875);
  line->sendStatus = QStringLiteral("new");
  line->addedTime = now;
  line->lastAddedTime = now;
  line->updateTime = now;
  lines.append(line);
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

QCoro::Task<> TakingOrder::deleteDemoItem() {
  const Order::Ptr order = _requireDemoOrder(_state);
  QList<OrderDetail::Ptr> lines = order->detailList();
  for (const SelectedOrderItem::Ptr& entry : _selection().state()) {
    if (!_selection().reference(entry->rowId)) continue;
    lines.removeIf([&](const OrderDetail::Ptr& line) { return line->id == entry->rowId; });
  }
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

QCoro::Task<> TakingOrder::setDemoItemQuantity(Quantities quantities) {
  const Order::Ptr order = _requireDemoOrder(_state);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->getDetails()) {
    const std::pair<SelectedOrderItem::Ptr, qint64>* match = nullptr;
    for (const auto& entry : quantities) {
      if (entry.first && line->id == entry.first->rowId) {
        match = &entry;
        break;
      }
    }
    if (!match) {
      lines.append(line);
      continue;
    }
    const qint64 q = match->second;
    if (q == 0) continue;
    lines.append(_demoRepriced(*line, [&](OrderDetail& d) { d.quantity = q; }));
  }
  updateState(_demoRecalculated(*order, lines));
  co_return;
}

void TakingOrder::demoSendAll() {
  const Order::Ptr order = _requireDemoOrder(_state);
  const DateTime now = Clock::instance().now();
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->getDetails()) {
    if (line->sendStatus == QLatin1String("new")) {
      lines.append(line->copyWith([&](OrderDetail& d) {
        d.sendStatus = QStringLiteral("sent");
        d.sendTime = now;
      }));
    } else {
      lines.append(line);
    }
  }
  updateState(_demoRecalculated(*order, lines));
}

namespace {

// The ids of the chosen item lines.
QSet<QString> _demoChosenLines(const QList<SelectedOrderItem::Ptr>& lines) {
  QSet<QString> ids;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (line && line->rowType == QLatin1String("detail")) ids.insert(line->rowId);
  }
  return ids;
}

// The order's lines with the chosen item lines changed and repriced, the others as they were.
QList<OrderDetail::Ptr> _demoRepricedChosen(const Order& order, const QList<SelectedOrderItem::Ptr>& chosen,
                                            const std::function<void(OrderDetail&)>& change) {
  const QSet<QString> ids = _demoChosenLines(chosen);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order.detailList())
    lines.append(ids.contains(line->id.value_or(QString())) ? _demoRepriced(*line, change) : line);
  return lines;
}

}  // namespace

QCoro::Task<Order::Ptr> TakingOrder::setDemoVariant(QString detailId, qint64 variantId) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!order->getDetail(detailId)) throw TakingOrderError("The demo line is not on the order");
  const QString name = ItemNameUtil::getVariantName(variantId, 1);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& line : order->detailList()) {
    if (line->id == detailId) {
      lines.append(line->copyWith([&](OrderDetail& d) {
        d.variantID = variantId;
        d.variantName = name;
        d.updateTime = Clock::instance().now();
      }));
    } else {
      lines.append(line);
    }
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setDemoComboVariant(QString detailId, QString comboId, qint64 variantId) {
  const Order::Ptr order = _requireDemoOrder(_state);
  const OrderDetail::Ptr line = order->getDetail(detailId);
  if (!line || !line->getCombo(comboId)) throw TakingOrderError("The demo combo choice is not on the order");
  const QString name = ItemNameUtil::getVariantName(variantId, 1);
  QList<OrderDetail::Ptr> lines;
  for (const OrderDetail::Ptr& l : order->detailList()) {
    if (l->id != detailId) {
      lines.append(l);
      continue;
    }
    lines.append(l->copyWith([&](OrderDetail& d) {
      for (OrderComboDetail& c : d.comboDetailsList) {
        if (c.id != comboId) continue;
        c.variantID = variantId;
        c.variantName = name;
      }
    }));
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::reseatDemoItems(QList<SelectedOrderItem::Ptr> chosen, qint64 seat) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (seat < 0) throw TakingOrderError("A seat number is never negative");
  QHash<QString, qint64> moved;
  for (const QString& id : _demoChosenLines(chosen)) moved.insert(id, seat);
  updateState(_demoRecalculated(*order, order->detailList(), moved, 0));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setDemoGuests(qint64 guests) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (guests < 0) throw TakingOrderError("The number of guests is never negative");
  const Order::Ptr withGuests = order->copyWith([&](Order& o) { o.numOfGuest = guests; });
  updateState(_demoRecalculated(*withGuests, order->detailList(), {}, guests));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::priceOverrideDemoItems(QList<SelectedOrderItem::Ptr> chosen, double price) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(price >= 0)) throw TakingOrderError("A price set by hand is never negative");
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.price = _r(price);
                                  d.priceOverride = _r(price);
                                })));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoItemNote(QList<SelectedOrderItem::Ptr> chosen, QString note, double price) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(price >= 0)) throw TakingOrderError("A note's price is never negative");
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.note = note;
                                  d.notePrice = _r(price);
                                })));
  co_return requireOrder();
}

namespace {

// A catalogue option of `menuItemId`'s modifier groups: the option and its group; none when
// the item offers no such option.
std::optional<std::pair<ModifierItem, qint64>> _demoModifierOf(qint64 menuItemId, qint64 modifierId) {
  const std::shared_ptr<MenuItem>* found = LocalStorage::menuItemMap().find(menuItemId);
  const std::shared_ptr<MenuItem> item = found ? *found : nullptr;
  if (!item) return std::nullopt;
  for (const std::shared_ptr<MenuItemModifierGroup>& link : item->modifierGroups) {
    if (!link || !link->modifierGroup) continue;
    for (const ModifierItem& option : link->modifierGroup->modifierItems)
      if (option.id == modifierId) return std::make_pair(option, link->modifierGroup->id);
  }
  return std::nullopt;
}

// The modifier switched on or off in a demo line's (or combo choice's) list, as the store
// server toggles it: an option already chosen goes, another comes with quantity 1.
void _demoToggleModifier(QList<OrderModifierDetail>& list, const QString& holderId, const ModifierItem& option,
                         qint64 groupId) {
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list[i].modifierItemID == option.id) {
      list.removeAt(i);
      return;
    }
  }
  OrderModifierDetail m;
  m.id = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
  m.name = ItemNameUtil::getModifierName(option.id, 1);
  m.orderDetailsID = holderId;
  m.modifierItemID = option.id;
  m.modifierGroupID = groupId;
  m.quantity = 1;
  m.subtotalAmount = _r(option.price.value_or(0.0));
  m.totalAmount = m.subtotalAmount;
  m.orderIndex = list.size();
  list.append(m);
}

QString _demoNewId() { return QString::number(QRandomGenerator::global()->bounded(100000, 1000000)); }

// The order's lines with the one line `detailId` changed and repriced.
QList<OrderDetail::Ptr> _demoWithLine(const Order& order, const QString& detailId,
                                      const std::function<void(OrderDetail&)>& change) {
  QList<OrderDetail::Ptr> lines;
  bool found = false;
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (line->id == detailId) {
      found = true;
      lines.append(_demoRepriced(*line, change));
    } else {
      lines.append(line);
    }
  }
  if (!found) throw TakingOrderError("The demo line is not on the order");
  return lines;
}

}  // namespace

QCoro::Task<Order::Ptr> TakingOrder::addDemoModifier(SelectedOrderItem::Ptr line, qint64 modifierId) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!line) throw TakingOrderError("No line is selected for the modifier");
  if (line->rowType == kDetail) {
    const OrderDetail::Ptr detail = order->getDetail(line->rowId);
    if (!detail) throw TakingOrderError("The demo line is not on the order");
    const auto option = _demoModifierOf(detail->menuItemID, modifierId);
    if (!option) throw TakingOrderError("The item offers no such modifier");
    updateState(_demoRecalculated(*order, _demoWithLine(*order, line->rowId, [&](OrderDetail& d) {
                                    _demoToggleModifier(d.modifierList, line->rowId, option->first, option->second);
                                    d.updateTime = Clock::instance().now();
                                  })));
    co_return requireOrder();
  }
  if (line->rowType == kComboDetail) {
    const QString parentId = line->parentPath.value_or(QString());
    const OrderDetail::Ptr detail = order->getDetail(parentId);
    const std::optional<OrderComboDetail> combo = detail ? detail->getCombo(line->rowId) : std::nullopt;
    if (!combo) throw TakingOrderError("The demo combo choice is not on the order");
    const auto option = _demoModifierOf(combo->menuItemID, modifierId);
    if (!option) throw TakingOrderError("The combo choice offers no such modifier");
    updateState(_demoRecalculated(*order, _demoWithLine(*order, parentId, [&](OrderDetail& d) {
                                    for (OrderComboDetail& c : d.comboDetailsList) {
                                      if (c.id != line->rowId) continue;
                                      QList<OrderModifierDetail> modifiers = c.modifierList;
                                      _demoToggleModifier(modifiers, line->rowId, option->first, option->second);
                                      c.modifierList = modifiers;
                                    }
                                  })));
    co_return requireOrder();
  }
  throw TakingOrderError("Modifiers go on an item line or a combo choice");
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoComboItem(ComboItem item, std::optional<double> itemValue) {
  const Order::Ptr order = _requireDemoOrder(_state);
  const ReadOnlyList<SelectedOrderItem::Ptr> selected = _selection().state();
  if (selected.isEmpty()) throw TakingOrderError("No line is selected for the combo item");
  const SelectedOrderItem& first = *selected.first();
  std::optional<QString> parentId;
  if (first.rowType == kDetail) parentId = first.rowId;
  if (first.rowType == kComboDetail) parentId = first.parentPath;
  if (!parentId || parentId->isEmpty()) co_return _state;
  if (!item.sectionId || !item.menuItemId) throw TakingOrderError("The combo item has no section or item");
  const std::shared_ptr<MenuItem>* listed = LocalStorage::menuItemMap().find(*item.menuItemId);
  const std::shared_ptr<MenuItem> chosen = listed ? *listed : nullptr;
  OrderComboDetail combo;
  combo.id = _demoNewId();
  combo.menuItemID = *item.menuItemId;
  combo.orderDetailsID = *parentId;
  combo.comboSectionID = item.sectionId;
  combo.orderType = order->orderType;
  combo.addedTime = Clock::instance().now();
  combo.sendStatus = QStringLiteral("new");
  combo.quantity = 1;
  combo.menuItemName = ItemNameUtil::getItemName(*item.menuItemId, 1);
  // A value asked for the choice is its open price, or its weight at the section's price.
  const double price = item.price.value_or(0.0);
  if (itemValue && chosen && chosen->isOpenItem) {
    combo.price = _r(*itemValue);
  } else if (itemValue) {
    combo.weight = *itemValue;
    combo.price = _r(price * *itemValue);
  } else {
    combo.price = _r(price);
  }
  combo.taxList = ReadOnlyList<OrderTax>{};
  const OrderDetail::Ptr parent = order->getDetail(*parentId);
  if (!parent) throw TakingOrderError("The combo item's line is not on the order");
  updateState(_demoRecalculated(*order, _demoWithLine(*order, *parentId, [&](OrderDetail& d) {
                                  combo.orderIndex = d.comboDetailsList.size();
                                  d.comboDetailsList.append(combo);
                                })));
  const Order::Ptr now = requireOrder();
  const OrderDetail::Ptr line = now->getDetail(*parentId);
  if (const std::optional<OrderComboDetail> added = line ? line->getCombo(*combo.id) : std::nullopt)
    _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderComboDetail(*parentId, line->menuItemID, *added));
  co_return now;
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoSpecialRequest(QList<SelectedOrderItem::Ptr> chosen, QString prefix,
                                                           qint64 requestId, std::optional<double> price) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (price && !(*price >= 0)) throw TakingOrderError("A request's price is never negative");
  const double each = _r(price.value_or(0.0));
  const QString name = ItemNameUtil::getModifierName(requestId, 1);
  auto request = [&](const QString& holderId) {
    OrderSpecialRequest r;
    r.orderDetailsID = holderId;
    r.id = _demoNewId();
    r.name = name;
    r.quantity = 1;
    r.price = each;
    r.totalAmount = each;
    r.prefix = prefix;
    r.requestID = requestId;
    return r;
  };
  QList<OrderDetail::Ptr> lines = order->detailList();
  // Requests go on item lines and combo choices; a choice of nothing else is refused with a
  // reason the cashier sees, never dropped without a word.
  const bool anyHolder = std::any_of(chosen.begin(), chosen.end(), [](const SelectedOrderItem::Ptr& entry) {
    return entry && (entry->rowType == kDetail || entry->rowType == kComboDetail);
  });
  if (!anyHolder) throw TakingOrderError("In demo mode a special request goes on an item or a combo choice");
  for (const SelectedOrderItem::Ptr& entry : chosen) {
    if (!entry) continue;
    const bool onLine = entry->rowType == kDetail;
    const bool onCombo = entry->rowType == kComboDetail;
    if (!onLine && !onCombo) continue;
    const QString lineId = onLine ? entry->rowId : entry->parentPath.value_or(QString());
    for (OrderDetail::Ptr& line : lines) {
      if (line->id != lineId) continue;
      line = _demoRepriced(*line, [&](OrderDetail& d) {
        if (onLine) d.specialRequestList.append(request(entry->rowId));
        for (OrderComboDetail& c : d.comboDetailsList) {
          if (!onCombo || c.id != entry->rowId) continue;
          QList<OrderSpecialRequest> requests = c.specialRequestList;
          requests.append(request(entry->rowId));
          c.specialRequestList = requests;
        }
      });
    }
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::discountDemoItems(QList<SelectedOrderItem::Ptr> chosen, QString discountName,
                                                       QString discountType, double value) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(value >= 0)) throw TakingOrderError("A discount is never negative");
  const bool percent = discountType == QLatin1String("percent");
  if (percent && value > 1) throw TakingOrderError("A discount is never more than the whole line");
  // The line's one discount by hand replaces the one it had; 0 takes it off.
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.discountList.clear();
                                  if (value == 0) return;
                                  OrderDiscount x;
                                  x.id = _demoNewId();
                                  x.name = discountName;
                                  x.discountType = discountType;
                                  if (percent) x.rate = value;
                                  else x.amount = value;
                                  d.discountList.append(x);
                                })));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::surchargeDemoItems(QList<SelectedOrderItem::Ptr> chosen, QString surchargeName,
                                                        QString surchargeType, double value) {
  const Order::Ptr order = _requireDemoOrder(_state);
  if (!(value >= 0)) throw TakingOrderError("A surcharge is never negative");
  const bool percent = surchargeType == QLatin1String("percent");
  updateState(_demoRecalculated(*order, _demoRepricedChosen(*order, chosen, [&](OrderDetail& d) {
                                  d.surchargeList.clear();
                                  if (value == 0) return;
                                  OrderSurcharge x;
                                  x.surchargeID = _demoNewId();
                                  x.name = surchargeName;
                                  x.surchargeType = surchargeType;
                                  if (percent) x.rate = value;
                                  else x.amount = value;
                                  d.surchargeList.append(x);
                                })));
  co_return requireOrder();
}

QCoro::Task<> TakingOrder::demoSend() {
  QPointer<TakingOrder> self(this);
  const Order::Ptr order = _requireDemoOrder(_state);
  const QList<OrderDetail::Ptr> lines = newLines(*order);
  if (!lines.isEmpty()) co_await _printTickets(order, lines, false);
  _checkAlive(self);
  if (!_state) co_return;
  demoSendAll();
  takeSnapshotOfOrderDetails();
}

bool TakingOrder::demoPay(const QString& paymentType, double amount) {
  const Order::Ptr order = _requireDemoOrder(_state);
  PaymentDetail payment;
  payment.paymentTime = Clock::instance().now();
  payment.paymentType = paymentType;
  payment.paidAmount = amount;
  QList<PaymentDetail> payments = order->paymentList;
  payments.append(payment);
  double paid = 0;
  for (const PaymentDetail& p : payments) paid += p.paidAmount;
  const double total = order->totalAmount;
  updateState(order->copyWith([&](Order& o) {
    o.paymentList = payments;
    o.paidAmount = paid;
    o.balanceAmount = total - paid;
    if (total - paid <= 0) o.orderStatus = QStringLiteral("paid");
  }));
  return true;
}
