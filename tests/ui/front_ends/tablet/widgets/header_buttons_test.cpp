// The tablet's header buttons, tapped on a page of the tablet against the fake store server.
#include "ui/front_ends/tablet/widgets/header/header_buttons.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QHBoxLayout>
#include <QLabel>

#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "models/order/order_seat.h"
#include "providers/language/language_code.h"
#include "ui/runtime/guarded_action.h"

namespace {

using tablet::HeaderHomeButton;
using tablet::HeaderLanguageButton;
using tablet::HeaderShoppingCartButton;

class TabletHeaderTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    openTablet();
    ASSERT_TRUE(waitForPage("TabletOrderHomeRoute"));
  }
  void TearDown() override {
    Translations::instance().setLocale(QStringLiteral("en_US"));
    TabletTest::TearDown();
  }
  // A page with the header's row of buttons, on top of the home.
  QWidget* openHeader(bool stayTogo = false) {
    auto* page = new QWidget;
    page->setObjectName("HeaderHost");
    KitStyle::fill(page, KitStyle::Ink::primary);
    auto* row = new QHBoxLayout(page);
    row->addStretch(1);
    row->addWidget(new HeaderHomeButton(stayTogo));
    row->addWidget(new tablet::HeaderLanguageButton);
    row->addWidget(new tablet::HeaderOrderButton);
    row->addWidget(new HeaderShoppingCartButton);
    nav()->pushWidget(page, RouteSettings::named("HeaderHost"));
    waitFor([&] { return topPath() == "HeaderHost"; });
    return page;
  }
  bool backAtTheStart() {
    return waitFor([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; });
  }
};

TEST_F(TabletHeaderTest, HomeVoidsOnlyTheGuestsOpenOrderAndReleasesTheLockByMode) {
  const struct {
    const char* mode;
    const char* status;
    bool stayTogo;
    int voids;
    bool unlocks;
  } rows[] = {
      {"selfOrder", "open", false, 1, true},   {"selfOrder", "paid", false, 0, true},
      {"staffOrder", "open", false, 0, true},  {"useTableSide", "open", false, 0, true},
      {"digitalMenu", "open", false, 0, false}, {"selfOrder", "open", true, 0, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.mode) + " " + row.status + (row.stayTogo ? " stay-or-to-go" : ""));
    setMode(row.mode);
    holdOrder("o-5", row.status);
    server->clearRequests();
    QWidget* page = openHeader(row.stayTogo);
    tap(page, "HeaderHomeButton");
    ASSERT_TRUE(backAtTheStart());
    if (row.unlocks) {
      EXPECT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
    }
    waitFor([] { return false; }, 100);
    EXPECT_EQ(server->requests("POST", "/api/order/void").size(), row.voids);
    if (!row.unlocks) {
      EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty());
    }
  }
}

TEST_F(TabletHeaderTest, HomeStaysWhenTheOrderCannotBeCheckedAndADoubleTapRunsOnce) {
  setMode("selfOrder");
  holdOrder("o-5", "open");
  server->reply("GET", "/api/order/o-5", FakeReply::text("down", 500));
  server->clearRequests();
  QWidget* page = openHeader();
  auto* home = page->findChild<HeaderHomeButton*>("HeaderHomeButton");
  ASSERT_NE(home, nullptr);
  tap(page, "HeaderHomeButton");
  tap(page, "HeaderHomeButton");  // while the first run waits: nothing more
  ASSERT_TRUE(waitFor([&] { return !home->action()->isRunning(); }, 8000));
  EXPECT_EQ(server->requests("GET", "/api/order/o-5").size(), 1);
  EXPECT_EQ(topPath(), "HeaderHost") << "the page stays so the guest can tap again";
  EXPECT_TRUE(server->requests("POST", "/api/order/void").isEmpty());
  EXPECT_TRUE(server->requests("GET", "/api/order/unlock").isEmpty()) << "the lock stays with the order";
}

