// The hand-held's orders list, opened from the main menu by taps, against the fake store server.
#include "ui/front_ends/handheld/pages/orders_page/orders_page.h"

#include <QPushButton>

#include <atomic>
#include <memory>

#include "ui/front_ends/handheld/handheld_test_base.h"
#include "ui/front_ends/handheld/pages/home_page/home_page.h"
#include "constants/order_status_color.h"
#include "utils/async/clock.h"

using handpos::OrdersPage;
using handpos::OrdersPageOrderCard;

namespace {

// Fixture for the orders page. A test first sets the server's replies, then openOrders signs in
// and walks the menu, since the page asks for its data once it is opened. The tests then read the
// result through shownIds, which sees the cards in their displayed order.
class OrdersPageTest : public HandheldTest {
 protected:
  // Builds one order as the server sends it. The number text comes from the sequence, so 8 gives
  // "N-8", and created lies 65 minutes before the current clock. Without a table the tableName key
  // is left out altogether.
  static Json listed(const char* id, const char* type, const char* status, qint64 sequence, const char* table = nullptr) {
    Json order = {{"id", id},
                  {"orderType", type},
                  {"orderStatus", status},
                  {"orderNumber", QString("N-%1").arg(sequence).toStdString()},
                  {"sequenceNumber", sequence},
                  {"serverName", "Jun"},
                  {"totalAmount", 12.5},
                  {"created", Clock::instance().now().addSeconds(-65 * 60).toIso().toStdString()}};
    if (table) order["tableName"] = table;
    return order;
  }
  // Answers with the orders deliberately out of sequence, so a test sees the page's own sorting:
  // 3, 9, 5, 4, 7, 8 must come out as 8, 7, 5, 4, 3, with 9 dropped for its type.
  void serveOrders(const QString& closeout) {
    server->reply("GET", "/api/report/last-closeout-time", FakeReply::text(closeout));
    Json grouped = listed("g2", "stay", "open", 7, "B2");
    grouped["orderGroupID"] = "grp";
    grouped["orderGroupParent"] = "N-6";
    grouped["orderGroupSequenceNumber"] = 2;
    grouped["combinedFromTables"] = " B3 B4";
    server->reply("GET", "/api/order/date",
                  FakeReply::json(Json::array({
                      listed("s3", "stay", "paid", 3, "A1"),
                      listed("t9", "to go", "open", 9),  // not dine-in: never listed
                      listed("d5", "dinein", "void", 5),
                      listed("c4", "stay", "closed", 4),
                      grouped,
                      listed("o8", "stay", "open", 8, "A2"),
                  })));
  }
  // Signed in on the main menu, then the Orders button.
  OrdersPage* openOrders() {
    // The branch is stored before the window opens, and every later step waits for its page. A
    // step that times out returns null, so callers must check the pointer before using it.
    storeDemoBranch();
    openHandheld({720, 1280});
    if (!waitForPage("/passcode")) return nullptr;
    enterPasscode("2345");
    if (!waitForPage("/main")) return nullptr;
    tap(page<handpos::HomePage>(), "HomePageOrders");
    if (!waitForPage("/orders")) return nullptr;
    return page<OrdersPage>();
  }
  // Cards are looked up by the index in their object name, from 0 up to the first index without a
  // card. The ids therefore come in index order, and an empty list means there is no card 0.
  static QStringList shownIds(OrdersPage* orders) {
    QStringList ids;
    for (int i = 0;; ++i) {
      auto* card = orders->findChild<OrdersPageOrderCard*>(QString("OrdersPageOrderCard%1").arg(i));
      if (!card) break;
      ids << card->order()->id;
    }
    return ids;
  }
  // Compares the whole list, so a wrong order or an extra card fails as well as a missing one.
  bool waitForShown(OrdersPage* orders, const QStringList& ids) {
    return waitFor([&] { return shownIds(orders) == ids; });
  }
};

TEST_F(OrdersPageTest, ListsTheDineInOrdersNewestFirstAndTheChipsFilterThem) {
  serveOrders("2024-05-01T06:00:00");
  OrdersPage* orders = openOrders();
  ASSERT_NE(orders, nullptr);
  ASSERT_TRUE(waitFor([&] { return !orders->isLoadingFirst(); }));
  ASSERT_TRUE(waitForShown(orders, {"o8", "g2", "d5", "c4", "s3"})) << shownIds(orders).join(",").toStdString();
  screenshot(window.get(), "handheld_orders");

  // The window runs from the last close-out to a day after now, in the local text form.
  const auto request = server->last("GET", "/api/order/date");
  ASSERT_TRUE(request.has_value());
  EXPECT_EQ(request->query("start"), QStringLiteral("2024-05-01 06:00:00.000"));
  EXPECT_EQ(orders->windowStart(), QStringLiteral("2024-05-01 06:00:00.000"));
  // The end depends on the clock, so it is compared with what the page reports and then only
  // checked to be a readable date.
  EXPECT_EQ(request->query("end"), orders->windowEnd());
  EXPECT_TRUE(DateTime::tryParse(orders->windowEnd()).has_value());

  const struct {
    const char* chip;
    QStringList ids;
  } rows[] = {
      {"OrdersPageChipClosed", {"s3"}},  // "paid"; a "closed" order shows only under All
      {"OrdersPageChipVoid", {"d5"}},
      {"OrdersPageChipOpen", {"o8", "g2"}},
      {"OrdersPageChipAll", {"o8", "g2", "d5", "c4", "s3"}},
  };
  // Each row expects a different list from the one before it, starting from the full list, so a
  // wait cannot succeed on cards left from the previous chip.
  for (const auto& row : rows) {
    SCOPED_TRACE(row.chip);
    tap(orders, row.chip);
    EXPECT_TRUE(waitForShown(orders, row.ids)) << shownIds(orders).join(",").toStdString();
  }

  // The card of an order of a group shows the group's parent and its place; tapping a card opens
  // that order's preview.
  tap(orders, "OrdersPageChipOpen");
  ASSERT_TRUE(waitForShown(orders, {"o8", "g2"}));
  auto* grouped = orders->findChild<OrdersPageOrderCard*>("OrdersPageOrderCard1");
  // The text is built from the parent "N-6" and the place 2, not from the order's own number
  // "N-7".
  EXPECT_EQ(OrdersPageOrderCard::numberText(*grouped->order()), QStringLiteral("N-6 - 2"));
  server->putOrder(FakeStoreServer::newOrder("g2"));
  QTest::mouseClick(grouped, Qt::LeftButton);
  ASSERT_TRUE(waitForPage("/order-preview"));
  EXPECT_EQ(nav()->topPage()->widget()->property("orderId").toString(), QStringLiteral("g2"));
  nav()->pop();
  ASSERT_TRUE(waitForPage("/orders"));

  // A reload keeps the chosen chip.
  server->clearRequests();
  tap(orders, "OrdersPageRefresh");
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date"));
  // The expected list equals the one already on screen, so waiting for it would succeed at once.
  // The pause gives the reload's answer time to be applied first.
  settle(100);
  EXPECT_EQ(shownIds(orders), (QStringList{"o8", "g2"}));
}

TEST_F(OrdersPageTest, AReloadAsksForTheCloseOutAgainOnlyWhenItWasNotToday) {
  for (const bool today : {false, true}) {
    SCOPED_TRACE(today ? "close-out today" : "close-out on an earlier day");
    // The previous round's window goes before the requests are cleared, so the counts below start
    // from zero for the new page.
    window.reset();
    server->clearRequests();
    serveOrders(today ? Clock::instance().now().toIso() : QStringLiteral("2024-05-01T06:00:00"));
    OrdersPage* orders = openOrders();
    ASSERT_NE(orders, nullptr);
    ASSERT_TRUE(waitForShown(orders, {"o8", "g2", "d5", "c4", "s3"}));
    for (int reload = 0; reload < 2; ++reload) {
      tap(orders, "OrdersPageRefresh");
      // The first load already made one request, so the first reload is request 2 and the second
      // is request 3.
      ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date", 2 + reload));
    }
    // With a close-out today only the first load asks; otherwise the first load and both reloads
    // do, which makes 3.
    EXPECT_EQ(server->requests("GET", "/api/report/last-closeout-time").size(), today ? 1 : 3);
    // The close-out is always asked before the orders.
    const QList<FakeRequest> all = server->requests();
    // Counts close-outs while walking the requests in order. One is enough before any order
    // request, because with a close-out today a single one serves all three loads.
    int closeouts = 0;
    for (const FakeRequest& r : all) {
      if (r.path == "/api/report/last-closeout-time") ++closeouts;
      if (r.path == "/api/order/date") {
        EXPECT_GE(closeouts, 1);
      }
    }
  }
}

TEST_F(OrdersPageTest, AFailedLoadChangesNothing) {
  // A first load that fails shows the content without orders.
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::empty(500));
  OrdersPage* orders = openOrders();
  ASSERT_NE(orders, nullptr);
  ASSERT_TRUE(waitFor([&] { return !orders->isLoadingFirst(); }));
  // The guarded pointer turns null if the page deletes the label during the wait, and the
  // condition below tests for that.
  QPointer<QLabel> empty = orders->findChild<QLabel*>("OrdersPageEmpty");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(waitFor([&] { return empty && empty->isVisible(); })) << "\"No orders match this filter\"";
  EXPECT_TRUE(server->requests("GET", "/api/order/date").isEmpty()) << "no window, no orders asked";

