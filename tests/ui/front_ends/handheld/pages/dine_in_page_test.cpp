// The hand-held's floor: the tables of the demo store drawn by their states, and a tap on a
// table leading to the order's preview, a new order or the shared-table dialog, against the fake
// store server.
#include "ui/front_ends/handheld/pages/dine_in_page/dine_in_page.h"

#include <QLineEdit>
#include <QScrollArea>

#include "constants/table_status_color.h"
#include "ui/front_ends/handheld/dialogs/show_share_table.h"
#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "ui/front_ends/handheld/pages/order_preview_page/order_preview.h"
#include "ui/front_ends/handheld/widgets/enter_guest_number/enter_guest_number.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "utils/async/fake_clock.h"
#include "utils/hex_color.h"

using handpos::DineInPage;
using handpos::DineInTable;
using handpos::TableTapRoad;

namespace {

Json dineInPartyOrder(const char* id, const char* status, const char* number = "N-1") {
  Json order = {{"orderID", id}, {"orderStatus", status}, {"partySize", 2}, {"staffName", "Sam"},
                {"amountDue", 12.5}, {"seatTime", "2024-05-01T18:05:00"}};
  if (number) order["orderNum"] = number;
  return order;
}

Json dineInParty(const char* id, const char* table, Json orders) {
  return {{"id", id}, {"name", table}, {"tables", Json::array({table})}, {"createdBy", "Sam"},
          {"partySize", 2}, {"amountDue", 12.5}, {"orders", std::move(orders)}};
}

QColor dineInStatusColour(const char* status) {
  QColor c = QColor::fromRgba(HexColor::fromHex(*TableStatusColor::fromValue(QString::fromLatin1(status))).toArgb32());
  c.setAlpha(255);
  return c;
}

class HandposDineInTest : public HandheldTest {
 protected:
  void SetUp() override {
    HandheldTest::SetUp();
    server->reply("GET", "/api/floor/fs-main",
                  FakeReply::json({{"id", "fs-main"},
                                   {"tableList", Json::array({{{"id", "fs-main-t1"}, {"tableStatus", "available"}},
                                                              {{"id", "fs-main-t2"}, {"tableStatus", "paid"}},
                                                              {{"id", "fs-main-t3"}, {"tableStatus", "sent"}}})}}));
  }
  // Signed in as the manager, then the main menu's tables button.
  DineInPage* openDineIn(const char* passcode = "1234") {
    storeDemoBranch();
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode(QString::fromLatin1(passcode));
    if (!waitForPage("/main")) return nullptr;
    tap(page<handpos::HomePage>(), "HomePageDineIn");
    if (!waitForPage("/dine-in")) return nullptr;
    return page<DineInPage>();
  }
  DineInTable* table(DineInPage* dineIn, const QString& name) {
    return dineIn->findChild<DineInTable*>(QStringLiteral("DineInTable_") + name);
  }
  // The guest-count sheet while it is open.
  EnterGuestNumber* guestSheet() const {
    Route* top = nav()->top();
    return top && top->name() == QLatin1String("EnterGuestNumber") ? qobject_cast<EnterGuestNumber*>(top->widget())
                                                                     : nullptr;
  }
  void typeGuests(const QString& digits) {
    EnterGuestNumber* sheet = guestSheet();
    ASSERT_NE(sheet, nullptr);
    for (const QChar d : digits) tap(sheet, QStringLiteral("PinpadNumber-") + d);
    tap(sheet, "EnterGuestNumberConfirm");
  }
};

TEST_F(HandposDineInTest, ATapOnATableLeadsWhereItsPartiesSay) {
  const struct {
    const char* name;
    Json parties;
    TableTapRoad road;
  } rows[] = {
      {"no party", Json::array(), TableTapRoad::guestCount},
      {"one party, one order", Json::array({dineInParty("p1", "T1", Json::array({dineInPartyOrder("o1", "sent")}))}),
       TableTapRoad::preview},
      {"one party, two orders",
       Json::array({dineInParty("p1", "T1", Json::array({dineInPartyOrder("o1", "sent"), dineInPartyOrder("o2", "seated")}))}),
       TableTapRoad::sharedTable},
      {"two parties",
       Json::array({dineInParty("p1", "T1", Json::array({dineInPartyOrder("o1", "sent")})),
                    dineInParty("p2", "T1", Json::array({dineInPartyOrder("o2", "paid")}))}),
       TableTapRoad::sharedTable},
      {"one party without orders", Json::array({dineInParty("p1", "T1", Json::array())}), TableTapRoad::sharedTable},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    window.reset();
    server->clearRequests();
    server->reply("GET", "/v2/party/table/T1", FakeReply::json(row.parties));
    server->putOrder(FakeStoreServer::newOrder("o1"));
    DineInPage* dineIn = openDineIn();
    ASSERT_NE(dineIn, nullptr);
    ASSERT_EQ(DineInPage::roadFor(QList<Party>()), TableTapRoad::guestCount);
    QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
    ASSERT_TRUE(server->waitForRequests("GET", "/v2/party/table/T1"));
    switch (row.road) {
      case TableTapRoad::guestCount:
        EXPECT_TRUE(waitFor([&] { return guestSheet() != nullptr; }));
        EXPECT_EQ(topPath(), QStringLiteral("/dine-in"));
        break;
      case TableTapRoad::preview: {
        ASSERT_TRUE(waitForPage("/order-preview"));
        EXPECT_EQ(nav()->topPage()->widget()->property("orderId").toString(), QStringLiteral("o1"));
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
  }
}

TEST_F(HandposDineInTest, AGuestCountCreatesOneStayOrderForTheTableAndOpensOrderTaking) {
  server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array()));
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
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());

