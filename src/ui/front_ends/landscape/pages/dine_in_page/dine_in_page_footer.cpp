/*
 * Builds the bar beneath the floor plan and the sheet row that chooses which table details the
 * plan shows. The footer empties and refills one layout, and _build picks the normal or the edit
 * face from the shared edit flag, so a change of that flag swaps the faces. Store data, and in bar
 * mode the ask-for-name flag, trigger the same rebuild. A new bar order passes through two nested
 * guarded actions: the outer one asks for the name and opens the page, the inner one creates the
 * order. The switch row keeps its own copy of the switches and writes a change to local storage
 * and to the shared state holder.
 */
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page_footer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "local_storage/local_storage.h"
#include "models/floor_section/floor_section_table.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_orders.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/layout_utils.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/typed_name.h"

namespace landscape {

namespace {

constexpr int kFooterHeight = 56;

// The face and glyph colours come from callbacks that receive the theme, and these capture filled
// by value because they can be called after this function has returned. A filled button has the
// primary colour behind onPrimary ink, an unfilled one has cardFill behind primaryDark, and both
// keep a primary border.
QPushButton* _footerButton(QWidget* parent, const QString& key, const QString& text, bool filled, char32_t glyph = 0) {
  auto* button = new QPushButton(text, parent);
  button->setObjectName(key);
  button->setMinimumHeight(44);
  button->setMinimumWidth(120);
  button->setFont(KitStyle::boldFont(parent, 16));
  KitStyle::applyThemedFace(button, [filled](const AppTheme& theme) -> KitStyle::FaceStyle {
    const QColor primary = AppTheme::color(theme.primaryColor);
    return {.background = filled ? primary : KitStyle::ink(theme, KitStyle::Ink::cardFill),
            .text = KitStyle::ink(theme, filled ? KitStyle::Ink::onPrimary : KitStyle::Ink::primaryDark),
            .border = primary,
            .radius = 8,
            .padding = 10};
  });
  // A glyph of 0, the default, means a button with text alone.
  if (glyph) {
    KitStyle::themedGlyph(button, glyph, 22, [filled](const AppTheme& theme) {
      return KitStyle::ink(theme, filled ? KitStyle::Ink::onPrimary : KitStyle::Ink::primaryDark);
    });
  }
  return button;
}

// Missing store data, missing display settings and an unset editFloorPlan all count as no, so the
// edit button stays away until the store data allows it. The footer follows the store data, so the
// button can appear on a later rebuild.
bool _footerCanEdit() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data && data->posDisplaySetting && data->posDisplaySetting->editFloorPlan.value_or(false);
}

// Callers check the holder for null before they read or flip it.
std::shared_ptr<ValueHolder<bool>> _footerAskForName() { return AppWideProviders::flag(AppWideProviders::barAskForName); }

// The icons of the five switches.
char32_t _switchGlyph(const QString& name) {
  if (name == "duration") return 0xf307;   // clock
  if (name == "seqNum") return 0xf3f0;     // order number
  if (name == "time") return 0xf309;       // seating
  if (name == "waiter") return 0xf3da;     // server
  // A name that matches none of the tests above also ends here.
  return 0xe900;                           // amount due
}

}  // namespace

// ---- the information switches ----

FloorPlanSettingRow::FloorPlanSettingRow(QWidget* parent) : QWidget(parent) {
  setObjectName("FloorPlanSetting");
  KitStyle::frame(this, {.fill = KitStyle::Ink::cardFill,
                         .rules = QStringLiteral("border-top-left-radius: 12px; border-top-right-radius: 12px;")});
  // The switches must be read before _build below, which takes the on and off faces from _shown.
  _shown = fromSetting(LocalStorage::floorPlanSetting());
  _row = new QHBoxLayout(this);
  _row->setContentsMargins(24, 20, 24, 24);
  _row->setSpacing(16);
  setMinimumHeight(120);
  _build();
}

