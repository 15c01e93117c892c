// The split calls against the local store server: an order taken at this terminal (two lines on
// two seats) split each way, and the checks read back from the store.
#include "services/store/split_order/split_order_service.h"

#include <gtest/gtest.h>

#include <functional>

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

class SplitOrderServiceTest : public StoreOnLocalServer {
 protected:
  // A dine-in order of this terminal, locked by it: Spring Rolls on seat 1, Scallion Pancake on
  // seat 2, as the terminal makes it.
  Json take() {
    const Answer made = server->call("POST", "/api/order?order_type=stay&staff=Manager&guests=2&table_name=T3", QByteArray(),
                                     kDevice);
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    Json order = made.json();
    for (const auto& [item, seat] : {std::pair{1001, 1}, std::pair{1003, 2}}) {
      const Answer added = server->call("POST", "/v3/details", Json{{"itemId", item}, {"quantity", 1}, {"seat", seat}, {"menuId", 1}},
                                        kDevice);
      EXPECT_EQ(added.status, 200) << added.text().toStdString();
      if (added.status == 200) order = added.json();
    }
    server->faults().clearRequests();
    return order;
  }
  static QString text(const Json& value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }
  // The ids of the order's lines, seat by seat.
  static QStringList lineIds(const Json& order) {
    QStringList ids;
    for (const Json& seat : order.value("seatList", Json::array()))
      for (const Json& line : seat.value("detailsList", Json::array())) ids.append(text(line["id"]));
    return ids;
  }
  // The checks the store keeps for the split of `order`; none when it was not split.
  Json checksOf(const QString& orderId) const {
    const std::optional<Json> stored = server->order(orderId);
    if (!stored || !stored->contains("orderGroupID") || !(*stored)["orderGroupID"].is_string()) return Json::array();
    const Answer got = server->call("GET", "/v2/order/split/" + text((*stored)["orderGroupID"]), QByteArray(), kDevice);
    EXPECT_EQ(got.status, 200);
    return got.json();
  }

  // Every split, as a page calls it, for the order `o` of 15.46 (14.20 and tax).
  struct Split {
    const char* name;
    std::function<bool(const Json& o)> call;
  };
  static QList<Split> splits() {
    return {
        {"custom", [](const Json&) { return run(SplitOrderService::custom({10.0, 5.46})); }},
        {"itemSplit",
         [](const Json& o) {
           const QStringList ids = lineIds(o);
           return run(SplitOrderService::itemSplit({{{ids.value(0), 1}}, {{ids.value(1), 1}}}));
         }},
        {"seatSplit", [](const Json&) { return run(SplitOrderService::seatSplit()); }},
        {"evenlySplit", [](const Json&) { return run(SplitOrderService::evenlySplit(2)); }},
    };
  }

};

// Spring Rolls 6.95 and Scallion Pancake 7.25, sales tax 8.875 %: 15.46.

