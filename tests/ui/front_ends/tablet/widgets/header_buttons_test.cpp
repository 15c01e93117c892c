// The tablet's header buttons, tapped on a page of the tablet against the fake store server.
#include "ui/front_ends/tablet/widgets/header/header_buttons.h"
#include "ui/front_ends/tablet/widgets/call_service/call_service_dialog.h"
#include "ui/front_ends/tablet/pages/view_order_page/tablet_view_order_page.h"

#include "ui/front_ends/tablet/tablet_test_base.h"

#include <QHBoxLayout>
#include <QLabel>

#include "models/order/order.h"
#include "models/order/order_detail.h"
#include "models/order/order_seat.h"
#include "providers/language/language_code.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/icon_button.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "support/fake_web_site.h"

#include <QImage>

namespace {

using tablet::HeaderHomeButton;
using tablet::HeaderLanguageButton;
using tablet::HeaderShoppingCartButton;

class TabletHeaderTest : public TabletTest {
 protected:
  void SetUp() override {
    TabletTest::SetUp();
    storeBranch();
    ASSERT_NO_FATAL_FAILURE(openTabletAtHome());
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

// Each button wears its own picture, drawn in white on the bar: a picture that is missing or
// does not draw leaves an empty space above the label.
TEST_F(TabletHeaderTest, EachButtonDrawsItsOwnPictureInWhite) {
  QWidget* page = openHeader();
  auto* row = qobject_cast<QHBoxLayout*>(page->layout());
  ASSERT_NE(row, nullptr);
  row->addWidget(new tablet::HeaderCallServiceButton);
  QCoreApplication::processEvents();
  const struct {
    const char* key;
    const char* picture;
  } rows[] = {{"HeaderHomeButtonIcon", "assets/icons/home.svg"},
              {"HeaderOrderButtonIcon", "assets/icons/cloche.svg"},
              {"HeaderShoppingCartButtonIcon", "assets/icons/shopping-cart.svg"},
              {"HeaderCallServiceButtonIcon", "assets/icons/waiter.svg"},
              {"HeaderLanguageButtonIcon", nullptr}};
  QList<QImage> drawn;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.key);
    auto* icon = page->findChild<IconButton*>(QString::fromLatin1(r.key));
    ASSERT_NE(icon, nullptr);
    if (r.picture) {
      EXPECT_EQ(icon->svgPath(), QString::fromLatin1(r.picture));
    }
    const QImage picture = icon->grab().toImage();
    const double white = double(pixelsNear(picture, Qt::white, 40)) / (picture.width() * picture.height());
    EXPECT_GT(white, 0.08) << "the picture is drawn";
    EXPECT_LT(white, 0.9) << "a shape, not a white square";
    for (const QImage& other : drawn) EXPECT_NE(picture, other) << "each button its own picture";
    drawn.append(picture);
  }
  screenshot(page, "tablet_header_icons");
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
  auto* cartPage = qobject_cast<tablet::TabletOrderViewOrderPage*>(nav()->topPage()->widget());
  ASSERT_NE(cartPage, nullptr);
  EXPECT_EQ(cartPage->segment(), "cart");
  nav()->pop();
  ASSERT_TRUE(waitForPage("HeaderHost"));
  tap(page, "HeaderOrderButton");
  ASSERT_TRUE(waitForPage("TabletOrderViewOrderRoute"));
  auto* orderPage = qobject_cast<tablet::TabletOrderViewOrderPage*>(nav()->topPage()->widget());
  ASSERT_NE(orderPage, nullptr);
  EXPECT_EQ(orderPage->segment(), "order");
}

TEST_F(TabletHeaderTest, TheLeadingInfoShowsTheLogoOnlyWhenTheImageStoreHasItAndTheGuestsOnlyAtATable) {
  FakeWebSite store(QStringLiteral("127.0.0.3"));
  qputenv("POS_LOGO_BASE_URL", store.origin().toUtf8());
  loadStoreData();
  const QString path = QStringLiteral("/d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90/") + QString::fromLatin1(DemoStore::branchId) +
                       QStringLiteral("/order-page-logo.png");
  EXPECT_EQ(tablet::HeaderLeadingInfo::orderPageLogoUrl(), store.origin() + path);

  const struct {
    const char* mode;
    bool served;
    bool guests;
    const char* table;
  } rows[] = {{"staffOrder", true, true, "Table #: T4"},
              {"useTableSide", false, true, "Table #: P1"},
              {"selfOrder", true, false, ""},
              {"digitalMenu", false, false, ""}};
  int n = 0;
  for (const auto& row : rows) {
    SCOPED_TRACE(row.mode);
    // Each row asks its own address, so that the picture cache never answers for the store.
    const QString logoBranch = QStringLiteral("b%1").arg(++n);
    ASSERT_TRUE(LocalStorage::setBranchId(logoBranch));
    const QString logoPath =
        QStringLiteral("/d3a0c0de5e1f4b7a9c2e8f6b1a4d7c90/") + logoBranch + QStringLiteral("/order-page-logo.png");
    if (row.served) store.page(logoPath, pngOf(QColor(0x33, 0x99, 0x66), {300, 200}));
    TabletOrderSetting setting;
    setting.mode = QString::fromLatin1(row.mode);
    auto t4 = std::make_shared<FloorSectionTable>();
    t4->name = QStringLiteral("T4");
    auto p1 = std::make_shared<FloorSectionTable>();
    p1->name = QStringLiteral("P1");
    setting.selectedTableSection = t4;
    setting.userLockedTableSection = p1;
    AppWideProviders::holder<TabletOrderMode>(AppWideProviders::tabletOrderMode)->setState(setting);
    auto order = OrderService::build();
    order->numOfGuest = 3;
    OrderService::read()->setState(order);

    auto* page = new QWidget;
    KitStyle::fill(page, KitStyle::Ink::primary);
    auto* info = new tablet::HeaderLeadingInfo(page);
    (new QHBoxLayout(page))->addWidget(info, 0, Qt::AlignLeft | Qt::AlignTop);
    nav()->pushWidget(page, RouteSettings::named("LeadingHost"));
    ASSERT_TRUE(waitFor([&] { return info->isProbeDone(); }, 8000));
    EXPECT_TRUE(store.waitForPath(logoPath, 100)) << "probed once built";
    EXPECT_EQ(!info->logo().isNull(), row.served);
    auto* box = info->findChild<QLabel*>("HeaderLeadingInfoLogo");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(!box->pixmap().isNull(), row.served);
    if (row.served) {
      EXPECT_LE(box->pixmap().width(), box->width()) << "scaled to fit inside the box";
      EXPECT_LE(box->pixmap().height(), box->height());
    }
    EXPECT_EQ(info->tableLabel()->text(), row.table);
    EXPECT_EQ(info->guestGroup()->isVisible(), row.guests);
    if (row.guests) {
      EXPECT_EQ(info->guestCount()->text(), "3");
      order = OrderService::build();
      order->numOfGuest = 6;
      OrderService::read()->setState(order);
      ASSERT_TRUE(waitFor([&] { return info->guestCount()->text() == "6"; })) << "follows the order";
    }
    if (row.served && row.guests) screenshot(window.get(), "tablet_header_leading_info");
    nav()->pop();
    ASSERT_TRUE(waitFor([&] { return topPath() != "LeadingHost"; }));
  }
}

TEST_F(TabletHeaderTest, TheLogoProbeOfAStoreWithoutACompanyAsksNothing) {
  FakeWebSite store(QStringLiteral("127.0.0.3"));
  qputenv("POS_LOGO_BASE_URL", store.origin().toUtf8());
  EXPECT_EQ(tablet::HeaderLeadingInfo::orderPageLogoUrl(), "") << "no store data";
  auto* page = new QWidget;
  auto* info = new tablet::HeaderLeadingInfo(page);
  nav()->pushWidget(page, RouteSettings::named("LeadingHost"));
  ASSERT_TRUE(waitFor([&] { return info->isProbeDone(); }));
  EXPECT_TRUE(info->logo().isNull());
  EXPECT_TRUE(store.paths().isEmpty());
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
