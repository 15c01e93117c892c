/*
 * Checks PayoutApi against the fake store server: the requests it sends, the order of the payouts
 * it returns, and how reads and writes treat failed answers. Reads raise on a refusal or give
 * nullopt for a missing payout, while writes turn a refusal into a CustomResponse with code 500.
 * One constant payout serves as the request body and as the value a read must reproduce. SetUp
 * scripts the error-log route, and tests that clear the scripts have to add it again.
 */
#include "services/http/api_service/payout_api/payout_api.h"

#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer_cases.h"
#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

const Payout kPayout{.id = "p1",
                     .payoutBy = "Ann",
                     .payoutTime = DateTime::fromFields(2024, 5, 1, 14, 5),
                     .paymentType = "cash",
                     .payoutCategory = "Supplies",
                     .payoutTo = "waiters",
                     .amount = 12.5,
                     .terminal = "Bar 1"};

class PayoutApiTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
  }
  PayoutApi api = ApiService().payout();
};

TEST_F(PayoutApiTest, Requests) {
  // An empty list suits payouts(), but getPayoutById cannot read it as a payout. That is why the
  // direct call below expects ApiBodyError, and its request is still recorded.
  for (const char* m : {"GET", "POST", "PUT", "DELETE"}) server->reply(m, "/api/payout*", FakeReply::json(Json::array()));
  checkWire({
      {"payouts", [&] { run(api.payouts("2024-05-01")); }, "GET", "/api/payout", "date=2024-05-01", {}},
      {"getPayoutById", [&] { run(api.getPayoutById("p/1 x")); }, "GET", "/api/payout/p%2F1%20x", "", {}},
      {"createPayout", [&] { run(api.createPayout(kPayout)); }, "POST", "/api/payout", "", kPayout.toJson()},
      {"updatePayout", [&] { run(api.updatePayout(kPayout, "Ann Lee")); }, "PUT", "/api/payout", "staff=Ann+Lee",
       kPayout.toJson()},
      {"voidPayout", [&] { run(api.voidPayout("p&1", "Ann")); }, "DELETE", "/api/payout", "payout_id=p%261&staff=Ann", {}},
  });
  // The record is emptied so that the count below covers exactly the five direct calls.
  server->clearRequests();
  run(api.payouts("2024-05-01"));
  EXPECT_THROW(run(api.getPayoutById("p1")), ApiBodyError);
  run(api.createPayout(kPayout));
  run(api.updatePayout(kPayout, "Ann"));
  run(api.voidPayout("p1", "Ann"));
  ASSERT_EQ(server->requests().size(), 5);
  for (const FakeRequest& r : server->requests()) {
    // The count matters as well as the value: a pos_id set both by the call and by the client
    // would arrive twice.
    EXPECT_EQ(r.headerCount("pos_id"), 1) << r.method.constData();
    EXPECT_EQ(r.header("content-type"), "application/json");
  }
}

// The api member is built before this body stores "pos-7". The edits must therefore read the
// terminal when called, since a header fixed at construction would still carry the earlier id.
TEST_F(PayoutApiTest, EditsNameTheTerminalAsStoredAtTheCall) {
  server->reply("PUT", "/api/payout", FakeReply::empty(200));
  server->reply("DELETE", "/api/payout", FakeReply::empty(200));
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-7")));
  run(api.updatePayout(kPayout, "Ann"));
  run(api.voidPayout("p1", "Ann"));
  for (const QByteArray& m : {QByteArray("PUT"), QByteArray("DELETE")}) {
    const FakeRequest r = only(m, "/api/payout");
    EXPECT_EQ(r.headerCount("pos_id"), 1) << m.constData();
    EXPECT_EQ(r.header("pos_id"), "pos-7") << m.constData();
  }
}

