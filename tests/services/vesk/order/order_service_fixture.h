#pragma once

// The order service over the fake store server: orders and lines as the store server writes
// them, "Ann" signed in, the selection holders declared, and the lock and unlock requests
// counted per terminal.

#include <QList>
#include <QString>

#include <memory>

#include "models/general/staff/staff.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/http_test_base.h"
#include "services/staff_service/staff_service.h"
#include "services/vesk/order/order_service.h"
#include "support/order_json.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"

namespace order_service_fixture {

inline Json serviceLine(const QString& id, const QString& status = QStringLiteral("new"), qint64 quantity = 1) {
  return Json{{"id", id.toStdString()},   {"menuItemID", 11},       {"menuID", 1},
              {"quantity", quantity},     {"price", 4.5},           {"subtotalAmount", 4.5 * double(quantity)},
              {"sendStatus", status.toStdString()}, {"orderType", "to go"}};
}

// A line with combo sub-lines (id, quantity).
inline Json comboLine(const QString& id, const QList<std::pair<QString, qint64>>& subs, qint64 quantity = 1) {
  Json l = serviceLine(id, QStringLiteral("new"), quantity);
  Json list = Json::array();
  for (const auto& [subId, subQuantity] : subs)
    list.push_back(Json{{"id", subId.toStdString()}, {"quantity", subQuantity}, {"name", "Side"}});
  l["comboDetailsList"] = list;
  return l;
}

using order_json::seat;

// An open order with the given seats (lines in each).
inline Json serviceOrder(const QString& id, Json seats = Json::array(),
                         const QString& orderNumber = QStringLiteral("17")) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderNumber"] = orderNumber.toStdString();
  o["orderType"] = "to go";
  o["seatList"] = std::move(seats);
  return o;
}

class OrderServiceTestBase : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    AppWideProviders::defineAll();
    StaffService::defineProvider();
    OrderService::defineProvider();
    signIn();
    service = OrderService::read();
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  }
  void TearDown() override {
    service.reset();
    Providers::reset();
    HttpTestBase::TearDown();
  }
  static void signIn() {
    run(StaffService::read()->setStaff(signedInStaff()));
  }
  static void signOut() { run(StaffService::read()->setStaff(std::nullopt)); }

  // Puts `json` on the fake server, locked by this terminal, and makes it the state.
  void openOrder(const Json& json) {
    server->putOrder(json);
    const QString id = QString::fromStdString(json["id"].get<std::string>());
    server->lock(QStringLiteral("pos-1"), id);
    service->setState(Order::fromJson(json));
    server->clearRequests();
  }

  // The lock and unlock requests the fake received from terminal `posId`.
  int locks(const QByteArray& posId = "pos-1") const { return _count("/api/order/lock/", posId); }
  int unlocks(const QByteArray& posId = "pos-1") const { return _count("/api/order/unlock", posId); }

  static std::shared_ptr<SelectedDetailItems> detailItems() {
    return Providers::read<SelectedDetailItems>(SelectedDetailItems::providerName);
  }
  static std::shared_ptr<SelectedOrderDetails> orderLines() {
    return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
  }
  static std::shared_ptr<SeatNumber> seatNumber() { return SeatNumber::read(); }
  // The state's line with this id.
  OrderDetail::Ptr stateLine(const QString& id) const { return service->state()->getDetail(id); }

  std::shared_ptr<OrderService> service;

 private:
  int _count(const QString& pathStart, const QByteArray& posId) const {
    int n = 0;
    for (const FakeRequest& r : server->requests()) {
      if (r.method == "GET" && r.path.startsWith(pathStart) && r.header("pos_id") == posId) ++n;
    }
    return n;
  }
};

}  // namespace order_service_fixture
