#pragma once

// The order road the order-state tests drive: orders and lines as the store server writes
// them, a kitchen ticket printer that records what it was asked, and the order state set up
// with a signed-in staff member.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <stdexcept>

#include "models/staff/staff.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/http/http_test_base.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/staff_service/staff_service.h"
#include "support/order_json.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"

namespace order_road {

// A line as the store server writes it (item 11 of menu 1 at 4.50, to go).
Json roadLine(const QString& id, const QString& status = QStringLiteral("new"), int addedSecond = 0,
              qint64 quantity = 1);

using order_json::seat;

// An open order with the given seats (lines in each).
Json roadOrder(const QString& id, Json seats = Json::array(), const QString& orderNumber = QStringLiteral("17"));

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

  QCoro::Task<> printRunner(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>) override;
  QCoro::Task<> printPacker(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>,
                            bool ignoreChangeCheck) override;
  QCoro::Task<> printSlip(Order::Ptr) override;
  QCoro::Task<> openCashDrawer() override;
  QCoro::Task<> printVoid(Order::Ptr, QList<OrderDetail::Ptr> lines, QString reason) override;

  QList<Call> calls;
  bool failRunner = false;

 private:
  void _record(const QString& what, const QList<OrderDetail::Ptr>& lines, bool ignore);
  FakeStoreServer* _server;
};

// The order state over the fake store server, with "Ann" signed in.
class OrderRoadTest : public HttpTestBase {
 protected:
  OrderRoadTest();
  ~OrderRoadTest() override;
  void SetUp() override;
  void TearDown() override;
  static void signIn();
  static void signOut();
  static SelectedOrderItems& selection();
  static qint64 seatNumber();

  // Puts `order` on the fake server, locked by this terminal, and on screen.
  void openOrder(const Json& order);

  static SelectedOrderItem::Ptr item(const QString& id, const QString& type, std::optional<QString> parentPath = std::nullopt,
                                     std::optional<qint64> seat = std::nullopt, std::optional<qint64> itemId = std::nullopt);

  std::shared_ptr<RecordingPrinter> printer;
  std::shared_ptr<TakingOrder> holder;
};

}  // namespace order_road
