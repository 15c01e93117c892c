/*
 * Holds the order on screen and runs the store calls that create, open, change, void and release
 * it. Calls that answer with an order take a number from `startCall` before they are sent, and
 * `updateState` uses it to refuse an answer older than the one applied last. Where the store only
 * answers yes or no, as in `setStaff`, a copy of the current order is patched instead. The holder
 * can be destroyed during a wait, so a QPointer is tested before members are touched again.
 * Opening an order resets the shared selection and seat, while adding or replacing a line moves
 * the selection to it.
 */
#include "providers/order_provider/taking_order.h"

#include "providers/order_provider/order_session.h"

#include <QLoggingCategory>
#include <QPointer>

#include <algorithm>
#include <exception>
#include <functional>

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/staff/staff.h"
#include "models/store/data/data.h"
#include "models/store/order/create_order_request.h"
#include "models/store/order_detail/full_detail_request.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "providers/order_provider/order_detail_request.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/api_service.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/secondary_screen_service/customer_screens.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/staff_service/staff_service.h"
#include "utils/alert_sink.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

Q_LOGGING_CATEGORY(lcTakingOrder, "pos.taking_order")

namespace {

// Throws when the holder went away while a call was in flight.
void _checkAlive(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

}  // namespace

// One map for the whole process, built on first use. Callers get a reference to it, so a change
// made through one caller is seen by the others.
QHash<QString, OrderDetail::Ptr>& orderDetailsSnapshot() {
  static QHash<QString, OrderDetail::Ptr> snapshot;
  return snapshot;
}

void TakingOrder::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<TakingOrder>(); });
}

void TakingOrder::defineProviders() {
  defineProvider();
  defineSelectionProviders();
  OrderDetailRequest::defineProvider();
  SecondaryScreenService::defineProvider();
}

std::shared_ptr<TakingOrder> TakingOrder::read() { return Providers::read<TakingOrder>(providerName); }

// Holders passed as null stay empty here and are looked up through their providers on first use. A
// null printer is resolved anew each time `voidOrder` prints.
TakingOrder::TakingOrder(std::shared_ptr<KitchenTicketPrinter> printer, std::shared_ptr<SelectedOrderItems> selection,
                         std::shared_ptr<SeatNumber> seat)
    : _api(std::make_unique<ApiService>()),
      _printer(std::move(printer)),
      _selectionHolder(std::move(selection)),
      _seatNumber(std::move(seat)) {}

TakingOrder::~TakingOrder() = default;

// --- the update rule -----------------------------------------------------------------------

bool TakingOrder::updateState(Order::Ptr order, bool allowNullState, quint64 call) {
  // Zero means the caller has no call number, as with a local patch. It takes a fresh one and so
  // counts as the newest change.
  if (call == 0) call = startCall();
  bool replaced = false;
  // Suppose calls 5 and 6 are in flight and 6 answers first: `_applied` becomes 6, and the later
  // answer to 5 fails this test. An equal number passes. A null order gets through only with
  // `allowNullState`; otherwise the order on screen stays.
  if ((order || allowNullState) && call >= _applied) {
    _state = std::move(order);
    _applied = call;
    replaced = true;
    // Done before `changed` is emitted, so listeners that look up a reference already find the new
    // order's line.
    if (_state) _selection().rebindReferences(*_state);
    if (_state && LocalStorage::isDemoMode()) _keepDemoOrder(_state);
  } else if (order && call < _applied) {
    qCInfo(lcTakingOrder) << "An answer older than the order on screen was left out";
  }
  // The customer screens are refreshed even when the order was refused; `changed` is emitted only
  // after a real replacement.
  _mirror();
  if (replaced) emit changed();
  return replaced;
}

// Many calls end with this instead of returning the answer itself: if `updateState` refused a null
// or late answer, the caller still gets the order on screen. It throws when there is none.
Order::Ptr TakingOrder::requireOrder() const {
  if (!_state) throw TakingOrderError("There is no order on screen");
  return _state;
}

void TakingOrder::_mirror() { mirrorOrderToCustomerScreens(_state); }

