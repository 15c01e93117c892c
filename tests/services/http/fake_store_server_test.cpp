#include "support/fake_store_server.h"

#include <httplib.h>

#include <QThread>
#include <QTimer>

#include <thread>

#include "services/http/api_service/refused_answer.h"
#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "support/fake_http_exchange.h"
#include "utils/json.h"

namespace {

// The rig's own behaviour, as the later order-state and screen tests rely on it.
class FakeStoreServerTest : public HttpTestBase {};

TEST_F(FakeStoreServerTest, ScriptsAWholeOrderRoad) {
  server->onLockedOrder("POST", "/v3/details", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    order["totalAmount"] = order["totalAmount"].get<double>() + 12.5;
    order["note"] = "item " + std::to_string(r.json()["itemId"].get<int>());
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/v2/details/send/new", [](Json& order, const FakeRequest&) -> std::optional<FakeReply> {
    order["printCount"] = 1;
    return std::nullopt;
  });
  server->onLockedOrder("POST", "/v2/payment/cash", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    if (r.query("paid_amount") != "12.5") return FakeReply::text("Wrong amount", 400);
    order["orderStatus"] = "paid";
    order["paidAmount"] = 12.5;
    return std::nullopt;
  });
  server->reply("GET", "/api/order/is-valid", FakeReply::empty(204));

  const ApiService service;
  CreateOrderRequest create;
  create.staff = "Ann";
  create.orderType = "to go";
  const Order::Ptr created = run(service.order().createOrder(create));
  EXPECT_EQ(created->orderType, "to go");
  EXPECT_EQ(created->serverName, "Ann");
  EXPECT_EQ(server->lockedOrderId("pos-1"), created->id);

  const AddItemRequest item{.staffName = "Ann", .menuItemId = 77};
  EXPECT_DOUBLE_EQ(run(service.orderDetail().addItem(item))->totalAmount, 12.5);
  const std::optional<OrderInvalidResponse> valid = run(service.order().isValid());
  ASSERT_TRUE(valid);
  EXPECT_EQ(valid->detailID, std::nullopt);
  EXPECT_EQ(valid->reason, std::nullopt);
  EXPECT_EQ(run(service.orderDetail().sendNew())->printCount, 1);
  const HttpResponse paid = run(service.client()->send(HttpRequest::make("POST", "/v2/payment/cash", {{"paid_amount", 12.5}})));
  EXPECT_EQ(paid.jsonObject()["orderStatus"], "paid");

  const Order::Ptr reread = run(service.order().getOrder());
  EXPECT_EQ(reread->orderStatus, "paid");
  EXPECT_EQ(reread->note, "item 77");
  EXPECT_EQ(server->order(created->id)->at("paidAmount"), 12.5);
  EXPECT_TRUE(run(service.order().unlockOrder()));
  EXPECT_EQ(server->lockedOrderId("pos-1"), "");
  EXPECT_EQ(run(service.order().getOrder()), nullptr);
  EXPECT_TRUE(alerts.none());
}

TEST_F(FakeStoreServerTest, OneLockPerTerminal) {
  server->putOrder(FakeStoreServer::newOrder("o1"));
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  const OrderApi api;
  EXPECT_EQ(run(api.lockOrderById("o1"))->id, "o1");

  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-2")));
  EXPECT_THROW(run(api.lockOrderById("o1")), RefusedError);  // 400 "You have no permission for this order"
  EXPECT_EQ(run(api.getOrder()), nullptr);
  server->onLockedOrder("POST", "/api/order/note", [](Json& order, const FakeRequest& r) -> std::optional<FakeReply> {
    order["note"] = r.query("note")->toStdString();
    return std::nullopt;
  });
  EXPECT_THROW(run(api.setNote("x")), ApiBodyError);
  EXPECT_EQ(alerts.failed, QList<QString>{FakeStoreServer::kNoPermission});

  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-1")));
  EXPECT_EQ(run(api.setNote("extra hot"))->note, "extra hot");
  EXPECT_TRUE(run(api.unlockOrder()));
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-2")));
  EXPECT_EQ(run(api.lockOrderById("o1"))->note, "extra hot");
  EXPECT_EQ(server->lockedOrderId("pos-2"), "o1");
}

