// The home page's actions: what each home button does (behind the staff passcode where it
// asks for rights), one order start at a time, and the sign-out and exit buttons.
#include "ui/front_ends/landscape/pages/main_page/main_page_content.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QRegularExpression>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "ui/runtime/status_alert.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/print_service/print_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/clock_io_page/clock_io_page.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/responsive_utils.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/round_key.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/async/throttle.h"
#include "utils/log_categories.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// Folds the more-settings panel away before a press is handled. The flag is written only when it
// is on, so a closed panel gets no needless change, and a failure to reach the flag is swallowed
// because the press itself must still go through.
void _closeMoreSettings() {
  try {
    auto flag = AppWideProviders::flag(AppWideProviders::toggleMoreSettings);
    if (flag->state()) flag->setState(false);
  } catch (const std::exception&) {
  }
}

// Starts the sign-out without waiting for it. The catch covers reading the service and making the
// call; nothing is awaited here, so a failure inside the running task does not land in it.
void _signOut() {
  try {
    spawn(StaffService::read()->setStaff(std::nullopt), nullptr);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: the staff member was not signed out:" << e.what();
  }
}

// One exit action for the whole process, created empty on first use. While it is empty, the exit
// button quits the application itself.
MainPageExitButton::ExitAction& _exitAction() {
  static MainPageExitButton::ExitAction action;
  return action;
}

}  // namespace

// Maps a home button's type id to its action. Guarded actions go through _checkPermission, and the
// three order starts (6, 7 and 9) go through _startOrder, which adds the one-at-a-time rule. The
// navigator is looked up now and held in a QPointer, because the passcode can outlive this page or
// its navigator; the actions test it again before they use it.
void MainPageContent::onClicked(std::optional<qint64> typeId) {
  _closeMoreSettings();
  QPointer<MainPageContent> self(this);
  QPointer<Navigator> navigator(Navigator::of(this));
  auto push = [navigator](RouteSettings settings) -> QCoro::Task<> {
    if (navigator) navigator->pushRoute(std::move(settings));
    co_return;
  };
  // A button without a type id becomes 0, which has no case, so it only closes the more-settings
  // panel.
  switch (typeId.value_or(0)) {
    case 1:
      // The page pointer is passed as a parameter and not captured: parameters are copied into the
      // coroutine's frame, while the lambda object is a temporary that is gone once the coroutine
      // suspends. The current staff member is signed out first, so the passcode that follows
      // starts with nobody signed in. The page is tested again after that wait.
      spawn(
          [](QPointer<MainPageContent> page) -> QCoro::Task<> {
            co_await StaffService::read()->setStaff(std::nullopt);
            if (page) co_await page->_clockInOutOnClicked();
          }(self),
          nullptr);
      return;
    case 2:
    case 5: {
      // The demo store has neither the store server nor the customer cloud that these orders
      // need: it says so at once, instead of a customer page whose look-ups fail while typing.
      if (LocalStorage::isDemoMode()) {
        spawn(InfoAlert::show(this, i18n("demoNeedsCustomerCloud")), this);
        return;
      }
      // Cases 2 and 5 share everything but this word: id 2 gives "delivery" and id 5 gives
      // "pickup".
      const QString orderType = typeId == 2 ? QStringLiteral("delivery") : QStringLiteral("pickup");
      spawn(_checkPermission({StaffPermission::takeOrder},
                             [navigator, orderType]() -> QCoro::Task<> {
                               try {
                                 // Clears the phone number left from an earlier customer before
                                 // the customer page opens. If the holder cannot be reached the
                                 // page opens all the same.
                                 AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber)
                                     ->setCustomerPhoneNumber(std::nullopt);
                               } catch (const std::exception&) {
                               }
                               if (navigator) navigator->pushRoute(LandscapePosRouter::customerInfoRoute(orderType));
                               co_return;
                             }),
            this);
      return;
    }
    case 3:
      // Throttled under its own key, so a burst of taps does not open the floor repeatedly.
      Throttle::run("goToDineIn", 1000, [this, navigator] {
        auto toFloor = [navigator]() -> QCoro::Task<> {
          if (navigator) navigator->navigate(LandscapePosRouter::dineInRoute("dinein"));
          co_return;
        };
        const std::shared_ptr<const Data> data = DataService::storeData();
        // Missing store data, a missing display setting and an unset value all count as false.
        // Only an explicit true makes the takeOrder check run here before the floor opens;
        // otherwise the floor opens with no passcode from this page.
        const bool skipTablePin = data && data->posDisplaySetting && data->posDisplaySetting->skipTablePin.value_or(false);
        if (skipTablePin) {
          spawn(_checkPermission({StaffPermission::takeOrder}, toFloor), this);
        } else {
          spawn(toFloor(), this);
        }
      });
      return;
    case 4:
      spawn(_checkPermission({StaffPermission::openDrawer},
                             []() -> QCoro::Task<> {
                               co_await PrintService::openCashDrawer();
                             }),
            this);
      return;
    case 6:
      _startOrder(QStringLiteral("stay"));
      return;
    case 7:
      _startOrder(QStringLiteral("to go"));
      return;
    case 8:
      spawn(_checkPermission({StaffPermission::takeOrder},
                             [push]() -> QCoro::Task<> { co_await push(LandscapePosRouter::onlineOrderRoute()); }),
            this);
      return;
    case 9:
      _startOrder(QStringLiteral("sale"));
      return;
    case 10:
      // The bar passes two rights in its request, where the other guarded buttons pass takeOrder
      // or openDrawer alone.
      spawn(_checkPermission({StaffPermission::takeOrder, StaffPermission::barTab},
                             [push]() -> QCoro::Task<> { co_await push(LandscapePosRouter::dineInRoute("bar")); }),
            this);
      return;
    default:
      return;
  }
}

