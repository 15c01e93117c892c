// The online-order calls against the local store server, whose store holds two orders that came
// in from online ordering: the board read, and the marks on the order this terminal holds.
#include "services/store/external_order/external_order_service.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <functional>

#include "services/http/http_client.h"
#include "services/store/store_on_local_server.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

// Seeds the store with two online orders and gives the tests three steps: find an order by its
// online id, hold it for this terminal, and read its status straight from the store. A mark names
// no order in its path, query or body, so hold() has to come before a mark that should move
// something.
class ExternalOrderServiceTest : public StoreOnLocalServer {
 protected:
  QString storeFile() override {
    EXPECT_TRUE(files.isValid());
    // The online ids are kept as onlineOrderID beside the order's own id, so tests go through
    // orderOf() to get the id that locks and reads take. The differing platforms tell the two
    // apart on the board.
    return writeStore(files.path(), [](Json& d) {
      d["onlineOrders"] = Json::array(
          {{{"id", "web-1"}, {"platform", "UBER"}, {"orderType", "to go"}, {"items", Json::array({{{"itemId", 1001}}})}},
           {{"id", "web-2"}, {"platform", "BRELMPOS"}, {"orderType", "to go"}, {"items", Json::array({{{"itemId", 1003}}})}}});
    });
  }
  // The store's order that came in as `onlineId`.
  QString orderOf(const char* onlineId) const {
    // Walks the server object's own list, so the lookup adds no request to the recorded ones. An
    // order without onlineOrderID yields null here and matches no id.
    for (const Json& o : server->server->orders().orders())
      if (o.value("onlineOrderID", Json()) == onlineId) return QString::fromStdString(o["id"].get<std::string>());
    return {};
  }
  // This terminal locks the order, as the board's page does before it marks one.
  void hold(const QString& id) {
    // A failed ASSERT leaves this helper, not the calling test. The lock is taken under kDevice,
    // the pos_id the marks carry, and its request is then dropped from the record so later counts
    // see the mark alone.
    ASSERT_EQ(server->call("GET", "/api/order/lock/" + id, QByteArray(), kDevice).status, 200);
    server->faults().clearRequests();
  }
  // An order the store does not have and an order without originStatus both read as empty, so a
  // comparison with a real status fails instead of crashing.
  QString boardStatus(const QString& id) const {
    const std::optional<Json> o = server->order(id);
    return o ? QString::fromStdString(o->value("originStatus", Json("")).get<std::string>()) : QString();
  }

  // Every status mark, as a page calls it.
  static QList<std::pair<const char*, std::function<bool()>>> marks() {
    // The names double as the status expected on the board afterwards, so they must match the
    // store's spelling. "completed" stays last: it is the one mark that is refused while the order
    // is unpaid.
    return {
        {"ready", [] { return run(ExternalOrderService::markReady()); }},
        {"rejected", [] { return run(ExternalOrderService::markRejected("Ann", QStringLiteral("Closed"), std::nullopt)); }},
        {"scheduled", [] { return run(ExternalOrderService::markScheduled("Ann", 30)); }},
        {"inprogress", [] { return run(ExternalOrderService::markInprogress("Ann", 15)); }},
        {"catering", [] { return run(ExternalOrderService::markCatering("Ann")); }},
        {"completed", [] { return run(ExternalOrderService::markCompleted()); }},
    };
  }

};

