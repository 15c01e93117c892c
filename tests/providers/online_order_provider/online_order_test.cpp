// The online-order board on a local store server whose store takes in four orders from online
// ordering (web-a … web-d), moved on the board and combined as the terminals' pages do.
#include "providers/online_order_provider/online_order.h"

#include <gtest/gtest.h>

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "support/wait_for.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

QList<QString> onlineIds(const ReadOnlyList<::OnlineOrder>& orders) {
  QList<QString> out;
  for (const auto& o : orders) out.append(o.id);
  return out;
}

class OnlineOrderTest : public StoreOnLocalServer {
 protected:
  QString storeFile() override {
    EXPECT_TRUE(files.isValid());
    return writeStore(files.path(), [](Json& d) {
      Json orders = Json::array();
      for (const char* id : {"web-a", "web-b", "web-c", "web-d"})
        orders.push_back({{"id", id}, {"platform", "UBER"}, {"orderType", "to go"}, {"items", Json::array({{{"itemId", 1001}}})}});
      d["onlineOrders"] = orders;
    });
  }
  // The store's order that came in as `onlineId`.
  QString orderOf(const char* onlineId) const {
    for (const Json& o : server->server->orders().orders())
      if (o.value("onlineOrderID", Json()) == onlineId) return QString::fromStdString(o["id"].get<std::string>());
    return {};
  }
  // Another terminal moves the order on the board.
  void mark(const QString& id, const char* status) const {
    ASSERT_EQ(server->call("GET", "/api/order/lock/" + id, QByteArray(), "pos-A").status, 200);
    const Answer a = server->call("PATCH", QStringLiteral("/v2/external-order/status/") + status, Json{{"staff", "Manager"}}, "pos-A");
    ASSERT_EQ(a.status, 200) << a.text().toStdString();
    ASSERT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), "pos-A").status, 200);
  }
};

TEST_F(OnlineOrderTest, CombinedOrdersLeaveTheActiveListsButStayInTheClosedOnes) {
  const QString a = orderOf("web-a"), b = orderOf("web-b"), c = orderOf("web-c"), d = orderOf("web-d");
  ASSERT_FALSE(a.isEmpty() || b.isEmpty() || c.isEmpty() || d.isEmpty());
  mark(b, "ready");
  mark(d, "rejected");
  // A terminal's order takes in the lines of c (new) and d (rejected).
  ASSERT_EQ(server->call("POST", "/api/order?order_type=to%20go&staff=Manager", QByteArray(), "pos-A").status, 200);
  const Answer combined = server->call("POST", "/v2/order/combine",
                                       Json{{"orderIds", {c.toStdString(), d.toStdString()}}, {"combinedBy", "Manager"}, {"authorizedBy", "Manager"}},
                                       "pos-A");
  ASSERT_EQ(combined.status, 200) << combined.text().toStdString();

  providers::OnlineOrder holder;
  int changes = 0;
  QObject::connect(&holder, &StateHolder::changed, [&] { ++changes; });
  const OnlineOrders got = run(holder.fetchOrders());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(holder.state(), got);
  EXPECT_EQ(onlineIds(got.newOrders), QList<QString>{a}) << "the combined new order leaves it";
  EXPECT_EQ(onlineIds(got.readyOrders), QList<QString>{b});
  EXPECT_EQ(onlineIds(got.rejectedOrders), QList<QString>{d}) << "a closed list keeps the combined one";
  EXPECT_TRUE(got.inprogressOrders.isEmpty());
  EXPECT_TRUE(got.completedOrders.isEmpty());
}

TEST_F(OnlineOrderTest, AFailedFetchReachesTheCallerAndKeepsTheBoard) {
  providers::OnlineOrder holder;
  run(holder.fetchOrders());
  ASSERT_EQ(holder.state().newOrders.size(), 4);
  mark(orderOf("web-a"), "ready");
  server->faults().refuseNext("GET", "/v2/external-order", 500, QStringLiteral("down"));
  EXPECT_THROW(run(holder.fetchOrders()), ApiError);
  EXPECT_EQ(holder.state().newOrders.size(), 4) << "the board as it was";
  EXPECT_TRUE(holder.state().readyOrders.isEmpty());
}

TEST_F(OnlineOrderTest, ANewBoardIsEmpty) {
  providers::OnlineOrder holder;
  EXPECT_EQ(holder.state(), OnlineOrders{});
}

// A reload started by a store event may overlap one started by a tap: the board started last
// stays, even when the older answer arrives after it (here read by the store after a later move
// on the board, so it differs from the newest).
TEST_F(OnlineOrderTest, OnlyTheNewestOfOverlappingLoadsBecomesTheBoard) {
  server->faults().delayNext("GET", "/v2/external-order", 1500);
  providers::OnlineOrder holder;
  std::optional<OnlineOrders> older;
  auto first = [&]() -> QCoro::Task<> { older = co_await holder.fetchOrders(); };
  QCoro::Task<> running = first();
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/external-order", 1, 15000));
  const OnlineOrders newest = run(holder.fetchOrders());
  EXPECT_EQ(newest.newOrders.size(), 4);
  mark(orderOf("web-a"), "ready");
  ASSERT_TRUE(waitFor([&] { return older.has_value(); }, 15000));
  EXPECT_EQ(older->newOrders.size(), 3) << "the caller still gets its own answer";
  EXPECT_EQ(holder.state().newOrders.size(), 4);
  EXPECT_TRUE(holder.state().readyOrders.isEmpty());
}

}  // namespace
