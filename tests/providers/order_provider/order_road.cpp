/*
 * Builds the orders and lines that the tests give to the fake store server, records what the order
 * state asks of the kitchen printer, and sets up the fixture around both. Each test gets a new
 * printer and holder with a staff member signed in, and openOrder then brings an order onto the
 * server and into the holder. Each recorded print notes how many requests the server had received,
 * so a test can check whether a print came before or after a request.
 */
#include "order_road.h"

namespace order_road {

// The subtotal follows the quantity, so three pieces give 13.5. The second is padded to two
// digits, 5 becoming 10:00:05, and has to stay within 0 to 59 to give a valid time.
Json roadLine(const QString& id, const QString& status, int addedSecond, qint64 quantity) {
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

Json roadOrder(const QString& id, Json seats, const QString& orderNumber) {
  Json o = FakeStoreServer::newOrder(id);
  o["orderNumber"] = orderNumber.toStdString();
  o["seatList"] = std::move(seats);
  return o;
}

QCoro::Task<> RecordingPrinter::printRunner(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>) {
  // Recorded before the failure is thrown, so a failed print still appears in the calls.
  _record("runner", lines, false);
  if (failRunner) throw std::runtime_error("no kitchen layout");
  co_return;
}

QCoro::Task<> RecordingPrinter::printPacker(Order::Ptr, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory>,
                                            bool ignoreChangeCheck) {
  _record("packer", lines, ignoreChangeCheck);
  co_return;
}

QCoro::Task<> RecordingPrinter::printSlip(Order::Ptr) {
  _record("slip", {}, false);
  co_return;
}

QCoro::Task<> RecordingPrinter::printVoid(Order::Ptr, QList<OrderDetail::Ptr> lines, QString reason) {
  _record("void " + reason, lines, false);
  co_return;
}

QCoro::Task<> RecordingPrinter::openCashDrawer() {
  _record("drawer", {}, false);
  co_return;
}

void RecordingPrinter::_record(const QString& what, const QList<OrderDetail::Ptr>& lines, bool ignore) {
  Call c{what, {}, int(_server->requests().size()), ignore};
  // A line without an id is recorded as an empty string, so the list keeps one entry per line in
  // the order printed.
  for (const OrderDetail::Ptr& l : lines) c.lineIds.append(l->id.value_or(QString()));
  calls.append(c);
}

OrderRoadTest::OrderRoadTest() = default;
OrderRoadTest::~OrderRoadTest() = default;

void OrderRoadTest::SetUp() {
  HttpTestBase::SetUp();
  // Clears provider state left by an earlier test before the providers are defined and the staff
  // member signs in through them.
  Providers::reset();
  TakingOrder::defineProviders();
  StaffService::defineProvider();
  signIn();
  printer = std::make_shared<RecordingPrinter>(server.get());
  holder = std::make_shared<TakingOrder>(printer);
}

void OrderRoadTest::TearDown() {
  holder.reset();
  Providers::reset();
  HttpTestBase::TearDown();
}

void OrderRoadTest::signIn() { run(StaffService::read()->setStaff(signedInStaff())); }

void OrderRoadTest::signOut() { run(StaffService::read()->setStaff(std::nullopt)); }

SelectedOrderItems& OrderRoadTest::selection() { return *SelectedOrderItems::read(); }

qint64 OrderRoadTest::seatNumber() { return SeatNumber::read()->state(); }

void OrderRoadTest::openOrder(const Json& order) {
  server->putOrder(order);
  // The lock is placed for terminal "pos-1" before the holder subscribes to the order.
  server->lock(QStringLiteral("pos-1"), QString::fromStdString(order["id"].get<std::string>()));
  run(holder->subscribeToOrder(QString::fromStdString(order["id"].get<std::string>())));
  // Drops the requests made by opening, so a test counts only its own.
  server->clearRequests();
}

SelectedOrderItem::Ptr OrderRoadTest::item(const QString& id, const QString& type, std::optional<QString> parentPath,
                                           std::optional<qint64> seat, std::optional<qint64> itemId) {
  auto s = std::make_shared<SelectedOrderItem>();
  s->rowId = id;
  s->rowType = type;
  s->parentPath = std::move(parentPath);
  s->seatIndex = seat;
  s->rowItemId = itemId;
  return s;
}

}  // namespace order_road