// All rows run on one held order without a reset, so each mark starts from the status the row
// before it left, for example ready to scheduled, and even rejected to rejected.
TEST_F(ExternalOrderServiceTest, EachMarkSendsItsRequestAndTheStoreMovesTheOrder) {
  const QString id = orderOf("web-1");
  ASSERT_FALSE(id.isEmpty());
  hold(id);
  struct Row {
    const char* name;
    std::function<bool()> call;
    QString path;
    std::optional<Json> body;  // nullopt: no body
    QString status;            // where the store has the order then
  };
  // The order of the last two rows matters: the first rejection stores "Too busy", the second must
  // replace it with null, which the check after the loop reads. Reasons that are not given travel
  // as JSON null and are not left out of the body.
  const QList<Row> rows = {
      {"markInprogress", [] { return run(ExternalOrderService::markInprogress("Bo", 20)); },
       "/v2/external-order/status/inprogress", Json{{"staff", "Bo"}, {"duration", 20}}, "inprogress"},
      {"markReady", [] { return run(ExternalOrderService::markReady()); }, "/v2/external-order/status/ready", std::nullopt,
       "ready"},
      {"markScheduled", [] { return run(ExternalOrderService::markScheduled("Ann", 45)); },
       "/v2/external-order/status/scheduled", Json{{"staff", "Ann"}, {"duration", 45}}, "scheduled"},
      {"markCatering", [] { return run(ExternalOrderService::markCatering("Ann")); }, "/v2/external-order/status/catering",
       Json{{"staff", "Ann"}}, "catering"},
      {"markRejected",
       [] { return run(ExternalOrderService::markRejected("Ann", QStringLiteral("Too busy"), QStringLiteral("Kitchen full"))); },
       "/v2/external-order/status/rejected", Json{{"staff", "Ann"}, {"reason", "Too busy"}, {"explaination", "Kitchen full"}},
       "rejected"},
      {"markRejected without reasons", [] { return run(ExternalOrderService::markRejected("Ann", std::nullopt, std::nullopt)); },
       "/v2/external-order/status/rejected", Json{{"staff", "Ann"}, {"reason", nullptr}, {"explaination", nullptr}},
       "rejected"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the record but not the lock, so the count below covers this row's call and the order
    // stays held.
    server->faults().clearRequests();
    EXPECT_TRUE(row.call());
    // The pattern is wider than the row's path, so a stray second request to another
    // external-order route would make the count 2.
    const QList<store_server::HttpCall> sent = server->requests("", "/v2/external-order*");
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].method, "PATCH");
    EXPECT_EQ(sent[0].path, row.path);
    EXPECT_TRUE(sent[0].query.isEmpty());
    EXPECT_EQ(sent[0].header("pos_id"), kDevice);
    if (row.body) {
      // Compared as parsed JSON, so key order and spacing do not matter, but an extra or missing
      // key does.
      EXPECT_EQ(Json::parse(sent[0].body.toStdString()), *row.body) << sent[0].body.toStdString();
    } else {
      EXPECT_TRUE(sent[0].body.isEmpty()) << sent[0].body.toStdString();
    }
    EXPECT_EQ(boardStatus(id), row.status);
  }
  EXPECT_EQ((*server->order(id))["rejectReason"], nullptr) << "the last rejection gave none";

  // Completed once the store has it paid.
  ASSERT_EQ(server->call("POST", "/v2/payment/cash?paid_amount=10", QByteArray(), kDevice).status, 200);
  server->faults().clearRequests();
  EXPECT_TRUE(run(ExternalOrderService::markCompleted()));
  const std::optional<store_server::HttpCall> completed = server->last("PATCH", "/v2/external-order/status/completed");
  ASSERT_TRUE(completed);
  EXPECT_TRUE(completed->body.isEmpty());
  EXPECT_EQ(boardStatus(id), "completed");
}