FloorPlanSettingRow::Switches FloorPlanSettingRow::fromSetting(const FloorPlanSetting& setting) {
  Switches m;
  const Json json = setting.toJson();
  for (const QString& name : FloorSectionTable::infoLineSwitches()) {
    const std::string key = name.toStdString();
    // A switch that is absent from the setting or not a boolean reads as off. The contains test
    // has to come first, because json is const and indexing it with a missing key is not allowed.
    m[name] = json.contains(key) && json[key].is_boolean() && json[key].get<bool>();
  }
  return m;
}

FloorPlanSetting FloorPlanSettingRow::toSetting(const Switches& switches) {
  Json json = Json::object();
  for (auto it = switches.begin(); it != switches.end(); ++it) json[it.key().toStdString()] = it.value();
  return FloorPlanSetting::fromJson(json);
}

// The count of switches that are on comes from stored, while the new value is the opposite of
// shown. With duration and time on, a tap on waiter counts 2 and writes false, which leaves waiter
// off, and a tap on time writes false and turns it off. With duration alone on, a tap on waiter
// counts 1 and turns it on.
FloorPlanSettingRow::Switches FloorPlanSettingRow::toggled(const Switches& stored, const Switches& shown,
                                                           const QString& name) {
  Switches m = stored;
  int on = 0;
  for (bool value : m) on += value ? 1 : 0;
  m[name] = on < 2 ? !shown.value(name, false) : false;
  return m;
}

void FloorPlanSettingRow::onClicked(const QString& name) {
  // Storage is read again here, so the limit of two is counted on what is stored now and not on
  // what the row read when it was opened.
  const Switches m = toggled(fromSetting(LocalStorage::floorPlanSetting()), _shown, name);
  _shown = m;
  // The click that led here came from one of the buttons this rebuild replaces, so nothing after
  // this line may rely on that button.
  _build();
  // A failed write is logged and no more: the row and the shared state below still take the new
  // switches, which then last no longer than the running state.
  if (!LocalStorage::setFloorPlanSetting(toSetting(m))) qCWarning(lcUi) << "floor plan: the switches were not stored";
  try {
    AppWideProviders::tableStatusSettingHolder()->setState(toSetting(m));
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "floor plan: the switches were not shown:" << e.what();
  }
}

void FloorPlanSettingRow::_build() {
  LayoutUtils::emptyLater(_row);
  for (const QString& name : FloorSectionTable::infoLineSwitches()) {
    const bool on = _shown.value(name, false);
    auto* button = _footerButton(this, "FloorPlanSettingButton_" + name, i18n("tableStatusSetting." + name), on,
                                 _switchGlyph(name));
    button->setMinimumHeight(64);
    connect(button, &QPushButton::clicked, this, [this, name] { onClicked(name); });
    // Equal stretch gives the buttons the same share of the width.
    _row->addWidget(button, 1);
  }
}

// ---- the footer ----

DineInPageFooter::DineInPageFooter(QString mode, std::shared_ptr<ValueHolder<bool>> editFlag,
                                   std::function<void(bool)> save, QWidget* parent)
    : QWidget(parent), _mode(std::move(mode)), _editFlag(std::move(editFlag)), _save(std::move(save)) {
  setObjectName("DineInPageFooter");
  setFixedHeight(kFooterHeight);
  _row = new QHBoxLayout(this);
  _row->setContentsMargins(8, 0, 8, 0);
  _row->setSpacing(12);
  // This action spans the whole tap, including the wait for the name dialog, so it runs without
  // the loading mask. The creation has its own action below.
  _newOrderAsk = new GuardedAction(this, {.name = QStringLiteral("BarNewOrderAsk"),
                                          .work = [this](GuardedRun&) { return _askAndCreate(); },
                                          .mask = false});
  _newOrderRun = new GuardedAction(this, {.name = QStringLiteral("BarNewOrderRun"),
                                          .work = [this](GuardedRun&) { return _createBarOrder(); }});
  // The edit flag may be null; the footer then keeps its normal face.
  if (_editFlag) connect(_editFlag.get(), &StateHolder::changed, this, [this] { _build(); });
  QStringList holders{DataService::providerName};
  // The ask-for-name flag shows up in the bar face alone, so other modes need no rebuild when it
  // changes.
  if (_mode == "bar") holders.append(AppWideProviders::barAskForName);
  QPointer<DineInPageFooter> self(this);
  ScreenWatch::follow(this, ScreenFollows{.holders = holders}, [self] {
    if (self) self->_build();
  });
  // The first build must follow the creation of _newOrderAsk, because in bar mode _buildDefault
  // attaches the new order button to it.
  _build();
}