  QTest::mouseClick(table(dineIn, "T1"), Qt::LeftButton);
  ASSERT_TRUE(waitFor([&] { return guestSheet() != nullptr; }));
  typeGuests("4");
  ASSERT_TRUE(waitForPage("/takingOrder"));
  settle(300);
  const QList<FakeRequest> created = server->requests("POST", "/api/order");
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(created.first().query("order_type"), QStringLiteral("stay"));
  EXPECT_EQ(created.first().query("table_name"), QStringLiteral("T1"));
  EXPECT_EQ(created.first().query("guests"), QStringLiteral("4"));
  EXPECT_EQ(nav()->stack().size(), 2);  // the floor was replaced
}

TEST_F(HandposDineInTest, TwoCountsWithinTheQuietTimeCreateOneOrder) {
  server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array()));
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
  EXPECT_TRUE(server->requests("POST", "/api/order").isEmpty());
  clock.advance(DineInPage::kCreateAfterTapMs);
  ASSERT_TRUE(waitForPage("/takingOrder"));
  Clock::setInstance(nullptr);
  settle(200);
  const QList<FakeRequest> created = server->requests("POST", "/api/order");
  ASSERT_EQ(created.size(), 1);
  EXPECT_EQ(created.first().query("guests"), QStringLiteral("5"));
}

TEST_F(HandposDineInTest, TablesAreDrawnInTheirStateAndTheFloorKeepsItsStoredPlaces) {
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
  // Scaled by the linear rule: T1 at (40, 40), 80 × 80 in the stored plan.
  const double scale = DineInPage::floorScale(500, DineInPage::availableHeight());
  EXPECT_EQ(table(dineIn, "T1")->geometry(), QRectF(40 * scale, 40 * scale, 80 * scale, 80 * scale).toAlignedRect());
  // The host stand (kind 100) is a picture; a kind-12 decoration would be a box of its colour.
  EXPECT_EQ(handpos::DineInDecoration::colourOf("#B0BEC5"), QColor::fromRgb(0xB0, 0xBE, 0xC5));
  EXPECT_FALSE(handpos::DineInDecoration::colourOf("B0BEC5").isValid());
  EXPECT_EQ(FloorSectionTable::pictureFor(12), QStringLiteral("assets/floorPlan/door3.png"));

  // Another tab loads its own section's states.
  server->clearRequests();
  tap(dineIn, "DineInPageTab1");
  EXPECT_TRUE(server->waitForRequests("GET", "/api/floor/fs-patio"));
  EXPECT_EQ(dineIn->currentSection(), 1);
  tap(dineIn, "DineInPageTab0");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/floor/fs-main"));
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

TEST_F(HandposDineInTest, ASectionFarTallerThanTheSpaceIsStillDrawnWhole) {
  Json payload = demoPayload();
  payload["floorSections"][0]["height"] = 6000;
  server->reply("GET", "/api/data", FakeReply::json(payload));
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

TEST_F(HandposDineInTest, WithoutTheTakeOrderRightATapAsksNothingOfTheStore) {
  server->reply("GET", "/v2/party/table/T1", FakeReply::json(Json::array()));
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
  EXPECT_TRUE(server->requests("GET", "/v2/party/table/T1").isEmpty());
  EXPECT_EQ(guestSheet(), nullptr);
}

}  // namespace
