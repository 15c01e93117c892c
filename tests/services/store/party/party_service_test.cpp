// The party service against the local store server: the parties are those of orders another
// terminal ("pos-A") seats at the store's tables, read, combined, moved and cleared by this one.
#include "services/store/party/party_service.h"

#include <QUrl>

#include "providers/order_provider/taking_order.h"
#include "services/http/http_client.h"
#include "services/store/order/order_service.h"
#include "services/store/store_on_local_server.h"
#include "utils/async/providers.h"
#include "utils/json.h"

using namespace store_server_test;

namespace {

class PartyServiceTest : public StoreOnLocalServer {
 protected:
  void SetUp() override {
    StoreOnLocalServer::SetUp();
    if (HasFatalFailure()) return;
    Providers::reset();
    TakingOrder::defineProviders();
    OrderService::defineProvider();
    PartyService::defineProvider();
  }
  void TearDown() override {
    Providers::reset();
    StoreOnLocalServer::TearDown();
  }

  // An order another terminal makes at a table (none: no table), and leaves.
  Order::Ptr seat(const QString& type, const QString& table = {}) {
    QString path = QStringLiteral("/api/order?order_type=%1&staff=Manager").arg(QString::fromLatin1(QUrl::toPercentEncoding(type)));
    if (!table.isEmpty()) path += QStringLiteral("&table_name=") + table;
    const Answer made = server->call("POST", path, QByteArray(), QStringLiteral("pos-A"));
    EXPECT_EQ(made.status, 200) << made.text().toStdString();
    EXPECT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), QStringLiteral("pos-A")).status, 200);
    return made.status == 200 ? Order::fromJson(made.json()) : nullptr;
  }
  // The party the store seats `order` with.
  QString partyOf(const Order::Ptr& order) const {
    const Answer got = server->call("GET", "/v2/order/party/" + (order ? order->id : QString()), QByteArray());
    return got.status == 200 ? QString::fromStdString(got.json().value("id", Json("")).get<std::string>()) : QString();
  }
  // The requests this terminal made of the parties (not its log lines), oldest first.
  QList<store_server::HttpCall> sent() const {
    QList<store_server::HttpCall> got;
    for (const store_server::HttpCall& r : server->faults().requests())
      if (r.header("pos_id") == kDevice && !r.path.startsWith("/api/log")) got.append(r);
    return got;
  }

  // The order on screen: the store's order, or none.
  static void onScreen(const Order::Ptr& order) { TakingOrder::read()->updateState(order, true); }

  static PartyService& parties() { return *PartyService::read(); }
};

