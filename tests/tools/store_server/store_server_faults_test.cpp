// The faults a test asks of the local store server, seen by an HTTP client on loopback: a
// refusal instead of the store's answer (the work not done), a wait before the store takes the
// request up (the server still answering others meanwhile), and a lost answer (the work done,
// the connection closed with nothing written); each for the next requests it names, counted.
#include "store_server_test_support.h"

#include <QElapsedTimer>

using namespace store_server_test;
using store_server::Faults;

namespace {

// Each test gets a new data directory and a server of its own, so armed faults, counts and locked
// orders never carry over from one test to the next.
class StoreServerFaultsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(data.isValid());
    // A failed assertion above returns from here before a server is started, and the framework
    // then skips the test body, so the tests can use the server pointer without checking it.
    server = std::make_unique<LocalServer>(data.path());
  }
  // Faults are armed and read directly on the running server object, not over HTTP, so arming one
  // uses up no request.
  Faults& faults() { return server->server->faults(); }
  Answer newOrder(const QString& device = QStringLiteral("pos-A")) const {
    return server->call("POST", "/api/order?order_type=to%20go&staff=Manager&guests=1", QByteArray(), device);
  }
  // Reads the lock from the server's own orders instead of asking over HTTP, since a request could
  // use up an armed fault and would be added to the record of requests. An empty string means the
  // device holds no order.
  QString lockedBy(const QString& device) const { return server->server->orders().lockedOrder(device); }

  // Declared before the server so that it is destroyed after it: the directory is removed only
  // once the server is gone.
  QTemporaryDir data;
  std::unique_ptr<LocalServer> server;
};

TEST_F(StoreServerFaultsTest, ARefusalAnswersInsteadOfTheStoreForTheNextRequestsItCounts) {
  faults().refuseNext("POST", "/api/order", 503, QStringLiteral("The store is busy"), 2);
  // Pending counts the requests still to be hit, not the calls that armed them: one call for two
  // requests gives 2.
  EXPECT_EQ(faults().pending(), 2);
  for (int i = 0; i < 2; ++i) {
    const Answer refused = newOrder();
    EXPECT_EQ(refused.status, 503) << i;
    EXPECT_EQ(refused.text(), "The store is busy") << i;
    EXPECT_TRUE(lockedBy("pos-A").isEmpty()) << "a refused request is not done";
  }
  EXPECT_EQ(faults().pending(), 0);
  EXPECT_EQ(faults().applied(), 2);

  const Answer third = newOrder();
  ASSERT_EQ(third.status, 200) << third.text().toStdString();
  EXPECT_EQ(lockedBy("pos-A"), QString::fromStdString(third.json()["id"].get<std::string>()));
  EXPECT_EQ(faults().applied(), 2) << "a used-up fault touches nothing more";
}

TEST_F(StoreServerFaultsTest, AFaultNamesItsMethodPathAndPortOnly) {
  // A row describes the fault to arm; the request sent is the same for all rows. Port 0 sets no
  // limit, 5000 is the API port and 5001 the relay port.
  struct Case {
    const char* name;
    QByteArray method;
    QString path;
    quint16 port;
    bool refused;  // whether GET /api/floor/tables on the API port is refused
  };
  const QList<Case> cases = {
      {"the same request", "GET", "/api/floor/tables", 0, true},
      {"any method", "", "/api/floor/tables", 0, true},
      {"the method in lower case", "get", "/api/floor/tables", 0, true},
      {"a path that begins so", "GET", "/api/floor/*", 0, true},
      {"the API port", "GET", "/api/floor/tables", 5000, true},
      {"another method", "POST", "/api/floor/tables", 0, false},
      {"another path", "GET", "/api/order", 0, false},
      {"a longer path", "GET", "/api/floor/tables/more", 0, false},
      {"the relay port", "GET", "/api/floor/tables", 5001, false},
  };
  for (const Case& c : cases) {
    // A row that does not match leaves its fault armed. Without this clear, the row after "another
    // method" would find 2 pending instead of 1.
    faults().clear();
    faults().refuseNext(c.method, c.path, 418, QStringLiteral("refused"), 1, c.port);
    const Answer a = server->call("GET", "/api/floor/tables");
    EXPECT_EQ(a.status == 418, c.refused) << c.name << ": " << a.status;
    // A fault is used up only by a request it matches; one passed over stays armed with its count
    // unchanged.
    EXPECT_EQ(faults().pending(), c.refused ? 0 : 1) << c.name;
  }
  faults().clear();
  EXPECT_EQ(faults().pending(), 0);
  EXPECT_EQ(server->call("GET", "/api/floor/tables").status, 200) << "cleared faults refuse nothing";
}

