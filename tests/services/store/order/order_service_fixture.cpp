#include "order_service_fixture.h"

#include <QUrl>

using store_server_test::Answer;

namespace order_service_fixture {

QString textOf(const Json& value) { return value.is_string() ? QString::fromStdString(value.get<std::string>()) : QString(); }

namespace {

QString createPath(const QString& orderType, const QString& table) {
  QString path = QStringLiteral("/api/order?order_type=%1&staff=Manager").arg(QString::fromLatin1(QUrl::toPercentEncoding(orderType)));
  if (!table.isEmpty()) path += QStringLiteral("&table_name=") + table;
  return path;
}

// The order `device` makes at the store with these lines (locked by it); the last answer.
Json make(const store_server_test::LocalServer& server, const QString& device, const QList<Take>& lines,
          const QString& orderType, const QString& table) {
  const Answer made = server.call("POST", createPath(orderType, table), QByteArray(), device);
  EXPECT_EQ(made.status, 200) << made.text().toStdString();
  if (made.status != 200) return Json::object();
  Json order = made.json();
  for (const Take& take : lines) {
    const Answer added = server.call(
        "POST", "/v3/details", Json{{"itemId", take.item}, {"quantity", take.quantity}, {"seat", take.seat}, {"menuId", 1}},
        device);
    EXPECT_EQ(added.status, 200) << added.text().toStdString();
    if (added.status == 200) order = added.json();
  }
  return order;
}

}  // namespace

OrderServiceTestBase::OrderServiceTestBase() = default;
OrderServiceTestBase::~OrderServiceTestBase() = default;

void OrderServiceTestBase::SetUp() {
  StoreOnLocalServer::SetUp();
  if (HasFatalFailure()) return;
  Providers::reset();
  AppWideProviders::defineAll();
  StaffService::defineProvider();
  OrderService::defineProvider();
  ASSERT_TRUE(loadStore());
  signIn();
  service = OrderService::read();
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  forgetRequests();  // the start's own requests
}

void OrderServiceTestBase::TearDown() {
  service.reset();
  Providers::reset();
  StoreOnLocalServer::TearDown();
}

void OrderServiceTestBase::signIn() { ASSERT_TRUE(signInWith(QString::fromLatin1(kManagerPasscode))); }

void OrderServiceTestBase::signOut() { run(StaffService::read()->setStaff(std::nullopt)); }

Json OrderServiceTestBase::openOrder(const QList<Take>& lines, const QString& orderType, const QString& table) {
  const Json order = make(*server, QString::fromLatin1(kDevice), lines, orderType, table);
  service->setState(Order::fromJson(order));
  forgetRequests();
  return order;
}

QString OrderServiceTestBase::otherOrder(const QList<Take>& lines, const QString& orderType, const QString& table) {
  const Json order = make(*server, QStringLiteral("pos-A"), lines, orderType, table);
  EXPECT_EQ(server->call("GET", "/api/order/unlock", QByteArray(), QStringLiteral("pos-A")).status, 200);
  return textOf(order.value("id", Json()));
}

Json OrderServiceTestBase::stored(const QString& id) const { return server->order(id).value_or(Json::object()); }

int OrderServiceTestBase::locks(const QByteArray& device) const {
  int n = 0;
  for (const store_server::HttpCall& r : server->faults().requests("GET", QStringLiteral("/api/order/lock/*")))
    if (r.header("pos_id") == device) ++n;
  return n;
}

int OrderServiceTestBase::unlocks(const QByteArray& device) const {
  int n = 0;
  for (const store_server::HttpCall& r : server->faults().requests("GET", QStringLiteral("/api/order/unlock")))
    if (r.header("pos_id") == device) ++n;
  return n;
}

QList<store_server::HttpCall> OrderServiceTestBase::sent() const {
  QList<store_server::HttpCall> got;
  for (const store_server::HttpCall& r : server->faults().requests())
    if (r.header("pos_id") == kDevice && !r.path.startsWith(QLatin1String("/api/log"))) got.append(r);
  return got;
}

store_server::HttpCall OrderServiceTestBase::only(const QByteArray& method, const QString& path) const {
  QList<store_server::HttpCall> found;
  for (const store_server::HttpCall& r : sent())
    if (r.method == method && r.path == path) found.append(r);
  EXPECT_EQ(found.size(), 1) << method.constData() << " " << path.toStdString();
  return found.isEmpty() ? store_server::HttpCall{} : found.first();
}

void OrderServiceTestBase::checkWire(const QList<Wire>& wires) const {
  for (const Wire& w : wires) {
    SCOPED_TRACE(w.name);
    forgetRequests();
    try {
      w.call();
    } catch (const std::exception&) {
      // The store's answer need not suit every operation; the request is what counts here.
    }
    const QList<store_server::HttpCall> got = sent();
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].method, w.method);
    EXPECT_EQ(QString::fromLatin1(got[0].target), w.target);
    if (w.body) {
      EXPECT_EQ(Json::parse(got[0].body.toStdString()), *w.body) << got[0].body.toStdString();
    } else {
      EXPECT_TRUE(got[0].body.isEmpty()) << got[0].body.toStdString();
    }
  }
}

std::shared_ptr<SelectedDetailItems> OrderServiceTestBase::detailItems() {
  return Providers::read<SelectedDetailItems>(SelectedDetailItems::providerName);
}

std::shared_ptr<SelectedOrderDetails> OrderServiceTestBase::orderLines() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}

std::shared_ptr<SeatNumber> OrderServiceTestBase::seatNumber() { return SeatNumber::read(); }

OrderDetail::Ptr OrderServiceTestBase::stateLine(const QString& id) const { return service->state()->getDetail(id); }

QString OrderServiceTestBase::lineAt(qint64 seat, int index) const {
  for (const auto& s : service->state()->seatList)
    if (s && s->seat == seat && index < s->detailsList.size()) return s->detailsList[index]->id.value_or(QString());
  return {};
}

}  // namespace order_service_fixture
