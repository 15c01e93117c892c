// The hand-held's floor: the tables of the demo store drawn by their states, and a tap on a
// table leading to the order's preview, a new order or the shared-table dialog, against the
// local store server; and the road for lists of parties the store never gives (one without
// orders), read from the rule itself.
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"

#include <QDir>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>

#include "constants/table_status_color.h"
#include "ui/front_ends/handheld/dialogs/show_share_table.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/floor_store_test_support.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/runtime/screen_util.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "utils/async/fake_clock.h"
#include "utils/hex_color.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

using handpos::DineInPage;
using handpos::DineInTable;
using handpos::TableTapRoad;

namespace {

QColor dineInStatusColour(const char* status) {
  QColor c = QColor::fromRgba(HexColor::fromHex(*TableStatusColor::fromValue(QString::fromLatin1(status))).toArgb32());
  c.setAlpha(255);
  return c;
}


// The road of a tap for each list of parties at a table, those the store never gives among them:
// a party without orders, or one whose orders are all gone, shares the table rather than opening
// an order's preview or a second order.
TEST(HandposTableTapRoad, EachListOfPartiesLeadsToItsRoad) {
  const auto party = [](int orders) {
    QList<PartyOrder> list;
    for (int i = 0; i < orders; ++i) list.append(PartyOrder{});
    Party p;
    p.orders = ReadOnlyList<PartyOrder>(list);
    return p;
  };
  const struct {
    const char* name;
    QList<Party> parties;
    TableTapRoad road;
  } rows[] = {
      {"no party", {}, TableTapRoad::guestCount},
      {"one party, one order", {party(1)}, TableTapRoad::preview},
      {"one party without orders", {party(0)}, TableTapRoad::sharedTable},
      {"one party, two orders", {party(2)}, TableTapRoad::sharedTable},
      {"two parties of one order", {party(1), party(1)}, TableTapRoad::sharedTable},
      {"two parties, one without orders", {party(0), party(1)}, TableTapRoad::sharedTable},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(DineInPage::roadFor(row.parties), row.road);
  }
}


// A tap on a table goes where the store's parties at it say: none, the guest count; one party of
// one order, that order's preview; more orders or more parties, the shared-table dialog.
TEST_F(HandposDineInStoreTest, ATapOnATableLeadsWhereItsPartiesSay) {
  const struct {
    const char* name;
    int orders;         // table orders made at T1 at another terminal
    bool combined;      // their parties combined into one
    TableTapRoad road;
  } rows[] = {
      {"no party", 0, false, TableTapRoad::guestCount},
      {"one party, one order", 1, false, TableTapRoad::preview},
      {"one party, two orders", 2, true, TableTapRoad::sharedTable},
      {"two parties", 2, false, TableTapRoad::sharedTable},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.reset();
    ASSERT_NO_FATAL_FAILURE(startStore());
    QStringList made;
    for (int i = 0; i < row.orders; ++i) made << tableOrder("T1", i == 0, false);
    if (row.combined) {
      const Json parties = partiesAt("T1");
      ASSERT_EQ(parties.size(), 2u) << parties.dump();
      const store_server_test::Answer combined = local->call(
          "POST", "/v2/party/combine", Json{{"mainParty", parties[0]["id"]}, {"combiningParties", Json::array({parties[1]["id"]})}},
          QStringLiteral("pos-2"));
      ASSERT_EQ(combined.status, 200) << combined.text().toStdString();
    }
    const Json parties = partiesAt("T1");
    EXPECT_EQ(int(parties.size()), row.orders == 0 ? 0 : (row.combined ? 1 : row.orders)) << parties.dump();
    DineInPage* dineIn = openDineIn();
    ASSERT_NE(dineIn, nullptr);
    ASSERT_EQ(DineInPage::roadFor(QList<Party>()), TableTapRoad::guestCount);
    local->faults().clearRequests();
    QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
    ASSERT_TRUE(local->waitForRequests("GET", "/v2/party/table/T1"));
    switch (row.road) {
      case TableTapRoad::guestCount:
        EXPECT_TRUE(waitFor([&] { return guestSheet() != nullptr; }));
        EXPECT_EQ(topPath(), QStringLiteral("/dine-in"));
        break;
      case TableTapRoad::preview: {
        ASSERT_TRUE(waitForPage("/order-preview"));
        EXPECT_EQ(nav()->topPage()->widget()->property("orderId").toString(), made.first());
        // The preview took the floor's place: back in the stack is the main menu.
        EXPECT_EQ(nav()->stack().size(), 2);
        EXPECT_EQ(nav()->stack().first()->name(), QStringLiteral("/main"));
        break;
      }
      case TableTapRoad::sharedTable:
        EXPECT_TRUE(waitFor([&] { return root->findChild<handpos::ShowShareTable*>() != nullptr; }));
        EXPECT_EQ(guestSheet(), nullptr);
        break;
    }
    settle(100);
    EXPECT_TRUE(local->requests("POST", "/api/order").isEmpty()) << "a tap makes no order";
  }
}

TEST_F(HandposDineInStoreTest, AGuestCountCreatesOneStayOrderForTheTableAndOpensOrderTaking) {
  DineInPage* dineIn = openDineIn();
  ASSERT_NE(dineIn, nullptr);

  // Dismissed, empty and 0 create nothing.
  for (const QString& entry : {QString(), QStringLiteral("0")}) {
    SCOPED_TRACE(entry.toStdString());
    QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return guestSheet() != nullptr; }));
    typeGuests(entry);
    ASSERT_TRUE(waitFor([&] { return guestSheet() == nullptr; }));
  }
  settle(300);
  EXPECT_TRUE(local->requests("POST", "/api/order").isEmpty());
  EXPECT_TRUE(ordersAt("T1").isEmpty());

  QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return guestSheet() != nullptr; }));
  typeGuests("4");
  ASSERT_TRUE(waitForPage("/takingOrder"));
  settle(300);
  const QList<store_server::HttpCall> created = local->requests("POST", "/api/order");
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(created.first().queryValue("order_type"), QStringLiteral("stay"));
  EXPECT_EQ(created.first().queryValue("table_name"), QStringLiteral("T1"));
  EXPECT_EQ(created.first().queryValue("guests"), QStringLiteral("4"));
  EXPECT_EQ(nav()->stack().size(), 2);  // the floor was replaced
  // The store holds the one order at T1, for four, locked by this hand-held.
  const QList<Json> held = ordersAt("T1");
  ASSERT_EQ(held.size(), 1);
  EXPECT_EQ(held[0]["orderType"], "stay");
  EXPECT_EQ(held[0]["numOfGuest"], 4);
  EXPECT_EQ(local->lockedOrderId(LocalStorage::deviceId()), QString::fromStdString(held[0]["id"].get<std::string>()));
}

