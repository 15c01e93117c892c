#include "services/store/party/party_service.h"

#include "providers/order_provider/taking_order.h"
#include "services/http/http_test_base.h"
#include "services/store/order/order_service.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

const Json kParty = {{"id", "p7"}, {"name", "T4"}, {"tables", {"T4"}}};

// An order of the given type; a table name makes a "stay" order a dine-in one.
Order::Ptr partyOrder(const QString& id, const QString& type, const QString& tableName = {}) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderType"] = type.toStdString();
  if (!tableName.isEmpty()) o["tableName"] = tableName.toStdString();
  return Order::fromJson(o);
}

class PartyServiceTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    TakingOrder::defineProviders();
    OrderService::defineProvider();
    PartyService::defineProvider();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
    for (const char* m : {"GET", "POST"}) server->reply(m, "/v2/party*", FakeReply::json(Json::array({kParty})));
    server->reply("GET", "/v2/order/party/*", FakeReply::json(kParty));
  }
  void TearDown() override {
    Providers::reset();
    HttpTestBase::TearDown();
  }

  // The order on screen: one of the given type, or none.
  static void onScreen(const std::optional<QString>& type) {
    TakingOrder::read()->updateState(type ? partyOrder("o-screen", *type) : nullptr, true);
  }

  static PartyService& parties() { return *PartyService::read(); }
};

TEST_F(PartyServiceTest, DineInOrBarForEveryCall) {
  struct Row {
    const char* name;
    std::optional<QString> onScreen;  // type of the order on screen; none: no order
    std::function<void()> call;
    QByteArray method;
    QString path;
    std::optional<Json> body;
  };
  const QStringList both = {"p2", "p3"};
  const Json combining = {{"mainParty", "p1"}, {"combiningParties", {"p2", "p3"}}};
  const Json table = {{"partyId", "p1"}, {"tableName", "T 4"}};
  const auto getParties = [](std::optional<QString> floor) { return [floor] { run(parties().getParties(floor)); }; };
  const auto byName = [](QString name, std::optional<QString> type) {
    return [name, type] { run(type ? parties().getPartiesByTableName(name, *type) : parties().getPartiesByTableName(name)); };
  };
  const auto combine = [both](std::optional<QString> floor) { return [both, floor] { run(parties().combineParty("p1", both, floor)); }; };
  const auto create = [] { run(parties().createPartyTable("p1", "T 4")); };
  const QList<Row> rows = {
      {"getParties, no order open", std::nullopt, getParties({}), "GET", "/v2/party", {}},
      {"getParties, bar order", "bar", getParties({}), "GET", "/v2/party/bar", {}},
      {"getParties, stay order", "stay", getParties({}), "GET", "/v2/party", {}},
      {"getParties, to go order", "to go", getParties({}), "GET", "/v2/party", {}},
      {"getParties bar, stay order", "stay", getParties("bar"), "GET", "/v2/party/bar", {}},
      {"getParties dinein, bar order", "bar", getParties("dinein"), "GET", "/v2/party", {}},
      {"getParties empty type, bar order", "bar", getParties(""), "GET", "/v2/party", {}},
      {"getParties Bar, no order", std::nullopt, getParties("Bar"), "GET", "/v2/party", {}},
      {"by name, default type", "bar", byName("T 4", {}), "GET", "/v2/party/table/T%204", {}},
      {"by name, dinein", "bar", byName("T4", "dinein"), "GET", "/v2/party/table/T4", {}},
      {"by name, bar", std::nullopt, byName("B/1", "bar"), "GET", "/v2/party/bar/B%2F1", {}},
      {"by name, stay", std::nullopt, byName("B1", "stay"), "GET", "/v2/party/bar/B1", {}},
      {"by name, empty type", std::nullopt, byName("B1", ""), "GET", "/v2/party/bar/B1", {}},
      {"combine, no order open", std::nullopt, combine({}), "POST", "/v2/party/combine", combining},
      {"combine, bar order", "bar", combine({}), "POST", "/v2/party/bar/combine", combining},
      {"combine bar, stay order", "stay", combine("bar"), "POST", "/v2/party/bar/combine", combining},
      {"combine dinein, bar order", "bar", combine("dinein"), "POST", "/v2/party/combine", combining},
      {"create table, no order open", std::nullopt, create, "POST", "/v2/party/table", table},
      {"create table, stay order", "stay", create, "POST", "/v2/party/table", table},
      {"create table, bar order", "bar", create, "POST", "/v2/party/bar", table},
      {"party of an order", "bar", [] { run(parties().getPartyByOrderId("o/1")); }, "GET", "/v2/order/party/o%2F1", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    onScreen(row.onScreen);
    server->clearRequests();
    row.call();
    const QList<FakeRequest> got = server->requests();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].method, row.method);
    EXPECT_EQ(got[0].path, row.path);
    EXPECT_TRUE(got[0].rawQuery.isEmpty());
    if (row.body) EXPECT_EQ(got[0].json(), *row.body);
    else EXPECT_TRUE(got[0].body.isEmpty());
  }
  EXPECT_FALSE(parties().state()) << "the operations leave the state alone";
}

