/*
 * Runs PartyApi against the fake store server from HttpTestBase and checks the requests it sends
 * and what it makes of each answer. SetUp scripts default answers for the party routes, and the
 * tests replace them before running calls on the one api object taken from ApiService. List calls,
 * flag calls and the order lookup each follow their own rule for turning a status and body into a
 * value or an exception. Alerts gather in a recorder shared by a test's calls, and answers queued
 * with replyOnce are used up in order, so those calls must stay in step with their scripts.
 */
#include "services/http/api_service/party_api/party_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

// The orders entry is spelled with Json::array so that its single element stays a list. The tables
// pair is a list of two plain strings, which the list test later reads back as T4 and T5.
const Json kParty = {{"id", "p1"},
                     {"name", "T4"},
                     {"partySize", 3},
                     {"tables", {"T4", "T5"}},
                     {"orders", Json::array({{{"orderID", "o1"}, {"orderNum", "12 A"}}})}};

class PartyApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    // GET and POST both answer with a one-element list under status 200, which the list calls can
    // read and the flag calls count as success.
    for (const char* m : {"GET", "POST"}) server->reply(m, "/v2/party*", FakeReply::json(Json::array({kParty})));
    // The order lookup lies outside /v2/party and expects a bare party object, so it needs a
    // script of its own.
    server->reply("GET", "/v2/order/party/*", FakeReply::json(kParty));
  }

  PartyApi api = ApiService().party();
};

TEST_F(PartyApiTest, Requests) {
  // Each row names the call, then gives the method, path, query and JSON body it must produce.
  // Arguments placed in a path are percent-encoded, so the slash in "Patio 1/2 #3" becomes %2F and
  // cannot split the segment, while a space in a query becomes a plus, as in party_id=p+1. An
  // empty table list must still be sent as an empty array.
  checkWire({
      {"getParties", [&] { run(api.getParties()); }, "GET", "/v2/party", "", {}},
      {"getBarParties", [&] { run(api.getBarParties()); }, "GET", "/v2/party/bar", "", {}},
      {"getPartiesByName", [&] { run(api.getPartiesByName("Patio 1/2 #3")); }, "GET", "/v2/party/table/Patio%201%2F2%20%233",
       "", {}},
      {"getPartiesByBarName", [&] { run(api.getPartiesByBarName("B?1")); }, "GET", "/v2/party/bar/B%3F1", "", {}},
      {"createTable", [&] { run(api.createTable("p1", "T4")); }, "POST", "/v2/party/table", "",
       Json{{"partyId", "p1"}, {"tableName", "T4"}}},
      {"createBarTable", [&] { run(api.createBarTable("p1", "B2")); }, "POST", "/v2/party/bar", "",
       Json{{"partyId", "p1"}, {"tableName", "B2"}}},
      {"copyTable", [&] { run(api.copyTable("p1", {"T5", "T6"})); }, "POST", "/v2/party/table/copy", "",
       Json{{"partyId", "p1"}, {"tableNames", {"T5", "T6"}}}},
      {"copyTable none", [&] { run(api.copyTable("p1", {})); }, "POST", "/v2/party/table/copy", "",
       Json{{"partyId", "p1"}, {"tableNames", Json::array()}}},
      {"combine", [&] { run(api.combine("p1", {"p2", "p3"})); }, "POST", "/v2/party/combine", "",
       Json{{"mainParty", "p1"}, {"combiningParties", {"p2", "p3"}}}},
      {"combineBar", [&] { run(api.combineBar("p1", {"p2"})); }, "POST", "/v2/party/bar/combine", "",
       Json{{"mainParty", "p1"}, {"combiningParties", {"p2"}}}},
      {"clearTable", [&] { run(api.clearTable("p 1")); }, "POST", "/v2/party/clear", "party_id=p+1", {}},
      {"clearBartable", [&] { run(api.clearBartable("p1")); }, "POST", "/v2/party/bar/clear", "party_id=p1", {}},
      {"checkRequested", [&] { run(api.checkRequested()); }, "POST", "/v2/party/check-requested", "", {}},
      {"getPartyByOrderId", [&] { run(api.getPartyByOrderId("o/1")); }, "GET", "/v2/order/party/o%2F1", "", {}},
  });
  for (const FakeRequest& r : server->requests()) {
    EXPECT_EQ(r.header("content-type"), "application/json");
    EXPECT_EQ(r.header("pos_id"), "pos-1");
  }
  // The client belongs to the class and not to one api object, so repeated requests for it must
  // give the same one. Its single interceptor shows that handing out another api does not stack a
  // second one onto it.
  EXPECT_EQ(PartyApi::classClient(), PartyApi::classClient());
  EXPECT_EQ(PartyApi::classClient()->interceptors().size(), 1);
}