  // Loaded once, then a reload whose order list fails: the cards stay.
  serveOrders("2024-05-01T06:00:00");
  tap(orders, "OrdersPageRefresh");
  ASSERT_TRUE(waitForShown(orders, {"o8", "g2", "d5", "c4", "s3"}));
  // The status is 200 but the body is not valid JSON, so this load fails on its content and not on
  // its status.
  server->reply("GET", "/api/order/date", FakeReply::text("{broken", 200, "application/json"));
  tap(orders, "OrdersPageRefresh");
  // The failed first load sent no order request, so the successful reload was the first and this
  // one is the second.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date", 2));
  settle(100);
  EXPECT_EQ(shownIds(orders), (QStringList{"o8", "g2", "d5", "c4", "s3"}));
}

// Two reloads whose answers come back the other way round: the newer one is what stays.
TEST_F(OrdersPageTest, AnOlderAnswerArrivingLastDoesNotReplaceTheNewerOne) {
  serveOrders("2024-05-01T06:00:00");
  OrdersPage* orders = openOrders();
  ASSERT_NE(orders, nullptr);
  ASSERT_TRUE(waitForShown(orders, {"o8", "g2", "d5", "c4", "s3"}));
  // The handler shares ownership of the counter, so it stays valid for as long as the server keeps
  // the handler.
  auto asked = std::make_shared<std::atomic<int>>(0);
  server->handle("GET", "/api/order/date", [asked](const FakeRequest&) {
    // The first (older) reload's answer is slow and lists only s3; the second is quick.
    if ((*asked)++ == 0) return FakeReply::json(Json::array({listed("s3", "stay", "paid", 3)})).after(600);
    return FakeReply::json(Json::array({listed("o8", "stay", "open", 8)}));
  });
  tap(orders, "OrdersPageRefresh");
  // The older reload must have reached the server before the next tap, or the two could swap
  // places in the handler's count.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/date", 2));
  tap(orders, "OrdersPageRefresh");
  ASSERT_TRUE(waitForShown(orders, {"o8"}));
  // Longer than the 600 ms delay, so the older answer has time to arrive and would show s3 if it
  // were applied.
  settle(900);
  EXPECT_EQ(shownIds(orders), (QStringList{"o8"}));
}