TEST_F(PartyServiceTest, AnswersComeBackAsTheyAre) {
  onScreen(std::nullopt);
  const QList<Party> listed = run(parties().getParties());
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].id, "p7");
  EXPECT_EQ(run(parties().getPartiesByTableName("T4")).size(), 1);
  EXPECT_EQ(run(parties().getPartyByOrderId("o1"))->name, "T4");
  EXPECT_TRUE(run(parties().combineParty("p1", {"p2"})));
  EXPECT_TRUE(run(parties().createPartyTable("p1", "T4")));

  server->clearScripts();
  server->reply("POST", "/api/log/error", FakeReply::empty(200));
  server->reply("GET", "/v2/order/party/*", FakeReply::text("No party", 404));
  server->reply("POST", "/v2/party*", FakeReply::text("Table taken", 400));
  EXPECT_EQ(run(parties().getPartyByOrderId("o1")), std::nullopt);
  EXPECT_FALSE(run(parties().combineParty("p1", {"p2"}, "bar")));
  EXPECT_FALSE(run(parties().createPartyTable("p1", "T4")));
  server->reply("GET", "/v2/party", FakeReply::empty(500));
  EXPECT_THROW(run(parties().getParties()), HttpError);
}

TEST_F(PartyServiceTest, ClearTablePaths) {
  struct Sent {
    QByteArray method;
    QString path;
    QByteArray query;
  };
  struct Row {
    const char* name;
    Order::Ptr held;  // the order service's order; null: its initial state
    QString partyId;
    FakeReply lookup;  // the answer to the party of the order
    FakeReply clear;
    QList<Sent> sent;
    bool cleared;
  };
  const FakeReply found = FakeReply::json(kParty);
  const FakeReply ok = FakeReply::json(Json::object());
  const QList<Row> rows = {
      {"no order held", nullptr, "p1", found, ok, {}, true},
      {"takeout order", partyOrder("o1", "to go"), "p1", found, ok, {}, true},
      {"stay order without a table", partyOrder("o1", "stay"), "", found, ok, {}, true},
      {"dine-in order",
       partyOrder("o1", "stay", "T4"),
       "p1",
       found,
       ok,
       {{"POST", "/v2/party/clear", "party_id=p1"}},
       true},
      {"bar order", partyOrder("o1", "bar"), "p1", found, ok, {{"POST", "/v2/party/bar/clear", "party_id=p1"}}, true},
      {"dine-in, party looked up",
       partyOrder("o1", "stay", "T4"),
       "",
       found,
       ok,
       {{"GET", "/v2/order/party/o1", ""}, {"POST", "/v2/party/clear", "party_id=p7"}},
       true},
      {"bar, party not found",
       partyOrder("o/2", "bar"),
       "",
       FakeReply::text("No party", 404),
       ok,
       {{"GET", "/v2/order/party/o%2F2", ""}, {"POST", "/v2/party/bar/clear", "party_id="}},
       true},
      {"party without id",
       partyOrder("o1", "stay", "T4"),
       "",
       FakeReply::json({{"name", "T4"}}),
       ok,
       {{"GET", "/v2/order/party/o1", ""}, {"POST", "/v2/party/clear", "party_id="}},
       true},
      {"clear refused",
       partyOrder("o1", "stay", "T4"),
       "p 1&x=2",
       found,
       FakeReply::text("Order not paid", 400),
       {{"POST", "/v2/party/clear", "party_id=p+1%26x%3D2"}},
       false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    server->reply("POST", "/api/log/error", FakeReply::empty(200));
    server->reply("GET", "/v2/order/party/*", row.lookup);
    server->reply("POST", "/v2/party/clear", row.clear);
    server->reply("POST", "/v2/party/bar/clear", row.clear);
    // The order on screen does not decide: the order service's order does.
    onScreen(row.held && row.held->orderType == "bar" ? QStringLiteral("stay") : QStringLiteral("bar"));
    OrderService::read()->setState(row.held);
    server->clearRequests();
    EXPECT_EQ(run(parties().clearTable(row.partyId)), row.cleared);
    QList<FakeRequest> got;
    for (const FakeRequest& r : server->requests()) {
      if (!r.path.startsWith("/api/log")) got.append(r);
    }
    ASSERT_EQ(got.size(), row.sent.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].method, row.sent[i].method);
      EXPECT_EQ(got[i].path, row.sent[i].path);
      EXPECT_EQ(got[i].rawQuery, row.sent[i].query);
    }
  }
}

}  // namespace