// The flag is static, so all instances of the page share it: a page rebuilt while an order is
// still being started also holds back its presses.
bool& MainPageContent::_orderStartUnderway() {
  static bool underway = false;
  return underway;
}

void MainPageContent::_startOrder(QString orderType) {
  // One order at a time: presses while the passcode or the store server is still answering the
  // last one are held back, so that quick taps never create two orders.
  if (_orderStartUnderway()) return;
  // Set before the task is spawned. A QCoro task starts running at once and may finish before
  // spawn returns; setting the flag afterwards would then leave it on and block later orders.
  _orderStartUnderway() = true;
  spawn(_startOrderTask(std::move(orderType)), nullptr);
}

// Runs the passcode step and then the order creation, and owns the release of the flag. The
// creation step holds the page through a QPointer, so if the page goes away during the passcode,
// no order is created.
QCoro::Task<> MainPageContent::_startOrderTask(QString orderType) {
  QPointer<MainPageContent> self(this);
  QList<StaffPermission> rights;
  rights.append(StaffPermission::takeOrder);
  std::function<QCoro::Task<>()> create = [self, orderType]() -> QCoro::Task<> {
    if (self) co_await self->_createOrderAndOpen(orderType);
  };
  try {
    co_await _checkPermission(std::move(rights), std::move(create));
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: the order was not started:" << e.what();
  }
  // Reached after a refused passcode, a logged failure and a finished order alike, so the next
  // press can start an order. It touches only static state, which keeps it valid when the page was
  // destroyed during the wait.
  _orderStartUnderway() = false;
}