TEST_F(FakeStoreServerTest, OneTimeRepliesComeFirstThenTheLatestStandingOne) {
  server->reply("GET", "/x*", FakeReply::text("prefix"));
  server->reply("GET", "/x/1", FakeReply::text("standing"));
  server->replyOnce("GET", "/x/1", FakeReply::text("once"));
  auto client = HttpClient::create();
  auto text = [&](const QString& path) { return *run(client->send(HttpRequest::make("GET", path))).bodyText(); };
  EXPECT_EQ(text("/x/1"), "once");
  EXPECT_EQ(text("/x/1"), "standing");
  EXPECT_EQ(text("/x/2"), "prefix");
  EXPECT_EQ(run(client->send(HttpRequest::make("GET", "/nothing"))).status, 404);
  server->clearScripts();
  EXPECT_EQ(run(client->send(HttpRequest::make("GET", "/x/1"))).status, 404);
  EXPECT_EQ(server->requests("GET", "/x*").size(), 4);
}

// A client that accepts compressed bodies (Qt's always does) still gets every reply as it is: the
// library would otherwise compress a large JSON body with brotli at its highest quality, seconds
// of CPU for the store's payload on a loaded machine, while the terminal waits for its data.
TEST_F(FakeStoreServerTest, RepliesAreNeverCompressed) {
  Json items = Json::array();
  for (int i = 0; i < 4000; ++i) items.push_back({{"id", i}, {"name", "Noodle soup " + std::to_string(i)}});
  const struct {
    const char* path;
    FakeReply reply;
  } rows[] = {{"/payload", FakeReply::json(items)},
              {"/page", FakeReply::text(QString(20000, QLatin1Char('x')), 200, "text/html")}};
  httplib::Client client(server->host().toStdString(), FakeStoreServer::kApiPort);
  client.set_decompress(false);
  for (const auto& row : rows) {
    SCOPED_TRACE(row.path);
    server->reply("GET", row.path, row.reply);
    const httplib::Result got = client.Get(row.path, {{"Accept-Encoding", "br, gzip, deflate"}});
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 200);
    EXPECT_FALSE(got->has_header("Content-Encoding")) << got->get_header_value("Content-Encoding");
    EXPECT_EQ(got->get_header_value("Content-Type"), row.reply.contentType.toStdString());
    EXPECT_EQ(QByteArray::fromStdString(got->body), row.reply.body);
  }
}

// settle(ms) returns once `ms` have passed and what fell due within them has run, also when the
// event loop had only one turn of the wait, held up past its end as on a starved machine: a
// check after it may count on a timer shorter than the wait.
TEST_F(FakeStoreServerTest, SettleRunsWhatFellDueWithinItsTimeEvenOnAStarvedLoop) {
  QObject scope;  // the timer goes with the test, fired or not
  bool fired = false;
  QTimer::singleShot(20, &scope, [&fired] { fired = true; });
  QMetaObject::invokeMethod(qApp, [] { QThread::msleep(60); }, Qt::QueuedConnection);
  settle(40);
  EXPECT_TRUE(fired);
}

// Test programs run side by side and each fake takes the first free loopback address. A
// fake bound with the library's default options shares an address another program's fake
// already listens on (SO_REUSEPORT), and then answers half of that program's requests.
TEST(FakeServerBindTest, AnAddressAnotherFakeListensOnIsRefused) {
  const std::string host = "127.0.0.251";
  httplib::Server first;
  const int port = first.bind_to_any_port(host);
  ASSERT_GT(port, 0);
  std::thread serving([&] { first.listen_after_bind(); });
  while (!first.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  httplib::Server second;
  bindExclusively(second);
  EXPECT_FALSE(second.bind_to_port(host, port));

  first.stop();
  serving.join();
  // Once the other listener is gone the address is taken again at once.
  httplib::Server third;
  bindExclusively(third);
  EXPECT_TRUE(third.bind_to_port(host, port));
}

}  // namespace