// For these calls the body decides, not the status: a 404 carrying a list gives its one party,
// while a 204 or a 404 with plain text raises ApiBodyError. A 500 or a lost connection raises
// HttpError instead.
TEST_F(PartyApiTest, ListsAreReadWhateverTheStatus) {
  const struct {
    const char* name;
    FakeReply reply;
    int parties;  // -1: ApiBodyError, -2: HttpError
  } cases[] = {
      {"200 list", FakeReply::json(Json::array({kParty, kParty})), 2},
      {"200 empty", FakeReply::json(Json::array()), 0},
      {"404 list", FakeReply::json(Json::array({kParty}), 404), 1},
      {"400 object", FakeReply::json({{"message", "No such table"}}, 400), -1},
      {"404 text", FakeReply::text("Not found", 404), -1},
      {"204", FakeReply::empty(204), -1},
      {"200 party that does not read", FakeReply::json(Json::array({{{"id", 5}}})), -1},
      {"500", FakeReply::empty(500), -2},
      {"dropped connection", FakeReply::dropped(), -2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The scripts from SetUp are dropped first, so only this case's answer can match.
    server->clearScripts();
    server->reply("GET", "/v2/party*", c.reply);
    // The four list calls share one table of expectations, which makes 9 cases times 4 calls.
    for (const auto& call : QList<std::function<QList<Party>()>>{[&] { return run(api.getParties()); },
                                                                  [&] { return run(api.getBarParties()); },
                                                                  [&] { return run(api.getPartiesByName("T4")); },
                                                                  [&] { return run(api.getPartiesByBarName("B1")); }}) {
      if (c.parties == -1) {
        EXPECT_THROW(call(), ApiBodyError);
      } else if (c.parties == -2) {
        EXPECT_THROW(call(), HttpError);
      } else {
        const QList<Party> got = call();
        ASSERT_EQ(got.size(), c.parties);
        // The empty list is a valid result with no first element to look at.
        if (!got.isEmpty()) {
          EXPECT_EQ(got[0].tables.list(), (QList<std::optional<QString>>{"T4", "T5"}));
        }
      }
    }
  }
}

// Only status 200 means true, whatever the body holds. A 204 is false although it is a success
// status, and refusals such as 400 and 409 are false too, without an exception.
TEST_F(PartyApiTest, FlagsAreTrueExactlyOn200) {
  // The error-log route is not covered by the "/v2/party*" pattern, so it gets its own answer.
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  const struct {
    const char* name;
    FakeReply reply;
    std::optional<bool> flag;  // nullopt: HttpError
  } cases[] = {
      {"200", FakeReply::empty(200), true},
      {"200 with a body", FakeReply::json({{"ok", true}}), true},
      {"204", FakeReply::empty(204), false},
      {"400 text", FakeReply::text("Table is taken", 400), false},
      {"409 empty", FakeReply::empty(409), false},
      {"500", FakeReply::empty(500), std::nullopt},
      {"dropped connection", FakeReply::dropped(), std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->reply("POST", "/v2/party*", c.reply);
    for (const auto& call : QList<std::function<bool()>>{[&] { return run(api.clearTable("p1")); },
                                                          [&] { return run(api.combine("p1", {"p2"})); },
                                                          [&] { return run(api.checkRequested()); }}) {
      if (c.flag) {
        EXPECT_EQ(call(), *c.flag);
      } else {
        EXPECT_THROW(call(), HttpError);
      }
    }
  }
  // Alerts are not cleared between cases, so they can be checked once after the loop. A refusal
  // with text is shown in its own words, and one without falls back to a message key.
  EXPECT_TRUE(alerts.failed.contains("Table is taken"));
  EXPECT_TRUE(alerts.failed.contains("failure.storeRefused")) << "a refusal without words";
}

TEST_F(PartyApiTest, PartyOfAnOrder) {
  // The four answers below are consumed in this order by the four calls that follow.
  server->replyOnce("GET", "/v2/order/party/*", FakeReply::json(kParty));
  server->replyOnce("GET", "/v2/order/party/*", FakeReply::json({{"message", "none"}}, 404));
  server->replyOnce("GET", "/v2/order/party/*", FakeReply::empty(204));
  server->replyOnce("GET", "/v2/order/party/*", FakeReply::json(Json::array()));
  EXPECT_EQ(run(api.getPartyByOrderId("o1"))->orders.first().orderID, "o1");
  // Here the status does count: a 404 with a JSON object means no party, as does a 204.
  EXPECT_EQ(run(api.getPartyByOrderId("o1")), std::nullopt);
  EXPECT_EQ(run(api.getPartyByOrderId("o1")), std::nullopt);
  // A 200 with a list is the wrong kind of body, which is an error and not an absent party.
  EXPECT_THROW(run(api.getPartyByOrderId("o1")), ApiBodyError);
  EXPECT_TRUE(alerts.none()) << "GET answers are never reported";
}

}  // namespace