// Creates the order and opens the order page only if one exists. In demo mode success is read from
// the provider's state afterwards; with a server it is the returned order. The navigator is
// fetched before the first wait, and nothing after that wait uses this object.
QCoro::Task<> MainPageContent::_createOrderAndOpen(QString orderType) {
  QPointer<Navigator> navigator(Navigator::of(this));
  bool created = false;
  try {
    if (LocalStorage::isDemoMode()) {
      // The demo store has no server: the order is the terminal's own, of the type pressed.
      co_await TakingOrder::read()->createDemoOrder(orderType);
      created = TakingOrder::read()->state() != nullptr;
    } else {
      created = (co_await TakingOrder::read()->createOrder(orderType)) != nullptr;
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: no order was created:" << e.what();
  }
  // A failed creation leaves created false, so the user stays on the home page instead of landing
  // on an order page without an order.
  if (created && navigator) navigator->pushRoute(LandscapePosRouter::byPath("/taking-order"));
}

void MainPageContent::resetForTesting() { _orderStartUnderway() = false; }

// Opens the passcode dialog for the given rights and runs the action only when a staff member
// comes back. Both parameters are taken by value, so they live in the coroutine's frame for as
// long as it is suspended. A failure of the action is logged here and does not reach the caller.
QCoro::Task<> MainPageContent::_checkPermission(QList<StaffPermission> permissions, std::function<QCoro::Task<>()> action) {
  QPointer<Navigator> navigator(Navigator::of(this));
  PosStaffPasscode::Options options{.permissions = std::move(permissions), .checkCurrentStaff = true, .key = "PosPasscode"};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(navigator, std::move(options));
  // No staff member means the action is dropped without a message from here; the passcode dialog
  // has had its say by then.
  if (!staff || !action) co_return;
  // Nobody waits for this task, so the action runs on without holding up the press; it is
  // awaited here only to keep its captures alive.
  try {
    co_await action();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "home: the action failed:" << e.what();
  }
}

// Asks for a passcode with no particular right and with checkCurrentStaff off, then shows the
// clock page for whoever entered it. The navigator may have gone during the passcode, so it is
// tested before the second dialog.
QCoro::Task<> MainPageContent::_clockInOutOnClicked() {
  QPointer<Navigator> navigator(Navigator::of(this));
  PosStaffPasscode::Options options{.checkCurrentStaff = false};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(navigator, std::move(options));
  if (!staff || !navigator) co_return;
  auto* page = new ClockIOPage(*staff);
  DialogOptions dialog = DialogOptions{}.named("ClockIOPage");
  co_await navigator->showDialog(page, std::move(dialog));
}

// ---- sign-out and exit ----

MainPageRoundButton::MainPageRoundButton(QString key, char32_t glyph, QString labelKey, std::function<void()> onPressed,
                                         QWidget* parent)
    : PageBase(parent), _key(std::move(key)), _glyph(glyph), _labelKey(std::move(labelKey)) {
  // A round key above its caption. The caption is named after the key with "Label" added, and
  // build() and restyle() find both children by those names, so a renamed child must be renamed
  // there too.
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(5);
  auto* button =
      new RoundKey({.key = _key, .glyph = _glyph, .onPressed = std::move(onPressed)}, this);
  column->addWidget(button, 0, Qt::AlignHCenter);
  auto* text = new QLabel(this);
  text->setObjectName(_key + "Label");
  text->setAlignment(Qt::AlignCenter);
  KitStyle::inkText(text, KitStyle::Ink::primary);
  column->addWidget(text, 0, Qt::AlignHCenter);
  shows({});
}

// Sizes scale with the screen but have a floor: if ri(110) gives 38, the button is still 44. The
// caption is translated here and not in the constructor, so a rebuild picks up a changed language.
void MainPageRoundButton::build() {
  // The glyph is 30 units; the button is the toolkit's round floating button.
  findChild<RoundKey*>(_key)->setSizes(std::max(44, ri(110)), std::max(20, ri(30)));
  auto* text = findChild<QLabel*>(_key + "Label");
  text->setText(i18n(_labelKey));
  restyle();
  adjustSize();
}

// Sets only what depends on the theme: the caption's font, never below 11, and a repaint of the
// round key.
void MainPageRoundButton::restyle() {
  auto* text = findChild<QLabel*>(_key + "Label");
  text->setFont(KitStyle::font(ThemeScope::current(), std::max(11, spi(22)), QFont::Medium));
  if (auto* button = findChild<RoundKey*>(_key)) button->update();
}

// The sign-out is not waited for, so the panel closes at once.
MainPageSignOutButton::MainPageSignOutButton(QWidget* parent)
    : MainPageRoundButton("MainPageSignOut", 0xF30B, "pos.signOut",
                          [] {
                            _signOut();
                            _closeMoreSettings();
                          },
                          parent) {
  setObjectName("MainPageSignOutButton");
}

// The handler captures this while the base class is still being built, which holds because it
// reads the members only on a press. Times are in microseconds, so the millisecond limit is
// multiplied by 1000. A set exit action replaces the quit and receives 0, the same code that
// QCoreApplication::exit gets.
MainPageExitButton::MainPageExitButton(QWidget* parent)
    : MainPageRoundButton("MainPageExit", 0xF305, "pos.exit",
                          [this] {
                            // It takes the sign-out button's place: the second tap of a
                            // double tap on "Sign Out" must not end the program.
                            const qint64 sinceShown = Clock::instance().nowMicrosUtc() - _shownAtMicros;
                            if (sinceShown < kIgnoreAfterShownMs * 1000) return;
                            if (_exitAction()) {
                              _exitAction()(0);
                              return;
                            }
                            QCoreApplication::exit(0);
                          },
                          parent) {
  setObjectName("MainPageExitButton");
  _shownAtMicros = Clock::instance().nowMicrosUtc();
}

// Restarts the waiting time at each show, because a button that was hidden and comes back can sit
// under a finger just as a new one can.
void MainPageExitButton::showEvent(QShowEvent* event) {
  MainPageRoundButton::showEvent(event);
  _shownAtMicros = Clock::instance().nowMicrosUtc();
}

// Replaces the process-wide action; an empty one brings back the plain quit.
void MainPageExitButton::setExitAction(ExitAction action) { _exitAction() = std::move(action); }

}  // namespace landscape
