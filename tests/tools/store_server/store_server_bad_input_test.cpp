// Requests the local store server must refuse, each with the status and the text a terminal's
// refusal parsing shows; none of them changes an order or stops the server.
#include "store_server_test_support.h"

#include <QDir>
#include <QFile>

using namespace store_server_test;

namespace {

// Each test starts from its own folder, its own server and a to-go order with one line on it, so a
// refused request has something it could spoil. The refusal tests compare with `before`, the order
// as it stood after that line, rather than with fixed numbers, so a change of prices or taxes does
// not touch them.
class StoreServerBadInputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    server = std::make_unique<LocalServer>(data.path());
    ASSERT_EQ(server->call("POST", "/api/order?order_type=to%20go&staff=M", QByteArray()).status, 200);
    const Answer a = server->call("POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 1}});
    ASSERT_EQ(a.status, 200);
    // The answer to adding a line carries the whole order, with its `seatList` and `paymentList`,
    // which is why it can serve as the snapshot.
    before = a.json();
  }
  // Declared ahead of the server because members are destroyed in reverse order: the server goes
  // first, and the folder it writes to is removed after it.
  QTemporaryDir data;
  std::unique_ptr<LocalServer> server;
  Json before;
};

TEST_F(StoreServerBadInputTest, MalformedRequestsAreRefusedWithTheirReason) {
  struct Case {
    const char* method;
    QString path;
    QByteArray body;
    // Empty stands for a request that names no terminal. "pos-A" has the order from SetUp; "pos-C"
    // has none, so its rows are refused for what they lack themselves.
    QString device;
    int status;
    QString text;
  };
  const QString a = QStringLiteral("pos-A");
  // The texts are compared whole, so a reworded refusal has to be changed here too. Rates are
  // fractions: `value=0.1` is a tenth and 1 the whole, so `value=2` would take off 200 percent.
  // "nan" has its own row because number parsers, Qt's among them, read it as a number.
  const QList<Case> cases = {
      {"POST", "/v3/details", "{\"itemId\": 10", a, 400, "The request's body is not JSON"},
      {"POST", "/v3/details", "[1001]", a, 400, "The line is not a JSON object"},
      {"POST", "/v3/details", "{\"itemId\": 999999}", a, 400, "Menu item 999999 is not on the menu"},
      {"POST", "/v3/details", "{\"itemId\": 1001, \"quantity\": 0}", a, 400, "A quantity is from 1 to 9999"},
      {"POST", "/v3/details", "{\"itemId\": 1001, \"seat\": -3}", a, 400, "The seat does not read"},
      {"POST", "/api/order?order_type=stay", {}, {}, 400, "The request names no terminal (pos_id)"},
      {"POST", "/api/order?staff=M", {}, "pos-C", 400, "The order has no type"},
      {"POST", "/api/order?order_type=stay&guests=lots", {}, "pos-C", 400, "The number of guests does not read"},
      {"PATCH", "/v2/order/update/quantities", "{\"itemID\": \"x\"}", a, 400, "The changes are not a JSON array"},
      {"PATCH", "/v2/order/update/quantities", "[{\"itemID\": \"no-line\", \"quantity\": 2}]", a, 400,
       "Line no-line is not on the order"},
      {"PATCH", "/v2/order/update/prices", "[{\"itemID\": \"line-2\", \"price\": -1}]", a, 400, "A price is never negative"},
      {"PATCH", "/v2/order/update/everything", "[{\"itemID\": \"line-2\"}]", a, 404, "No line change called everything"},
      {"DELETE", "/v2/order/delete/items", "[{\"itemID\": \"no-line\"}]", a, 400, "Line no-line is not on the order"},
      {"POST", "/v2/payment/cash?paid_amount=abc", {}, a, 400, "The paid amount does not read"},
      {"POST", "/v2/payment/cash?paid_amount=-5", {}, a, 400, "A cash payment is more than nothing"},
      {"POST", "/v2/payment/credit-card", "{\"tipAmount\": 1}", a, 400, "The card payment has no amount"},
      {"POST", "/v2/payment/credit-card", "{\"totalAmount\": 500}", a, 400, "The card payment is more than the balance"},
      {"POST", "/api/order/discount?discount_type=percent&value=2&discount_name=x", {}, a, 400,
       "A rate is a fraction of the whole, at most 1"},
      {"POST", "/api/order/discount?discount_type=amount&value=nan&discount_name=x", {}, a, 400,
       "The discount's value does not read"},
      {"POST", "/v2/order/split/evenly", "{\"splitCount\": 1}", a, 400, "An order splits into 2 to 50 checks"},
      {"PUT", "/v2/printer/mapping", "{\"printerId\": 1}", a, 400, "The printer mapping is not a JSON array"},
      {"GET", "/api/order/lock/order-1", {}, {}, 400, "The request names no terminal (pos_id)"},
      {"GET", "/no/such/thing", {}, a, 404, "No GET /no/such/thing on this store server"},
  };
  // The rows run one after another on the same server and order, with EXPECT, so one wrong answer
  // does not hide the rest. A change let through by one of them is still there for the comparison
  // after the loop.
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.method, c.path, QString::fromUtf8(c.body)).toStdString());
    const Answer answer = server->call(c.method, c.path, c.body, c.device);
    EXPECT_EQ(answer.status, c.status);
    EXPECT_EQ(answer.text(), c.text);
  }
  const Answer after = server->call("GET", "/api/order", QByteArray());
  ASSERT_EQ(after.status, 200);
  EXPECT_EQ(after.json()["seatList"], before["seatList"]) << "no refused request changed the order";
  EXPECT_EQ(after.json()["paymentList"], before["paymentList"]);
}