SelectedOrderItems& TakingOrder::_selection() const {
  // Looked up once and then kept, so later calls use the same holder. The cast allows this caching
  // from a const method.
  if (!_selectionHolder) const_cast<TakingOrder*>(this)->_selectionHolder = SelectedOrderItems::read();
  return *_selectionHolder;
}

SeatNumber& TakingOrder::_seatHolder() const {
  if (!_seatNumber) const_cast<TakingOrder*>(this)->_seatNumber = SeatNumber::read();
  return *_seatNumber;
}

qint64 TakingOrder::_seat() const { return _seatHolder().state(); }

std::optional<Staff> TakingOrder::_staff() const { return StaffService::read()->state(); }

// Callers that need a name ask for it before sending, so a missing sign-in throws before the store
// is changed.
QString TakingOrder::_requireStaff() const {
  const std::optional<Staff> staff = _staff();
  if (!staff) throw TakingOrderError("No staff member is signed in");
  return staff->nickName;
}

// Compares the time each line was last added and skips lines without one. The comparison is
// strict, so on a tie the first line found wins: times 100, 300, 300 select the second line. If no
// line has a time, the selection is left alone.
void TakingOrder::_selectNewestLine(qint64 seat) {
  if (!_state) return;
  OrderDetail::Ptr newest;
  for (const OrderDetail::Ptr& line : _state->getDetails()) {
    if (!line || !line->lastAddedTime) continue;
    if (!newest || line->lastAddedTime->fieldMicros() > newest->lastAddedTime->fieldMicros()) newest = line;
  }
  if (newest) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *newest));
}

