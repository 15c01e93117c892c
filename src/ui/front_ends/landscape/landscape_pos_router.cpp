/*
 * Turns one list of rows into the landscape navigator's route table, and builds the settings that
 * open those routes. A route function pairs a row's name and path with its argument record; when
 * the page is made, the row's maker looks that record up by type and hands its fields to the
 * page's constructor. Names and paths are therefore written twice, in the rows and in the route
 * functions, and must agree. The row named "MainRoute" is treated specially in table() and again
 * in replaceAllWithMain, so that the home guard also runs when the home page is kept.
 */
#include "ui/front_ends/landscape/landscape_pos_router.h"

#include "ui/front_ends/landscape/pages/back_office_page/back_office_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_certificate_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_gift_card_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_house_account_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_hub_page.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_membership_page.h"
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page.h"
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_page.h"
#include "ui/front_ends/landscape/pages/device_page/device_page.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/landscape/pages/help_center_page/embedded_site_page.h"
#include "ui/front_ends/landscape/pages/help_page/help_page.h"
#include "ui/front_ends/landscape/pages/main_page/main_page.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/front_ends/landscape/pages/online_order_page/online_order_page.h"
#include "ui/front_ends/landscape/pages/order_history_page/order_history_page.h"
#include "ui/front_ends/landscape/pages/orders_overview_page/orders_overview_page.h"
#include "ui/front_ends/landscape/pages/payment_page/payment_page.h"
#include "ui/front_ends/landscape/pages/payout_page/payout_page.h"
#include "ui/front_ends/landscape/pages/split_check_page/split_check_page.h"
#include "ui/front_ends/landscape/pages/summary_page/summary_page.h"
#include "ui/front_ends/landscape/pages/taking_order_page/taking_order_page.h"
#include "ui/front_ends/landscape/pages/terminal_page/terminal_page.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_page.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/shared_pages/login_page/login_page.h"
#include "ui/shared_pages/start_up_page/start_up_page.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// An absent value prints as null while an empty string prints as nothing, so the log tells the two
// apart.
QString _opt(const std::optional<QString>& value) { return value ? *value : QStringLiteral("null"); }

// With "floorType: bar" and "key: null" as fields, the dine-in record comes out as
// DineInRouteArgs{floorType: bar, key: null}.
QString _record(const char* name, const QStringList& fields) {
  return QString::fromLatin1(name) + "{" + fields.join(", ") + "}";
}

using Args = RouteSpec::Arguments;

}  // namespace

// The fields follow the order in which the record declares them, here and in the toString methods
// below, so this one puts the key last.
QString DineInRouteArgs::toString() const {
  return _record("DineInRouteArgs", {"floorType: " + floorType, "key: " + _opt(key)});
}
QString DeviceRouteArgs::toString() const { return _record("DeviceRouteArgs", {"key: " + _opt(key)}); }
QString CustomerRouteArgs::toString() const {
  return _record("CustomerRouteArgs", {"key: " + _opt(key), "customerPhoneNumber: " + _opt(customerPhoneNumber)});
}
QString CardOrderMembershipRouteArgs::toString() const {
  return _record("CardOrderMembershipRouteArgs", {"key: " + _opt(key), "customerId: " + _opt(customerId)});
}
// The order's own text form is nested inside the braces, between "order: " and the key.
QString CardPaymentRouteArgs::toString() const {
  return _record("CardPaymentRouteArgs", {"order: " + order.toString(), "key: " + _opt(key)});
}
QString CustomerInfoRouteArgs::toString() const {
  return _record("CustomerInfoRouteArgs", {"key: " + _opt(key), "defaultOrderType: " + _opt(defaultOrderType)});
}
QString OnlineOrderRouteArgs::toString() const {
  return _record("OnlineOrderRouteArgs", {"key: " + _opt(key), "orderId: " + _opt(orderId)});
}
QString OrderHistoryRouteArgs::toString() const {
  return _record("OrderHistoryRouteArgs", {"key: " + _opt(key), "customer: " + customer.toString()});
}
// The amount is fixed to two decimals: 12.5 prints as paymentAmount: 12.50, and a large amount
// does not switch to exponent form.
QString CustomerFacingRouteArgs::toString() const {
  return _record("CustomerFacingRouteArgs",
                 {"key: " + _opt(key), "paymentAmount: " + QString::number(paymentAmount, 'f', 2)});
}