TEST_F(StoreServerBadInputTest, BrokenRequestsGetAnAnswerAndTheServerGoesOn) {
  struct Case {
    const char* name;
    QByteArray bytes;
    // Only the start of the answer is compared, so the words after the status code are free to
    // change.
    QByteArray statusLine;
  };
  // Two rows can only be answered early. The oversized body is merely announced, so the refusal
  // must come from `Content-Length` alone, and the 70 KiB header has no blank line after it, so
  // the server must give up without seeing the end. The chunked body is well formed and is refused
  // for its encoding.
  const QList<Case> cases = {
      {"no request line", "GARBAGE\r\n\r\n", "HTTP/1.1 400"},
      {"a header without a colon", "GET /api/data HTTP/1.1\r\nno colon here\r\n\r\n", "HTTP/1.1 400"},
      {"a length that is no number", "POST /v3/details HTTP/1.1\r\nContent-Length: ten\r\n\r\n", "HTTP/1.1 400"},
      {"a chunked body", "POST /v3/details HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n\r\n", "HTTP/1.1 400"},
      {"a body over the limit", "POST /v3/details HTTP/1.1\r\nContent-Length: 999999999\r\n\r\n", "HTTP/1.1 413"},
      {"headers that never end", "GET / HTTP/1.1\r\nX: " + QByteArray(70 * 1024, 'a'), "HTTP/1.1 413"},
      {"an upgrade outside the event stream", "GET /api/data HTTP/1.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n\r\n",
       "HTTP/1.1 404"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_TRUE(server->raw(c.bytes).startsWith(c.statusLine));
    EXPECT_TRUE(server->raw(c.bytes, 5001).startsWith(c.statusLine)) << "on the relay port too";
  }
  // A peer that hangs up half-way through a request leaves nothing behind.
  {
    QTcpSocket socket;
    socket.connectToHost(server->host(), 5000);
    ASSERT_TRUE(socket.waitForConnected(5000));
    // The header promises 100 bytes and 10 follow, so the server is left waiting for 90 more when
    // the peer goes.
    socket.write("POST /v3/details HTTP/1.1\r\nContent-Length: 100\r\n\r\n{\"itemId\":");
    // `abort` throws away whatever is still in the write buffer, so the bytes are given time to
    // leave first; otherwise the server might see a bare connection and no half request.
    socket.waitForBytesWritten(1000);
    socket.abort();
  }
  EXPECT_EQ(server->call("GET", "/api/data", QByteArray()).status, 200);
  EXPECT_EQ(server->call("GET", "/api/order", QByteArray()).json()["seatList"], before["seatList"]);
}

}  // namespace

namespace {

// What the store keeps holds the names on cards and the guests' signatures: its folder and its
// files are this account's alone, from the first write on.
TEST_F(StoreServerBadInputTest, WhatTheStoreKeepsIsThisAccountsAlone) {
  // A folder the server makes itself (the test's own temporary folder is private already).
  const QString folderPath = data.filePath(QStringLiteral("kept"));
  // This server runs beside the one from SetUp and is given a folder that does not exist yet, so
  // the permissions checked below on the folder are those the server chose.
  LocalServer own(folderPath);
  ASSERT_EQ(own.call("POST", "/api/order?order_type=to%20go&staff=M", QByteArray()).status, 200);
  ASSERT_EQ(own.call("PUT", "/v2/printer/print-method", Json{{"print-method", "text"}}).status, 200);
  const QFileDevice::Permissions ownerFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QDir dir(folderPath);
  const QStringList kept = dir.entryList({QStringLiteral("*.json")}, QDir::Files);
  // Both files must be there before the loop, which would pass without checking a thing if the
  // list were empty.
  ASSERT_TRUE(kept.contains(QStringLiteral("orders.json"))) << kept.join(u' ').toStdString();
  ASSERT_TRUE(kept.contains(QStringLiteral("store-state.json"))) << kept.join(u' ').toStdString();
  for (const QString& name : kept) {
    SCOPED_TRACE(name.toStdString());
    // Qt reports the owner's bits twice (as owner and as this user); none for group or others.
    const QFileDevice::Permissions p = QFile::permissions(dir.filePath(name));
    // A file with mode 0600 leaves nothing under this mask. With 0644, `ReadGroup` and `ReadOther`
    // would remain and the check would fail.
    EXPECT_EQ(p & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    // The owner needs both bits: a file of mode 0400 would pass the check above and fail here.
    EXPECT_EQ(p & ownerFile, ownerFile);
  }
  const QFileDevice::Permissions folder = QFile::permissions(folderPath);
  // On a folder the execute bit is the right to enter it, so it is checked together with reading:
  // 0700 passes, 0755 does not.
  EXPECT_EQ(folder & (QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther),
            QFileDevice::Permissions());
}

}  // namespace
