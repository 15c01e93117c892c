/*
 * Covers the store payload, the sync time, the terminal names and the invalidation calls of the
 * data client. A payload is returned to the caller and also posted to a relay on another port,
 * without the caller waiting for that copy. Both the log path and the relay path are therefore
 * scripted in the fixture, since requests reach them beside the call under test. Scripts made with
 * replyOnce are used up in the order they were added, so the calls in a test have to follow the
 * same order.
 */
#include "services/http/api_service/data_api/data_api.h"

#include <QElapsedTimer>

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/async/fake_clock.h"
#include "utils/date_pattern.h"
#include "utils/json.h"

namespace {

class DataApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
    // The relay shares the fake server but listens on its own port, so this script has to name the
    // port.
    server->reply("POST", "/api/datas", FakeReply::empty(200), FakeStoreServer::kRelayPort);
  }
  DataApi api = ApiService().data();
  // The space in the company id is there to show the query encoding: "c 1" is sent as
  // company_id=c+1.
  const Branch branch{.id = "b1", .companyID = "c 1"};
};

TEST_F(DataApiTest, Requests) {
  // Limited to the API port, so these wildcards leave the relay script of the fixture alone.
  for (const char* m : {"GET", "POST", "PUT"}) server->reply(m, "/*", FakeReply::empty(200), FakeStoreServer::kApiPort);
  checkWire({
      {"getLastSyncTime", [&] { run(api.getLastSyncTime()); }, "GET", "/service/last-sync-time", "", {}},
      {"getTerminalName", [&] { run(api.getTerminalName("pos-1")); }, "GET", "/api/data/terminal", "computer_name=pos-1", {}},
      {"setTerminalName", [&] { run(api.setTerminalName("Bar 2")); }, "PUT", "/v2/data/terminal", "",
       Json{{"computerName", "pos-1"}, {"terminalName", "Bar 2"}}},
      {"getTerminals", [&] { run(api.getTerminals()); }, "GET", "/v2/data/terminals", "", {}},
      {"dataInvalidate", [&] { run(api.dataInvalidate()); }, "GET", "/api/data/invalidate", "", {}},
      {"invalidateFloor", [&] { run(api.invalidateFloor()); }, "GET", "/v2/data/invalidate/floor", "", {}},
      {"menuItemInvalidate", [&] { run(api.menuItemInvalidate(42)); }, "GET", "/v2/data/invalidate/menuitem/42", "", {}},
      {"cancelReload", [&] { run(api.cancelReload()); }, "POST", "/v2/data/cancel-reload", "", {}},
  });
  // The device_type header follows the flavor at the time of the call: the same api object,
  // created before the switch, now sends Kiosk.
  FlavorUtils::setFlavorForTesting("kiosk_prod");
  run(api.cancelReload());
  EXPECT_EQ(server->last("POST", "/v2/data/cancel-reload")->header("device_type"), "Kiosk");
}

TEST_F(DataApiTest, StorePayloadIsReadAndCopiedToTheRelay) {
  const Json payload = {{"menus", Json::array()}, {"printers", Json::array({{{"id", "p1"}}})}};
  server->reply("GET", "/api/data", FakeReply::json(payload));
  EXPECT_EQ(run(api.getData(branch)), payload);

  const FakeRequest r = only("GET", "/api/data");
  EXPECT_EQ(r.rawQuery, "company_id=c+1&branch_id=b1");
  EXPECT_EQ(r.header("device_type"), "Pos");
  EXPECT_EQ(r.header("pos_id"), "pos-1");
  // getData may return before the copy has been sent, so the test has to wait here before it looks
  // for the request.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/datas"));
  const FakeRequest copy = only("POST", "/api/datas");
  EXPECT_EQ(copy.port, FakeStoreServer::kRelayPort);
  // Compared as bytes against the dumped payload, which also fixes key order and spacing of the
  // copy.
  EXPECT_EQ(copy.body, QByteArray::fromStdString(payload.dump()));
  EXPECT_FALSE(copy.hasHeader("pos_id"));
}