TEST_F(SplitOrderServiceTest, EachSplitSendsItsRequestAndTheStoreKeepsTheChecks) {
  struct Row {
    const char* name;
    std::function<bool(const Json& o)> call;
    QString path;
    std::function<std::optional<Json>(const Json& o)> body;  // nullopt: no body
    QList<double> balances;                                   // of the checks, as the store keeps them
  };
  const QList<Row> rows = {
      {"custom", [](const Json&) { return run(SplitOrderService::custom({10.0, 5.46})); }, "/v2/order/split/custom",
       [](const Json&) { return Json::array({10.0, 5.46}); }, {10.0, 5.46}},
      {"itemSplit",
       [](const Json& o) {
         const QStringList ids = lineIds(o);
         return run(SplitOrderService::itemSplit({{{ids.value(0), 1}}, {{ids.value(1), 1}}}));
       },
       "/v2/order/split/item",
       [](const Json& o) {
         const QStringList ids = lineIds(o);
         return Json{{"splits", Json::array({Json::array({{{"id", ids.value(0).toStdString()}, {"splits", 1}}}),
                                             Json::array({{{"id", ids.value(1).toStdString()}, {"splits", 1}}})})}};
       },
       {7.57, 7.89}},
      {"seatSplit", [](const Json&) { return run(SplitOrderService::seatSplit()); }, "/v2/order/split/seat",
       [](const Json&) { return std::nullopt; }, {7.57, 7.89}},
      {"evenlySplit", [](const Json&) { return run(SplitOrderService::evenlySplit(2)); }, "/v2/order/split/evenly",
       [](const Json&) { return Json{{"splitCount", 2}}; }, {7.73, 7.73}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Json order = take();
    ASSERT_DOUBLE_EQ(order["balanceAmount"].get<double>(), 15.46);
    EXPECT_TRUE(row.call(order));

    const QList<store_server::HttpCall> sent = server->requests("POST", "/v2/order/split/*");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].path, row.path);
    EXPECT_TRUE(sent[0].query.isEmpty());
    if (const std::optional<Json> body = row.body(order)) {
      EXPECT_EQ(Json::parse(sent[0].body.toStdString()), *body) << sent[0].body.toStdString();
    } else {
      EXPECT_TRUE(sent[0].body.isEmpty()) << sent[0].body.toStdString();
    }

    const Json checks = checksOf(text(order["id"]));
    ASSERT_EQ(checks.size(), std::size_t(row.balances.size()));
    for (std::size_t i = 0; i < checks.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_DOUBLE_EQ(money(checks[i], "balanceAmount"), row.balances[qsizetype(i)]);
    }
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200);
  }
}

// A split the store does not make is false, and the order stays whole.
TEST_F(SplitOrderServiceTest, FalseWhenTheStoreSplitsNothing) {
  struct Row {
    const char* name;
    std::function<void()> before;  // after the order is taken
  };
  const QList<Row> rows = {
      {"no order held by this terminal",
       [this] { ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), kDevice).status, 200); }},
      {"a paid order",
       [this] { ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=20", QByteArray(), kDevice).status, 200); }},
      // What the store's own refusals never carry, and a split into nothing: a store of another
      // make may answer so.
      {"refused with orders",
       [this] {
         const Json held = Json::array({server->call("GET", "/api/order", QByteArray(), kDevice).json()});
         server->faults().refuseNext("POST", "/v2/order/split/*",
                                     store_server::HttpAnswer::json(QByteArray::fromStdString(held.dump()), 400));
       }},
      {"empty list", [this] { server->faults().refuseNext("POST", "/v2/order/split/*", store_server::HttpAnswer::json("[]")); }},
  };
  for (const Row& row : rows) {
    for (const Split& split : splits()) {
      SCOPED_TRACE(std::string(row.name) + " / " + split.name);
      const Json order = take();
      row.before();
      EXPECT_FALSE(split.call(order));
      EXPECT_EQ(checksOf(text(order["id"])).size(), 0u) << "the order stays whole";
      server->faults().clear();
      server->call("GET", "/api/order/unlock", QByteArray(), kDevice);
    }
  }
}

TEST_F(SplitOrderServiceTest, BrokenAnswersFailTheCaller) {
  struct Row {
    const char* name;
    std::function<void()> arm;
  };
  const QList<Row> rows = {
      {"server error", [this] { server->faults().refuseNext("POST", "/v2/order/split/evenly", store_server::HttpAnswer::empty(500)); }},
      {"not a list",
       [this] {
         server->faults().refuseNext("POST", "/v2/order/split/evenly", store_server::HttpAnswer::json(R"({"id":"o1"})"));
       }},
      // The store splits the order and the answer is lost on the way.
      {"dropped", [this] { server->faults().dropNext("POST", "/v2/order/split/evenly"); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    take();
    row.arm();
    EXPECT_THROW(run(SplitOrderService::evenlySplit(2)), ApiError);
    EXPECT_EQ(server->faults().pending(), 0);
    server->call("GET", "/api/order/unlock", QByteArray(), kDevice);
  }
}

}  // namespace
