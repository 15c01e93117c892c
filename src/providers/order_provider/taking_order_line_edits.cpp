// The edits of chosen lines of the order on screen: comps, seats, quantities, prices, notes,
// deletions and transfers.
#include "providers/order_provider/taking_order.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <functional>

#include "local_storage/local_storage.h"
#include "models/menu/menu_item.h"
#include "models/staff/staff.h"
#include "models/store/order_detail/add_item_request.h"
#include "models/store/order_detail/break_line_request.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order_line_kinds.h"
#include "services/http/api_service/api_service.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "utils/alert_sink.h"
#include "utils/log_categories.h"

namespace {

// The row kinds that can carry a note; addItemNote leaves other rows out of its batch.
bool _isLineNoteKind(const QString& kind) {
  using namespace taking_order_lines;
  return kind == kDetail || kind == kComboDetail || kind == kModifier || kind == kComboModifier;
}

// A request naming the selected row by its own id, kind and parent path.
UpdateDetailRequest _ownRowRequest(const SelectedOrderItem& line) {
  UpdateDetailRequest r;
  r.itemID = line.rowId;
  r.itemType = line.rowType;
  // Copied as it stands, so a row without a parent path sends none.
  r.detailParentID = line.parentPath;
  return r;
}

}  // namespace

// --- line edits ----------------------------------------------------------------------------

QList<UpdateDetailRequest> TakingOrder::_detailRequests(const QList<SelectedOrderItem::Ptr>& lines,
                                                        const std::function<void(UpdateDetailRequest&)>& fill) const {
  // Rows that are null or not item lines are dropped, so the result can be empty. The callers pass
  // it to _batch either way.
  QList<UpdateDetailRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != taking_order_lines::kDetail) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.itemType = taking_order_lines::kDetail;
    // Runs after the id and kind are set and before the staff stamp, so whatever fill writes, the
    // staff value comes from _requireStaff. It has finished for all rows when this method returns,
    // which is why callers may capture their own parameters by reference.
    fill(r);
    r.staff = _requireStaff();
    requests.append(r);
  }
  return requests;
}

// Comps item lines only; modifiers and combo choices among the chosen rows are passed over. The
// name is a fixed label, the same for each comped line.
QCoro::Task<Order::Ptr> TakingOrder::compItems(QList<SelectedOrderItem::Ptr> lines) {
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != taking_order_lines::kDetail) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.name = QStringLiteral("Comp Item");
    r.staff = _requireStaff();
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updatePosComps, requests);
}

