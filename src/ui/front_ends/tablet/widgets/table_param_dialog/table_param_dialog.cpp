/*
 * Offers the guest's table and the guest count for change, each behind a check of staff rights. A
 * press goes through `_gate`, which either runs the action at once or opens the passcode page,
 * whose accepted code runs the same action with `viaPasscode` true. The table change is a guarded
 * action of this dialog and waits for a chooser laid over it. The guest change closes the dialog
 * first and goes on from the page beneath, which therefore owns that action. Because pages can
 * close during any wait, widgets are held by guarded pointers and checked again afterwards.
 */
#include "ui/front_ends/tablet/widgets/table_param_dialog/table_param_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "models/pos_setting/tablet_order_setting.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/tablet/sorvel_pages/home_page/vq_home_page.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/tablet_order_guest_input/tablet_order_guest_input.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/settings_access_code.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/spawn.h"

namespace tablet {
namespace {

std::shared_ptr<TabletOrderMode> _modeHolder() {
  return AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode);
}

Button* _choice(QWidget* parent, const char* key, const QString& text, std::function<void()> onPressed) {
  Button::Options o;
  o.key = QString::fromLatin1(key);
  o.text = text;
  o.height = hi(70);
  o.radius = ri(8);
  o.elevation = 0;
  o.fontSize = spi(20);
  o.backgroundInk = KitStyle::Ink::cardFill;
  o.borderInk = KitStyle::Ink::primary;
  o.textInk = KitStyle::Ink::primary;
  o.onPressed = std::move(onPressed);
  auto* button = new Button(o, parent);
  button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return button;
}

}  // namespace

// `parentContext` is the page beneath, kept because the guest change goes on there after this
// dialog has closed.
TableParamDialog::TableParamDialog(QWidget* parentContext, QWidget* parent)
    : DialogCard({.key = QStringLiteral("TableParamDialog"), .titleLook = TitleLook::none, .radius = ri(16), .width = wi(450),
                  .padding = QMargins(wi(24), hi(30), wi(24), hi(24)), .spacing = hi(16)},
                 parent),
      _parentContext(parentContext) {
  // Made once with the dialog, so both ways through `_gate` trigger the same guarded action.
  _switch = new GuardedAction(this, {.name = QStringLiteral("TableParamDialogSwitchTable"),
                                     .work = [this](GuardedRun&) { return _switchWork(); },
                                     .mask = false});
  auto* hint = new QLabel(say("tabletOrder.menuPage.changeTableParam.hint", "What would you like to change?"), this);
  hint->setObjectName("TableParamDialogHint");
  hint->setAlignment(Qt::AlignCenter);
  hint->setWordWrap(true);
  hint->setFont(KitStyle::font(ThemeScope::current(), spi(20)));
  KitStyle::inkText(hint, KitStyle::Ink::text);
  body()->addWidget(hint);
  body()->addWidget(_choice(this, "TableParamDialogSwitchTable",
                            say("tabletOrder.menuPage.changeTableParam.switchTable", "Switch table"), [this] { onSwitchTable(); }));
  body()->addWidget(_choice(this, "TableParamDialogUpdateGuest",
                            say("tabletOrder.menuPage.changeTableParam.updateGuest", "Change guest count"),
                            [this] { onChangeNumOfGuest(); }));
}

void TableParamDialog::onSwitchTable() { _gate(StaffPermission::switchTable, &TableParamDialog::_switchTable); }
void TableParamDialog::onChangeNumOfGuest() {
  _gate(StaffPermission::changeGuestNumber, &TableParamDialog::_changeNumOfGuest);
}