// The record type in pageRoute's angle brackets has to be the one that the matching route function
// passes to RouteSettings::of, since recordOf finds a record by its type. With another type a
// required route throws and an optional one opens on an empty record. Of the records' keys, only
// those of CardPaymentRoute and OnlineOrderRoute are handed on to a page; the other makers leave
// theirs unread.
const QList<LandscapePosRouter::Entry>& LandscapePosRouter::entries() {
  using R = LandscapePosRouter;
  // Built on the first call and kept until the program ends, so the returned reference stays valid
  // and later calls build nothing.
  static const QList<Entry> list{
      R::pageRoute("/", "MainRoute", "MainPage", Args::none, [](const NoRouteArgs&) { return new MainPage; }),
      R::pageRoute("/login", "LoginRoute", "LoginPage", Args::none, [](const NoRouteArgs&) { return new LoginPage; }),
      R::pageRoute("/taking-order", "TakingOrderRoute", "TakingOrderPage", Args::none,
                   [](const NoRouteArgs&) { return new TakingOrderPage; }),
      R::pageRoute("/payment", "PaymentRoute", "PaymentPage", Args::none, [](const NoRouteArgs&) { return new PaymentPage; }),
      R::pageRoute("/split-check", "SplitCheckRoute2", "SplitCheckPage", Args::none,
                   [](const NoRouteArgs&) { return new SplitCheckPage; }),
      R::pageRoute("/start-up", "StartUpRoute", "StartUpPage", Args::none, [](const NoRouteArgs&) { return new StartUpPage; }),
      R::pageRoute<DineInRouteArgs>("/dine-in", "DineInRoute", "DineInPage", Args::required,
                                    [](const DineInRouteArgs& a) { return new DineInPage(a.floorType); }),
      R::pageRoute("/terminal", "TerminalRoute", "TerminalPage", Args::none, [](const NoRouteArgs&) { return new TerminalPage; }),
      R::pageRoute("/help", "HelpRoute", "HelpPage", Args::none, [](const NoRouteArgs&) { return new HelpPage; }),
      R::pageRoute("/help-center", "HelpCenterRoute", "HelpCenterPage", Args::none,
                   [](const NoRouteArgs&) { return new HelpCenterPage; }),
      R::pageRoute<DeviceRouteArgs>("/device", "DeviceRoute", "DevicePage", Args::optional,
                                    [](const DeviceRouteArgs&) { return new DevicePage; }),
      R::pageRoute("/backOffice", "BackOfficeRoute", "BackOfficePage", Args::none,
                   [](const NoRouteArgs&) { return new BackOfficePage; }),
      R::pageRoute("/closeout", "CloseoutRoute", "CloseoutPage", Args::none, [](const NoRouteArgs&) { return new CloseoutPage; }),
      R::pageRoute("/summary", "SummaryRoute", "SummaryPage", Args::none, [](const NoRouteArgs&) { return new SummaryPage; }),
      R::pageRoute("/payout", "PayoutRoute", "PayoutPage", Args::none, [](const NoRouteArgs&) { return new PayoutPage; }),
      R::pageRoute<CustomerRouteArgs>("/customer", "CustomerRoute", "CustomerPage", Args::optional,
                                      [](const CustomerRouteArgs& a) { return new CustomerPage(a.customerPhoneNumber); }),
      R::pageRoute("/card-order-hub", "CardOrderHubRoute", "CardOrderHubPage", Args::none,
                   [](const NoRouteArgs&) { return new CardOrderHubPage; }),
      R::pageRoute("/card-order-gift-card", "CardOrderGiftCardRoute", "CardOrderGiftCardPage", Args::none,
                   [](const NoRouteArgs&) { return new CardOrderGiftCardPage; }),
      R::pageRoute<CardOrderMembershipRouteArgs>(
          "/card-order-membership", "CardOrderMembershipRoute", "CardOrderMembershipPage", Args::optional,
          [](const CardOrderMembershipRouteArgs& a) { return new CardOrderMembershipPage(a.customerId); }),
      R::pageRoute("/card-order-certificate", "CardOrderCertificateRoute", "CardOrderCertificatePage", Args::none,
                   [](const NoRouteArgs&) { return new CardOrderCertificatePage; }),
      R::pageRoute("/card-order-house-account", "CardOrderHouseAccountRoute", "CardOrderHouseAccountPage", Args::none,
                   [](const NoRouteArgs&) { return new CardOrderHouseAccountPage; }),
      R::pageRoute<CardPaymentRouteArgs>("/card-order-payment", "CardPaymentRoute", "CardPaymentPage", Args::required,
                                         [](const CardPaymentRouteArgs& a) { return new CardPaymentPage(a.order, a.key); }),
      R::pageRoute("/cc-transaction", "CcTransactionRoute", "CcTransactionPage", Args::none,
                   [](const NoRouteArgs&) { return new CcTransactionPage; }),
      R::pageRoute<CustomerInfoRouteArgs>("/customer-info", "CustomerInfoRoute", "CustomerInfoPage", Args::optional,
                                          [](const CustomerInfoRouteArgs& a) { return new CustomerInfoPage(a.defaultOrderType); }),
      R::pageRoute<OnlineOrderRouteArgs>("/online-order", "OnlineOrderRoute", "OnlineOrderPage", Args::optional,
                                         [](const OnlineOrderRouteArgs& a) { return new OnlineOrderPage(a.key, a.orderId); }),
      R::pageRoute("/orders-overview", "OrdersOverviewRoute", "OrdersOverviewPage", Args::none,
                   [](const NoRouteArgs&) { return new OrdersOverviewPage; }),
      R::pageRoute<OrderHistoryRouteArgs>("/customer-order-history", "OrderHistoryRoute", "OrderHistoryPage",
                                          Args::required,
                                          [](const OrderHistoryRouteArgs& a) { return new OrderHistoryPage(a.customer); }),
      R::pageRoute<CustomerFacingRouteArgs>(
          "/customer-facing", "CustomerFacingRoute", "CustomerFacingPage", Args::required,
          [](const CustomerFacingRouteArgs& a) { return new CustomerFacingPage(a.paymentAmount); }),
  };
  return list;
}