void DineInPageFooter::_build() {
  LayoutUtils::emptyLater(_row);
  if (_editFlag && _editFlag->state()) _buildEdit();
  else _buildDefault();
}

void DineInPageFooter::_buildDefault() {
  QPointer<DineInPageFooter> self(this);
  if (_footerCanEdit()) {
    auto* edit = _footerButton(this, "FloorPlanEditButton", i18n("floorPlan.edit"), true, 0xf3e9);
    connect(edit, &QPushButton::clicked, this, [self] {
      if (self) spawn(self->_startEditing(), self.data());
    });
    _row->addWidget(edit);
  }
  auto* info = _footerButton(this, "FloorPlanInfoButton", i18n("floorPlan.info"), false, 0xe003);
  connect(info, &QPushButton::clicked, this, [self] {
    if (self) self->_openSettings();
  });
  _row->addWidget(info);
  if (_mode == "bar") {
    std::shared_ptr<ValueHolder<bool>> ask = _footerAskForName();
    // With the flag on, the button is filled and reads barArea.askForName; with it off or without
    // a holder, it is unfilled and reads barArea.requireName.
    const bool askOn = ask && ask->state();
    auto* askButton = _footerButton(this, "BarAskForNameButton",
                                    i18n(askOn ? "barArea.askForName" : "barArea.requireName"), askOn);
    connect(askButton, &QPushButton::clicked, this, [] {
      // The handler changes the flag and leaves the button alone: the rebuild that follows the
      // flag gives it the new text and face.
      if (auto holder = _footerAskForName()) holder->setState(!holder->state());
    });
    _row->addWidget(askButton);
    auto* newOrder = _footerButton(this, "BarNewOrderButton", i18n("barArea.newOrder"), true, 0xf3a7);
    _newOrderAsk->attach(newOrder);
    _row->addWidget(newOrder);
  }
  // The stretch keeps the buttons at the left and pushes the legend to the right end.
  _row->addStretch(1);
  const AppTheme theme = ThemeScope::current();
  for (const QString& status : FloorSectionTable::legendStatuses()) {
    auto* square = new QLabel(this);
    square->setObjectName("FloorLegendColor_" + status);
    square->setFixedSize(18, 18);
    KitStyle::swatch(square, [status](const AppTheme& now) {
      const QColor primary = KitStyle::ink(now, KitStyle::Ink::primary);
      // Available tables take the theme's primary colour; another status gets its colour from
      // tableStatusColor, with primary handed along.
      return status == "available" ? primary : KitStyle::tableStatusColor(status, primary);
    }, 3);
    _row->addWidget(square);
    auto* label = new QLabel(i18n(FloorSectionTable::statusTranslationKey(status)), this);
    label->setObjectName("FloorLegendText_" + status);
    label->setFont(KitStyle::font(theme, 15));
    KitStyle::inkText(label, KitStyle::Ink::text);
    _row->addWidget(label);
    _row->addSpacing(8);
  }
}

void DineInPageFooter::_buildEdit() {
  _row->addStretch(1);
  QPointer<DineInPageFooter> self(this);
  auto* cancel = _footerButton(this, "FloorPlanEditCancelButton", i18n("cancel"), false);
  connect(cancel, &QPushButton::clicked, this, [self] {
    if (!self) return;
    // Clearing the flag brings the normal face back through the changed signal; the host is then
    // told with false that the edit was cancelled.
    if (self->_editFlag) self->_editFlag->setState(false);
    if (self->_save) self->_save(false);
  });
  _row->addWidget(cancel);
  auto* save = _footerButton(this, "FloorPlanEditSaveButton", i18n("save"), true);
  // The editor closes only once the save went through (the host decides).
  connect(save, &QPushButton::clicked, this, [self] {
    if (self && self->_save) self->_save(true);
  });
  _row->addWidget(save);
  _row->addStretch(1);
}

