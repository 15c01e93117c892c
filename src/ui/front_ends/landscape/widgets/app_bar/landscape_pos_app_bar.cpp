/*
 * Builds the app bar of the landscape screens and carries out its actions: back, home, the orders
 * page and the language switch. A button spawns a coroutine and, where it navigates, hands it a
 * guarded Navigator pointer that is tested again after each wait. Back and home first ask about an
 * empty dine-in order, then let go of the order through _startUnlock() and change the pages; for
 * back, decideBack() works out how many pages to leave. The title in the middle follows the
 * signed-in staff and shows a clock.
 */
#include "ui/front_ends/landscape/widgets/app_bar/landscape_pos_app_bar.h"
#include "ui/front_ends/landscape/widgets/notification/notification_centre.h"

#include <QHBoxLayout>
#include <QPainter>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/language/language_code.h"
#include "providers/language/language_utils.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/log/log_service.h"
#include "services/staff_service/staff_service.h"
#include "services/theme_service/pos_theme_service.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/widgets/dialogs/notice_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/theme_scope.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/async/spawn.h"
#include "utils/date_pattern.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

const QString kHome = QStringLiteral("/");

// A provider that cannot be read counts as nobody signed in, so the title can still be drawn.
std::optional<Staff> _signedInStaff() {
  try {
    return StaffService::read()->state();
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

// Null stands for both no order and an order state that cannot be read; callers treat the two
// alike.
Order::Ptr _orderOnScreen() {
  try {
    return TakingOrder::read()->state();
  } catch (const std::exception&) {
    return nullptr;
  }
}

// The order on screen is left by `road` through its lease (once, whichever road comes first;
// after the card sale on it, if one runs). `force`: with none on screen, whatever order this
// terminal still holds is let go.
void _startUnlock(Road road, bool force) {
  try {
    const std::shared_ptr<OrderSession> session = OrderSession::read();
    // Spawned and not awaited, so leaving the page does not wait for the release to finish.
    spawn(session->leaveShown(road, force), session.get());
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "app bar: the order could not be released:" << e.what();
  }
}

// Failure is swallowed, so an unreadable flag cannot break off the navigation that ends here.
void _closeAppBarMoreSettings() {
  try {
    AppWideProviders::flag(AppWideProviders::toggleMoreSettings)->setState(false);
  } catch (const std::exception&) {
  }
}

// Routes that are not pages, such as dialogs, are left out, so the rules for going back count
// pages alone. The stack's order is kept, with the current page last; a null navigator gives an
// empty list, which decideBack() answers with home.
QList<Route*> _pages(const Navigator* navigator) {
  QList<Route*> pages;
  if (!navigator) return pages;
  for (Route* route : navigator->stack())
    if (route->isPage()) pages.append(route);
  return pages;
}

QCoro::Task<> _voidEmptyOrder() {
  try {
    co_await TakingOrder::read()->voidOrder(QStringLiteral("Empty Order"));
  } catch (const std::exception& e) {
    // A refused void does not hold the staff on the page.
    qCWarning(lcUi) << "app bar: the empty order was not voided:" << e.what();
  }
}

}  // namespace

// ---- leaving rules ----

BackDecision AppBarNavigation::decideBack(const QStringList& names, const QStringList& paths, bool orderOnScreen) {
  // Both lists run from the bottom page to the current one and belong together by index. The walk
  // starts with one pop for the current page and adds one for each page below it that should not
  // be landed on.
  BackDecision out;
  const qsizetype count = names.size();
  // A lone page, or one lying directly on the home path, goes home by replacing the stack instead
  // of popping: paths "/", "/x" give goHome and no pops.
  if (count <= 1 || (paths.size() >= 2 && paths[count - 2] == kHome)) {
    out.goHome = true;
    return out;
  }
  const QString current = names.last();
  out.pops = 1;
  // Example with pages A, OrderHistoryRoute, TakingOrderRoute, PaymentRoute and no order on
  // screen: the two in the middle are skipped, so pops grows from 1 to 3, and A ends the walk with
  // unsubscribe set. With an order on screen the walk stops at TakingOrderRoute: one pop, and the
  // order is kept.
  for (qsizetype i = count - 2; i >= 0; --i) {
    const QString& name = names[i];
    // A further copy of the current page is skipped as well, so going back does not land on the
    // same page again.
    if (name == current || name == "CardOrderMembershipRoute" || name == "OrderHistoryRoute" ||
        name == "SplitCheckRoute2") {
      // Never pop the bottom page.
      if (i == 0) break;
      ++out.pops;
      continue;
    }
    if (name == "TakingOrderRoute" || name == "CustomerInfoRoute" || name == "PaymentRoute") {
      // With an order on screen these pages are places to land on, and unsubscribe stays false
      // because the staff is still working on that order.
      if (orderOnScreen || i == 0) break;
      ++out.pops;
      continue;
    }
    // Any other page lies outside the order, so arriving there lets it go.
    out.unsubscribe = true;
    break;
  }
  return out;
}

bool AppBarNavigation::isEmptyDineInOrder(const Navigator* navigator) {
  if (LandscapePosRouter::currentPath(navigator) != "/taking-order") return false;
  const Order::Ptr order = _orderOnScreen();
  // Empty means no details and nothing paid; an order with money on it is never offered for
  // voiding here.
  return order && order->getOrderType() == "dinein" && !order->hasDetails() && !(order->paidAmount > 0);
}

QCoro::Task<std::optional<bool>> AppBarNavigation::_askEmptyOrder(QPointer<Navigator> navigator, bool voidOnLeft) {
  auto* dialog = new NoticeDialog({.title = i18n("pos.navigation.orderEmpty"),
                                   .text = i18n("pos.navigation.voidEmptyOrder"),
                                   .cancelText = voidOnLeft ? i18n("void") : i18n("pos.navigation.keep"),
                                   .confirmText = voidOnLeft ? i18n("pos.navigation.keep") : i18n("void")});
  DialogOptions options = DialogOptions{}.dismissible(false).named("NoticeDialog");
  const QVariant answer = co_await navigator->showDialog(dialog, std::move(options));
  // No answer is kept apart from "keep": back() then stays on the page, while home() goes on
  // without voiding.
  if (!answer.isValid()) co_return std::nullopt;
  // The void answer is the left button (false) on the back path, the right one (true) at home.
  const bool voided = voidOnLeft ? !answer.toBool() : answer.toBool();
  co_return voided;
}

QCoro::Task<> AppBarNavigation::back(QPointer<Navigator> navigator) {
  if (!navigator) co_return;
  if (isEmptyDineInOrder(navigator)) {
    const std::optional<bool> voided = co_await _askEmptyOrder(navigator, true);
    if (!navigator || !voided) co_return;
    if (*voided) {
      PosStaffPasscode::Options options{.permissions = {StaffPermission::voidOrders}, .checkCurrentStaff = true};
      const std::optional<Staff> staff = co_await PosStaffPasscode::open(navigator, std::move(options));
      // Without a staff member who may void orders, the walk back ends here, with the page and the
      // order unchanged.
      if (!navigator || !staff) co_return;
      co_await _voidEmptyOrder();
      if (!navigator) co_return;
    }
  }
  // The stack is read only now, because it may have changed while the dialogs were open.
  const QList<Route*> pages = _pages(navigator);
  QStringList names, paths;
  for (Route* page : pages) {
    names.append(page->name());
    paths.append(page->path());
  }
  const BackDecision decision = decideBack(names, paths, _orderOnScreen() != nullptr);
  if (decision.goHome) {
    // The force flag lets go of an order this terminal still holds even when none is on screen; a
    // plain step back below does not ask for that.
    _startUnlock(Road::home, true);
    LandscapePosRouter::replaceAllWithMain(navigator);
  } else {
    // canPop() ends the loop early if the navigator refuses to go as far as was counted.
    for (int i = 0; i < decision.pops && navigator->canPop(); ++i) navigator->pop();
    if (decision.unsubscribe) _startUnlock(Road::back, false);
  }
  _closeAppBarMoreSettings();
}

QCoro::Task<> AppBarNavigation::home(QPointer<Navigator> navigator) {
  if (!navigator) co_return;
  if (isEmptyDineInOrder(navigator)) {
    const std::optional<bool> voided = co_await _askEmptyOrder(navigator, false);
    if (!navigator) co_return;
    // Choosing to keep the order still leads home; only the voiding is left out.
    if (voided && *voided) {
      co_await _voidEmptyOrder();
      if (!navigator) co_return;
    }
  }
  _startUnlock(Road::home, true);
  LandscapePosRouter::replaceAllWithMain(navigator);
}

QCoro::Task<> AppBarNavigation::ordersPage(QPointer<Navigator> navigator) {
  // Tested before the passcode, so staff already on the page are not asked for it.
  if (!navigator || LandscapePosRouter::currentPath(navigator) == "/orders-overview") co_return;
  PosStaffPasscode::Options options{.permissions = {StaffPermission::accessOrderPage}, .checkCurrentStaff = true};
  const std::optional<Staff> staff = co_await PosStaffPasscode::open(navigator, std::move(options));
  if (!navigator || !staff) co_return;
  _startUnlock(Road::back, false);
  // If the orders page is already in the stack, the pages above it are popped, which avoids a
  // second copy. The route itself is compared, not its path, so the popping ends at exactly the
  // page found.
  for (Route* page : _pages(navigator)) {
    if (page->path() == "/orders-overview") {
      navigator->popUntil([page](Route* r) { return r == page; });
      co_return;
    }
  }
  navigator->pushRoute(LandscapePosRouter::byPath("/orders-overview"));
}

QCoro::Task<> AppBarNavigation::switchLanguage() {
  // The present language decides the direction: from "en" to the store's second language, from
  // anything else back to the fallback locale. The numbers stored are 2 for the second language
  // and 1 for the primary one.
  const bool toSecond = LanguageUtils::getCurrentLanguageCode() == "en";
  QString locale = QString::fromLatin1(Translations::kFallbackLocale);
  if (toSecond) {
    const std::shared_ptr<const Data> data = DataService::storeData();
    const std::optional<QString> second =
        data && data->posDisplaySetting ? data->posDisplaySetting->secondLanguage : std::nullopt;
    locale = second.value_or(QString());
    // A choice that cannot be stored is logged, and the switch still goes ahead for the running
    // program.
    if (!LocalStorage::setCurrentLanguage(2)) LocalStorage::logNotStored(LocalStorage::Keys::currentLanguage);
    LanguageCode::read()->setLanguageCode(2);
    LogService::info("changeLocale to 2nd languageCode: " + locale);
  } else {
    if (!LocalStorage::setCurrentLanguage(1)) LocalStorage::logNotStored(LocalStorage::Keys::currentLanguage);
    LanguageCode::read()->setLanguageCode(1);
    LogService::info(QStringLiteral("changeLocale to primary languageCode: en_us"));
  }
  // During this pause LanguageCode already holds the new number, while the translation table is
  // exchanged only afterwards.
  co_await Clock::instance().sleep(kLanguageDelayMs);
  if (!Translations::instance().setLocale(locale))
    qCWarning(lcUi) << "app bar: the store's second language has no translation table:" << locale;
  // The theme comes last, and a failed refresh is only logged, so the language already set stays
  // in place.
  try {
    co_await Providers::read<PosThemeService>(PosThemeService::kProviderName)->refreshTheme();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "app bar: the theme was not refreshed:" << e.what();
  }
}

// ---- buttons ----

AppBarTopRightButton::AppBarTopRightButton(QString name, std::function<void()> onClick, QString iconPath,
                                           QWidget* parent)
    : IconButton({.key = "HeaderBarButton-" + name,
                  .svgPath = iconPath,
                  .size = 32,
                  .iconSize = 28,
                  .ink = KitStyle::Ink::onPrimary,
                  .onPressed = std::move(onClick)},
                 parent),
      _name(std::move(name)),
      _iconPath(std::move(iconPath)) {}

// ---- title ----

int AppBarTitle::widthFor(const std::optional<QString>& nickName) {
  if (!nickName || nickName->isEmpty()) return 300;
  // The pill grows by 6.7 pixels for each UTF-16 unit of the name, rounded down: 5 units give 333,
  // 10 give 367.
  return int(300 + 6.7 * nickName->size());
}

AppBarTitle::AppBarTitle(QWidget* parent) : QFrame(parent) {
  setObjectName("AppBarTitle");
  setFixedHeight(40);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  _icon = new QLabel(this);
  _icon->setObjectName("AppBarTitleStaffIcon");
  // The colour is baked into the pixmap, so the icon has to be rendered again when the theme
  // changes.
  const auto paintIcon = [this] {
    _icon->setPixmap(IconProvider::svg("assets/icons/pos_app_bar/staff-icon.svg", QSize(22, 22),
                                       KitStyle::ink(KitStyle::Ink::onPrimary), devicePixelRatioF()));
  };
  paintIcon();
  ScreenWatch::onTheme(_icon, paintIcon);
  _name = new QLabel(this);
  _name->setObjectName("AppBarTitleNickName");
  _clock = new QLabel(this);
  _clock->setObjectName("AppBarTitleClock");
  // Equal stretches around and between the parts spread them evenly; with icon and name hidden,
  // the clock still sits in the middle.
  row->addStretch();
  row->addWidget(_icon);
  row->addStretch();
  row->addWidget(_name);
  row->addStretch();
  row->addWidget(_clock);
  row->addStretch();
  ScreenWatch::follow(this, {.holders = {StaffService::providerName}, .language = false}, [this] { _refresh(); });
  _timer = Clock::instance().repeating(1000, this, [this] { _tick(); });
  // Fills the labels at once, the clock included; otherwise the time would appear only with the
  // first tick a second later.
  _refresh();
}

QString AppBarTitle::clockText() const { return _clock->text(); }

void AppBarTitle::_tick() { _clock->setText(DatePattern::format(Clock::instance().now(), kClockPattern)); }

void AppBarTitle::_refresh() {
  const AppTheme theme = ThemeScope::current();
  const std::optional<Staff> staff = _signedInStaff();
  _signedIn = staff.has_value();
  // The width is fixed from the name's length, so it has to be set again whenever the staff
  // changes.
  setFixedWidth(widthFor(staff ? std::optional<QString>(staff->nickName) : std::nullopt));
  // The pill of the signed-in staff in the dark primary colour; white while nobody is signed in.
  KitStyle::frame(this, {.fill = _signedIn ? KitStyle::Ink::primaryDark : KitStyle::Ink::cardFill, .radius = 20});
  _icon->setVisible(_signedIn);
  _name->setVisible(_signedIn);
  _name->setText(staff ? staff->nickName : QString());
  _name->setFont(KitStyle::font(theme, 16, QFont::Bold));
  KitStyle::inkText(_name, KitStyle::Ink::onPrimary);
  _clock->setFont(KitStyle::font(theme, 16, QFont::Medium));
  // The clock is the one label also shown while nobody is signed in, and the white ink used on the
  // dark pill would vanish on the white one.
  KitStyle::inkText(_clock, _signedIn ? KitStyle::Ink::onPrimary : KitStyle::Ink::selection);
  _tick();
}

// ---- bar ----

LandscapePOSAppBar::LandscapePOSAppBar(Options o, QWidget* parent) : QFrame(parent), _showBack(o.showBackButton.value_or(true)) {
  setObjectName("LandscapePOSAppBar");
  setFixedHeight(kHeight);
  KitStyle::frame(this, {.fill = KitStyle::Ink::primary, .radius = 12});
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 0, 16, 0);
  row->setSpacing(0);

  // Leading part, 200 pixels.
  auto* leading = new QWidget(this);
  leading->setObjectName("AppBarLeading");
  leading->setFixedWidth(200);
  auto* lead = new QHBoxLayout(leading);
  lead->setContentsMargins(0, 0, 0, 0);
  lead->setSpacing(24);
  auto* homeIcon = new IconButton({.key = "AppBarHomeButton",
                                   .svgPath = "assets/icons/pos_app_bar/home-icon.svg",
                                   .size = 44,
                                   .iconSize = 40,
                                   .ink = KitStyle::Ink::onPrimary,
                                   .onPressed =
                                       [this] {
                                         // Without a back button the home icon is still drawn, but
                                         // a tap on it does nothing.
                                         if (!_showBack) return;
                                         spawn(AppBarNavigation::home(_navigator()), nullptr);
                                       }},
                                  leading);
  lead->addWidget(homeIcon);
  if (_showBack) {
    auto* back = new IconButton({.key = "AppBarBackButton",
                                 .svgPath = "assets/icons/pos_app_bar/back-icon.svg",
                                 .size = 32,
                                 .ink = KitStyle::Ink::onPrimary,
                                 .onPressed =
                                     [this] {
                                       QPointer<LandscapePOSAppBar> self(this);
                                       // Quick taps within 200 ms lead to one step back instead of
                                       // several. The bar may be gone when the delay ends, hence
                                       // the guarded pointer.
                                       Debouncer::debounce("back", 200, this, [self] {
                                         if (self) spawn(AppBarNavigation::back(self->_navigator()), nullptr);
                                       });
                                     }},
                                leading);
    lead->addWidget(back);
  } else {
    // Keeps the room of the missing back button, which is 32 wide.
    lead->addSpacing(32);
  }
  lead->addStretch();
  row->addWidget(leading);
  row->addStretch();
  row->addWidget(new AppBarTitle(this));
  row->addStretch();

  // Actions, right.
  auto* actions = new QWidget(this);
  actions->setObjectName("AppBarActions");
  // The same 200 as the leading part: with equal stretches on both sides, the title stays centred
  // as long as the buttons fit into that width.
  actions->setMinimumWidth(200);
  auto* right = new QHBoxLayout(actions);
  right->setContentsMargins(0, 0, 0, 0);
  right->setSpacing(20);
  right->addStretch();
  // A demo terminal has no store to hear notifications or open orders from; the manager pages
  // behind "more" it reaches on its demo orders.
  const bool demo = LocalStorage::isDemoMode();
  if (!demo) {
    // The callback is copied because the options are gone by the time of a tap. It may be empty,
    // and calling an empty std::function throws, so it is tested first.
    std::function<void()> notify = o.onNotificationClick;
    right->addWidget(new NotificationIconBadge([notify] { if (notify) notify(); }, actions));
    right->addWidget(new AppBarTopRightButton(
        "dtw", [this] { spawn(AppBarNavigation::ordersPage(_navigator()), nullptr); },
        "assets/icons/pos_app_bar/dtw-icon.svg", actions));
  }
  {
    // Customer and "more" share one place: the bar has either of them, never both, and a demo
    // terminal gets "more" whatever the option says.
    if (o.showCustomerButton.value_or(false) && !demo) {
      right->addWidget(new AppBarTopRightButton(
          "customer",
          [this] {
            QPointer<Navigator> nav = _navigator();
            // Keeps a tap on the customer page itself from pushing a second copy of it.
            if (nav && LandscapePosRouter::currentName(nav) != "CustomerInfoRoute")
              nav->pushRoute(LandscapePosRouter::byPath("/customer-info"));
          },
          "assets/icons/pos_app_bar/customer-icon.svg", actions));
    } else {
      right->addWidget(new AppBarTopRightButton(
          "more",
          [] {
            try {
              auto flag = AppWideProviders::flag(AppWideProviders::toggleMoreSettings);
              // The menu's state lives in the shared flag and not in the bar, so this button can
              // flip it and a step back can clear it.
              flag->setState(!flag->state());
            } catch (const std::exception&) {
            }
          },
          "assets/icons/pos_app_bar/more-icon.svg", actions));
    }
  }
  right->addWidget(new AppBarTopRightButton(
      "language", [] { spawn(AppBarNavigation::switchLanguage(), nullptr); },
      "assets/icons/pos_app_bar/language-icon.svg", actions));
  row->addWidget(actions);
}

// Looked up at each tap and returned as a guarded pointer, so a coroutine sees null if the
// navigator is destroyed while it waits.
QPointer<Navigator> LandscapePOSAppBar::_navigator() const {
  return QPointer<Navigator>(Navigator::of(const_cast<LandscapePOSAppBar*>(this)));
}

}  // namespace landscape