TEST_F(PartyServiceTest, DineInOrBarForEveryCall) {
  const Order::Ptr bar = seat("bar", "B1"), stay = seat("stay", "T1"), toGo = seat("to go");
  ASSERT_TRUE(bar && stay && toGo);
  struct Row {
    const char* name;
    Order::Ptr onScreen;  // none: no order
    std::function<void()> call;
    QByteArray method;
    QByteArray target;  // the path and query as sent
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
      {"getParties, no order open", nullptr, getParties({}), "GET", "/v2/party", {}},
      {"getParties, bar order", bar, getParties({}), "GET", "/v2/party/bar", {}},
      {"getParties, stay order", stay, getParties({}), "GET", "/v2/party", {}},
      {"getParties, to go order", toGo, getParties({}), "GET", "/v2/party", {}},
      {"getParties bar, stay order", stay, getParties("bar"), "GET", "/v2/party/bar", {}},
      {"getParties dinein, bar order", bar, getParties("dinein"), "GET", "/v2/party", {}},
      {"getParties empty type, bar order", bar, getParties(""), "GET", "/v2/party", {}},
      {"getParties Bar, no order", nullptr, getParties("Bar"), "GET", "/v2/party", {}},
      {"by name, default type", bar, byName("T 4", {}), "GET", "/v2/party/table/T%204", {}},
      {"by name, dinein", bar, byName("T4", "dinein"), "GET", "/v2/party/table/T4", {}},
      {"by name, bar", nullptr, byName("B/1", "bar"), "GET", "/v2/party/bar/B%2F1", {}},
      {"by name, stay", nullptr, byName("B1", "stay"), "GET", "/v2/party/bar/B1", {}},
      {"by name, empty type", nullptr, byName("B1", ""), "GET", "/v2/party/bar/B1", {}},
      {"combine, no order open", nullptr, combine({}), "POST", "/v2/party/combine", combining},
      {"combine, bar order", bar, combine({}), "POST", "/v2/party/bar/combine", combining},
      {"combine bar, stay order", stay, combine("bar"), "POST", "/v2/party/bar/combine", combining},
      {"combine dinein, bar order", bar, combine("dinein"), "POST", "/v2/party/combine", combining},
      {"create table, no order open", nullptr, create, "POST", "/v2/party/table", table},
      {"create table, stay order", stay, create, "POST", "/v2/party/table", table},
      {"create table, bar order", bar, create, "POST", "/v2/party/bar", table},
      {"party of an order", bar, [] { run(parties().getPartyByOrderId("o/1")); }, "GET", "/v2/order/party/o%2F1", {}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    onScreen(row.onScreen);
    server->faults().clearRequests();
    row.call();
    const QList<store_server::HttpCall> got = sent();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].method, row.method);
    EXPECT_EQ(got[0].target, row.target);
    if (row.body) EXPECT_EQ(Json::parse(got[0].body.toStdString()), *row.body);
    else EXPECT_TRUE(got[0].body.isEmpty());
  }
  EXPECT_FALSE(parties().state()) << "the operations leave the state alone";
}

TEST_F(PartyServiceTest, AnswersComeBackAsTheyAre) {
  onScreen(nullptr);
  const Order::Ptr first = seat("stay", "T4");
  ASSERT_TRUE(first);
  const QString main = partyOf(first);
  ASSERT_FALSE(main.isEmpty());
  const QList<Party> listed = run(parties().getParties());
  ASSERT_EQ(listed.size(), 1);
  EXPECT_EQ(listed[0].id.value_or(""), main);
  EXPECT_EQ(run(parties().getPartiesByTableName("T4")).size(), 1);
  EXPECT_EQ(run(parties().getPartyByOrderId(first->id))->name.value_or(""), "T4");

  const Order::Ptr second = seat("stay", "T5");
  ASSERT_TRUE(second);
  EXPECT_TRUE(run(parties().combineParty(main, {partyOf(second)})));
  EXPECT_EQ(partyOf(second), main) << "the store seats both orders as one party";
  EXPECT_TRUE(run(parties().createPartyTable(main, "T6")));
  EXPECT_EQ(server->order(second->id)->value("tableName", Json("")), "T6") << "the party moved";

  // What the store refuses: no party for an order it does not have, a party it does not seat,
  // a table another party holds.
  ASSERT_TRUE(seat("stay", "T7"));
  EXPECT_EQ(run(parties().getPartyByOrderId("order-none")), std::nullopt);
  EXPECT_FALSE(run(parties().combineParty(main, {"party-none"}, "bar")));
  EXPECT_FALSE(run(parties().createPartyTable(main, "T7")));
  EXPECT_EQ(server->order(first->id)->value("tableName", Json("")), "T6") << "nothing moved";
  // The local store always answers the list; a failing one does not.
  server->faults().refuseNext("GET", "/v2/party", store_server::HttpAnswer::empty(500));
  EXPECT_THROW(run(parties().getParties()), HttpError);
}

