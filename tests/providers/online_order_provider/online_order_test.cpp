#include "providers/online_order_provider/online_order.h"

#include <gtest/gtest.h>

#include "services/http/http_test_base.h"
#include "support/wait_for.h"
#include "utils/json.h"

namespace {
Json orderRow(const char* id, const char* status) {
  return Json{{"id", id}, {"orderStatus", status}, {"platform", "web"}};
}
QList<QString> onlineIds(const QList<::OnlineOrder>& orders) {
  QList<QString> out;
  for (const auto& o : orders) out.append(o.id);
  return out;
}
}  // namespace

class OnlineOrderTest : public HttpTestBase {};

TEST_F(OnlineOrderTest, CombinedOrdersLeaveTheActiveListsButStayInTheClosedOnes) {
  Json board = Json::object();
  for (const char* list : {"newOrders", "inprogressOrders", "readyOrders", "scheduledOrders", "cateringOrders",
                           "completedOrders", "rejectedOrders", "missedOrders", "voidOrders"}) {
    board[list] = Json::array({orderRow("a", "new"), orderRow("c", "combined"), orderRow("b", "ready")});
  }
  server->reply("GET", "/v2/external-order", FakeReply::json(board));
  providers::OnlineOrder holder;
  int changes = 0;
  QObject::connect(&holder, &StateHolder::changed, [&] { ++changes; });
  const OnlineOrders got = run(holder.fetchOrders());
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(holder.state(), got);
  struct Row {
    const char* name;
    const ReadOnlyList<::OnlineOrder>& list;
    QList<QString> ids;
  };
  const QList<QString> active{"a", "b"};
  const QList<QString> all{"a", "c", "b"};
  const QList<Row> rows{
      {"new", got.newOrders, active},           {"in progress", got.inprogressOrders, active},
      {"ready", got.readyOrders, active},       {"scheduled", got.scheduledOrders, active},
      {"catering", got.cateringOrders, active}, {"completed", got.completedOrders, all},
      {"rejected", got.rejectedOrders, all},    {"missed", got.missedOrders, all},
      {"void", got.voidOrders, all},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    EXPECT_EQ(onlineIds(r.list), r.ids);
  }
}

TEST_F(OnlineOrderTest, AFailedFetchReachesTheCallerAndKeepsTheBoard) {
  server->reply("GET", "/v2/external-order",
                FakeReply::json(Json{{"newOrders", Json::array({orderRow("a", "new")})}}));
  providers::OnlineOrder holder;
  run(holder.fetchOrders());
  server->reply("GET", "/v2/external-order", FakeReply::text("down", 500));
  EXPECT_THROW(run(holder.fetchOrders()), ApiError);
  EXPECT_EQ(onlineIds(holder.state().newOrders), QList<QString>{"a"});
}

TEST_F(OnlineOrderTest, ANewBoardIsEmpty) {
  providers::OnlineOrder holder;
  EXPECT_EQ(holder.state(), OnlineOrders{});
}

// A reload started by a store event may overlap one started by a tap: the board started last
// stays, even when the older answer arrives after it.
TEST_F(OnlineOrderTest, OnlyTheNewestOfOverlappingLoadsBecomesTheBoard) {
  server->replyOnce("GET", "/v2/external-order",
                    FakeReply::json(Json{{"newOrders", Json::array({orderRow("old", "new")})}}).after(400));
  server->replyOnce("GET", "/v2/external-order",
                    FakeReply::json(Json{{"newOrders", Json::array({orderRow("newest", "new")})}}));
  providers::OnlineOrder holder;
  std::optional<OnlineOrders> older;
  auto first = [&]() -> QCoro::Task<> { older = co_await holder.fetchOrders(); };
  QCoro::Task<> running = first();
  ASSERT_TRUE(server->waitForRequests("GET", "/v2/external-order", 1));
  const OnlineOrders newest = run(holder.fetchOrders());
  EXPECT_EQ(onlineIds(newest.newOrders), QList<QString>{"newest"});
  ASSERT_TRUE(waitFor([&] { return older.has_value(); }));
  EXPECT_EQ(onlineIds(older->newOrders), QList<QString>{"old"}) << "the caller still gets its own answer";
  EXPECT_EQ(onlineIds(holder.state().newOrders), QList<QString>{"newest"});
}