// A large payload on a slow link still arrives while its bytes keep flowing, past the
// deadline of ordinary requests; a trickle far below any usable rate is still cut.
TEST_F(DataApiTest, LargePayloadIsNotCutWhileItFlows) {
  // Set well below the time the first answer takes: 8 pieces 120 ms apart need about 960 ms, more
  // than twice the 400 ms allowed here. That answer carries some 200 kB in the time, the second
  // one only 20 kB in 3 s, and just the second may end in a timeout.
  HttpClient::setDefaultDeadlineMs(400);
  Json big = {{"menus", Json::array()}, {"note", std::string(200000, 'x')}};
  server->reply("GET", "/api/data", FakeReply::json(big).trickled(8, 120));  // about 1 s
  EXPECT_EQ(run(api.getData(branch)), big);

  const Json small = {{"menus", Json::array()}, {"note", std::string(20000, 'y')}};
  server->reply("GET", "/api/data", FakeReply::json(small).trickled(10, 300));  // 7 kB/s for 3 s
  try {
    run(api.getData(branch));
    ADD_FAILURE() << "a trickle that slow should time out";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.kind(), HttpError::Kind::timeout);
  }
}

TEST_F(DataApiTest, PayloadCopyIsNotAwaited) {
  server->reply("GET", "/api/data", FakeReply::json({{"menus", Json::array()}}));
  // The relay holds its answer back for 3 s. If getData waited for it, the limit of 1000 ms below
  // would be missed by far.
  server->reply("POST", "/api/datas", FakeReply::empty(200).after(3000), FakeStoreServer::kRelayPort);
  QElapsedTimer t;
  t.start();
  run(api.getData(branch));
  EXPECT_LT(t.elapsed(), 1000);
  // Not waiting must not mean not sending: the copy still has to reach the relay.
  EXPECT_TRUE(server->waitForRequests("POST", "/api/datas"));
}

TEST_F(DataApiTest, PayloadFailuresReachTheCallerWithoutAlertsAndLeaveTheInterceptorInPlace) {
  // The three answers are consumed in this order. The refusal and the HTML page, although one is a
  // 400 and the other a 200, both end as ApiBodyError because neither is a payload; the 500 ends
  // as HttpError.
  server->replyOnce("GET", "/api/data", FakeReply::text("Branch not found", 400));
  server->replyOnce("GET", "/api/data", FakeReply::text("<html>502</html>", 200, "text/html"));
  server->replyOnce("GET", "/api/data", FakeReply::text("boom", 500));
  EXPECT_THROW(run(api.getData(branch)), ApiBodyError);
  EXPECT_THROW(run(api.getData(branch)), ApiBodyError);
  EXPECT_THROW(run(api.getData(branch)), HttpError);
  EXPECT_TRUE(alerts.none()) << "the callers report a failed payload";

  // Later requests of the data client still report refusals.
  server->reply("PUT", "/v2/data/terminal", FakeReply::text("Name taken", 400));
  // A refused name change returns false instead of throwing, and its text becomes an alert. This
  // is the only alert in the list, so the three payload failures before it added none.
  EXPECT_FALSE(run(ApiService().data().setTerminalName("Bar")));
  EXPECT_EQ(alerts.failed, QList<QString>{"Name taken"});
}

TEST_F(DataApiTest, AddressChangeReachesTheNextPayloadRequest) {
  server->reply("GET", "/api/data", FakeReply::json({{"menus", Json::array()}}));
  run(api.getData(branch));
  FakeStoreServer moved;
  moved.reply("GET", "/api/data", FakeReply::json({{"menus", Json::array()}}));
  moved.reply("GET", "/api/data/terminal", FakeReply::json("Bar 9"));
  moved.reply("POST", "/api/datas", FakeReply::empty(200), FakeStoreServer::kRelayPort);
  moved.storeAsServerIp();
  // The same api object is used before and after the move. Each server must end up with exactly
  // one payload request, which shows that the address is not fixed when the object is created.
  run(api.getData(branch));
  EXPECT_EQ(run(api.getTerminalName("pos-1")), "Bar 9");
  EXPECT_EQ(server->requests("GET", "/api/data").size(), 1);
  EXPECT_EQ(moved.requests("GET", "/api/data").size(), 1);
  EXPECT_TRUE(moved.waitForRequests("POST", "/api/datas"));
}