// Shows the three outcomes of a mark: true when it was taken, false when there was no online order
// to move or the answer was 404, and an exception when the server failed with 503.
TEST_F(ExternalOrderServiceTest, MarksAreTrueOnlyWhenTheStoreServerTookThem) {
  const QString web1 = orderOf("web-1"), web2 = orderOf("web-2");
  ASSERT_FALSE(web1.isEmpty() || web2.isEmpty());
  struct Row {
    const char* name;
    std::function<void()> before;
    bool marked;
  };
  // In the "200 without body" row the answer is scripted and the store never handles the mark: the
  // result is true while web-1 stays "new". The result thus follows the answer, not the order's
  // state.
  const QList<Row> rows = {
      {"nothing held", [] {}, false},
      {"a table order held",
       [this] {
         ASSERT_EQ(server->call("POST", "/api/order?order_type=stay&staff=Manager&table_name=T2", QByteArray(), kDevice).status,
                   200);
       },
       false},
      // A store of another make answers a taken mark with no body, and an unknown one with 404.
      {"200 without body", [this] { server->faults().refuseNext("PATCH", "/v2/external-order/status/*", store_server::HttpAnswer::empty(200)); },
       true},
      {"404", [this] { server->faults().refuseNext("PATCH", "/v2/external-order/status/*", store_server::HttpAnswer::empty(404)); },
       false},
  };
  for (const Row& row : rows) {
    for (const auto& [name, mark] : marks()) {
      SCOPED_TRACE(std::string(row.name) + " / " + name);
      // Runs before every mark and not once per row, because the end of the round clears the
      // faults and gives the order back.
      row.before();
      EXPECT_EQ(mark(), row.marked);
      EXPECT_EQ(boardStatus(web1), "new") << "the store moved nothing";
      server->faults().clear();
      // Without this release, the table order made for one mark would still be held when the next
      // round starts.
      server->call("GET", "/api/order/unlock", QByteArray(), kDevice);
    }
  }

  // The held online order is moved, and only that one; completing waits for the payment.
  for (const auto& [name, mark] : marks()) {
    // The marks run one after another on web-1. The names are wrapped in std::string because
    // comparing two char pointers would compare addresses. For "completed" the expected result
    // works out as false, as nothing has been paid, and the status check is skipped.
    SCOPED_TRACE(std::string("held / ") + name);
    hold(web1);
    EXPECT_EQ(mark(), std::string(name) != "completed");
    if (std::string(name) != "completed") {
      EXPECT_EQ(boardStatus(web1), QString::fromLatin1(name));
    }
    EXPECT_EQ(boardStatus(web2), "new");
  }

  // The 6 covers one refusal for each entry of marks(). A mark added there needs a higher number
  // here, or the last call would reach the real route.
  server->faults().refuseNext("PATCH", "/v2/external-order/status/*", 503, QStringLiteral("Service unavailable"), 6);
  for (const auto& [name, mark] : marks()) {
    SCOPED_TRACE(std::string("503 / ") + name);
    EXPECT_THROW(mark(), HttpError);
  }
}

// Reads the board, moves web-2 to ready and reads again, so the same order must leave one list and
// appear in the other.
TEST_F(ExternalOrderServiceTest, BoardIsReadPerStatus) {
  OnlineOrders got = run(ExternalOrderService::getOnlineOrders());
  ASSERT_EQ(got.newOrders.size(), 2);
  EXPECT_EQ(got.newOrders[0].platform, "UBER");
  EXPECT_EQ(got.newOrders[1].platform, "BRELMPOS");
  EXPECT_TRUE(got.readyOrders.isEmpty());
  const std::optional<store_server::HttpCall> read = server->last("GET", "/v2/external-order");
  ASSERT_TRUE(read);
  EXPECT_TRUE(read->query.isEmpty());
  EXPECT_EQ(read->header("pos_id"), kDevice);

  hold(orderOf("web-2"));
  ASSERT_TRUE(run(ExternalOrderService::markReady()));
  got = run(ExternalOrderService::getOnlineOrders());
  ASSERT_EQ(got.newOrders.size(), 1);
  EXPECT_EQ(got.newOrders[0].platform, "UBER");
  ASSERT_EQ(got.readyOrders.size(), 1);
  // The board carries the store's order id, not the online id "web-2".
  EXPECT_EQ(got.readyOrders[0].id, orderOf("web-2"));
  EXPECT_TRUE(got.inprogressOrders.isEmpty());

  // The local store never refuses the board; a store of another make may.
  server->faults().refuseNext("GET", "/v2/external-order", store_server::HttpAnswer::json(R"({"message":"Not allowed"})", 403));
  EXPECT_THROW(run(ExternalOrderService::getOnlineOrders()), ApiError) << "a refusal is not an empty board";
}

}  // namespace
