#pragma once

// The order service on a local store server of its own: the store's payload loaded and its
// manager signed in by passcode, as a terminal starts; orders made at the store by this
// terminal or another, and the requests each terminal sent read from the server's record.

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/staff_service/staff_service.h"
#include "services/store/order/order_service.h"
#include "services/store/store_on_local_server.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace order_service_fixture {

// Items of the demo store: Spring Rolls 6.95, Scallion Pancake 7.25, Edamame 5.50 (without
// options), the Lunch Combo 14.95.
inline constexpr qint64 kSpringRolls = 1001;
inline constexpr qint64 kScallionPancake = 1003;
inline constexpr qint64 kEdamame = 1006;
inline constexpr qint64 kLunchCombo = 1111;

// A line to order: the item, its seat and how many.
struct Take {
  qint64 item;
  qint64 seat = 0;
  qint64 quantity = 1;
};

// One call and the request it must make (the target as sent: path and query).
struct Wire {
  const char* name;
  std::function<void()> call;
  QByteArray method;
  QString target;
  std::optional<Json> body;  // nullopt: no body
};

QString textOf(const Json& value);

class OrderServiceTestBase : public StoreOnLocalServer {
 protected:
  OrderServiceTestBase();
  ~OrderServiceTestBase() override;
  void SetUp() override;
  void TearDown() override;
  // The store's manager ("Manager") signs in with the passcode; signing out leaves nobody.
  static void signIn();
  static void signOut();

  // An order this terminal makes at the store (the type, and a table for a dine-in one) with
  // these lines, locked by it and made the state; the store's order. The record is emptied.
  Json openOrder(const QList<Take>& lines, const QString& orderType = QStringLiteral("to go"),
                 const QString& table = QString());
  // An order another terminal ("pos-A") makes with these lines and leaves; its id.
  QString otherOrder(const QList<Take>& lines = {}, const QString& orderType = QStringLiteral("to go"),
                     const QString& table = QString());
  // The store's order of `id` as it keeps it now.
  Json stored(const QString& id) const;

  // The lock and unlock requests the store received from terminal `device`.
  int locks(const QByteArray& device = kDevice) const;
  int unlocks(const QByteArray& device = kDevice) const;
  // The requests this terminal sent (not its log lines), oldest first; the one of `method`
  // `path` (fails the test unless there is exactly one).
  QList<store_server::HttpCall> sent() const;
  store_server::HttpCall only(const QByteArray& method, const QString& path) const;
  void forgetRequests() const { server->faults().clearRequests(); }
  // Runs every call and checks that it made exactly its one request.
  void checkWire(const QList<Wire>& wires) const;

  static std::shared_ptr<SelectedDetailItems> detailItems();
  static std::shared_ptr<SelectedOrderDetails> orderLines();
  static std::shared_ptr<SeatNumber> seatNumber();
  // The state's line with this id; the id of the state's line at `index` of seat `seat`.
  OrderDetail::Ptr stateLine(const QString& id) const;
  QString lineAt(qint64 seat, int index) const;

  std::shared_ptr<OrderService> service;
};

}  // namespace order_service_fixture