TEST_F(HandposDineInStoreTest, TwoCountsWithinTheQuietTimeCreateOneOrder) {
  DineInPage* dineIn = openDineIn();
  ASSERT_NE(dineIn, nullptr);
  FakeClock clock;
  Clock::setInstance(&clock);
  for (const char* count : {"3", "5"}) {
    SCOPED_TRACE(count);
    QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([&] { return guestSheet() != nullptr; }));
    typeGuests(QString::fromLatin1(count));
    ASSERT_TRUE(waitFor([&] { return guestSheet() == nullptr; }));
    clock.advance(DineInPage::kCreateAfterTapMs / 2);
  }
  settle(100);
  EXPECT_TRUE(local->requests("POST", "/api/order").isEmpty());
  clock.advance(DineInPage::kCreateAfterTapMs);
  ASSERT_TRUE(waitForPage("/takingOrder"));
  Clock::setInstance(nullptr);
  settle(200);
  const QList<store_server::HttpCall> created = local->requests("POST", "/api/order");
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(created.first().queryValue("guests"), QStringLiteral("5"));
  const QList<Json> held = ordersAt("T1");
  ASSERT_EQ(held.size(), 1) << "one order at the store";
  EXPECT_EQ(held[0]["numOfGuest"], 5);
}

TEST_F(HandposDineInStoreTest, TablesAreDrawnInTheirStateAndTheFloorKeepsItsStoredPlaces) {
  tableOrder("T2", true, true);    // paid
  tableOrder("T3", true, false);   // sent
  DineInPage* dineIn = openDineIn();
  ASSERT_NE(dineIn, nullptr);
  ASSERT_TRUE(waitFor([&] { return dineIn->stateOf("fs-main-t2") == QStringLiteral("paid"); }));
  const QColor primary = KitStyle::ink(KitStyle::Ink::primary);
  const struct {
    const char* table;
    QColor colour;
  } rows[] = {{"T1", primary},                  // "available"
              {"T2", dineInStatusColour("paid")},
              {"T3", dineInStatusColour("sent")},
              {"T4", primary}};                 // no loaded state
  for (const auto& row : rows) {
    SCOPED_TRACE(row.table);
    ASSERT_NE(table(dineIn, row.table), nullptr);
    EXPECT_EQ(table(dineIn, row.table)->boxColor(), row.colour);
  }
  // Scaled by the linear rule, and no wider than the screen: T1 at (40, 40), 80 × 80 in the
  // stored plan, and every table of the section inside the window.
  const double sectionWidth = dineIn->sections().first()->width.value_or(0);
  ASSERT_GT(sectionWidth, 0);
  const double scale = std::min(DineInPage::floorScale(500, DineInPage::availableHeight()),
                                double(ScreenUtil::screenWidth()) / sectionWidth);
  for (DineInTable* each : dineIn->findChildren<DineInTable*>()) {
    if (!each->isVisible()) continue;
    const QRect at(each->mapTo(window.get(), QPoint(0, 0)), each->size());
    EXPECT_LE(at.right(), window->width()) << "a table cut at the right edge";
  }
  EXPECT_EQ(table(dineIn, "T1")->geometry(), QRectF(40 * scale, 40 * scale, 80 * scale, 80 * scale).toAlignedRect());
  // The host stand (kind 100) is a picture; a kind-12 decoration would be a box of its colour.
  EXPECT_EQ(handpos::DineInDecoration::colourOf("#B0BEC5"), QColor::fromRgb(0xB0, 0xBE, 0xC5));
  EXPECT_FALSE(handpos::DineInDecoration::colourOf("B0BEC5").isValid());
  EXPECT_EQ(FloorSectionTable::pictureFor(12), QStringLiteral("assets/floorPlan/door3.png"));

  // Another tab loads its own section's states.
  local->faults().clearRequests();
  tap(dineIn, "DineInPageTab1");
  EXPECT_TRUE(local->waitForRequests("GET", "/api/floor/fs-patio"));
  EXPECT_EQ(dineIn->currentSection(), 1);
  tap(dineIn, "DineInPageTab0");
  ASSERT_TRUE(local->waitForRequests("GET", "/api/floor/fs-main"));
  ASSERT_TRUE(waitFor([&] { return dineIn->stateOf("fs-main-t2") == QStringLiteral("paid"); }));
  settle(100);
  screenshot(window.get(), "handheld_dine_in");
}