TEST(OrdersPageCardTest, ElapsedTimeAndNumberText) {
  const DateTime now = DateTime::fromFields(2024, 5, 1, 12, 0, 0);
  // Parts that are zero are dropped: 3900 seconds give "1h 5m ago", 7259 give "2h ago", and
  // anything under a minute, even a time in the future, gives just "ago".
  const struct {
    qint64 secondsAgo;
    const char* text;
  } rows[] = {{59, "ago"}, {60, "1m ago"}, {65 * 60, "1h 5m ago"}, {2 * 3600, "2h ago"}, {2 * 3600 + 59, "2h ago"}, {-30, "ago"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.secondsAgo);
    EXPECT_EQ(OrdersPageOrderCard::elapsedText(now.addSeconds(-row.secondsAgo), now), QString::fromLatin1(row.text));
  }
  // An order without a group shows its own number with nothing added.
  Order plain;
  plain.orderNumber = QStringLiteral("105");
  EXPECT_EQ(OrdersPageOrderCard::numberText(plain), QStringLiteral("105"));

  // Only "stay" depends on the table flag. "dinein" gets the badge "OTHER" even with a table,
  // although the page lists such orders.
  const struct {
    const char* type;
    bool table;
    const char* badge;
  } badges[] = {{"stay", true, "DINE IN"}, {"stay", false, "STAY"}, {"to go", false, "TO GO"}, {"dinein", true, "OTHER"}, {"bar", false, "OTHER"}};
  for (const auto& b : badges) EXPECT_EQ(OrderTypeBadge::of(b.type, b.table).text, QString::fromLatin1(b.badge)) << b.type;
}

}  // namespace
