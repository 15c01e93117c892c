// Online orders on the local store server: those of the store file come onto the board once, as
// orders a terminal locks like any other, and the board statuses the terminals mark move them
// from list to list.
#include "store_server_test_support.h"

#include <QTemporaryDir>

using namespace store_server_test;

namespace {

// The server is started on a store file that already carries online orders, so they are taken in
// before a test sends its first request.
class StoreServerOnlineOrdersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid() && files.isValid());
    // The callback edits the store's JSON before it is written. The first order has two lines,
    // three pieces in all, and the second has a line with no quantity.
    storeFile = writeStore(files.path(), [](Json& d) {
      d["onlineOrders"] = Json::array(
          {{{"id", "web-1"}, {"platform", "UBER"}, {"orderType", "to go"}, {"customerName", "Ann"},
            {"items", Json::array({{{"itemId", 1001}, {"quantity", 2}}, {{"itemId", 1003}, {"quantity", 1}}})}},
           {{"id", "web-2"}, {"platform", "BRELMPOS"}, {"orderType", "delivery"}, {"items", Json::array({{{"itemId", 1004}}})}},
           {{"platform", "UBER"}}});  // no id: not taken in
    });
    server = std::make_unique<LocalServer>(data.path(), testKey(), QString(), storeFile);
  }
  Json board() {
    const Answer got = server->call("GET", "/v2/external-order", QByteArray());
    // A non-fatal check, because the fatal kind returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_EQ(got.status, 200);
    return got.json();
  }
  // The ids on one list of the board.
  QStringList listed(const char* list) {
    QStringList ids;
    // Kept in a variable because the loop walks references into it; looping over a list taken
    // straight from the call would outlive the temporary it belongs to.
    const Json got = board();
    for (const Json& row : got[list]) ids.append(QString::fromStdString(row["id"].get<std::string>()));
    return ids;
  }
  // Finds the store's own id for an online order by looking up the held order behind each row and
  // comparing its onlineOrderID. Only the new orders are searched, so call it before the order is
  // marked; it gives an empty string when nothing matches.
  QString idOf(const char* onlineId) {
    const Json got = board();
    for (const Json& row : got["newOrders"])
      if (server->order(QString::fromStdString(row["id"].get<std::string>()))->value("onlineOrderID", Json()) == onlineId)
        return QString::fromStdString(row["id"].get<std::string>());
    return {};
  }

  QTemporaryDir data, files;
  QString storeFile;
  std::unique_ptr<LocalServer> server;
};

TEST_F(StoreServerOnlineOrdersTest, TheStoresOnlineOrdersComeOntoTheBoardOnce) {
  const Json got = board();
  for (const char* list : {"newOrders", "inprogressOrders", "readyOrders", "scheduledOrders", "cateringOrders",
                           "completedOrders", "rejectedOrders", "missedOrders", "voidOrders"})
    ASSERT_TRUE(got.contains(list)) << list;
  // Three entries were written, and the one without an id is left out.
  ASSERT_EQ(got["newOrders"].size(), 2u);
  const Json& first = got["newOrders"][0];
  EXPECT_EQ(first["platform"], "UBER");
  EXPECT_EQ(first["orderType"], "to go");
  EXPECT_EQ(first["customerName"], "Ann");
  EXPECT_EQ(first["originStatus"], "new");
  EXPECT_EQ(first["orderStatus"], "open");
  // Counts pieces, not lines: 2 + 1.
  EXPECT_EQ(first["itemCount"], 3);
  // 13.90 + 7.25 = 21.15, the tax on it is 1.877, rounded to 1.88, and the sum is 23.03.
  EXPECT_DOUBLE_EQ(money(first, "totalAmount"), 23.03) << "2 x 6.95 + 7.25 and 8.875 % tax";
  const std::optional<Json> held = server->order(QString::fromStdString(first["id"].get<std::string>()));
  ASSERT_TRUE(held);
  EXPECT_EQ((*held)["origin"], "Online Order");
  EXPECT_FALSE(server->call("GET", "/api/data", QByteArray()).json().contains("onlineOrders")) << "not the store's payload";
  EXPECT_TRUE(server->call("GET", "/api/order", QByteArray()).status == 404) << "no terminal holds one";

  // A restart finds them where they were and takes none in again.
  server.reset();
  // The old server has to be gone before this line: the new one is built before the pointer is
  // assigned, so without the reset two servers would share one data directory.
  server = std::make_unique<LocalServer>(data.path(), testKey(), QString(), storeFile);
  EXPECT_EQ(board()["newOrders"].size(), 2u);
}