TEST_F(TabletHeaderTest, LanguageAlternatesBetweenEnglishAndTheSecondLanguage) {
  EXPECT_EQ(HeaderLanguageButton::nextLocale("en_US", std::nullopt), "zh-Hant");
  EXPECT_EQ(HeaderLanguageButton::nextLocale("en_US", QStringLiteral("es-MX")), "es-MX");
  EXPECT_EQ(HeaderLanguageButton::nextLocale("zh-Hans", QStringLiteral("zh-Hans")), "en_US");
  EXPECT_EQ(HeaderLanguageButton::nextLocale("es-MX", QStringLiteral("es-MX")), "en_US");
  QWidget* page = openHeader();
  tap(page, "HeaderLanguageButton");
  EXPECT_NE(Translations::instance().locale(), "en_US");
  EXPECT_EQ(LanguageCode::read()->state(), 2);
  tap(page, "HeaderLanguageButton");
  EXPECT_EQ(Translations::instance().locale(), "en_US");
  EXPECT_EQ(LanguageCode::read()->state(), 1);
}

TEST_F(TabletHeaderTest, TheCartBadgeCountsTheFirstSeatsNewQuantitiesAndBothButtonsOpenTheirView) {
  auto line = [](const char* status, qint64 quantity) {
    auto detail = std::make_shared<OrderDetail>();
    if (status) detail->sendStatus = QString::fromLatin1(status);
    detail->quantity = quantity;
    return detail;
  };
  auto order = OrderService::build();
  EXPECT_EQ(HeaderShoppingCartButton::unsentCount(*order), 0) << "no seats";
  auto first = std::make_shared<OrderSeat>();
  first->detailsList = {line("new", 2), line("new", 3), line("sent", 4), line(nullptr, 7)};
  auto second = std::make_shared<OrderSeat>();
  second->detailsList = {line("new", 9)};
  order->seatList = {first, second};
  EXPECT_EQ(HeaderShoppingCartButton::unsentCount(*order), 5);

  QWidget* page = openHeader();
  auto* badge = page->findChild<QLabel*>("HeaderShoppingCartBadge");
  ASSERT_NE(badge, nullptr);
  EXPECT_FALSE(badge->isVisible());
  OrderService::read()->setState(order);
  ASSERT_TRUE(waitFor([&] { return badge->isVisible(); }));
  EXPECT_EQ(badge->text(), "5");
  for (const char* key : {"HeaderHomeButtonLabel", "HeaderLanguageButtonLabel", "HeaderOrderButtonLabel",
                          "HeaderShoppingCartButtonLabel"}) {
    auto* label = page->findChild<QLabel*>(key);
    ASSERT_NE(label, nullptr) << key;
    EXPECT_TRUE(label->isVisible()) << key;
    EXPECT_TRUE(page->rect().contains(QRect(label->mapTo(page, QPoint()), label->size()))) << key;
    EXPECT_FALSE(label->text().contains('.')) << "a key shown as it stands: " << key;
    EXPECT_GT(label->height(), 0) << key;
  }
  screenshot(window.get(), "tablet_header_buttons");

  tap(page, "HeaderShoppingCartButton");
  ASSERT_TRUE(waitForPage("TabletOrderViewOrderRoute"));
  EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(),
            "TabletOrderViewOrderRouteArgs{key: null, cartStatus: cart}");
  nav()->pop();
  ASSERT_TRUE(waitForPage("HeaderHost"));
  tap(page, "HeaderOrderButton");
  ASSERT_TRUE(waitForPage("TabletOrderViewOrderRoute"));
  EXPECT_EQ(nav()->topPage()->widget()->property("routeArgs").toString(),
            "TabletOrderViewOrderRouteArgs{key: null, cartStatus: order}");
}

TEST(TabletHeaderTableName, NamesTheBoundTableByMode) {
  auto table = [](const char* name) {
    auto t = std::make_shared<FloorSectionTable>();
    t->name = QString::fromLatin1(name);
    return t;
  };
  TabletOrderSetting staff;
  staff.mode = "staffOrder";
  staff.selectedTableSection = table("A1");
  staff.lockedTableSection = table("B2");
  EXPECT_EQ(tablet::headerTableName(staff), "Table #: A1");
  staff.lockTable = true;
  EXPECT_EQ(tablet::headerTableName(staff), "Table #: B2");
  TabletOrderSetting side;
  side.mode = "useTableSide";
  side.userLockedTableSection = table("C3");
  side.selectedTableSection = table("A1");
  EXPECT_EQ(tablet::headerTableName(side), "Table #: C3");
  for (const char* mode : {"selfOrder", "digitalMenu"}) {
    TabletOrderSetting other = staff;
    other.mode = mode;
    EXPECT_EQ(tablet::headerTableName(other), "") << mode;
  }
}

}  // namespace
