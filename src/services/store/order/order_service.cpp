/*
 * Holds the terminal's current order and runs the store calls that fetch, lock, change and leave
 * it. A typical edit awaits an API call, checks through a QPointer that the service still exists,
 * then puts the answer into the shared state, which setState announces with changed(). The list
 * queries and the OrderService2 functions hand their answers straight back without storing them
 * here. Leaving an order also involves the lock, the session and the selection holders, and there
 * the order of steps matters.
 */
#include "services/store/order/order_service.h"

#include <QPointer>

#include <exception>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/order_session.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/staff_service/staff_service.h"
#include "services/store/lock/lock_service.h"
#include "services/store/report/report_service.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

void OrderService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<OrderService>(); });
  defineSelectionProviders();
  LockService::defineProvider();
  SecondaryScreenService::defineProvider();
}

std::shared_ptr<OrderService> OrderService::read() { return Providers::read<OrderService>(providerName); }

// The state starts as a default order, so state() can be dereferenced before anything has been
// fetched.
OrderService::OrderService(QObject* parent) : StateHolder(parent), _state(build()) {}

Order::Ptr OrderService::build() { return std::make_shared<Order>(); }

void OrderService::setState(Order::Ptr order) {
  // Null is replaced by a fresh default order, which keeps the state non-null. The assignment
  // comes before the signal so that listeners calling state() see the new order.
  _state = order ? std::move(order) : build();
  emit changed();
}

// --- lists ---------------------------------------------------------------------------

QCoro::Task<QList<SimpleOrder>> OrderService::getSimpleOrders(DateTime start, DateTime end) const {
  co_return co_await OrderApi().getSimpleOrders(start, end);
}

QCoro::Task<QList<SimpleOrder>> OrderService::getOrdersSinceLastCloseout(DateTime end) const {
  // The close-out time must arrive first, since it is the start of the range asked for next.
  const DateTime start = co_await ReportService::getLastCloseoutTime();
  co_return co_await getSimpleOrders(start, end);
}

// Filters the list since the last close-out, keeping its order. All three conditions must hold: an
// open "bar" order with an authorized amount of 25 is kept, while the same order with 0 is
// dropped, as is one whose status is "paid".
QCoro::Task<QList<SimpleOrder>> OrderService::getOpenBarTabs(DateTime now) const {
  const QList<SimpleOrder> listed = co_await getOrdersSinceLastCloseout(now);
  QList<SimpleOrder> tabs;
  for (const SimpleOrder& o : listed)
    if (o.orderType == QLatin1String("bar") && o.orderStatus == QLatin1String("open") && o.authorizedAmount > 0)
      tabs.append(o);
  co_return tabs;
}

QCoro::Task<QList<SimpleOrder>> OrderService::getSimpleScheduledOrders(DateTime start, DateTime end) const {
  co_return co_await OrderApi().getSimpleScheduledOrders(start, end);
}

// --- the customer's screens ------------------------------------------------------------

void OrderService::showOrderInSecondaryScreen() { mirrorOrderToCustomerScreens(_state); }

// A null order sends the customer's screens to their main page through the same function that
// shows an order.
void OrderService::showSecondaryScreenMainPage() { mirrorOrderToCustomerScreens(nullptr); }

namespace {

// The staff member signed in now, if any.
std::optional<Staff> _signedIn() { return StaffService::read()->state(); }

// Empty when nobody is signed in. createOrder and deleteOrder still send their request in that
// case, whereas combineOrder refuses to run.
std::optional<QString> _staffName() {
  const std::optional<Staff> staff = _signedIn();
  if (!staff) return std::nullopt;
  return staff->nickName;
}

std::shared_ptr<SelectedOrderDetails> _selectedLines() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}
std::shared_ptr<SelectedDetailItems> _selectedItems() {
  return Providers::read<SelectedDetailItems>(SelectedDetailItems::providerName);
}

}  // namespace

QList<OrderDetail::Ptr> OrderService::seatLines(const Order& order, qint64 seatNumber) {
  // The seat number is a zero-based index. With two seats, 0 and 1 are valid, while -1 and 2 give
  // an empty list instead of reading out of range.
  if (seatNumber < 0 || seatNumber >= order.seatList.size()) return {};
  const OrderSeat::Ptr& seat = order.seatList.at(seatNumber);
  return seat ? seat->detailsList : QList<OrderDetail::Ptr>();
}

// Edits store their answers through this rather than setState, where a null answer would replace
// the current order with a default one.
void OrderService::_store(const Order::Ptr& order) {
  // An empty answer leaves the order on screen as it was.
  if (order) setState(order);
}