// Modes other than staff order and table side ignore the press. Table side always asks for a
// passcode; staff mode does so when password protection is on or when the serving member cannot be
// shown to hold `right`.
void TableParamDialog::_gate(StaffPermission right, void (TableParamDialog::*action)(bool)) {
  const TabletOrderSetting setting = _modeHolder()->state();
  const bool staffMode = setting.mode == QLatin1String(TabletOrderSetting::staffOrderMode);
  if (!staffMode && setting.mode != QLatin1String(TabletOrderSetting::tableSideMode)) return;
  if (staffMode && !setting.passwordProtection) {
    const std::shared_ptr<const Data> data = DataService::storeData();
    std::optional<Staff> serving;
    int matches = 0;
    if (data && setting.staffId)
      for (const Staff& member : data->staffs)
        if (member.id == setting.staffId) {
          serving = member;
          ++matches;
        }
    // Exactly one member must carry the id. If two share id 7, `matches` is 2 and it is unclear
    // whose rights count, so the passcode is asked for; the same happens when no staff id is set.
    if (matches == 1 && StaffService::hasPermission(serving, right)) {
      (this->*action)(false);
      return;
    }
  }
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // The passcode page can outlive this dialog, and its callback then does nothing.
  QPointer<TableParamDialog> self(this);
  nav->pushRoute(TabletOrderRouter::passcode([self, right, action](QLineEdit* entry) {
    if (self) self->_passcode(entry, right, action);
  }));
}

void TableParamDialog::_passcode(QLineEdit* entry, StaffPermission right, void (TableParamDialog::*action)(bool)) {
  if (!entry) return;
  // A staff code: counted with the settings code's wrong attempts, under the same lock.
  SettingsAccessCode::Answer answer = SettingsAccessCode::Answer::refused;
  // An exception from the lookup or the check ends as a refusal, so the action runs only on an
  // `accepted` answer.
  try {
    const std::shared_ptr<const Data> data = DataService::storeData();
    // A code passes only if the member it finds holds the right asked for; a known code without
    // that right is refused, and so is every code while there is no store data.
    answer = SettingsAccessCode::checkStaff(entry->text(), [&data, right](const QString& text) {
      return data && StaffService::hasPermission(VQTabletOrderHomePage::staffByPasscode(*data, text), right);
    });
  } catch (const std::exception&) {
    answer = SettingsAccessCode::Answer::refused;
  }
  if (answer != SettingsAccessCode::Answer::accepted) {
    // The page stays open with an empty field, ready for another try.
    entry->clear();
    LoadingWidget::showMessage(SettingsAccessCode::refusedText(answer), 3000, LoadingWidget::Position::top);
    return;
  }
  (this->*action)(true);
}

void TableParamDialog::_switchTable(bool viaPasscode) {
  _viaPasscode = viaPasscode;
  _switch->trigger();
}

QCoro::Task<ActionAnswer> TableParamDialog::_switchWork() {
  // Taken before the first wait, because the dialog or the navigator may be gone when the
  // coroutine resumes. Both are checked after each wait, before anything of theirs is used.
  QPointer<TableParamDialog> self(this);
  Navigator* nav = Navigator::of(this);
  if (!nav) co_return ActionAnswer::dropped();
  QPointer<Navigator> navigator(nav);
  const TabletOrderSetting setting = _modeHolder()->state();
  // Shared between the chooser's callback, which writes the name, and this coroutine, which reads
  // it after the wait.
  auto name = std::make_shared<QString>();
  // The chooser as a page over this dialog; a choice closes it with true, its back arrow with false.
  auto route = std::make_shared<QPointer<Route>>();
  // The callbacks are made before `pushRoute` returns the route they have to close, so they share
  // a holder that is filled in afterwards.
  auto close = [navigator, route](bool result) {
    if (navigator && *route) navigator->removeRoute(*route, result);
  };
  *route = nav->pushRoute(TabletOrderRouter::tablesThumbnail(
      setting.selectedTableSection,
      [close, name](const FloorSectionTable& table) {
        // Read again and not taken from `setting`, which was copied before the chooser opened;
        // otherwise a setting changed meanwhile would be written back to its old value.
        TabletOrderSetting chosen = _modeHolder()->state();
        chosen.selectedTableSection = std::make_shared<FloorSectionTable>(table);
        // Saving is started and not waited for, so the chooser closes at once.
        spawn(_modeHolder()->setSetting(chosen), nullptr);
        *name = table.name.value_or(QString());
        close(true);
      },
      [close] { close(false); }));
  if (!*route) co_return ActionAnswer::dropped();
  const QVariant picked = co_await (*route)->result();
  if (!self || !navigator) co_return ActionAnswer::dropped();
  // Only a true answer sets the table. The back arrow's false, or a page closed without a bool,
  // skips to the `pop` below.
  if (picked.typeId() == QMetaType::Bool && picked.toBool()) {
    co_await TakingOrder::read()->setTable(*name);
    if (!self || !navigator) co_return ActionAnswer::dropped();
  }
  // Direct: this closes the dialog. After a passcode: the passcode page, and the dialog stays.
  navigator->pop();
  co_return ActionAnswer::accepted();
}