TEST_F(StoreServerFaultsTest, ARefusalMayCarryAJsonBodyAndReachesTheRelay) {
  // This form takes a whole answer, so the status 507 travels with the JSON body. The count of 1
  // is why the same post gets 200 the second time.
  faults().refuseNext("POST", "/api/datas", store_server::HttpAnswer::json(R"({"message":"full"})", 507), 1, 5001);
  const Answer refused = server->call("POST", "/api/datas", QByteArray("{}"), QStringLiteral("pos-A"), 5001);
  EXPECT_EQ(refused.status, 507);
  EXPECT_EQ(refused.json()["message"], "full");
  EXPECT_EQ(server->call("POST", "/api/datas", QByteArray("{}"), QStringLiteral("pos-A"), 5001).status, 200);
}

TEST_F(StoreServerFaultsTest, ADelayedRequestWaitsWhileOthersAreAnswered) {
  constexpr int kDelay = 600;
  faults().delayNext("GET", "/api/floor/tables", kDelay);
  // The test needs two requests under way at once, so it uses a manager of its own in place of the
  // helper that hands back a finished answer.
  QNetworkAccessManager manager;
  const auto get = [&](const QString& path) {
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:5000%2").arg(server->host(), path)));
    request.setRawHeader("pos_id", "pos-A");
    return manager.get(request);
  };
  QElapsedTimer clock;
  clock.start();
  // Sent first because the fault goes to the first matching request; the test relies on this one
  // taking it and the next one finding none left.
  QNetworkReply* slow = get(QStringLiteral("/api/floor/tables"));
  QNetworkReply* quick = get(QStringLiteral("/api/floor/tables"));  // the fault was for one request
  ASSERT_TRUE(waitFor([&] { return quick->isFinished(); }, 5000));
  EXPECT_FALSE(slow->isFinished()) << "the delayed request is still waiting";
  // Finishing in under 600 ms shows that the quick request did not queue behind the waiting one.
  // The clock started before either was sent, so the later check that at least 600 ms passed holds
  // for the slow one too.
  EXPECT_LT(clock.elapsed(), kDelay);
  ASSERT_TRUE(waitFor([&] { return slow->isFinished(); }, 5000));
  EXPECT_GE(clock.elapsed(), kDelay);
  EXPECT_EQ(slow->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  EXPECT_EQ(quick->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
  EXPECT_TRUE(Json::parse(slow->readAll().toStdString()).is_array()) << "answered by the store after the wait";
  slow->deleteLater();
  quick->deleteLater();
}

TEST_F(StoreServerFaultsTest, ADelayedRequestIsStillDoneWhenTheCallerGaveUp) {
  // The wait of 800 ms must stay well above the client's timeout of 200 ms: that leaves about 600
  // ms in which the caller has given up and the order must not exist yet.
  faults().delayNext("POST", "/api/order", 800);
  QNetworkAccessManager manager;
  QNetworkRequest request(QUrl(QStringLiteral("http://%1:5000/api/order?order_type=to%20go").arg(server->host())));
  request.setRawHeader("pos_id", "pos-A");
  request.setTransferTimeout(200);
  QNetworkReply* reply = manager.post(request, QByteArray());
  ASSERT_TRUE(waitFor([&] { return reply->isFinished(); }, 5000));
  EXPECT_EQ(reply->error(), QNetworkReply::OperationCanceledError) << "the caller timed out";
  EXPECT_TRUE(lockedBy("pos-A").isEmpty()) << "not yet taken up";
  // No answer can reach the caller any more, so the lock appearing on the device is the sign that
  // the work was done.
  EXPECT_TRUE(waitFor([&] { return !lockedBy("pos-A").isEmpty(); }, 5000)) << "the store did the work after the wait";
  reply->deleteLater();
}

TEST_F(StoreServerFaultsTest, ADroppedAnswerIsWorkDoneAndNothingWritten) {
  faults().dropNext("POST", "/api/order");
  // Written straight to a socket, so nothing sends the request a second time and exactly one order
  // is made. The empty result means that not even a status line came back.
  const QByteArray got = server->raw("POST /api/order?order_type=to%20go HTTP/1.1\r\nHost: x\r\npos_id: pos-A\r\n"
                                     "Content-Length: 0\r\n\r\n");
  EXPECT_TRUE(got.isEmpty()) << got.toStdString();
  const QString id = lockedBy("pos-A");
  ASSERT_FALSE(id.isEmpty()) << "the store made and locked the order";
  EXPECT_EQ(faults().pending(), 0);

  // Asked again, the store answers with what it did.
  const Answer locked = server->call("GET", "/api/order");
  // The helper sends pos-A as its device, the same as the raw request, so this asks for the order
  // that device has locked.
  ASSERT_EQ(locked.status, 200);
  EXPECT_EQ(QString::fromStdString(locked.json()["id"].get<std::string>()), id);
}

// Qt's HTTP client (the terminal's too) sends a request once more when the connection closes
// before any answer: each time the store did the work, and with every answer lost the caller
// sees a closed connection.
TEST_F(StoreServerFaultsTest, AnHttpClientSeesADroppedAnswerAsAClosedConnectionAfterTheStoreDidTheWork) {
  // Five are armed so that a repeat by the client is dropped as well; with only one, the repeat
  // could be answered and the loss would go unseen.
  faults().dropNext("POST", "/api/order", 5);
  const Answer lost = newOrder();
  EXPECT_EQ(lost.status, 0) << "no status line came back";
  EXPECT_TRUE(lost.body.isEmpty());
  // How often the client asks is its own affair, so the number is read from the server and the
  // rest is checked against it. Asked twice, for example, it leaves 3 pending and 2 orders made.
  const int asked = faults().applied();
  EXPECT_GE(asked, 1);
  EXPECT_EQ(faults().pending(), 5 - asked);
  EXPECT_EQ(int(server->server->orders().orders().size()), asked) << "every dropped request was done";
}

TEST_F(StoreServerFaultsTest, ANewServerAndAClearHaveNoFaults) {
  EXPECT_EQ(faults().pending(), 0);
  EXPECT_EQ(faults().applied(), 0);
  faults().refuseNext("GET", "/api/floor/tables", 500, QStringLiteral("no"));
  faults().delayNext("GET", "/api/floor/tables", 5000);
  faults().dropNext("GET", "/api/floor/tables");
  faults().refuseNext("GET", "/api/floor/tables", 500, QStringLiteral("not armed"), 0);
  // The three faults above count one request each, which is the default, and the last one, with a
  // count of 0, adds nothing.
  EXPECT_EQ(faults().pending(), 3) << "a fault for no request is not armed";
  faults().clear();
  EXPECT_EQ(faults().pending(), 0);
  QElapsedTimer clock;
  clock.start();
  EXPECT_EQ(server->call("GET", "/api/floor/tables").status, 200);
  // The cleared delay was 5000 ms, so an answer within 3000 ms shows that it no longer applies.
  EXPECT_LT(clock.elapsed(), 3000);
}

// The tests' record of what the terminals sent: each request read on either port, refused or
// not, with its query, headers and body, oldest first.
TEST_F(StoreServerFaultsTest, EveryRequestReadIsKeptForTheTestsWithWhatItCarried) {
  faults().refuseNext("POST", "/v3/details", 503, QStringLiteral("busy"));
  ASSERT_EQ(newOrder().status, 200);
  EXPECT_EQ(server->call("POST", "/v3/details", Json{{"itemId", 1001}, {"quantity", 2}}).status, 503);
  EXPECT_EQ(server->call("POST", "/api/datas", QByteArray("{}"), QStringLiteral("pos-B"), 5001).status, 200);

  const QList<store_server::HttpCall> all = faults().requests();
  ASSERT_EQ(all.size(), 3);
  EXPECT_EQ(all[0].path, "/api/order");
  // Query values are read decoded: the request carried "to%20go".
  EXPECT_EQ(all[0].queryValue("order_type"), "to go");
  EXPECT_EQ(all[1].header("pos_id"), "pos-A");
  EXPECT_EQ(Json::parse(all[1].body.toStdString())["quantity"], 2) << "a refused request is kept too";
  EXPECT_EQ(all[2].port, 5001);
  EXPECT_EQ(server->requests("POST", "/v3/details").size(), 1);
  // The record takes the same patterns as the faults: the star covers any path that begins so, and
  // the port leaves out the order posted to 5000.
  EXPECT_EQ(faults().requests("POST", "/api/*", 5001).size(), 1);
  EXPECT_EQ(server->last("POST", "/api/datas")->header("pos_id"), "pos-B");
  faults().clearRequests();
  EXPECT_TRUE(faults().requests().isEmpty());
  // The record was emptied just before, so what is checked next can only come from the request
  // that follows.
  faults().keepRequests(false);
  ASSERT_EQ(server->call("GET", "/api/floor/tables").status, 200);
  EXPECT_TRUE(faults().requests().isEmpty()) << "none kept unless asked";
}

}  // namespace
