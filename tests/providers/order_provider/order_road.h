#pragma once

// The order road the order-state tests drive: orders and lines as the store server writes
// them, a kitchen ticket printer that records what it was asked, and the order state set up
// with a signed-in staff member.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

#include "models/general/staff/staff.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/http_test_base.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/staff_service/staff_service.h"
#include "support/order_json.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"

namespace order_road {

inline Json roadLine(const QString& id, const QString& status = QStringLiteral("new"), int addedSecond = 0,
                     qint64 quantity = 1) {
  return Json{{"id", id.toStdString()},
              {"menuItemID", 11},
              {"menuID", 1},
              {"quantity", quantity},
              {"price", 4.5},
              {"subtotalAmount", 4.5 * double(quantity)},
              {"sendStatus", status.toStdString()},
              {"orderType", "to go"},
              {"lastAddedTime", QStringLiteral("2026-12-15T10:00:%1").arg(addedSecond, 2, 10, QChar('0')).toStdString()}};
}

using order_json::seat;

// An open order with the given seats (lines in each).
inline Json roadOrder(const QString& id, Json seats = Json::array(),
                      const QString& orderNumber = QStringLiteral("17")) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderNumber"] = orderNumber.toStdString();
  o["seatList"] = std::move(seats);
  return o;
}

// Records each call with the number of requests the store server had received by then.
class RecordingPrinter : public KitchenTicketPrinter {
 public:
  struct Call {
    QString what;
    QList<QString> lineIds;
    int serverRequests = 0;
    bool ignoreChangeCheck = false;
  };
  explicit RecordingPrinter(FakeStoreServer* server) : _server(server) {}

  QCoro::Task<> printRunner(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>) override {
    _record("runner", lines, false);
    if (failRunner) throw std::runtime_error("no kitchen layout");
    co_return;
  }
  QCoro::Task<> printPacker(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>,
                            bool ignoreChangeCheck) override {
    _record("packer", lines, ignoreChangeCheck);
    co_return;
  }
  QCoro::Task<> printSlip(Order::Ptr) override {
    _record("slip", {}, false);
    co_return;
  }
  QCoro::Task<> openCashDrawer() override {
    _record("drawer", {}, false);
    co_return;
  }

  QList<Call> calls;
  bool failRunner = false;

 private:
  void _record(const QString& what, const QList<OrderDetail::Ptr>& lines, bool ignore) {
    Call c{what, {}, int(_server->requests().size()), ignore};
    for (const OrderDetail::Ptr& l : lines) c.lineIds.append(l->id.value_or(QString()));
    calls.append(c);
  }
  FakeStoreServer* _server;
};

// The order state over the fake store server, with "Ann" signed in.
class OrderRoadTest : public HttpTestBase {
 protected:
  void SetUp() override {
    HttpTestBase::SetUp();
    Providers::reset();
    TakingOrder::defineProviders();
    StaffService::defineProvider();
    signIn();
    printer = std::make_shared<RecordingPrinter>(server.get());
    holder = std::make_shared<TakingOrder>(printer);
  }
  void TearDown() override {
    holder.reset();
    Providers::reset();
    HttpTestBase::TearDown();
  }
  static void signIn() {
    run(StaffService::read()->setStaff(signedInStaff()));
  }
  static void signOut() { run(StaffService::read()->setStaff(std::nullopt)); }
  static SelectedOrderItems& selection() { return *SelectedOrderItems::read(); }
  static qint64 seatNumber() { return SeatNumber::read()->state(); }

  // Puts `order` on the fake server, locked by this terminal, and on screen.
  void openOrder(const Json& order) {
    server->putOrder(order);
    server->lock(QStringLiteral("pos-1"), QString::fromStdString(order["id"].get<std::string>()));
    run(holder->subscribeToOrder(QString::fromStdString(order["id"].get<std::string>())));
    server->clearRequests();
  }

  static SelectedOrderItem::Ptr item(const QString& id, const QString& type, std::optional<QString> parentPath = std::nullopt,
                                     std::optional<qint64> seat = std::nullopt, std::optional<qint64> itemId = std::nullopt) {
    auto s = std::make_shared<SelectedOrderItem>();
    s->rowId = id;
    s->rowType = type;
    s->parentPath = std::move(parentPath);
    s->seatIndex = seat;
    s->rowItemId = itemId;
    return s;
  }

  std::shared_ptr<RecordingPrinter> printer;
  std::shared_ptr<TakingOrder> holder;
};

}  // namespace order_road