// The empty third member means no argument record. replaceAllWithMain looks for this same name at
// the bottom of the stack.
RouteSettings LandscapePosRouter::mainRoute() { return {"MainRoute", "/", {}}; }
RouteSettings LandscapePosRouter::loginRoute() { return {"LoginRoute", "/login", {}}; }
// The record is filled by position: the floor type is its first member and the key its second, the
// other way round from CustomerInfoRouteArgs below.
RouteSettings LandscapePosRouter::dineInRoute(QString floorType) {
  return RouteSettings::of("DineInRoute", "/dine-in", DineInRouteArgs{std::move(floorType), std::nullopt});
}
// Both members of this record are optional strings, so swapping them would still compile and put
// the order type into the key. The same holds for onlineOrderRoute, customerRoute and
// cardOrderMembershipRoute.
RouteSettings LandscapePosRouter::customerInfoRoute(std::optional<QString> defaultOrderType) {
  return RouteSettings::of("CustomerInfoRoute", "/customer-info",
                           CustomerInfoRouteArgs{std::nullopt, std::move(defaultOrderType)});
}
RouteSettings LandscapePosRouter::onlineOrderRoute(std::optional<QString> orderId) {
  return RouteSettings::of("OnlineOrderRoute", "/online-order", OnlineOrderRouteArgs{std::nullopt, std::move(orderId)});
}
RouteSettings LandscapePosRouter::customerRoute(std::optional<QString> customerPhoneNumber) {
  return RouteSettings::of("CustomerRoute", "/customer", CustomerRouteArgs{std::nullopt, std::move(customerPhoneNumber)});
}
RouteSettings LandscapePosRouter::cardOrderMembershipRoute(std::optional<QString> customerId) {
  return RouteSettings::of("CardOrderMembershipRoute", "/card-order-membership",
                           CardOrderMembershipRouteArgs{std::nullopt, std::move(customerId)});
}
// The order is taken by value and moved into the record, so the route does not depend on how long
// the caller's own object lives.
RouteSettings LandscapePosRouter::cardPaymentRoute(CardOrder order) {
  return RouteSettings::of("CardPaymentRoute", "/card-order-payment", CardPaymentRouteArgs{std::move(order), std::nullopt});
}
RouteSettings LandscapePosRouter::orderHistoryRoute(Customer customer) {
  return RouteSettings::of("OrderHistoryRoute", "/customer-order-history",
                           OrderHistoryRouteArgs{std::nullopt, std::move(customer)});
}
RouteSettings LandscapePosRouter::customerFacingRoute(double paymentAmount) {
  return RouteSettings::of("CustomerFacingRoute", "/customer-facing", CustomerFacingRouteArgs{std::nullopt, paymentAmount});
}
// The empty record is given outright, though the row would fill one in. argumentsText thus yields
// DeviceRouteArgs{key: null} for this route, where the same page opened by path yields an empty
// text.
RouteSettings LandscapePosRouter::deviceRoute() {
  return RouteSettings::of("DeviceRoute", "/device", DeviceRouteArgs{});
}

