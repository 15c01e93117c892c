#pragma once

// The order service over the fake store server: orders and lines as the store server writes
// them, "Ann" signed in, the selection holders declared, and the lock and unlock requests
// counted per terminal.

#include <QList>
#include <QString>

#include <memory>

#include "models/staff/staff.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/http_test_base.h"
#include "services/staff_service/staff_service.h"
#include "services/store/order/order_service.h"
#include "support/order_json.h"
#include "utils/async/providers.h"
#include "services/staff_service/signed_in_staff.h"

namespace order_service_fixture {

// A line of item 11 of menu 1 at 4.50, to go.
Json serviceLine(const QString& id, const QString& status = QStringLiteral("new"), qint64 quantity = 1);

// A line with combo sub-lines (id, quantity).
Json comboLine(const QString& id, const QList<std::pair<QString, qint64>>& subs, qint64 quantity = 1);

using order_json::seat;

// An open to-go order with the given seats (lines in each).
Json serviceOrder(const QString& id, Json seats = Json::array(), const QString& orderNumber = QStringLiteral("17"));

class OrderServiceTestBase : public HttpTestBase {
 protected:
  OrderServiceTestBase();
  ~OrderServiceTestBase() override;
  void SetUp() override;
  void TearDown() override;
  static void signIn();
  static void signOut();

  // Puts `json` on the fake server, locked by this terminal, and makes it the state.
  void openOrder(const Json& json);

  // The lock and unlock requests the fake received from terminal `posId`.
  int locks(const QByteArray& posId = "pos-1") const { return _count("/api/order/lock/", posId); }
  int unlocks(const QByteArray& posId = "pos-1") const { return _count("/api/order/unlock", posId); }

  static std::shared_ptr<SelectedDetailItems> detailItems();
  static std::shared_ptr<SelectedOrderDetails> orderLines();
  static std::shared_ptr<SeatNumber> seatNumber();
  // The state's line with this id.
  OrderDetail::Ptr stateLine(const QString& id) const;

  std::shared_ptr<OrderService> service;

 private:
  int _count(const QString& pathStart, const QByteArray& posId) const;
};

}  // namespace order_service_fixture