// False means either that the server did not release the order or that the call threw; only the
// second is logged here. The text in `after` is used after a suspension and is held as a bare
// pointer, so pass a string literal.
QCoro::Task<bool> OrderService::_unlock(const char* after) {
  try {
    const LockService lock;
    const bool released = co_await lock.unlockOrder();
    co_return released;
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The order was not released after" << after << ":" << e.what();
  }
  co_return false;
}

// --- fetching and locking ------------------------------------------------------------

QCoro::Task<Order::Ptr> OrderService::getOrderById(QString orderId, bool lockOrder) {
  QPointer<OrderService> self(this);
  // With the lock, the lock's answer is the order: an order the store did not let this
  // terminal hold is never put on screen, and OrderNotHeld reaches the caller.
  Order::Ptr order;
  if (lockOrder) {
    order = co_await OrderSession::read()->open(orderId);
  } else {
    order = co_await OrderApi().getOrderById(orderId);
  }
  // A null order is returned without touching the state. If the lock call throws, this point is
  // not reached and the previous order stays on screen.
  if (!self || !order) co_return order;
  setState(order);
  co_return order;
}

QCoro::Task<Order::Ptr> OrderService::getOrderFromVesk() {
  QPointer<OrderService> self(this);
  const Order::Ptr order = co_await OrderApi().getOrder();
  if (self && order) setState(order);
  co_return order;
}

QCoro::Task<bool> OrderService::isOrderPaid(QString orderId) {
  // The fetch also replaces the current state when an order comes back, so asking about another
  // order's payment switches the order held here.
  const Order::Ptr order = co_await getOrderById(orderId, false);
  co_return order && order->orderStatus == QLatin1String("paid");
}

// --- the order as a whole -----------------------------------------------------------------

QCoro::Task<> OrderService::trackingNumber(QString trackingNumber) {
  QPointer<OrderService> self(this);
  const bool stored = co_await OrderApi().tracking(trackingNumber);
  if (!self || !stored) co_return;
  // The change is made on a copy, so code still holding the old order pointer does not see it
  // altered. Copying after the await, from the state as it is then, keeps edits that were stored
  // during the wait.
  auto copy = std::make_shared<Order>(*_state);
  copy->trackingNumber = trackingNumber;
  setState(copy);
}

QCoro::Task<Order::Ptr> OrderService::createOrder(CreateOrderRequest request) {
  QPointer<OrderService> self(this);
  // Overwrites whatever staff name the caller put in the request.
  request.staff = _staffName();
  const Order::Ptr order = co_await OrderApi().createOrder(request);
  if (!self) co_return order;
  _store(order);
  showOrderInSecondaryScreen();
  // The caller gets the state rather than the raw answer: after a null answer that is the order
  // held before the call.
  const Order::Ptr now = _state;
  co_return now;
}

QCoro::Task<bool> OrderService::deleteOrder(QString voidReason) {
  QPointer<OrderService> self(this);
  if (!_state || _state->id.isEmpty()) co_return false;  // no order on screen: nothing to void
  DeleteOrderRequest request;
  request.orderId = _state->id;
  request.voidBy = _staffName();
  request.authorizedBy = QString();
  request.voidReason = voidReason;
  // Kept apart from the state, which may hold another order once the awaits below are done. The
  // log lines and letGo must still name the order that was voided.
  const QString orderId = _state->id;
  // Stays false if the void throws, so a refusal and a failure look the same to the caller.
  bool voided = false;
  try {
    voided = co_await OrderApi().deleteOrder(request, false);
    if (!voided) qCWarning(lcProviders).noquote() << "The store server refused the void of order" << orderId;
  } catch (const std::exception& e) {
    qCWarning(lcProviders).noquote() << "The void of order" << orderId << "failed:" << e.what();
  }
  // Whatever the void's answer, this terminal lets the order go, once: no road out releases it
  // again.
  co_await _unlock("the void");
  // Runs after the release attempt, and also when that attempt failed with a standard exception,
  // because _unlock turns it into false.
  if (self) OrderSession::read()->letGo(orderId);
  co_return voided;
}

QCoro::Task<> OrderService::clearData() {
  QPointer<OrderService> self(this);
  // The failure is kept instead of thrown at once, so that the resets below run first.
  std::exception_ptr unlockError;
  try {
    const LockService lock;
    co_await lock.unlockOrder();
  } catch (...) {
    unlockError = std::current_exception();
  }
  // The terminal leaves the order even when the store server could not be told: the screens
  // must not keep showing it as selected.
  _selectedLines()->resetOrderDetails();
  SeatNumber::read()->resetSeatNumber();
  Providers::read<IsMultiSelect>(IsMultiSelect::providerName)->setState(false);
  _selectedItems()->reset();
  AppWideProviders::holder<CurrentCustomer>(AppWideProviders::currentCustomer)->setCurrentCustomer(nullptr);
  if (self) showSecondaryScreenMainPage();
  // Must stay last: throwing earlier would leave some holders still pointing at the order being
  // left.
  if (unlockError) std::rethrow_exception(unlockError);
}