TEST_F(PayoutApiTest, PayoutsNewestFirst) {
  // The list arrives as morning, untimed, afternoon, noon, so neither the server's order nor its
  // reverse can pass. Sorted newest first it is 14:05, 12:00, 9:30, and the payout without a time
  // comes last.
  const Json list = Json::array({
      Payout{.id = "morning", .payoutTime = DateTime::fromFields(2024, 5, 1, 9, 30)}.toJson(),
      Payout{.id = "untimed"}.toJson(),
      Payout{.id = "afternoon", .payoutTime = DateTime::fromFields(2024, 5, 1, 14, 5)}.toJson(),
      Payout{.id = "noon", .payoutTime = DateTime::fromFields(2024, 5, 1, 12, 0)}.toJson(),
  });
  server->reply("GET", "/api/payout", FakeReply::json(list));
  QList<QString> ids;
  // An id lost in reading would show up as "?" in the comparison.
  for (const Payout& p : run(api.payouts("2024-05-01"))) ids.append(p.id.value_or("?"));
  EXPECT_EQ(ids, (QList<QString>{"afternoon", "noon", "morning", "untimed"}));
}

TEST_F(PayoutApiTest, ReadsRefuseFailedAnswers) {
  // A 404 is refused even though its empty list could be read, and with no message in the body the
  // error text is built from the status. Cases with nullopt must raise an ApiError other than
  // RefusedError.
  expectFailures(*server, "GET", "/api/payout", {
      {"400 JSON message", FakeReply::json({{"message", "Closed day"}}, 400), "Closed day"},
      {"404 empty list", FakeReply::json(Json::array(), 404), "Request failed with status 404"},
      {"200 object", FakeReply::json({{"payouts", Json::array()}}), std::nullopt},
      {"502", FakeReply::empty(502), std::nullopt},
      {"dropped", FakeReply::dropped(), std::nullopt},
  }, [&] { run(api.payouts("2024-05-01")); });

  server->replyOnce("GET", "/api/payout/p1", FakeReply::json(kPayout.toJson()));
  // Unlike the list, a lookup by id takes a 404 as no payout, even when the body holds a complete
  // one.
  server->replyOnce("GET", "/api/payout/p1", FakeReply::json(kPayout.toJson(), 404));
  server->replyOnce("GET", "/api/payout/p1", FakeReply::empty(204));
  EXPECT_EQ(run(api.getPayoutById("p1")), kPayout);
  EXPECT_EQ(run(api.getPayoutById("p1")), std::nullopt);
  EXPECT_EQ(run(api.getPayoutById("p1")), std::nullopt);
}

TEST_F(PayoutApiTest, WritesGiveCode200Or500) {
  struct Case {
    const char* name;
    FakeReply reply;
    std::optional<qint64> code;  // nullopt: raises
  };
  // Writes report 200 only for status 200. A 204 and every refusal listed become code 500, while a
  // real 500 or a lost connection raises HttpError and gives no response at all.
  const Case cases[] = {
      {"200", FakeReply::json({{"id", "p9"}}), 200},
      {"204", FakeReply::empty(204), 500},
      {"400 text", FakeReply::text("Amount too large", 400), 500},
      {"404 JSON", FakeReply::json({{"message", "No such payout"}}, 404), 500},
      {"500", FakeReply::empty(500), std::nullopt},
      {"dropped", FakeReply::dropped(), std::nullopt},
  };
  using Call = std::function<QCoro::Task<CustomResponse>()>;
  // The lambdas return the task without running it, so the loop can decide whether run() should
  // give a value or throw.
  const std::pair<const char*, Call> calls[] = {
      {"create", [&] { return api.createPayout(kPayout); }},
      {"update", [&] { return api.updatePayout(kPayout, "Ann"); }},
      {"void", [&] { return api.voidPayout("p1", "Ann"); }},
  };
  for (const auto& [callName, call] : calls) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(callName) + " " + c.name);
      server->clearScripts();
      // clearScripts also removed the answer from SetUp, so the error-log route is scripted again
      // for each case.
      server->reply("POST", "/api/log/error", FakeReply::empty(200));
      // All three methods get the same answer, so one case fits whichever write is under test.
      for (const char* m : {"POST", "PUT", "DELETE"}) server->reply(m, "/api/payout", c.reply);
      if (c.code) {
        const CustomResponse r = run(call());
        EXPECT_EQ(r.code, *c.code);
        // The refusal's text is not passed on in the response. It reaches the user through the
        // alerts checked after the loops.
        EXPECT_EQ(r.message, std::nullopt);
      } else {
        EXPECT_THROW(run(call()), HttpError);
      }
    }
  }
  // Writes go through the interceptor: refusals are shown to the user.
  EXPECT_TRUE(alerts.failed.contains("Amount too large"));
}

}  // namespace