TEST_F(PartyServiceTest, ClearTablePaths) {
  struct Sent {
    QByteArray method;
    QByteArray target;  // {order} and {party}: the row's order and its party
  };
  struct Row {
    const char* name;
    std::function<Order::Ptr()> held;  // the order service's order; null: its initial state
    QString partyId;                   // given to the call; {party}: the order's party
    std::function<void()> arm;         // what the store does wrong; none: nothing
    QList<Sent> sent;
    bool cleared;
    std::optional<bool> freed;  // the order's party left its tables; none: not a table order
  };
  const QList<Row> rows = {
      {"no order held", [] { return Order::Ptr(); }, "p1", {}, {}, true, std::nullopt},
      {"takeout order", [this] { return seat("to go"); }, "p1", {}, {}, true, std::nullopt},
      {"stay order without a table", [this] { return seat("stay"); }, "", {}, {}, true, std::nullopt},
      {"dine-in order", [this] { return seat("stay", "T4"); }, "{party}", {}, {{"POST", "/v2/party/clear?party_id={party}"}}, true,
       true},
      {"bar order", [this] { return seat("bar", "B1"); }, "{party}", {}, {{"POST", "/v2/party/bar/clear?party_id={party}"}},
       true, true},
      {"dine-in, party looked up", [this] { return seat("stay", "T4"); }, "", {},
       {{"GET", "/v2/order/party/{order}"}, {"POST", "/v2/party/clear?party_id={party}"}}, true, true},
      // A bar tab cleared already is on no party, and the store has none to clear.
      {"bar, party not found",
       [this] {
         const Order::Ptr tab = seat("bar", "B2");
         EXPECT_EQ(server->call("POST", "/v2/party/bar/clear?party_id=" + partyOf(tab), QByteArray()).status, 200);
         return tab;
       },
       "", {}, {{"GET", "/v2/order/party/{order}"}, {"POST", "/v2/party/bar/clear?party_id="}}, false, true},
      // A store of another make may give the party without its id.
      {"party without id", [this] { return seat("stay", "T4"); }, "",
       [this] {
         server->faults().refuseNext("GET", "/v2/order/party/*", store_server::HttpAnswer::json(R"({"name": "T4"})"));
       },
       {{"GET", "/v2/order/party/{order}"}, {"POST", "/v2/party/clear?party_id="}}, false, false},
      {"clear refused", [this] { return seat("stay", "T4"); }, "p 1&x=2", {}, {{"POST", "/v2/party/clear?party_id=p+1%26x%3D2"}},
       false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const Order::Ptr held = row.held();
    const QString party = held ? partyOf(held) : QString();
    const auto named = [&](QByteArray text) {
      return text.replace("{order}", held ? held->id.toUtf8() : QByteArray()).replace("{party}", QUrl::toPercentEncoding(party));
    };
    if (row.arm) row.arm();
    // The order on screen does not decide: the order service's order does.
    onScreen(held && held->orderType == "bar" ? seat("stay", "T9") : seat("bar", "B9"));
    OrderService::read()->setState(held);
    server->faults().clearRequests();
    EXPECT_EQ(run(parties().clearTable(row.partyId == "{party}" ? party : row.partyId)), row.cleared);
    const QList<store_server::HttpCall> got = sent();
    ASSERT_EQ(got.size(), row.sent.size());
    for (qsizetype i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].method, row.sent[i].method);
      EXPECT_EQ(got[i].target, named(row.sent[i].target));
    }
    if (row.freed) {
      EXPECT_EQ(partyOf(held).isEmpty(), *row.freed) << "the store seats the order still, or no longer";
    }
    server->faults().clear();
    // The next row starts with every table free.
    for (const char* floor : {"dinein", "bar"}) {
      const Answer seated = server->call("GET", floor == std::string("bar") ? "/v2/party/bar" : "/v2/party", QByteArray());
      for (const Json& p : seated.json())
        server->call("POST", QStringLiteral("/v2/party/clear?party_id=") + QString::fromStdString(p["id"].get<std::string>()),
                     QByteArray());
    }
  }
}

}  // namespace
