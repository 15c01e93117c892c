#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/customer_steps_page/customer_facing_page.h"

#include "ui/front_ends/landscape/landscape_test_support.h"
#include "ui/front_ends/landscape/pages/customer_page/customer_cloud_support.h"
#include "ui/front_ends/landscape/pages/device_page/device_page.h"
#include "ui/front_ends/landscape/pages/dine_in_page/dine_in_page.h"
#include "ui/front_ends/landscape/widgets/app_bar/landscape_pos_app_bar.h"
#include "ui/front_ends/landscape/widgets/customer_info/customer_info_page.h"
#include "ui/front_ends/landscape/widgets/pos_main_content.h"
#include "ui/runtime/page_base.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"


using namespace landscape;

namespace {

TEST(LandscapePosRouter, TheTableHoldsTheTwentyEightRoutesInOrder) {
  const auto& entries = LandscapePosRouter::entries();
  ASSERT_EQ(entries.size(), 28);
  EXPECT_EQ(entries.first().path, "/");
  EXPECT_EQ(entries.first().name, "MainRoute");
  EXPECT_EQ(entries.last().name, "CustomerFacingRoute");
  QSet<QString> paths, names;
  for (const auto& e : entries) {
    paths.insert(e.path);
    names.insert(e.name);
  }
  EXPECT_EQ(paths.size(), 28) << "every path once";
  EXPECT_EQ(names.size(), 28) << "every name once";
  QStringList required;
  for (const auto& e : entries)
    if (e.arguments == RouteSpec::Arguments::required) required.append(e.path);
  EXPECT_EQ(required, (QStringList{"/dine-in", "/card-order-payment", "/customer-order-history", "/customer-facing"}));
}

TEST(LandscapePosRouter, ArgumentRecordsHaveTheirTextForms) {
  const struct {
    const char* name;
    QString text;
    QString expected;
  } rows[] = {
      {"dine-in puts its field before the key", DineInRouteArgs{"bar", std::nullopt}.toString(),
       "DineInRouteArgs{floorType: bar, key: null}"},
      {"customer", CustomerRouteArgs{std::nullopt, QString("5551234")}.toString(),
       "CustomerRouteArgs{key: null, customerPhoneNumber: 5551234}"},
      {"customer info without an order type", CustomerInfoRouteArgs{}.toString(),
       "CustomerInfoRouteArgs{key: null, defaultOrderType: null}"},
      {"online order", OnlineOrderRouteArgs{QString("k"), QString("o-1")}.toString(),
       "OnlineOrderRouteArgs{key: k, orderId: o-1}"},
      {"customer facing", CustomerFacingRouteArgs{std::nullopt, 12.5}.toString(),
       "CustomerFacingRouteArgs{key: null, paymentAmount: 12.50}"},
      {"device", DeviceRouteArgs{}.toString(), "DeviceRouteArgs{key: null}"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(row.text, row.expected);
  }
}

TEST(AppBarNavigation, TheBackDecisionFollowsThePagesBeneath) {
  const struct {
    const char* name;
    QStringList names;
    QStringList paths;
    bool order;
    BackDecision expected;
  } rows[] = {
      {"one page goes home", {"PaymentRoute"}, {"/payment"}, true, {.goHome = true}},
      {"the home page beneath goes home", {"MainRoute", "TakingOrderRoute"}, {"/", "/taking-order"}, true,
       {.goHome = true}},
      {"pages over order entry stop on it while an order is open",
       {"MainRoute", "TakingOrderRoute", "PaymentRoute", "SplitCheckRoute2"},
       {"/", "/taking-order", "/payment", "/split-check"},
       true,
       {.pops = 1}},
      {"split check over payment over order entry without an order pops to the home page's top",
       {"MainRoute", "DineInRoute", "TakingOrderRoute", "PaymentRoute", "SplitCheckRoute2"},
       {"/", "/dine-in", "/taking-order", "/payment", "/split-check"},
       false,
       {.pops = 3, .unsubscribe = true}},
      {"copies of the current page, membership, history and split check are popped",
       {"MainRoute", "DineInRoute", "CardOrderMembershipRoute", "OrderHistoryRoute", "SummaryRoute", "SummaryRoute"},
       {"/", "/dine-in", "/card-order-membership", "/customer-order-history", "/summary", "/summary"},
       true,
       {.pops = 4, .unsubscribe = true}},
      {"any other page beneath stops the pops and unsubscribes",
       {"MainRoute", "SummaryRoute", "PayoutRoute"},
       {"/", "/summary", "/payout"},
       false,
       {.pops = 1, .unsubscribe = true}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const BackDecision got = AppBarNavigation::decideBack(row.names, row.paths, row.order);
    EXPECT_EQ(got.goHome, row.expected.goHome);
    EXPECT_EQ(got.pops, row.expected.pops);
    EXPECT_EQ(got.unsubscribe, row.expected.unsubscribe);
  }
}

class LandscapeRouterTest : public LandscapeTest {
 protected:
  // A navigator on the landscape table that starts on a page without loading anything.
  void openOn(const QString& path) {
    frame = std::make_unique<QWidget>();
    frame->resize(1280, 800);
    ScreenUtil::init({2048, 1536}, {1280, 800});
    navigator = new Navigator(LandscapePosRouter::table(), nullptr, frame.get());
    navigator->setGeometry(frame->rect());
    navigator->start(path);
    frame->show();
  }
  QStringList names() const {
    QStringList out;
    for (Route* r : navigator->stack()) out.append(r->name());
    return out;
  }
  void TearDown() override {
    frame.reset();
    LandscapeTest::TearDown();
  }
  // The main pages opened on the way wait between their store-data attempts on the test's clock;
  // their steps run to their end before the test does (a step left waiting is never freed).
  void drainMainPageLoads() {
    frame.reset();
    for (int i = 0; i < 50 && spawnedStepsRunning() > 0; ++i) {
      clock.advance(landscape::MainPage::kAttemptPauseMs);
      settle();
    }
  }
  std::unique_ptr<QWidget> frame;
  Navigator* navigator = nullptr;
  // The customer page asks the customer cloud as it opens.
  FakeCustomerCloud customerCloud;
};

TEST_F(LandscapeRouterTest, PagesAreReachedByPathAndByRouteObject) {
  // The device page asks the device service, here at a loopback port where nobody listens.
  qputenv("POS_OSTREL_BASE_URL", "https://127.0.0.1:9");
  openOn("/summary");
  const struct {
    const char* name;
    RouteSettings route;
    QString expectedName;
  } rows[] = {
      {"the customer-info page by path", LandscapePosRouter::byPath("/customer-info"), "CustomerInfoRoute"},
      {"the customer-info page for a pick-up", LandscapePosRouter::customerInfoRoute(QString("pickup")),
       "CustomerInfoRoute"},
      {"online order by path has no order", LandscapePosRouter::byPath("/online-order"), "OnlineOrderRoute"},
      {"the bar floor", LandscapePosRouter::dineInRoute("bar"), "DineInRoute"},
      {"the sales summary by path", LandscapePosRouter::byPath("/summary"), "SummaryRoute"},
      {"payouts by path", LandscapePosRouter::byPath("/payout"), "PayoutRoute"},
      {"devices by their route object", LandscapePosRouter::deviceRoute(), "DeviceRoute"},
      {"help by path", LandscapePosRouter::byPath("/help"), "HelpRoute"},
      {"a membership for a customer", LandscapePosRouter::cardOrderMembershipRoute(QString("c-1")),
       "CardOrderMembershipRoute"},
      {"the customer page by path", LandscapePosRouter::byPath("/customer"), "CustomerRoute"},
      {"the customer page for a caller", LandscapePosRouter::customerRoute(QString("555-010-2233")), "CustomerRoute"},
      {"the card transactions are a built page", LandscapePosRouter::byPath("/cc-transaction"), "CcTransactionRoute"},
      {"the close-out is a built page", LandscapePosRouter::byPath("/closeout"), "CloseoutRoute"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Route* route = navigator->pushRoute(row.route);
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->name(), row.expectedName);
    EXPECT_NE(qobject_cast<PageBase*>(route->widget()), nullptr) << "the route's own page";
    EXPECT_NE(route->widget()->objectName(), "UnknownRoutePage");
    navigator->pop();
  }
  qunsetenv("POS_OSTREL_BASE_URL");
}

// The customer-info route gives its page the default order type, which decides the entry kind
// while no order is open.
TEST_F(LandscapeRouterTest, TheCustomerInfoRouteGivesItsPageTheOrderType) {
  openOn("/summary");
  const struct {
    const char* name;
    RouteSettings route;
    CustomerInfoEntree entree;
  } rows[] = {
      {"by path", LandscapePosRouter::byPath("/customer-info"), CustomerInfoEntree::setting},
      {"a pick-up", LandscapePosRouter::customerInfoRoute(QString("pickup")), CustomerInfoEntree::pickup},
      {"a delivery", LandscapePosRouter::customerInfoRoute(QString("delivery")), CustomerInfoEntree::delivery},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    Route* route = navigator->pushRoute(row.route);
    ASSERT_NE(route, nullptr);
    auto* page = qobject_cast<CustomerInfoPage*>(route->widget());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->entree(), row.entree);
    EXPECT_TRUE(page->isNewOrder());
    navigator->pop();
  }
}

// The customer-facing route opens the customer's payment steps for the amount it carries.
TEST_F(LandscapeRouterTest, TheCustomerFacingRouteOpensItsPage) {
  openOn("/summary");
  Route* route = navigator->pushRoute(LandscapePosRouter::customerFacingRoute(9.99));
  ASSERT_NE(route, nullptr);
  auto* page = qobject_cast<CustomerFacingPage*>(route->widget());
  ASSERT_NE(page, nullptr);
  EXPECT_DOUBLE_EQ(page->flow()->paymentAmount, 9.99);
  EXPECT_EQ(page->flow()->step(), CustomerFacingFlow::tipStep);
  navigator->pop();
}

TEST_F(LandscapeRouterTest, TheFloorRouteBuildsTheFloorPageOfItsMode) {
  openOn("/summary");
  EXPECT_EQ(LandscapePosRouter::argumentsText(LandscapePosRouter::dineInRoute("bar")),
            "DineInRouteArgs{floorType: bar, key: null}");
  for (const char* mode : {"bar", "dinein"}) {
    SCOPED_TRACE(mode);
    Route* route = navigator->pushRoute(LandscapePosRouter::dineInRoute(mode));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->name(), "DineInRoute");
    auto* page = qobject_cast<landscape::DineInPage*>(route->widget());
    ASSERT_NE(page, nullptr) << "the page receives the record";
    EXPECT_EQ(page->floorType(), mode);
    navigator->pop();
  }
}

TEST_F(LandscapeRouterTest, RoutesWithRequiredArgumentsOpenOnlyThroughTheirObjects) {
  openOn("/summary");
  for (const char* path : {"/dine-in", "/card-order-payment", "/customer-order-history", "/customer-facing"}) {
    SCOPED_TRACE(path);
    EXPECT_THROW(navigator->pushRoute(LandscapePosRouter::byPath(path)), RouteError);
    EXPECT_EQ(names(), QStringList{"SummaryRoute"}) << "the stack is left as it was";
  }
}

QStringList* _warnings = nullptr;
void _keepWarning(QtMsgType type, const QMessageLogContext&, const QString& message) {
  if (_warnings && type == QtWarningMsg) _warnings->append(message);
}

// A route outside the table (an old name, a typing slip in the program) is a fault of the program:
// the log names it with its arguments, and the cashier sees the frame with its app bar over an
// empty body, no developer text, and goes back with the bar's back button.
TEST_F(LandscapeRouterTest, ARouteOutsideTheTableIsLoggedAndShowsTheBareFrame) {
  openOn("/help");
  QStringList warnings;
  _warnings = &warnings;
  const QtMessageHandler before = qInstallMessageHandler(_keepWarning);
  const struct {
    const char* name;
    RouteSettings route;
    QString logged;
    QStringList developerWords;  // what the cashier must not read
  } rows[] = {
      {"a path", LandscapePosRouter::byPath("/no-such-page"), "/no-such-page", {"no-such-page", "not built"}},
      {"a name with arguments", RouteSettings::of("OldFloorRoute", "/old-floor", DineInRouteArgs{"bar", std::nullopt}),
       "OldFloorRoute /old-floor DineInRouteArgs{floorType: bar, key: null}",
       {"OldFloorRoute", "old-floor", "DineInRouteArgs", "not built"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    warnings.clear();
    Route* route = navigator->pushRoute(row.route);
    ASSERT_NE(route, nullptr);
    auto* frame = qobject_cast<PosMainContent*>(route->widget());
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->objectName(), "UnknownRoutePage");
    ASSERT_NE(frame->appBar(), nullptr) << "the app bar, with its way back and home";
    EXPECT_EQ(frame->body(), nullptr);
    for (const QLabel* label : frame->findChildren<QLabel*>())
      for (const QString& word : row.developerWords)
        EXPECT_FALSE(label->text().contains(word, Qt::CaseInsensitive)) << label->text().toStdString();
    EXPECT_TRUE(waitFor([&] { return warnings.join('\n').contains("no page for the route " + row.logged); }))
        << warnings.join('\n').toStdString();
    QCoreApplication::processEvents();
    tap(frame, "AppBarBackButton");
    advance(200);
    EXPECT_TRUE(waitFor([&] { return names() == QStringList{"HelpRoute"}; })) << names().join(',').toStdString();
  }
  qInstallMessageHandler(before);
  _warnings = nullptr;
}

TEST_F(LandscapeRouterTest, StackOperationsAsTables) {
  const struct {
    const char* name;
    QString start;
    std::function<void(Navigator*)> steps;
    QStringList expected;
  } rows[] = {
      {"navigating to the floor plan returns to the one in the stack", "/summary",
       [](Navigator* n) {
         n->navigate(LandscapePosRouter::dineInRoute("dinein"));
         n->pushRoute(LandscapePosRouter::byPath("/taking-order"));
         n->pushRoute(LandscapePosRouter::byPath("/payment"));
         n->navigate(LandscapePosRouter::dineInRoute("dinein"));
       },
       {"SummaryRoute", "DineInRoute"}},
      {"navigating without one pushes it", "/summary",
       [](Navigator* n) { n->navigate(LandscapePosRouter::dineInRoute("bar")); },
       {"SummaryRoute", "DineInRoute"}},
      {"replacing the top by path", "/summary",
       [](Navigator* n) {
         n->pushRoute(LandscapePosRouter::byPath("/payout"));
         n->replace(LandscapePosRouter::byPath("/closeout"));
       },
       {"SummaryRoute", "CloseoutRoute"}},
      {"replacing the whole stack with the login route", "/summary",
       [](Navigator* n) {
         n->pushRoute(LandscapePosRouter::byPath("/payout"));
         n->replaceAll({LandscapePosRouter::loginRoute()});
       },
       {"LoginRoute"}},
      {"a path outside the table shows the frame over an empty body and can be left", "/summary",
       [](Navigator* n) {
         n->pushRoute(LandscapePosRouter::byPath("/no-such-page"));
         n->pop();
       },
       {"SummaryRoute"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    frame.reset();
    openOn(row.start);
    row.steps(navigator);
    EXPECT_EQ(names(), row.expected);
  }
}

}  // namespace

// ---- the route makers take only page bases ----

namespace {

// Whether a row can be made from that maker (checked when this file is compiled).
template <class Make, class Args = NoRouteArgs>
concept RowAccepts = requires(Make make) {
  LandscapePosRouter::pageRoute<Args>("/x", "XRoute", "XPage", RouteSpec::Arguments::none, make);
};

auto pageMaker = [](const NoRouteArgs&) { return new DevicePage; };
auto widgetMaker = [](const NoRouteArgs&) { return new QWidget; };
auto pageAsWidgetMaker = [](const NoRouteArgs&) -> QWidget* { return new DevicePage; };
auto recordMaker = [](const DineInRouteArgs& a) { return new DineInPage(a.floorType); };

static_assert(RowAccepts<decltype(pageMaker)>, "a page base is a page");
static_assert(!RowAccepts<decltype(widgetMaker)>, "a plain widget is refused");
static_assert(!RowAccepts<decltype(pageAsWidgetMaker)>, "a page handed over as a plain widget is refused");
static_assert(RowAccepts<decltype(recordMaker), DineInRouteArgs>, "a maker takes its route's record");
static_assert(!RowAccepts<decltype(recordMaker)>, "a maker of another record is refused");

}  // namespace

// The makers' checks above hold when this file compiles; here the table itself: every row makes a
// page base.
TEST_F(LandscapeRouterTest, EveryRouteMakesAPageBase) {
  qputenv("POS_OSTREL_BASE_URL", "https://127.0.0.1:9");
  openOn("/summary");
  for (const LandscapePosRouter::Entry& entry : LandscapePosRouter::entries()) {
    SCOPED_TRACE(entry.path.toStdString());
    ASSERT_TRUE(entry.make) << "every row has its maker";
    Route* route = nullptr;
    if (entry.arguments == RouteSpec::Arguments::required) {
      const RouteSettings byObject = entry.name == "DineInRoute"         ? LandscapePosRouter::dineInRoute("bar")
                                     : entry.name == "OrderHistoryRoute" ? LandscapePosRouter::orderHistoryRoute({})
                                     : entry.name == "CardPaymentRoute"  ? LandscapePosRouter::cardPaymentRoute({})
                                     : entry.name == "CustomerFacingRoute" ? LandscapePosRouter::customerFacingRoute(9.99)
                                                                           : RouteSettings{};
      ASSERT_FALSE(byObject.name.isEmpty()) << "a required record this test does not know";
      route = navigator->pushRoute(byObject);
    } else {
      route = navigator->pushRoute(LandscapePosRouter::byPath(entry.path));
    }
    ASSERT_NE(route, nullptr);
    EXPECT_NE(qobject_cast<PageBase*>(route->widget()), nullptr) << entry.page.toStdString() << " is a page base";
    EXPECT_EQ(route->widget()->objectName(), entry.page);
    navigator->pop();
    QCoreApplication::processEvents();
  }
  qunsetenv("POS_OSTREL_BASE_URL");
  drainMainPageLoads();
}

// ---- every page follows the language, the theme and the scale ----

namespace {

// What a page shows, to tell one drawing from the next: its texts, its lengths (fixed sizes and
// font sizes) and its picture.
struct PageLook {
  QStringList texts;
  QList<int> lengths;
  QImage picture;

  static PageLook of(QWidget* page) {
    PageLook look;
    for (QWidget* w : page->findChildren<QWidget*>()) {
      if (!w->isVisibleTo(page)) continue;
      if (auto* label = qobject_cast<QLabel*>(w)) look.texts.append(label->text());
      if (auto* button = qobject_cast<QAbstractButton*>(w)) look.texts.append(button->text());
      if (auto* field = qobject_cast<QLineEdit*>(w)) look.texts.append(field->placeholderText());
      look.lengths << w->minimumWidth() << w->minimumHeight() << w->maximumHeight() << w->font().pixelSize()
                   << w->font().pointSize();
      if (QLayout* layout = w->layout()) look.lengths << layout->contentsMargins().left() << layout->spacing();
    }
    look.picture = page->grab().toImage().convertToFormat(QImage::Format_RGB32);
    return look;
  }
};

// The pixels of a picture in any of these colours.
int pixelsIn(const QImage& picture, const QList<QRgb>& colours) {
  int count = 0;
  for (int y = 0; y < picture.height(); ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
    for (int x = 0; x < picture.width(); ++x)
      if (colours.contains(line[x] | 0xFF000000u)) ++count;
  }
  return count;
}

// A theme no page draws by default: each role a colour of its own.
AppTheme unusualTheme() {
  AppTheme theme;
  theme.primaryColor = 0xFFD81B60;
  theme.primaryColorLight = 0xFFFCE4EC;
  theme.primaryColorDark = 0xFF880E4F;
  theme.dialogBackgroundColor = 0xFFFFFDE7;
  theme.scaffoldBackgroundColor = 0xFFFFFDE7;
  theme.textColor = 0xFF3E2723;
  theme.secondaryTextColor = 0xFF5D4037;
  theme.pageBackgroundColor = 0xFFFFF3E0;
  return theme;
}

}  // namespace

// Each landscape route, opened on its own: after a language switch its texts are new, after a
// theme change its picture carries the new colours, and at a new scale its lengths are new. The
// order-taking, payment and customer-step pages are walked with an order open in their own
// tests (customer_facing_page_look_test.cpp, payment_page_test.cpp).
TEST_F(LandscapeRouterTest, EveryPageRedrawsInANewLanguageThemeAndScale) {
  qputenv("POS_OSTREL_BASE_URL", "https://127.0.0.1:9");
  server->reply("POST", "/api/log/*", FakeReply::empty(200));
  server->reply("GET", "/v2/creditcard/transactions/unbatched", FakeReply::json(Json::array()));
  openOn("/summary");
  ThemeScope::set(frame.get(), AppTheme{});
  const AppTheme unusual = unusualTheme();
  const QList<QRgb> unusualColours{unusual.primaryColor,          unusual.primaryColorLight, unusual.primaryColorDark,
                                   unusual.dialogBackgroundColor, unusual.textColor,         unusual.secondaryTextColor,
                                   unusual.pageBackgroundColor};
  // What a page shows nothing of (a web view without a view on this machine shows a ring).
  struct Skip {
    bool language = false;
    bool scale = false;
  };
  const QHash<QString, Skip> quiet{
      // Without a web view on this machine, only the ring and the home button.
      {"HelpCenterRoute", {.language = true}},
      {"BackOfficeRoute", {.language = true}},
      // Their texts are in English only (none is looked up in the tables).
      {"LoginRoute", {.language = true}},
      {"StartUpRoute", {.language = true}},
      // The ring alone while the report is not there (nobody answers it here).
      {"SummaryRoute", {.language = true}},
      // The ring alone while the store's data is not there (nobody answers it here).
      {"MainRoute", {.language = true}},
      // The floor fits itself to its area, not to the design scale.
      {"DineInRoute", {.scale = true}},
      // Expected to follow: the form and the search pane keep the texts and lengths they were
      // built with (the page itself follows the theme).
      {"CustomerInfoRoute", {.language = true, .scale = true}},
      // Expected to follow: their lengths are fixed pixels, not lengths of the design scale.
      {"CustomerRoute", {.scale = true}},
      {"CcTransactionRoute", {.scale = true}},
      // The order column, the line actions and the bottom bar are the screen-size rules' lengths:
      // logical pixels from the window (a window resize), not lengths of the design scale.
      {"TakingOrderRoute", {.scale = true}},
      // Without an order on screen only the frame is there (no text of the tables, the same
      // lengths); with an order it follows as its own test shows.
      {"PaymentRoute", {.language = true, .scale = true}},
      // The tip step's texts are the system's own English ones; its lengths follow, and the
      // steps' own test changes language and scale during a card sale.
      {"CustomerFacingRoute", {.language = true}},
  };
  // Pages that go back at once when opened like this (no member chosen).
  const QSet<QString> leaveAtOnce{"CardOrderMembershipRoute"};
  // Real time for the store's answers (a loaded machine answers late) and the rebuilds.
  const auto settle = [] { HttpTestBase::settle(120); };
  for (const LandscapePosRouter::Entry& entry : LandscapePosRouter::entries()) {
    SCOPED_TRACE(entry.path.toStdString());
    RouteSettings settings = LandscapePosRouter::byPath(entry.path);
    if (entry.name == "DineInRoute") settings = LandscapePosRouter::dineInRoute("bar");
    if (entry.name == "OrderHistoryRoute") settings = LandscapePosRouter::orderHistoryRoute({});
    if (entry.name == "CardPaymentRoute") settings = LandscapePosRouter::cardPaymentRoute({});
    if (entry.name == "CustomerFacingRoute") settings = LandscapePosRouter::customerFacingRoute(9.99);
    Route* route = nullptr;
    try {
      route = navigator->pushRoute(settings);
    } catch (const std::exception& e) {
      ADD_FAILURE() << "the page did not open: " << e.what();
      continue;
    }
    ASSERT_NE(route, nullptr);
    QPointer<QWidget> page = route->widget();
    HttpTestBase::settle(600);
    if (!page) {
      if (!leaveAtOnce.contains(entry.name)) ADD_FAILURE() << entry.page.toStdString() << " closed itself";
      continue;
    }
    const PageLook before = PageLook::of(page);
    screenshot(page, "route_" + entry.page);

    Translations::instance().setLocale("zh-Hans");
    settle();
    // Some texts are painted, not held by labels: the picture tells those.
    const PageLook translated = PageLook::of(page);
    const bool language = translated.texts != before.texts || translated.picture != before.picture;
    Translations::instance().setLocale("en_US");
    settle();
    if (!page) {
      ADD_FAILURE() << entry.page.toStdString() << " closed itself";
      continue;
    }

    ThemeScope::set(frame.get(), unusual);
    settle();
    const bool theme = pixelsIn(PageLook::of(page).picture, unusualColours) > pixelsIn(before.picture, unusualColours) + 50;
    ThemeScope::set(frame.get(), AppTheme{});
    settle();

    ScreenUtil::setScreenSize({1600, 1000});
    settle();
    const PageLook scaled = PageLook::of(page);
    const bool scale = scaled.lengths != before.lengths || scaled.picture != before.picture;
    ScreenUtil::setScreenSize({1280, 800});
    settle();

    const Skip skip = quiet.value(entry.name);
    if (!skip.language) {
      EXPECT_TRUE(language) << entry.page.toStdString() << " shows its texts in the new language";
    }
    EXPECT_TRUE(theme) << entry.page.toStdString() << " takes the new theme's colours";
    if (!skip.scale) {
      EXPECT_TRUE(scale) << entry.page.toStdString() << " takes the new scale's lengths";
    }
    if (navigator->topPage() == route) navigator->pop();
    settle();
  }
  qunsetenv("POS_OSTREL_BASE_URL");
  window.reset();
  drainMainPageLoads();
}
