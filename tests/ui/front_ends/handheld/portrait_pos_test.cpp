// The hand-held's shell: its route table, its start page, the main menu and the top bars, driven
// by taps against the fake store server with the demo store.
#include "ui/front_ends/handheld/portrait_pos.h"

#include "ui/front_ends/handheld/handheld_test_base.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "providers/order_provider/taking_order.h"
#include "providers/language/language_code.h"
#include "services/staff_service/staff_service.h"
#include "ui/front_ends/handheld/pages/home_page/home.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/widgets/handpos_header_bar/handpos_header_bar.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/passcode_widget.h"
#include "ui/shared_widgets/round_key.h"
#include "ui/runtime/status_alert.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/shared_pages/start_pages_test_base.h"
#include "utils/async/fake_clock.h"

namespace {

using PortraitPosTest = HandheldTest;

TEST_F(PortraitPosTest, TheRouteTableBuildsEachPageAndNamesOutsideItGoHome) {
  storeDemoBranch();
  openHandheld();
  ASSERT_TRUE(waitForPage("/passcode"));
  const struct {
    const char* path;
    const char* objectName;
  } rows[] = {{"/main", "HomePage"},          {"/passcode", "PasscodeWidget"},   {"/login", "LoginPage"},
              {"/orders", "OrdersPage"}, {"/dine-in", "DineInPage"}, {"/terminal", "TerminalPage"},
              {"/summary", "SummaryPage"}, {"/payment", "PaymentPage"}, {"/takingOrder", "TakingOrderPage"},
              {"/split-check", "SplitCheckPage"}, {"/start-up", "StartUpPage"},  {"/no-such-page", "Home"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    Route* route = nav()->pushRoute(RouteSettings::named(row.path));
    ASSERT_NE(route, nullptr);
    EXPECT_EQ(route->widget()->objectName(), QString::fromLatin1(row.objectName));
    nav()->removeRoute(route);
    settle(20);
  }
  // "/order-preview" shows exactly the page it is given, and refuses to open without one.
  auto* preview = new QWidget;
  preview->setObjectName("SomeOrderPreview");
  Route* route = nav()->pushRoute(RouteSettings::of<QWidget*>("/order-preview", QString(), preview));
  EXPECT_EQ(route->widget(), preview);
  nav()->removeRoute(route);
  EXPECT_THROW(nav()->pushRoute(RouteSettings::named("/order-preview")), RouteError);
  // The card tip page takes the sale's amounts and completion.
  EXPECT_THROW(nav()->pushRoute(RouteSettings::named("/credit-card-payment")), RouteError);
}

TEST_F(PortraitPosTest, TheStartPageSignsInAgainWithoutABranchOrWhenTheStoreDataDoesNotLoad) {
  // No branch: the cloud sign-in, and nothing is asked of the store server.
  openHandheld();
  ASSERT_TRUE(waitForPage("/login"));
  EXPECT_TRUE(server->requests("GET", "/api/data").isEmpty());
  window.reset();

  // A branch whose store data does not load: the sign-in as well.
  storeDemoBranch();
  server->reply("GET", "/api/data", FakeReply::text("broken", 500));
  openHandheld();
  ASSERT_TRUE(waitForPage("/login"));
  EXPECT_EQ(server->requests("GET", "/api/data").size(), 1);
  window.reset();

  // A branch and a store server: the passcode pad, alone on the stack.
  server->reply("GET", "/api/data", FakeReply::json(demoPayload()));
  openHandheld();
  ASSERT_TRUE(waitForPage("/passcode"));
  EXPECT_EQ(nav()->stack().size(), 1) << "back on the pad does not return to the start page";
}

TEST_F(PortraitPosTest, APasscodeOpensTheMainMenuWhoseButtonsAskTheirRights) {
  storeDemoBranch();
  openHandheld({720, 1280});
  ASSERT_TRUE(waitForPage("/passcode"));
  // A server without the summary right.
  enterPasscode("2345");
  ASSERT_TRUE(waitForPage("/main"));
  EXPECT_EQ(nav()->stack().size(), 1);
  auto* menu = page<handpos::HomePage>();
  ASSERT_NE(menu, nullptr);
  ASSERT_TRUE(waitFor([&] { return menu->findChild<QWidget*>("HandposHeaderBarStaffName") != nullptr; }));
  screenshot(window.get(), "handheld_main_menu");
  auto* signOut = byName<handpos::HomePageLoginButton>(menu, "HomePageLoginButton");
  EXPECT_EQ(signOut->text(), QStringLiteral("Sam"));

  // Tables: the right is there, the page opens.
  tap(menu, "HomePageDineIn");
  ASSERT_TRUE(waitForPage("/dine-in"));
  nav()->pop();
  ASSERT_TRUE(waitForPage("/main"));
  // Orders: no right asked.
  tap(page<handpos::HomePage>(), "HomePageOrders");
  ASSERT_TRUE(waitForPage("/orders"));
  nav()->pop();
  ASSERT_TRUE(waitForPage("/main"));
  // Summary: no right, so an authorising passcode is asked; dismissing it leaves the menu.
  tap(page<handpos::HomePage>(), "HomePageSummary");
  ASSERT_TRUE(waitFor([&] { return nav()->top() && !nav()->top()->isPage(); })) << "the passcode prompt";
  nav()->pop();
  settle(100);
  EXPECT_EQ(topPath(), "/main");

  // The sign-out button: nobody signed in, and the pad takes the menu's place.
  tap(page<handpos::HomePage>(), "HomePageLoginButton");
  ASSERT_TRUE(waitForPage("/passcode"));
  EXPECT_FALSE(StaffService::read()->state().has_value());
  EXPECT_EQ(nav()->stack().size(), 1);
}

// The passcode pad fits portrait screens smaller and larger than its design: every key, the
// field and the Enter bar lie inside the window, each digit inside its circle, and the Enter bar
// inside the pad's card with its caption centred.
TEST_F(PortraitPosTest, ThePasscodePadFitsSmallerAndLargerPortraitScreens) {
  storeDemoBranch();
  for (const QSize size : {QSize(720, 1280), QSize(480, 854), QSize(1080, 1920), QSize(600, 1280)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    window.reset();
    openHandheld(size);
    ASSERT_TRUE(waitForPage("/passcode"));
    settle(100);
    auto* pad = page<PasscodeWidget>();
    ASSERT_NE(pad, nullptr);
    const QRect shown = window->rect();
    for (QWidget* part : pad->findChildren<QWidget*>()) {
      if (!part->isVisible()) continue;
      const QRect at(part->mapTo(window.get(), QPoint(0, 0)), part->size());
      EXPECT_TRUE(shown.contains(at)) << part->objectName().toStdString() << " at " << at.x() << "," << at.y() << " "
                                      << at.width() << "x" << at.height();
    }
    auto* enter = pad->findChild<QPushButton*>("passcodeEnter");
    ASSERT_NE(enter, nullptr);
    const QRect bar(enter->mapTo(pad, QPoint(0, 0)), enter->size());
    EXPECT_TRUE(pad->rect().contains(bar)) << "the Enter bar runs off the card";
    EXPECT_NEAR(bar.center().x(), pad->rect().center().x(), 2) << "off centre";
    for (auto* key : pad->findChildren<RoundKey*>()) {
      if (key->label().isEmpty()) continue;
      // The digit's inked box stays well inside the circle.
      const QRect inked = QFontMetrics(key->labelFont()).tightBoundingRect(key->label());
      EXPECT_LE(inked.height(), key->height() * 0.6) << key->objectName().toStdString();
      EXPECT_LE(inked.width(), key->width() * 0.6) << key->objectName().toStdString();
    }
    screenshot(window.get(), QStringLiteral("handheld_passcode_%1x%2").arg(size.width()).arg(size.height()));
  }
}

// The main menu's grid keeps its share of the screen on a smaller and a larger phone: its
// margins and the gaps between its buttons grow with the screen's width.
TEST_F(PortraitPosTest, TheMainMenuGridScalesWithTheScreen) {
  storeDemoBranch();
  QList<double> margins, gaps;
  for (const QSize size : {QSize(360, 640), QSize(720, 1280), QSize(1080, 1920)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    window.reset();
    openHandheld(size);
    ASSERT_TRUE(waitForPage("/passcode", 15000));
    enterPasscode("2345");
    ASSERT_TRUE(waitForPage("/main", 15000));
    auto* menu = page<handpos::HomePage>();
    ASSERT_NE(menu, nullptr);
    settle(100);
    QWidget* dineIn = menu->findChild<QWidget*>("HomePageDineIn");
    ASSERT_NE(dineIn, nullptr);
    auto* grid = qobject_cast<QGridLayout*>(dineIn->parentWidget()->layout());
    ASSERT_NE(grid, nullptr);
    const QMargins m = grid->contentsMargins();
    EXPECT_EQ(m.left(), m.right());
    margins.append(double(m.left()) / size.width());
    gaps.append(double(grid->horizontalSpacing()) / size.width());
    const QRect at(dineIn->mapTo(window.get(), QPoint(0, 0)), dineIn->size());
    EXPECT_TRUE(window->rect().contains(at)) << "the button fits the screen";
  }
  for (int i = 1; i < margins.size(); ++i) {
    EXPECT_NEAR(margins[i], margins[0], 1.5 / 360) << "the grid's margin, screen " << i;
    EXPECT_NEAR(gaps[i], gaps[0], 1.5 / 360) << "the gap between the buttons, screen " << i;
  }
}

// A failure alert on a phone is whole: inside the window, its OK button inside it and of the
// phone's scale, its words over most of the width rather than a narrow column.
TEST_F(PortraitPosTest, AFailureAlertIsWholeOnAPortraitScreen) {
  storeDemoBranch();
  for (const QSize size : {QSize(720, 1280), QSize(480, 854), QSize(360, 640), QSize(1080, 1920)}) {
    SCOPED_TRACE(QStringLiteral("%1 x %2").arg(size.width()).arg(size.height()).toStdString());
    window.reset();
    openHandheld(size);
    ASSERT_TRUE(waitForPage("/passcode", 15000));
    spawn(FailedAlert::show(nav()->topPage()->widget(),
                            QStringLiteral("This choice could not be saved. Please try again, or ask a manager.")),
          nullptr);
    StatusAlertView* alert = nullptr;
    ASSERT_TRUE(waitFor([&] {
      for (auto* view : nav()->findChildren<StatusAlertView*>("FailedAlert"))
        if (view->isVisible()) alert = view;
      return alert != nullptr;
    }, 15000));
    settle(100);
    const QRect at(alert->mapTo(window.get(), QPoint(0, 0)), alert->size());
    EXPECT_TRUE(window->rect().contains(at)) << "at " << at.x() << "," << at.y() << " " << at.width() << "x" << at.height();
    EXPECT_GE(at.width(), size.width() / 2) << "a narrow column on a phone";
    ASSERT_NE(alert->okButton(), nullptr);
    const QRect ok(alert->okButton()->mapTo(alert, QPoint(0, 0)), alert->okButton()->size());
    EXPECT_TRUE(alert->rect().contains(ok)) << "the OK button sticks out of the alert";
    // 300 × 140 on the 720-wide canvas, scaled with the phone.
    const double scale = size.width() / 720.0;
    EXPECT_EQ(alert->okButton()->size(), QSize(int(300 * scale + 0.5), int(140 * scale + 0.5)));
    screenshot(window.get(), QStringLiteral("handheld_failure_alert_%1x%2").arg(size.width()).arg(size.height()));
    const QPointer<StatusAlertView> open(alert);
    QTest::mouseClick(alert->okButton(), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return !open || !open->isVisible(); }, 15000)) << "OK closes it";
  }
}

TEST_F(PortraitPosTest, AWrongPasscodeSaysSoAndStaysOnThePad) {
  storeDemoBranch();
  openHandheld();
  ASSERT_TRUE(waitForPage("/passcode"));
  enterPasscode("9999");
  ASSERT_TRUE(waitFor([&] { return !toast().isEmpty(); }));
  EXPECT_EQ(topPath(), "/passcode");
  EXPECT_FALSE(StaffService::read()->state().has_value());
}

TEST_F(PortraitPosTest, ThePaxBrandIsStoredInAnyCaseAndOtherBrandsStoreNothing) {
  const struct {
    std::optional<QString> brand;
    const char* deviceBrand;
    const char* paper;
  } rows[] = {{QStringLiteral("PAX"), "pax", "paxHandpos"},
              {QStringLiteral("Pax"), "pax", "paxHandpos"},
              {QStringLiteral("SUNMI"), "", "80mm"},
              {std::nullopt, "", "80mm"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.brand.value_or("none").toStdString());
    ASSERT_TRUE(LocalStorage::setDeviceBrand(QString()));
    ASSERT_TRUE(LocalStorage::setReceiptPaperSize(QStringLiteral("80mm")));
    handpos::PortraitPOS::setDeviceBrand(row.brand);
    EXPECT_EQ(LocalStorage::deviceBrand(), QString::fromLatin1(row.deviceBrand));
    EXPECT_EQ(LocalStorage::receiptPaperSize(), QString::fromLatin1(row.paper));
  }
}

TEST_F(PortraitPosTest, ARebuildKeepsTheOneEventListener) {
  storeDemoBranch();
  openHandheld();
  ASSERT_TRUE(waitForPage("/passcode"));
  HandheldEventListener* listener = handheld->eventListener();
  ASSERT_NE(listener, nullptr);
  EXPECT_GT(listener->port(), 0);
  window->resize(720, 1280);
  settle(50);
  window->resize(360, 640);
  settle(50);
  EXPECT_EQ(handheld->eventListener(), listener);
  EXPECT_EQ(handheld->findChildren<HandheldEventListener*>().size(), 1);
}

TEST(HandposHeaderBar, TheClockShowsTwelveHoursWithoutAMarker) {
  const struct {
    int hour, minute;
    const char* text;
  } rows[] = {{13, 5, "01:05"}, {0, 10, "12:10"}, {12, 0, "12:00"}, {9, 41, "09:41"}, {23, 59, "11:59"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(handpos::HandposHeaderBarClock::clockText(QDateTime(QDate(2026, 12, 17), QTime(row.hour, row.minute))),
              QString::fromLatin1(row.text));
  }
}

TEST(HandposHeaderBar, TheTableTextJoinsTheCombinedTablesWithPlus) {
  EXPECT_EQ(handpos::HandposOrderHeaderBar::tableText("A1", QStringLiteral(" A2 A3")), QStringLiteral("A1+A2+A3"));
  EXPECT_EQ(handpos::HandposOrderHeaderBar::tableText("B4", std::nullopt), QStringLiteral("B4"));
}

TEST_F(PortraitPosTest, TheOrderBarShowsTheOrdersNumberTableAndGuests) {
  storeDemoBranch();
  openHandheld({720, 1280});
  ASSERT_TRUE(waitForPage("/passcode"));
  auto* bar = new handpos::HandposOrderHeaderBar([] {}, page<PasscodeWidget>());
  bar->show();
  settle(20);
  // No order on screen: back, home and the staff item only.
  EXPECT_EQ(bar->findChild<QWidget*>("HandposOrderHeaderBarNumber"), nullptr);
  EXPECT_EQ(bar->findChild<QWidget*>("HandposOrderHeaderBarTable"), nullptr);
  EXPECT_NE(bar->findChild<QWidget*>("HandposHeaderBarBack"), nullptr);
  EXPECT_NE(bar->findChild<QWidget*>("HandposHeaderBarHome"), nullptr);

  auto order = std::make_shared<Order>();
  order->orderNumber = QStringLiteral("1042");
  order->tableName = QStringLiteral("A1");
  order->combinedFromTables = QStringLiteral(" A2 A3");
  order->numOfGuest = 0;
  TakingOrder::read()->updateState(order);
  ASSERT_TRUE(waitFor([&] { return bar->findChild<QWidget*>("HandposOrderHeaderBarNumber") != nullptr; }));
  const auto texts = [&](const char* name) {
    QStringList out;
    if (QWidget* item = bar->findChild<QWidget*>(name))
      for (QLabel* label : item->findChildren<QLabel*>()) if (!label->text().isEmpty()) out << label->text();
    return out;
  };
  EXPECT_EQ(texts("HandposOrderHeaderBarNumber"), QStringList{QStringLiteral("1042")});
  EXPECT_EQ(texts("HandposOrderHeaderBarTable"), QStringList{QStringLiteral("A1+A2+A3")});
  EXPECT_EQ(bar->findChild<QWidget*>("HandposOrderHeaderBarGuests"), nullptr) << "no guest item for 0 guests";
}

}  // namespace

namespace {

// A manager's round by taps: the pad, the main menu, the orders, the summary and the terminal page,
// each closed by its back item onto the menu.
TEST_F(PortraitPosTest, AManagerReachesEveryPageOfTheMenuByTapsAndComesBack) {
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2024-05-01T06:00:00"));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  server->reply("GET", "/api/report/summary/orders", FakeReply::json(Json::array()));
  storeDemoBranch();
  openHandheld({720, 1280});
  ASSERT_TRUE(waitForPage("/passcode"));
  enterPasscode("1234");
  ASSERT_TRUE(waitForPage("/main"));
  const struct {
    const char* button;
    const char* path;
  } rows[] = {{"HomePageOrders", "/orders"}, {"HomePageSummary", "/summary"}, {"HandposHeaderBarSetting", "/terminal"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    tap(page<handpos::HomePage>(), row.button);
    ASSERT_TRUE(waitForPage(row.path));
    settle(100);
    tap(nav()->topPage()->widget(), "HandposHeaderBarBack");
    ASSERT_TRUE(waitForPage("/main"));
    EXPECT_EQ(nav()->stack().size(), 1);
  }
}

}  // namespace