TEST_F(StoreServerOnlineOrdersTest, AMarkMovesTheHeldOnlineOrderAndNothingElse) {
  // Looked up while the order is still new, and kept, since its id stays the same as it moves
  // between lists.
  const QString web1 = idOf("web-1");
  ASSERT_FALSE(web1.isEmpty());
  // Nothing held, a table order held, a status the board has not: refused.
  EXPECT_EQ(server->call("PATCH", "/v2/external-order/status/ready", QByteArray()).status, 400);
  // Making an order also locks it to the device, so the next mark meets a held order that is not
  // an online one. It is unlocked again before the online order is locked.
  ASSERT_EQ(server->call("POST", "/api/order?order_type=stay&staff=Manager&table_name=T1", QByteArray()).status, 200);
  const Answer table = server->call("PATCH", "/v2/external-order/status/ready", QByteArray());
  EXPECT_EQ(table.status, 400);
  EXPECT_TRUE(table.text().contains("not an online order")) << table.text().toStdString();
  ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray()).status, 200);

  // The mark's path names no order: it goes to the one the calling device has locked. This lock
  // therefore decides which order all the marks below move.
  ASSERT_EQ(server->call("GET", "/api/order/lock/" + web1, QByteArray()).status, 200);
  // An unknown status is 404, while a known one with a body that cannot be used, here a duration
  // given as text, is 400.
  EXPECT_EQ(server->call("PATCH", "/v2/external-order/status/paid", QByteArray()).status, 404);
  EXPECT_EQ(server->call("PATCH", "/v2/external-order/status/scheduled", QByteArray("{\"duration\": \"soon\"}")).status, 400);
  struct Row {
    const char* status;
    Json body;  // null: none
    const char* list;
  };
  // The marks follow each other on the same order without a reset, so what one of them stores is
  // still there for the checks after the loop.
  for (const Row& row : {Row{"inprogress", Json{{"staff", "Ann"}, {"duration", 15}}, "inprogressOrders"},
                         Row{"ready", Json(), "readyOrders"},
                         Row{"scheduled", Json{{"staff", "Ann"}, {"duration", 45}}, "scheduledOrders"},
                         Row{"catering", Json{{"staff", "Ann"}}, "cateringOrders"},
                         Row{"rejected", Json{{"staff", "Bo"}, {"reason", "Too busy"}, {"explaination", "Kitchen full"}}, "rejectedOrders"}}) {
    SCOPED_TRACE(row.status);
    const Answer marked = server->call("PATCH", QStringLiteral("/v2/external-order/status/") + row.status,
                                       row.body.is_null() ? QByteArray() : QByteArray::fromStdString(row.body.dump()));
    ASSERT_EQ(marked.status, 200) << marked.text().toStdString();
    EXPECT_EQ(listed(row.list), QStringList{web1});
    EXPECT_EQ(listed("newOrders").size(), 1) << "the other stays new";
  }
  EXPECT_EQ((*server->order(web1))["rejectReason"], "Too busy");
  // The request spells its key "explaination" and the order keeps the value as rejectExplanation;
  // the two spellings must stay as they are on each side.
  EXPECT_EQ((*server->order(web1))["rejectExplanation"], "Kitchen full");
  // The 15 from the first mark was replaced by the 45 of the scheduled one, and the later marks,
  // which carry no duration, left it alone.
  EXPECT_EQ((*server->order(web1))["prepMinutes"], 45);

  // Completed once it is paid.
  const Answer early = server->call("PATCH", "/v2/external-order/status/completed", QByteArray());
  EXPECT_EQ(early.status, 400);
  EXPECT_EQ(early.text(), "An online order is completed once it is paid");
  // 30 covers the total of 23.03. The order is still held after the payment, so the same mark that
  // was refused now succeeds, even though the order was last marked rejected.
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=30", QByteArray()).status, 200);
  ASSERT_EQ(server->call("PATCH", "/v2/external-order/status/completed", QByteArray()).status, 200);
  EXPECT_EQ(listed("completedOrders"), QStringList{web1});
}

}  // namespace
