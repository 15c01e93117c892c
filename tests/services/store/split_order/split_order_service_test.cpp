#include "services/store/split_order/split_order_service.h"

#include "services/http/http_test_base.h"
#include "utils/json.h"

namespace {

class SplitOrderServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    server->reply("POST", "/v2/order/split/*",
                  FakeReply::json(Json::array({FakeStoreServer::newOrder("o1"), FakeStoreServer::newOrder("o2")})));
  }
};

TEST_F(SplitOrderServiceTest, Requests) {
  const QList<QList<SplitItemRequest>> checks = {{{QStringLiteral("d1"), 1}, {QStringLiteral("d2"), 2}},
                                                 {{QStringLiteral("d2"), 2}},
                                                 {}};
  checkWire({
      {"custom", [] { EXPECT_TRUE(run(SplitOrderService::custom({10.5, 4.25}))); }, "POST", "/v2/order/split/custom", "",
       Json::array({10.5, 4.25})},
      {"custom without amounts", [] { run(SplitOrderService::custom({})); }, "POST", "/v2/order/split/custom", "",
       Json::array()},
      {"itemSplit", [&] { EXPECT_TRUE(run(SplitOrderService::itemSplit(checks))); }, "POST", "/v2/order/split/item", "",
       Json{{"splits", Json::array({Json::array({{{"id", "d1"}, {"splits", 1}}, {{"id", "d2"}, {"splits", 2}}}),
                                    Json::array({{{"id", "d2"}, {"splits", 2}}}), Json::array()})}}},
      {"seatSplit", [] { EXPECT_TRUE(run(SplitOrderService::seatSplit())); }, "POST", "/v2/order/split/seat", "", {}},
      {"evenlySplit", [] { EXPECT_TRUE(run(SplitOrderService::evenlySplit(3))); }, "POST", "/v2/order/split/evenly", "",
       Json{{"splitCount", 3}}},
  });
}

TEST_F(SplitOrderServiceTest, TrueOnlyWhenOrdersCameBack) {
  const QList<std::pair<const char*, std::function<bool()>>> calls = {
      {"custom", [] { return run(SplitOrderService::custom({5})); }},
      {"itemSplit", [] { return run(SplitOrderService::itemSplit({{{QStringLiteral("d1"), 1}}})); }},
      {"seatSplit", [] { return run(SplitOrderService::seatSplit()); }},
      {"evenlySplit", [] { return run(SplitOrderService::evenlySplit(2)); }},
  };
  struct Row {
    const char* name;
    FakeReply reply;
    bool split;
  };
  const QList<Row> rows = {
      {"one order", FakeReply::json(Json::array({FakeStoreServer::newOrder("o1")})), true},
      {"empty list", FakeReply::json(Json::array()), false},
      {"refused with orders", FakeReply::json(Json::array({FakeStoreServer::newOrder("o1")}), 400), false},
      {"refused with a message", FakeReply::json({{"message", "Order is paid"}}, 400), false},
  };
  for (const Row& row : rows) {
    server->clearScripts();
    server->reply("POST", "/v2/order/split/*", row.reply);
    for (const auto& [name, call] : calls) {
      SCOPED_TRACE(std::string(row.name) + " / " + name);
      EXPECT_EQ(call(), row.split);
    }
  }
}

TEST_F(SplitOrderServiceTest, BrokenAnswersFailTheCaller) {
  struct Row {
    const char* name;
    FakeReply reply;
  };
  for (const Row& row : {Row{"server error", FakeReply::empty(500)}, Row{"not a list", FakeReply::json({{"id", "o1"}})},
                         Row{"dropped", FakeReply::dropped()}}) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    server->reply("POST", "/v2/order/split/*", row.reply);
    EXPECT_THROW(run(SplitOrderService::evenlySplit(2)), ApiError);
  }
}

}  // namespace