QCoro::Task<bool> OrderService::holdOrder() { co_return co_await OrderApi().holdOrder(); }

QCoro::Task<bool> OrderService::combineOrder(QList<QString> orderIds) {
  const std::optional<Staff> staff = _signedIn();
  // Checked before the server is called, so nothing is combined without a name. As this is a
  // coroutine, the exception reaches the caller when the task is awaited.
  if (!staff) throw std::runtime_error("Combining orders needs a signed-in staff member");
  const QString name = staff->nickName;
  const Order::Ptr combined = co_await OrderApi().combineOrder(orderIds, name);
  co_return combined != nullptr;
}

QCoro::Task<std::optional<OrderInvalidResponse>> OrderService::isValidOrder() {
  co_return co_await OrderApi().isValid();
}

QCoro::Task<Order::Ptr> OrderService::setTip(double tip) {
  QPointer<OrderService> self(this);
  const Order::Ptr order = co_await OrderApi().setTips(tip);
  if (!self) co_return order;
  _store(order);
  // Like createOrder, this answers with the current state, so a null answer from the store shows
  // up as the unchanged order and not as null.
  const Order::Ptr now = _state;
  co_return now;
}

QCoro::Task<Order::Ptr> OrderService::getSeqNumber() {
  QPointer<OrderService> self(this);
  const Order::Ptr order = co_await OrderApi().getSeqNumber();
  // Unlike setTip, a null answer is passed on, which lets the caller tell that no order came back.
  if (!self || !order) co_return order;
  _store(order);
  co_return order;
}

QCoro::Task<Order::Ptr> OrderService::setCustomerName(QString name) {
  QPointer<OrderService> self(this);
  // The store replaces all four fields at once: the others go back as the order holds them.
  const OrderCustomerRequest request{.customerId = _state->customerID, .name = name, .phone = _state->customerPhone,
                                     .address = _state->customerAddress};
  const Order::Ptr order = co_await OrderApi().setCustomerDetails(request);
  if (!self) co_return order;
  // A null answer leaves the state alone but is still returned to the caller.
  _store(order);
  co_return order;
}

QCoro::Task<bool> OrderService::assignStaff(QString staff) { co_return co_await OrderApi().setStaff(staff); }

QCoro::Task<std::optional<qint64>> OrderService::getPrepTime() { co_return co_await OrderApi().getPrepTime(); }

QCoro::Task<QList<Order::Ptr>> OrderService::getOrdersByDate(QString start, QString end,
                                                             std::optional<QString> search) const {
  co_return co_await OrderApi().getOrdersByDate(end, start, search);
}

// --- OrderService2 -------------------------------------------------------------------------

QCoro::Task<Order::Ptr> OrderService2::getOrder(QString orderId) {
  // An id fetches that order without locking it; an empty id falls through to the order this
  // terminal holds.
  if (!orderId.isEmpty()) co_return co_await OrderApi().getOrderById(orderId);
  co_return co_await OrderApi().getOrder();
}

QCoro::Task<Order::Ptr> OrderService2::subscribeToOrder(QString orderId) {
  // Calls the lock directly instead of going through OrderSession::open, and does not set
  // OrderService's state. A caller that wants the order on screen has to store it.
  co_return co_await OrderApi().lockOrderById(orderId);
}

QCoro::Task<bool> OrderService2::unsubscribeFromOrder() { co_return co_await OrderApi().unlockOrder(); }

QCoro::Task<bool> OrderService2::voidOrder(QString orderId, QString staff, QString voidReason) {
  DeleteOrderRequest request;
  request.orderId = orderId;
  request.voidBy = staff;
  // The same person is recorded as voiding and as authorizing. OrderService::deleteOrder instead
  // leaves the authorizer blank and passes false as the last argument.
  request.authorizedBy = staff;
  request.voidReason = voidReason;
  co_return co_await OrderApi().deleteOrder(request, true);
}

QCoro::Task<bool> OrderService2::updateDueTime(DateTime dueTime, qint64 prepMinutes) {
  co_return co_await OrderApi().updateDueTime(dueTime, prepMinutes);
}

QCoro::Task<bool> OrderService2::markPickupReady(QString orderId) {
  co_return co_await OrderApi().markPickupReady(orderId);
}

QCoro::Task<QList<OrderHistory>> OrderService2::getOrderHistoryByCustomerId(QString customerId) {
  co_return co_await OrderApi().getOrderHistoryByCustomerId(customerId);
}