// The settings carry neither a name nor a record. byPath("/customer") works because that row's
// arguments are optional, whereas for "/dine-in" recordOf throws a RouteError, naming the path
// because the name is empty.
RouteSettings LandscapePosRouter::byPath(const QString& path) { return {QString(), path, {}}; }

// args<T>() gives a pointer when the settings hold a record of that type and null otherwise, so
// the order of these tests does not matter. A new record type needs its own line here, or its
// arguments are missing from the warning in unknownRoutePage.
QString LandscapePosRouter::argumentsText(const RouteSettings& s) {
  if (const auto* a = s.args<DineInRouteArgs>()) return a->toString();
  if (const auto* a = s.args<DeviceRouteArgs>()) return a->toString();
  if (const auto* a = s.args<CustomerRouteArgs>()) return a->toString();
  if (const auto* a = s.args<CardOrderMembershipRouteArgs>()) return a->toString();
  if (const auto* a = s.args<CardPaymentRouteArgs>()) return a->toString();
  if (const auto* a = s.args<CustomerInfoRouteArgs>()) return a->toString();
  if (const auto* a = s.args<OnlineOrderRouteArgs>()) return a->toString();
  if (const auto* a = s.args<OrderHistoryRouteArgs>()) return a->toString();
  if (const auto* a = s.args<CustomerFacingRouteArgs>()) return a->toString();
  return {};
}

// Makes a fresh table on each call, while the rows behind it are shared. Rows are added in list
// order, which puts the home route first.
RouteTable LandscapePosRouter::table() {
  RouteTable table;
  for (const Entry& entry : entries()) {
    // The row is captured by value, so the spec has its own copy of the maker and does not lean on
    // the loop's reference.
    RouteSpec spec = RouteSpec::page(entry.name, entry.path, [entry](const RouteSettings& s) -> QWidget* {
      return entry.make(s);
    });
    // This is the same argument kind that the row's maker captured in pageRoute, so the spec and
    // recordOf agree on whether a record is required.
    spec.withArguments(entry.arguments);
    // The home row is picked out by its name. Renaming it in entries() alone would silently drop
    // both the kept bottom page and the guard.
    if (entry.name == "MainRoute") {
      spec.keepingExistingBottom();
      // The guard ignores the settings, as the home route has no arguments to look at.
      spec.withGuard([](const RouteSettings&) { MainPageGuard::onNavigation(); });
    }
    table.add(std::move(spec));
  }
  // A route outside the table is a fault of the program: it is logged, and the cashier sees the
  // frame with the app bar (its back and home buttons) over an empty body.
  table.setUnknownRoute([](const RouteSettings& s) -> QWidget* { return unknownRoutePage(s); });
  return table;
}

// Empty both for a null navigator and for one without a page, so callers can compare the result
// without checking first.
QString LandscapePosRouter::currentName(const Navigator* navigator) {
  Route* page = navigator ? navigator->topPage() : nullptr;
  return page ? page->name() : QString();
}

QString LandscapePosRouter::currentPath(const Navigator* navigator) {
  Route* page = navigator ? navigator->topPage() : nullptr;
  return page ? page->path() : QString();
}

// Does nothing without a navigator. With the stack home, taking-order, payment, the home page
// stays and the guard is run from here; with only the login page on the stack, a new home page is
// made and the guard set in table() covers it.
void LandscapePosRouter::replaceAllWithMain(Navigator* navigator) {
  if (!navigator) return;
  const QList<Route*> stack = navigator->stack();
  // Worked out before replaceAll changes the stack. The emptiness test has to come first, because
  // first() must not be called on an empty list.
  const bool keepsBottom = !stack.isEmpty() && stack.first()->isPage() && stack.first()->name() == "MainRoute";
  // The kept home page is not built again, so its guard is run here.
  if (keepsBottom) MainPageGuard::onNavigation();
  navigator->replaceAll({mainRoute()});
}

// Returns a new widget without a parent, so whoever asked for the page has to take it over.
QWidget* unknownRoutePage(const RouteSettings& settings) {
  QStringList said{settings.name, settings.path, LandscapePosRouter::argumentsText(settings)};
  // A null string equals an empty one in Qt, so this drops whichever of the three parts is
  // missing. byPath("/nowhere") leaves just "/nowhere" to be logged.
  said.removeAll(QString());
  // A route whose name is the same text as its path is then named once.
  said.removeDuplicates();
  // noquote() keeps Qt from putting quotation marks around the joined text and escaping the
  // characters in it.
  qCWarning(lcUi).noquote() << "landscape: no page for the route" << said.join(QStringLiteral(" "));
  return new PosMainContent({.key = QStringLiteral("UnknownRoutePage")});
}

}  // namespace landscape