// Shared body for the `OrderApi` calls that take a list of detail requests; `call` points to the
// member function to run. A null answer leaves the order as it was, and the method then throws
// only if no order is on screen.
QCoro::Task<Order::Ptr> TakingOrder::_batch(
    QCoro::Task<Order::Ptr> (OrderApi::*call)(const QList<UpdateDetailRequest>&) const,
    QList<UpdateDetailRequest> requests) {
  QPointer<TakingOrder> self(this);
  // Taken before the wait, so numbers follow the order of sending and not the order in which
  // answers arrive.
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await (api.*call)(requests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// --- lifecycle -----------------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::createOrder(QString orderType) {
  CreateOptions options;
  co_return co_await createOrder(std::move(orderType), options);
}

QCoro::Task<Order::Ptr> TakingOrder::createOrder(QString orderType, CreateOptions options) {
  QPointer<TakingOrder> self(this);
  CreateOrderRequest request;
  request.staff = _requireStaff();
  request.orderType = orderType;
  request.guests = options.guests;
  request.tableName = options.tableName;
  request.customerId = options.customerId;
  request.customerName = options.customerName;
  request.customerPhone = options.customerPhone;
  request.customerAddress = options.customerAddress;
  request.deliveryFee = options.deliveryFee;
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.createOrder(request);
  _checkAlive(self);
  updateState(answer, false, number);
  // Decides whether the new order carries anything that identifies it. An empty table name counts
  // as none, while a customer field counts as soon as it is set. Guests and delivery fee do not
  // count.
  const bool named = !options.tableName.value_or(QString()).isEmpty() || options.customerId || options.customerName ||
                     options.customerPhone || options.customerAddress;
  // Remembers the id of an order made without such details, for `_voidIfBare` to compare on
  // leaving. A named order or a null answer clears the earlier id.
  _madeBare = !named && answer ? answer->id : QString();
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<bool> TakingOrder::_voidIfBare() {
  const Order::Ptr order = _state;
  // Only the order last made bare by this holder qualifies. The empty id is ruled out separately
  // because `_madeBare` is itself empty when there is nothing to void, and the two would match.
  if (LocalStorage::isDemoMode() || !order || order->id.isEmpty() || order->id != _madeBare) co_return false;
  // Cleared before anything is sent, so a bare order gets at most one attempt, whether it is
  // voided, refused or found to hold lines or payments.
  _madeBare.clear();
  const bool holdsNothing = order->detailList().isEmpty() && order->paymentList.isEmpty() && order->paidAmount <= 0;
  if (!holdsNothing) co_return false;
  QPointer<TakingOrder> self(this);
  DeleteOrderRequest request;
  request.orderId = order->id;
  try {
    request.voidBy = _requireStaff();
  } catch (const std::exception&) {
    // Whoever made it signed out meanwhile: the void goes without a name.
  }
  request.authorizedBy = QString();
  request.voidReason = QStringLiteral("Empty order");
  bool voided = false;
  // A failed void is logged and not thrown, so `leaveOrder` still goes on to release the order.
  try {
    const OrderApi api = _api->order();
    voided = co_await api.deleteOrder(request, false);
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder).noquote() << "The empty order" << order->id << "was not voided:" << e.what();
  }
  if (!self) co_return voided;
  if (!voided) qCWarning(lcTakingOrder).noquote() << "The empty order" << order->id << "stays open at the store";
  co_return voided;
}

QCoro::Task<Order::Ptr> TakingOrder::subscribeToOrder(QString orderId) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  // Lock and read are one call: a refused lock throws OrderNotHeld and nothing is shown.
  const std::shared_ptr<OrderSession> session = OrderSession::read();
  Order::Ptr answer = co_await session->open(orderId);
  _checkAlive(self);
  // Null is allowed here: an open that answers without an order clears the screen instead of
  // leaving the previous order up.
  updateState(answer, true, number);
  _seatHolder().resetSeatNumber();
  _selection().resetSelection();
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<bool> TakingOrder::unsubscribeFromOrder(bool forceUnlock) {
  if (LocalStorage::isDemoMode()) co_return true;
  // `forceUnlock` sends the release even when no order is on screen; without it there is nothing
  // to release and the answer is false.
  if (!_state && !forceUnlock) co_return false;
  QPointer<TakingOrder> self(this);
  // Read before the wait, since `_state` can be replaced while the release is on its way, and the
  // session must let go of the order that was released.
  const QString releasing = _state ? _state->id : QString();
  const OrderApi api = _api->order();
  const bool released = co_await api.unlockOrder();
  _checkAlive(self);
  // A refused release changes nothing on screen here; `leaveOrder` does its own clearing in that
  // case.
  if (!released) co_return false;
  // Released once: the lease of the order's pages has nothing left to release.
  OrderSession::read()->letGo(releasing);
  // Numbered after the release: an edit that answered while the release was on its way is no
  // newer than the clearing, and never puts the released order back on screen.
  updateState(nullptr, true, startCall());
  _seatHolder().resetSeatNumber();
  _selection().resetSelection();
  co_return true;
}

QCoro::Task<bool> TakingOrder::leaveOrder(bool forceUnlock) {
  // A second leave that starts while the first is waiting returns false at once, so the void and
  // the release are not sent twice.
  if (_leaving) co_return false;
  if (!_state && !forceUnlock) co_return false;
  QPointer<TakingOrder> self(this);
  _leaving = true;
  bool released = false;
  try {
    // An order made here that never held anything goes away; the release follows as ever.
    co_await _voidIfBare();
    // If the holder went away during the void, no member may be touched, so the release is not
    // attempted.
    if (!self) co_return released;
    released = co_await unsubscribeFromOrder(forceUnlock);
  } catch (const std::exception& e) {
    qCWarning(lcTakingOrder).noquote() << "The order was not released on leaving it:" << e.what();
  }
  if (!self) co_return released;
  // Reached after success and after a caught exception alike. Were it skipped, every later leave
  // would return false.
  _leaving = false;
  // `unsubscribeFromOrder` clears the screen only after a successful release, so a refusal or an
  // exception is handled here. The fresh number makes answers to calls still in flight older than
  // the clearing, and they cannot bring the order back.
  if (!released) {
    if (_state) qCWarning(lcTakingOrder).noquote() << "The order" << _state->id << "is left unreleased; it is off the screen";
    updateState(nullptr, true, startCall());
    _seatHolder().resetSeatNumber();
    _selection().resetSelection();
  }
  co_return released;
}

// Reads the held order again and keeps the selection and seat; `getOrderFromVesk` does the same
// and then resets both. A null answer clears the screen.
QCoro::Task<Order::Ptr> TakingOrder::refreshHeldOrder() {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.getOrder();
  _checkAlive(self);
  updateState(answer, true, number);
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::getOrderFromVesk() {
  QPointer<TakingOrder> self(this);
  co_await refreshHeldOrder();
  _checkAlive(self);
  _seatHolder().resetSeatNumber();
  _selection().resetSelection();
  Order::Ptr out = _state;
  co_return out;
}

// A null order is not applied: the current one is returned, or an error is thrown when there is
// none.
QCoro::Task<Order::Ptr> TakingOrder::setOrder(Order::Ptr order) {
  updateState(std::move(order));
  co_return requireOrder();
}

QCoro::Task<std::optional<OrderInvalidResponse>> TakingOrder::validateOrder() {
  if (LocalStorage::isDemoMode()) co_return OrderInvalidResponse{};
  const OrderApi api = _api->order();
  std::optional<OrderInvalidResponse> answer = co_await api.isValid();
  co_return answer;
}

QCoro::Task<Order::Ptr> TakingOrder::reopenOrder() {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.reopenOrder();
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::voidOrder(QString reason, std::optional<QString> approvedBy, bool doPrint) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  const QString stamp = _requireStaff();
  const QString orderId = current->id;
  const OrderApi api = _api->order();
  // Without a separate approver, the signed-in staff member is recorded as authorizing the void
  // too.
  const DeleteOrderRequest request{
      .orderId = orderId, .voidBy = stamp, .authorizedBy = approvedBy.value_or(stamp), .voidReason = reason};
  const bool voided = co_await api.voidOrder(request, doPrint);
  _checkAlive(self);
  if (!voided) co_return requireOrder();
  // Read again after the wait, because another call may have replaced the order meanwhile. The
  // void fields go onto a copy, so holders of the earlier object do not see it change.
  const Order::Ptr base = requireOrder();
  Order::Ptr copy = base->copyWith([&](Order& o) {
    o.orderStatus = QStringLiteral("void");
    o.voidedByName = stamp;
    o.voidReason = reason;
  });
  updateState(copy);
  if (doPrint) {
    std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
    // The void has already been accepted, so a printer failure becomes an alert and does not make
    // the method throw. This block uses only locals, so it can finish even if the holder is
    // destroyed meanwhile.
    try {
      if (copy->hasPayment(QStringLiteral("cash"))) co_await printer->openCashDrawer();
      const QList<OrderDetail::Ptr> lines = copy->detailList();
      const QList<OrderDetailHistory> none;
      co_await printer->printPacker(copy, lines, none, false);
    } catch (const std::exception& e) {
      AlertSink::failed(QStringLiteral("The void ticket could not be printed: %1").arg(QString::fromUtf8(e.what())));
    }
    co_await api.incrementPrintCount(orderId);
    _checkAlive(self);
  }
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::combineOrder(QList<QString> orderIds) {
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.combineOrder(orderIds, stamp);
  _checkAlive(self);
  // No combined order back is a refusal, never the order on screen as if combined.
  if (!answer) throw TakingOrderError("The store server did not combine the orders");
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::reorder(QString orderId, bool remark) {
  QPointer<TakingOrder> self(this);
  // Unlike `createOrder`, this works with nobody signed in and then sends an empty name.
  const std::optional<Staff> staff = _staff();
  const QString stamp = staff ? staff->nickName : QString();
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.reorderByOrderId(orderId, remark, stamp);
  _checkAlive(self);
  updateState(answer, true, number);
  _selection().resetSelection();
  _seatHolder().resetSeatNumber();
  Order::Ptr out = _state;
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::setTable(QString tableName) {
  QPointer<TakingOrder> self(this);
  const Order::Ptr current = requireOrder();
  // Orders that are not table orders come back unchanged, with no request sent.
  if (!current->isTableOrder()) co_return current;
  const OrderApi api = _api->order();
  const QString orderId = current->id;
  // The table belongs to the party, so the party is found first and the table is then set through
  // it. With no party the order stays as it is.
  const std::optional<Party> party = co_await api.getPartyByOrderId(orderId);
  _checkAlive(self);
  if (!party) co_return requireOrder();
  const QString partyId = party->id.value_or(QString());
  const PartyApi parties = _api->party();
  bool done = false;
  if (current->orderType == QLatin1String("bar")) {
    done = co_await parties.createBarTable(partyId, tableName);
  } else {
    done = co_await parties.createTable(partyId, tableName);
  }
  _checkAlive(self);
  if (done) {
    // Two waits have passed since `current` was read, so the table name is put on the order now on
    // screen; patching `current` could undo a newer answer.
    const Order::Ptr now = requireOrder();
    updateState(now->copyWith([&](Order& o) { o.tableName = tableName; }));
  }
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setStaff(QString nickName) {
  QPointer<TakingOrder> self(this);
  const OrderApi api = _api->order();
  const bool done = co_await api.setStaff(nickName);
  _checkAlive(self);
  const Order::Ptr now = requireOrder();
  if (done) updateState(now->copyWith([&](Order& o) { o.serverName = nickName; }));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setGuests(qint64 guests) {
  // Demo mode leaves before a call number is taken or a request is sent.
  if (LocalStorage::isDemoMode()) co_return co_await setDemoGuests(guests);
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.setGuestNumber(guests);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setOrderType(QString orderType, std::optional<QString> tableName) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.setOrderType(orderType, tableName);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setCustomerDetails(std::optional<QString> id, std::optional<QString> name,
                                                        std::optional<QString> phone, std::optional<QString> address) {
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  const OrderCustomerRequest request{.customerId = id, .name = name, .phone = phone, .address = address};
  Order::Ptr answer = co_await api.setCustomerDetails(request);
  _checkAlive(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// --- whole-line bodies ---------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::createOrderDetail(OrderDetailReqBody body) {
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  // Read once before the wait: the request and the later selection then use the same seat, even if
  // the current seat moves while the call is in flight.
  const qint64 seat = _seat();
  if (!body.menuItemId || !body.menuId) throw TakingOrderError("The line has no menu or menu item");
  const std::optional<QString> orderType = _state ? std::optional<QString>(_state->orderType) : std::nullopt;
  const std::optional<FullDetailRequest> request = FullDetailRequest::fromReqBody(body, seat, orderType, stamp);
  if (!request) throw TakingOrderError("The line has no menu or menu item");
  const QList<FullDetailRequest> bodies{*request};
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.createOrderDetails(bodies);
  _checkAlive(self);
  updateState(answer, false, number);
  // Works on the order on screen and not on `answer`, so if a newer answer was applied first, the
  // line is picked from that newer order.
  _selectNewestLine(seat);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::replaceOrderDetail(QString detailId, OrderDetailReqBody body) {
  QPointer<TakingOrder> self(this);
  (void)_staff();
  const qint64 seat = _seat();
  const OrderDetailReqBody merged = body.withMergedModifiers();
  // Only the fields copied below are sent; others in `merged` stay at their defaults. A field
  // added to the body type must be copied here as well to reach the store.
  OrderDetailReqBody sent;
  sent.variantId = merged.variantId;
  sent.quantity = merged.quantity;
  sent.weight = merged.weight;
  sent.basePrice = merged.basePrice;
  sent.modifierTotal = merged.modifierTotal;
  sent.total = merged.total;
  sent.menuId = merged.menuId;
  sent.menuItemId = merged.menuItemId;
  sent.note = merged.note;
  sent.modifierList = merged.modifierList;
  sent.comboDetailsList = merged.comboDetailsList;
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.replaceOrderDetail(detailId, sent);
  _checkAlive(self);
  updateState(answer, false, number);
  const Order::Ptr now = requireOrder();
  OrderDetail::Ptr found;
  int matches = 0;
  for (const OrderDetail::Ptr& line : now->getDetails()) {
    if (line && line->id == detailId) {
      found = line;
      ++matches;
    }
  }
  // The selection moves only when exactly one line has this id. With none, or with two, it stays
  // as it was.
  if (matches == 1) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *found));
  co_return requireOrder();
}