// The guarded change of the guest count, owned by the page beneath (it outlives this dialog);
// one for the page, made on its first use. The count to send is the page's property.
GuardedAction* TableParamDialog::guestsAction(QWidget* page) {
  const QString name = QStringLiteral("TableParamDialogGuests");
  if (auto* made = page->findChild<GuardedAction*>(name, Qt::FindDirectChildrenOnly)) return made;
  // The work runs later than this call, so it must be able to tell that the page is gone.
  QPointer<QWidget> owner(page);
  auto* action = new GuardedAction(page, {.name = name,
                                          .work = [owner](GuardedRun&) -> QCoro::Task<ActionAnswer> {
                                            if (!owner) co_return ActionAnswer::dropped();
                                            // Read when the work runs, not captured: the action is
                                            // made once per page, and a captured count would stay
                                            // at the first one.
                                            const qint64 count = owner->property("tableParamGuests").toLongLong();
                                            const Order::Ptr order = co_await TakingOrder::read()->setGuests(count);
                                            // A null order means the change failed, and the text
                                            // given here goes with that answer.
                                            co_return ActionAnswer::of(order != nullptr,
                                                                       say("tabletOrder.error.guestsNotChanged", "The guest count could not be changed."));
                                          },
                                          .mask = false});
  // This name is what the lookup at the top finds; without it every call would add another action
  // to the page.
  action->setObjectName(name);
  return action;
}

void TableParamDialog::_changeNumOfGuest(bool viaPasscode) {
  Navigator* nav = Navigator::of(this);
  if (!nav) return;
  // Copied before any page is popped, since closing the dialog may destroy it and its members with
  // it.
  QPointer<QWidget> context = _parentContext;
  if (viaPasscode) {
    // The passcode page and this dialog go; the menu beneath stays.
    bool menu = false;
    // Looked for first, because `popUntil` needs the menu route in the stack as the place to stop.
    for (Route* route : nav->stack()) menu = menu || route->name() == QLatin1String("VQTabletOrderMenuRoute");
    if (menu) {
      nav->popUntil([](Route* route) { return route->name() == QLatin1String("VQTabletOrderMenuRoute"); });
    } else {
      // The passcode page lies on top of this dialog. The dialog's route is fetched while the
      // dialog is still there, then the top page is popped and the dialog removed by its route.
      Route* mine = Navigator::routeOf(this);
      nav->pop();  // the passcode page
      if (mine) nav->removeRoute(mine);
    }
  } else {
    nav->pop();  // this dialog
  }
  // The page may have closed along with the others, and without it there is nowhere to show the
  // next dialog.
  if (!context) return;
  Navigator* over = Navigator::of(context);
  if (!over) return;
  // The pointers are passed as parameters and not captured: parameters are copied into the
  // coroutine's frame, while captures would die with this temporary lambda at the first wait.
  spawn([](QPointer<Navigator> navigator, QPointer<QWidget> page) -> QCoro::Task<> {
    if (!navigator) co_return;
    const QVariant answer = co_await navigator->showDialog(
        new UpdateNumOfGuest, DialogOptions().named(QStringLiteral("UpdateNumOfGuest")).dismissible(false));
    const std::optional<int> size = UpdateNumOfGuest::sizeOf(answer);
    // No size in the answer means no change, and the page may have closed while the dialog was
    // open.
    if (!size || !page) co_return;
    // The change starts and is not waited for; the store's answer updates the order.
    page->setProperty("tableParamGuests", qint64(*size));
    // Triggered only after the property is written, because the action's work reads the count from
    // there.
    guestsAction(page)->trigger();
  }(QPointer<Navigator>(over), context), context.data());
}

}  // namespace tablet
