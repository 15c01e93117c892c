#include "services/store/external_order/external_order_service.h"

#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class ExternalOrderServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
    server->reply("PATCH", "/v2/external-order/status/*", FakeReply::json(Json::object()));
  }

  // Every status mark, as a page calls it.
  static QList<std::pair<const char*, std::function<bool()>>> marks() {
    return {
        {"completed", [] { return run(ExternalOrderService::markCompleted()); }},
        {"ready", [] { return run(ExternalOrderService::markReady()); }},
        {"rejected", [] { return run(ExternalOrderService::markRejected("Ann", QStringLiteral("Closed"), std::nullopt)); }},
        {"scheduled", [] { return run(ExternalOrderService::markScheduled("Ann", 30)); }},
        {"inprogress", [] { return run(ExternalOrderService::markInprogress("Ann", 15)); }},
        {"catering", [] { return run(ExternalOrderService::markCatering("Ann")); }},
    };
  }
};

TEST_F(ExternalOrderServiceTest, Requests) {
  server->reply("GET", "/v2/external-order", FakeReply::json(Json::object()));
  checkWire({
      {"getOnlineOrders", [] { run(ExternalOrderService::getOnlineOrders()); }, "GET", "/v2/external-order", "", {}},
      {"markCompleted", [] { run(ExternalOrderService::markCompleted()); }, "PATCH",
       "/v2/external-order/status/completed", "", {}},
      {"markReady", [] { run(ExternalOrderService::markReady()); }, "PATCH", "/v2/external-order/status/ready", "", {}},
      {"markRejected",
       [] { run(ExternalOrderService::markRejected("Ann", QStringLiteral("Too busy"), QStringLiteral("Kitchen full"))); },
       "PATCH", "/v2/external-order/status/rejected", "",
       Json{{"staff", "Ann"}, {"reason", "Too busy"}, {"explaination", "Kitchen full"}}},
      {"markRejected without reasons", [] { run(ExternalOrderService::markRejected("Ann", std::nullopt, std::nullopt)); },
       "PATCH", "/v2/external-order/status/rejected", "",
       Json{{"staff", "Ann"}, {"reason", nullptr}, {"explaination", nullptr}}},
      {"markScheduled", [] { run(ExternalOrderService::markScheduled("Ann", 45)); }, "PATCH",
       "/v2/external-order/status/scheduled", "", Json{{"staff", "Ann"}, {"duration", 45}}},
      {"markInprogress", [] { run(ExternalOrderService::markInprogress("Bo", 20)); }, "PATCH",
       "/v2/external-order/status/inprogress", "", Json{{"staff", "Bo"}, {"duration", 20}}},
      {"markCatering", [] { run(ExternalOrderService::markCatering("Ann")); }, "PATCH",
       "/v2/external-order/status/catering", "", Json{{"staff", "Ann"}}},
  });
  for (const FakeRequest& r : server->requests()) EXPECT_EQ(r.header("pos_id"), "pos-1");
}

TEST_F(ExternalOrderServiceTest, MarksAreTrueOnlyWhenTheStoreServerTookThem) {
  struct Row {
    const char* name;
    FakeReply reply;
    bool marked;
  };
  const QList<Row> rows = {
      {"200", FakeReply::json(Json::object()), true},
      {"200 without body", FakeReply::empty(200), true},
      {"400 not locked", FakeReply::text(FakeStoreServer::kNoPermission, 400), false},
      {"404", FakeReply::empty(404), false},
  };
  for (const Row& row : rows) {
    server->clearScripts();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
    server->reply("PATCH", "/v2/external-order/status/*", row.reply);
    for (const auto& [name, mark] : marks()) {
      SCOPED_TRACE(std::string(row.name) + " / " + name);
      EXPECT_EQ(mark(), row.marked);
    }
  }
  server->clearScripts();
  server->reply("PATCH", "/v2/external-order/status/*", FakeReply::empty(503));
  for (const auto& [name, mark] : marks()) {
    SCOPED_TRACE(std::string("503 / ") + name);
    EXPECT_THROW(mark(), HttpError);
  }
}

TEST_F(ExternalOrderServiceTest, BoardIsReadPerStatus) {
  const Json board = {{"newOrders", Json::array({{{"id", "e1"}, {"platform", "UBER"}}, {{"id", "e2"}}})},
                      {"readyOrders", Json::array({{{"id", "e3"}}})}};
  server->replyOnce("GET", "/v2/external-order", FakeReply::json(board));
  const OnlineOrders got = run(ExternalOrderService::getOnlineOrders());
  ASSERT_EQ(got.newOrders.size(), 2);
  EXPECT_EQ(got.newOrders[0].platform, "UBER");
  ASSERT_EQ(got.readyOrders.size(), 1);
  EXPECT_TRUE(got.inprogressOrders.isEmpty());

  server->replyOnce("GET", "/v2/external-order", FakeReply::json({{"message", "Not allowed"}}, 403));
  EXPECT_THROW(run(ExternalOrderService::getOnlineOrders()), ApiError) << "a refusal is not an empty board";
}

}  // namespace
