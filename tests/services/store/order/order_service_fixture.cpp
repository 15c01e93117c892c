#include "order_service_fixture.h"

namespace order_service_fixture {

Json serviceLine(const QString& id, const QString& status, qint64 quantity) {
  return Json{{"id", id.toStdString()},   {"menuItemID", 11},       {"menuID", 1},
              {"quantity", quantity},     {"price", 4.5},           {"subtotalAmount", 4.5 * double(quantity)},
              {"sendStatus", status.toStdString()}, {"orderType", "to go"}};
}

Json comboLine(const QString& id, const QList<std::pair<QString, qint64>>& subs, qint64 quantity) {
  Json l = serviceLine(id, QStringLiteral("new"), quantity);
  Json list = Json::array();
  for (const auto& [subId, subQuantity] : subs)
    list.push_back(Json{{"id", subId.toStdString()}, {"quantity", subQuantity}, {"name", "Side"}});
  l["comboDetailsList"] = list;
  return l;
}

Json serviceOrder(const QString& id, Json seats, const QString& orderNumber) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderNumber"] = orderNumber.toStdString();
  o["orderType"] = "to go";
  o["seatList"] = std::move(seats);
  return o;
}

OrderServiceTestBase::OrderServiceTestBase() = default;
OrderServiceTestBase::~OrderServiceTestBase() = default;

void OrderServiceTestBase::SetUp() {
  HttpTestBase::SetUp();
  Providers::reset();
  AppWideProviders::defineAll();
  StaffService::defineProvider();
  OrderService::defineProvider();
  signIn();
  service = OrderService::read();
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
}

void OrderServiceTestBase::TearDown() {
  service.reset();
  Providers::reset();
  HttpTestBase::TearDown();
}

void OrderServiceTestBase::signIn() { run(StaffService::read()->setStaff(signedInStaff())); }

void OrderServiceTestBase::signOut() { run(StaffService::read()->setStaff(std::nullopt)); }

void OrderServiceTestBase::openOrder(const Json& json) {
  server->putOrder(json);
  const QString id = QString::fromStdString(json["id"].get<std::string>());
  server->lock(QStringLiteral("pos-1"), id);
  service->setState(Order::fromJson(json));
  server->clearRequests();
}

std::shared_ptr<SelectedDetailItems> OrderServiceTestBase::detailItems() {
  return Providers::read<SelectedDetailItems>(SelectedDetailItems::providerName);
}

std::shared_ptr<SelectedOrderDetails> OrderServiceTestBase::orderLines() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}

std::shared_ptr<SeatNumber> OrderServiceTestBase::seatNumber() { return SeatNumber::read(); }

OrderDetail::Ptr OrderServiceTestBase::stateLine(const QString& id) const { return service->state()->getDetail(id); }

int OrderServiceTestBase::_count(const QString& pathStart, const QByteArray& posId) const {
  int n = 0;
  for (const FakeRequest& r : server->requests()) {
    if (r.method == "GET" && r.path.startsWith(pathStart) && r.header("pos_id") == posId) ++n;
  }
  return n;
}

}  // namespace order_service_fixture