TEST_F(DataApiTest, LastSyncTime) {
  const QString pattern = QStringLiteral("MM/dd/yyyy hh:mm:ss a");
  // Four kinds of answer in a row: a JSON string in UTC, bare text without a zone, an empty body
  // and text that is no date. The first is converted to local time, the second keeps its hour and
  // gives 08:05:00 AM, the third gives an empty text and the fourth throws.
  server->replyOnce("GET", "/service/last-sync-time", FakeReply::json("2024-05-01T18:30:15.000Z"));
  server->replyOnce("GET", "/service/last-sync-time", FakeReply::text("2024-05-01T08:05:00", 200));
  server->replyOnce("GET", "/service/last-sync-time", FakeReply::empty(200));
  server->replyOnce("GET", "/service/last-sync-time", FakeReply::text("yesterday", 200));
  // The expected text is computed through toLocal, so the test holds in whatever time zone it
  // runs.
  EXPECT_EQ(run(api.getLastSyncTime()), DatePattern::format(DateTime::parse("2024-05-01T18:30:15.000Z").toLocal(), pattern));
  EXPECT_EQ(run(api.getLastSyncTime()), "05/01/2024 08:05:00 AM");
  EXPECT_EQ(run(api.getLastSyncTime()), "");
  EXPECT_THROW(run(api.getLastSyncTime()), ApiBodyError);

  // With a fixed clock the call and the expected value see the same moment, so they cannot differ
  // by a second.
  FakeClock clock;
  ScopedClock use(clock);
  EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
  // The requests of the first half must go, or the check that demo mode sends nothing would fail.
  server->clearRequests();
  EXPECT_EQ(run(api.getLastSyncTime()), DatePattern::format(clock.now(), pattern));
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(DataApiTest, TextAndListAnswersMustHaveTheirKind) {
  // A name may come as a JSON string or as bare text. An object or an HTML page is a body of the
  // wrong kind, and the 404 is an HttpError even though its text could pass for a name.
  server->replyOnce("GET", "/api/data/terminal", FakeReply::json("Bar 2"));
  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("Bar 3"));
  server->replyOnce("GET", "/api/data/terminal", FakeReply::json({{"name", "Bar"}}));
  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("<html>oops</html>", 200, "text/html"));
  server->replyOnce("GET", "/api/data/terminal", FakeReply::text("Not found", 404));
  EXPECT_EQ(run(api.getTerminalName("pos-1")), "Bar 2");
  EXPECT_EQ(run(api.getTerminalName("pos-1")), "Bar 3");
  EXPECT_THROW(run(api.getTerminalName("pos-1")), ApiBodyError);
  EXPECT_THROW(run(api.getTerminalName("pos-1")), ApiBodyError);
  try {
    run(api.getTerminalName("pos-1"));
    ADD_FAILURE() << "a refusal's text is no terminal name";
  } catch (const HttpError& e) {
    EXPECT_EQ(e.status(), 404);
  }

  const Json terminals = Json::array({{{"computerName", "pos-1"}, {"terminalName", "Bar"}, {"extra", 1}}});
  server->replyOnce("GET", "/v2/data/terminals", FakeReply::json(terminals));
  // The same list wrapped in an object is not unwrapped but rejected. In the bare list, the
  // unknown key "extra" survives, since the entries are returned as plain JSON.
  server->replyOnce("GET", "/v2/data/terminals", FakeReply::json({{"terminals", terminals}}));
  EXPECT_EQ(run(api.getTerminals()), QList<Json>{terminals[0]});
  EXPECT_THROW(run(api.getTerminals()), ApiBodyError);
}

TEST_F(DataApiTest, InvalidationsLogTheServersTextUnlessOk) {
  server->replyOnce("GET", "/v2/data/invalidate/menuitem/*", FakeReply::empty(200));
  server->replyOnce("GET", "/v2/data/invalidate/menuitem/*", FakeReply::text("Unknown item 42", 404));
  run(api.menuItemInvalidate(42));
  // Gives a wrongly sent log entry time to arrive before its absence is checked.
  settle();
  EXPECT_TRUE(server->requests("POST", "/api/log/error").isEmpty());
  run(api.menuItemInvalidate(42));
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  // The log entry is a JSON string. Only its end is compared, so the wording in front of the
  // server's text may change freely.
  EXPECT_TRUE(QString::fromStdString(only("POST", "/api/log/error").json().get<std::string>()).endsWith("): Unknown item 42"));

  server->replyOnce("GET", "/api/data/invalidate", FakeReply::empty(200));
  // Success is exactly 200 here: the 204 makes dataInvalidate return false.
  server->replyOnce("GET", "/api/data/invalidate", FakeReply::empty(204));
  EXPECT_TRUE(run(api.dataInvalidate()));
  EXPECT_FALSE(run(api.dataInvalidate()));
}

}  // namespace