// Edit mode starts through the flag and not by a direct call to _buildEdit, so whoever shares the
// flag sees the change too. When no staff member comes back from the passcode step, the flag stays
// as it was.
QCoro::Task<> DineInPageFooter::_startEditing() {
  QPointer<DineInPageFooter> self(this);
  PosStaffPasscode::Options asked;
  asked.permissions.append(StaffPermission::floorPlanEdit);
  asked.checkCurrentStaff = true;
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(Navigator::rootOf(this), std::move(asked));
  // The footer can be destroyed while the passcode dialog is open, so self is tested before a
  // member is touched.
  if (!self || !staff) co_return;
  if (_editFlag) _editFlag->setState(true);
}

void DineInPageFooter::_openSettings() {
  Navigator* nav = Navigator::rootOf(this);
  if (!nav) return;
  // A new row is made for each opening, and its constructor reads the stored switches, so the
  // sheet starts from the current choice.
  auto* row = new FloorPlanSettingRow;
  spawn(nav->showBottomSheet(row, DialogOptions().dismissible(true).barrier(Qt::transparent).named("FloorPlanSetting")),
        this);
}

// Runs the same guarded action as the button, so both ways in share one guard.
QCoro::Task<> DineInPageFooter::newBarOrderOnClicked() { co_await _newOrderAsk->run(); }

QCoro::Task<ActionAnswer> DineInPageFooter::_askAndCreate() {
  QPointer<DineInPageFooter> self(this);
  QPointer<Navigator> nav(Navigator::rootOf(this));
  std::optional<QString> name;
  std::shared_ptr<ValueHolder<bool>> ask = _footerAskForName();
  // With the flag off or its holder missing, no dialog opens and name stays empty.
  if (ask && ask->state()) {
    if (!nav) co_return ActionAnswer::dropped();
    TextInputDialog::Options asked;
    asked.title = i18n("barArea.customerName");
    asked.message = i18n("barArea.enterName");
    asked.hintText = QStringLiteral("Tab 001");
    auto* dialog = new TextInputDialog(std::move(asked));
    const QVariant answer = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("TextInputDialog"));
    // A dialog closed without an answer yields no string, and the run ends before an order is
    // made. An empty string is an answer and goes on to the default name.
    if (!self || answer.typeId() != QMetaType::QString) co_return ActionAnswer::dropped();
    // Without a name (spaces only are none) the tab gets the default one.
    name = typedName(answer.toString()).value_or(QStringLiteral("Tab 001"));
  }
  // The creation callback takes no name, so the name travels through this member. It is assigned
  // even when empty; otherwise the name of an earlier tab would end up on this order.
  _newOrderName = name;
  // The page opens only after the creation was accepted. Both pointers are tested again, since the
  // footer or the navigator may have gone during the wait.
  if (co_await _newOrderRun->run() != ActionEnd::accepted || !self || !nav) co_return ActionAnswer::dropped();
  nav->pushRoute(LandscapePosRouter::byPath("/taking-order"));
  co_return ActionAnswer::dropped();
}

// Runs as the work of _newOrderRun and expects _newOrderName to be set just before. The accepted
// or dropped answer is what _askAndCreate reads to decide on the page.
QCoro::Task<ActionAnswer> DineInPageFooter::_createBarOrder() {
  TakingOrder::CreateOptions created;
  created.customerName = _newOrderName;
  const Order::Ptr order = co_await createFloorOrder(QStringLiteral("bar"), std::move(created));
  // Without an order the store-server client has told why.
  co_return order ? ActionAnswer::accepted() : ActionAnswer::dropped();
}

}  // namespace landscape