// Comps the order as a whole, so it takes no rows and goes straight to the order API instead of
// through _batch.
QCoro::Task<Order::Ptr> TakingOrder::compOrder() {
  // The holder can be destroyed while the call is in flight, and QPointer turns null when that
  // happens. The same steps recur in the other direct calls: guard first, call number before the
  // request, holder check right after the await, and only then a touch of the object's members.
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  // Drawn before the request goes out and handed to updateState with the answer, so the answer
  // carries the number of the call it belongs to.
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.setComp(stamp);
  // Must stand before updateState: that is a member call, and on a destroyed holder it would use
  // freed memory.
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// In demo mode the seat change is made locally; otherwise each item line becomes one request with
// the same target seat.
QCoro::Task<Order::Ptr> TakingOrder::reseatItems(QList<SelectedOrderItem::Ptr> lines, qint64 seat) {
  if (LocalStorage::isDemoMode()) co_return co_await reseatDemoItems(lines, seat);
  const OrderApi::Batch requests = _detailRequests(lines, [seat](UpdateDetailRequest& r) { r.seat = seat; });
  co_return co_await _batch(&OrderApi::assignItemToSeat, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::orderBySeat() {
  if (LocalStorage::isDemoMode()) {
    const Order::Ptr order = requireOrder();
    // An order with no guests recorded still gets one seat: 0 becomes 1, while 4 stays 4. The
    // explicit qint64 lets the literal 1 and the guest count share one type.
    co_return co_await setDemoGuests(std::max<qint64>(1, order->numOfGuest));
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.setSeats();
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// Accepts rows of any kind, unlike the edits built with _detailRequests. A deletion with a
// non-empty reason also prints the packer ticket again, after the answer has come back.
QCoro::Task<Order::Ptr> TakingOrder::deleteItems(QList<SelectedOrderItem::Ptr> lines, std::optional<QString> reason) {
  QPointer<TakingOrder> self(this);
  if (LocalStorage::isDemoMode()) {
    co_await deleteDemoItems(std::move(lines), std::move(reason));
    taking_order_lines::checkHolder(self);
    co_return requireOrder();
  }
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    requests.append(UpdateDetailRequest::createDeleteRequest(*line, _requireStaff(), reason));
  }
  // With nothing to delete, the current order is returned and no request is sent.
  if (requests.isEmpty()) co_return requireOrder();
  Order::Ptr out = co_await _batch(&OrderApi::deleteItems, requests);
  taking_order_lines::checkHolder(self);
  // Printing reads the order from _state, so it has to follow the batch. The holder check above is
  // needed because this is a member call. Afterwards only the local out is used, so no second
  // check follows.
  if (reason && !reason->isEmpty()) co_await _printPackerAgain();
  co_return out;
}

// Prints from the order held at this moment and does nothing when there is none. A printing error
// is shown as an alert and not passed on, so a deletion that succeeded is still reported as done.
QCoro::Task<> TakingOrder::_printPackerAgain() {
  const Order::Ptr order = _state;
  if (!order) co_return;
  // A printer set on this object goes before the installed one. The local shared_ptr keeps it
  // alive until printing ends, even if the holder goes away meanwhile.
  std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  const QList<OrderDetail::Ptr> lines = order->detailList();
  const QList<OrderDetailHistory> none;
  try {
    co_await printer->printPacker(order, lines, none, true);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The packer ticket could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
}

// Each row comes with its own quantity, so one call can set different amounts on different rows.
QCoro::Task<Order::Ptr> TakingOrder::setItemQuantity(Quantities quantities) {
  if (LocalStorage::isDemoMode()) {
    QPointer<TakingOrder> self(this);
    co_await setDemoItemQuantity(std::move(quantities));
    taking_order_lines::checkHolder(self);
    co_return requireOrder();
  }
  OrderApi::Batch requests;
  for (const auto& [line, quantity] : quantities) {
    // Null rows are passed over before the staff call below, whose result is not used here.
    if (!line) continue;
    (void)_requireStaff();
    requests.append(UpdateDetailRequest::createSetQuantityRequest(*line, quantity));
  }
  if (requests.isEmpty()) co_return requireOrder();
  co_return co_await _batch(&OrderApi::updateQuantities, requests);
}

// Gives the same weight to each chosen row, whatever its kind.
QCoro::Task<Order::Ptr> TakingOrder::weightOverrideItems(QList<SelectedOrderItem::Ptr> lines, double weight) {
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    (void)_requireStaff();
    UpdateDetailRequest r = _ownRowRequest(*line);
    // The weight travels in the request's ptn field.
    r.ptn = weight;
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updateWeights, requests);
}

// The type and value are passed on unread in both modes; nothing here checks that they fit
// together.
QCoro::Task<Order::Ptr> TakingOrder::surchargeItems(QList<SelectedOrderItem::Ptr> lines, QString surchargeName,
                                                    QString surchargeType, double value) {
  if (LocalStorage::isDemoMode()) co_return co_await surchargeDemoItems(lines, surchargeName, surchargeType, value);
  const OrderApi::Batch requests = _detailRequests(lines, [&](UpdateDetailRequest& r) {
    r.surchargeName = surchargeName;
    r.surchargeType = surchargeType;
    r.value = value;
  });
  co_return co_await _batch(&OrderApi::updatePosSurcharges, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::discountItems(QList<SelectedOrderItem::Ptr> lines, QString discountName,
                                                   QString discountType, double value) {
  if (LocalStorage::isDemoMode()) co_return co_await discountDemoItems(lines, discountName, discountType, value);
  const OrderApi::Batch requests = _detailRequests(lines, [&](UpdateDetailRequest& r) {
    // A discount's name goes into the general name field, whereas surchargeItems fills a field of
    // its own.
    r.name = discountName;
    r.discountType = discountType;
    r.value = value;
  });
  co_return co_await _batch(&OrderApi::updatePosDiscounts, requests);
}

// Sets one price on all chosen rows, sub-lines included, since only null rows are skipped.
QCoro::Task<Order::Ptr> TakingOrder::priceOverrideItems(QList<SelectedOrderItem::Ptr> lines, double price) {
  if (LocalStorage::isDemoMode()) co_return co_await priceOverrideDemoItems(lines, price);
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    (void)_requireStaff();
    requests.append(UpdateDetailRequest::createPriceOverrideRequest(*line, price));
  }
  co_return co_await _batch(&OrderApi::updatePrices, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::addItemNote(QList<SelectedOrderItem::Ptr> lines, QString note,
                                                 std::optional<double> price) {
  // A note without a price costs 0 in both modes.
  if (LocalStorage::isDemoMode()) co_return co_await addDemoItemNote(lines, note, price.value_or(0.0));
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || !_isLineNoteKind(line->rowType)) continue;
    UpdateDetailRequest r = _ownRowRequest(*line);
    r.note = note;
    r.price = price.value_or(0.0);
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updatePosNotes, requests);
}

// Sends just the ids of the chosen item lines; no order type goes with them. The ids are collected
// before the await, so a later change of selection doesn't affect the call.
QCoro::Task<Order::Ptr> TakingOrder::itemOrderType(QList<SelectedOrderItem::Ptr> lines) {
  QList<QString> ids;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (line && line->rowType == taking_order_lines::kDetail) ids.append(line->rowId);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.setOrderType(ids);
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// Moves lines between orders and returns the store server's yes or no. The order on screen is read
// again only after a yes; a no leaves it as it is.
QCoro::Task<bool> TakingOrder::transferItems(QString targetOrderId, QList<QString> transferedItems,
                                             QList<QString> receivedItems) {
  OrderTransferDetailRequest request;
  request.transferOrderID = targetOrderId;
  request.transferedItems = transferedItems;
  request.receivedItems = receivedItems;
  QPointer<TakingOrder> self(this);
  const OrderApi api = _api->order();
  const bool done = co_await api.transferItems(request);
  taking_order_lines::checkHolder(self);
  if (done) co_await _readAgainAfterTransfer();
  co_return done;
}

// Runs the same steps as transferItems through the bar transfer call.
QCoro::Task<bool> TakingOrder::transferBarItems(QString targetOrderId, QList<QString> transferedItems,
                                                QList<QString> receivedItems) {
  OrderTransferDetailRequest request;
  request.transferOrderID = targetOrderId;
  request.transferedItems = transferedItems;
  request.receivedItems = receivedItems;
  QPointer<TakingOrder> self(this);
  const OrderApi api = _api->order();
  const bool done = co_await api.transferBarItems(request);
  taking_order_lines::checkHolder(self);
  if (done) co_await _readAgainAfterTransfer();
  co_return done;
}

QCoro::Task<> TakingOrder::_readAgainAfterTransfer() {
  // The moved lines and the totals change on the store server only: the order on screen is
  // read again so it no longer shows them. The move itself has happened whatever this read
  // answers.
  const std::optional<QString> id = _state ? std::optional<QString>(_state->id) : std::nullopt;
  // The id is taken after the transfer has come back, so this reads whichever order is held then.
  // With none held, or one without an id, there is nothing to refresh.
  if (!id || id->isEmpty()) co_return;
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  try {
    const OrderApi api = _api->order();
    Order::Ptr fresh = co_await api.getOrderById(*id);
    // Returns quietly where other methods throw through checkHolder: the transfer has succeeded,
    // and its result must still reach the caller.
    if (!self || !fresh) co_return;
    updateState(std::move(fresh), false, number);
  } catch (const std::exception& e) {
    // Logged and dropped, so a failed read doesn't turn a completed transfer into an error.
    qCWarning(lcProviders) << "taking order: the order was not read again after a transfer:" << e.what();
  }
}

// Reads an order without putting it on screen: _state is not changed. No holder guard is needed,
// because after the await only the answer is used. The id is taken by value, so it lives as long
// as the call.
QCoro::Task<Order::Ptr> TakingOrder::fetchOrder(QString orderId) const {
  const OrderApi api = _api->order();
  co_return co_await api.getOrderById(orderId);
}

QCoro::Task<std::optional<DateTime>> TakingOrder::fetchScheduledSendTime(QString orderId) const {
  const OrderApi api = _api->order();
  co_return co_await api.getScheduleOrderTime(orderId);
}

// For callers that have built their requests already; they are sent as given, without the
// filtering done in priceOverrideItems.
QCoro::Task<Order::Ptr> TakingOrder::priceOverrideItemsByUpdateDetailRequest(QList<UpdateDetailRequest> requests) {
  co_return co_await _batch(&OrderApi::updatePrices, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::setItemQuantityByUpdateDetailRequests(QList<UpdateDetailRequest> requests) {
  co_return co_await _batch(&OrderApi::updateQuantities, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::deleteItemByUpdateDetailRequest(UpdateDetailRequest request) {
  QPointer<TakingOrder> self(this);
  // Holds a copy, so the request's own deleteReason can still be read after the await.
  const OrderApi::Batch batch{request};
  Order::Ptr out = co_await _batch(&OrderApi::deleteItems, batch);
  taking_order_lines::checkHolder(self);
  if (request.deleteReason && !request.deleteReason->isEmpty()) co_await _printPackerAgain();
  co_return out;
}

// Wraps the one request in a batch, so it takes the same path as addItemNote; its kind is not
// checked here.
QCoro::Task<Order::Ptr> TakingOrder::addItemNoteByUpdateDetailRequest(UpdateDetailRequest request) {
  const OrderApi::Batch batch{request};
  co_return co_await _batch(&OrderApi::updatePosNotes, batch);
}