TEST_F(HandposDineInTest, TheFloorScaleIsLinearAndNeverReachesZero) {
  const double a = 1000;
  const struct {
    const char* name;
    std::optional<double> height;
    double scale;
  } rows[] = {
      {"as high as the space", 1000, 1.0},
      {"half as high", 500, 1.5},
      {"one and a half times", 1500, 0.5},
      {"twice as high: the rule gives 0", 2000, 0.25},
      {"three times: the rule gives -1", 3000, 0.5 / 3},
      {"no height", std::nullopt, 1.0},
      {"a zero height", 0, 1.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_NEAR(DineInPage::floorScale(row.height, a), row.scale, 1e-9);
    EXPECT_GT(DineInPage::floorScale(row.height, a), 0);
  }
  // The space under the bars takes the same share of any phone: the bars are in design units.
  const struct {
    QSizeF screen;
    double available;
  } screens[] = {{{720, 1280}, 1130}, {{360, 640}, 565}, {{1080, 1920}, 1695}};
  for (const auto& row : screens) {
    SCOPED_TRACE(row.screen.width());
    ScreenUtil::init({720, 1280}, row.screen);
    EXPECT_NEAR(DineInPage::availableHeight(), row.available, 1.0);
  }
  // The scale never drops as the section grows shorter, and never falls below half the fit.
  double previous = 10;
  for (double h = 100; h <= 5000; h += 50) {
    const double s = DineInPage::floorScale(h, a);
    EXPECT_LE(s, previous + 1e-12) << h;
    EXPECT_GE(s * h, 0.5 * a - 1e-6) << h;
    EXPECT_LE(s * h, a + 1e-6) << h;  // and the whole plan stays within the space
    previous = s;
  }
}

TEST_F(HandposDineInStoreTest, ASectionFarTallerThanTheSpaceIsStillDrawnWhole) {
  ASSERT_NO_FATAL_FAILURE(startStore([](Json& payload) { payload["floorSections"][0]["height"] = 6000; }));
  DineInPage* dineIn = openDineIn();
  ASSERT_NE(dineIn, nullptr);
  DineInTable* t1 = table(dineIn, "T1");
  ASSERT_NE(t1, nullptr);
  EXPECT_GT(t1->width(), 0);
  EXPECT_GT(t1->height(), 0);
  QWidget* canvas = dineIn->findChild<QWidget*>("DineInPageCanvas0");
  ASSERT_NE(canvas, nullptr);
  EXPECT_GT(canvas->width(), 0);
}

TEST_F(HandposDineInStoreTest, WithoutTheTakeOrderRightATapAsksNothingOfTheStore) {
  // Every override prompt is dismissed.
  StaffService::setPasscodePrompt([](StaffService::PasscodeRequest) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
  DineInPage* dineIn = openDineIn("1234");
  ASSERT_NE(dineIn, nullptr);
  // The manager holds the right; a staff member without it is refused before any lookup.
  Staff plain;
  plain.nickName = QStringLiteral("Nobody");
  spawn(StaffService::read()->setStaff(plain), window.get());
  settle(50);
  QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
  settle(300);
  EXPECT_TRUE(local->requests("GET", "/v2/party/table/T1").isEmpty());
  EXPECT_TRUE(local->requests("POST", "/api/order").isEmpty());
  EXPECT_EQ(guestSheet(), nullptr);
}

}  // namespace
