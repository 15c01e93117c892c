// The line edits of the order on screen: adding items, combo choices, modifiers and requests,
// and the edits of chosen lines (comps, seats, quantities, prices, notes, deletions).
#include "providers/order_provider/taking_order.h"

#include <QPointer>

#include <algorithm>
#include <exception>
#include <functional>

#include "local_storage/local_storage.h"
#include "models/general/menu/menu_item.h"
#include "models/general/staff/staff.h"
#include "models/vesk/order_detail/add_item_request.h"
#include "models/vesk/order_detail/break_line_request.h"
#include "models/vesk/order_detail_history/order_detail_history.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/api_service.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "utils/alert_sink.h"

namespace {

const QString kLineDetail = QStringLiteral("detail");
const QString kLineComboDetail = QStringLiteral("combo_detail");
const QString kLineModifier = QStringLiteral("modifier");
const QString kLineComboModifier = QStringLiteral("combo_modifier");

bool _isLineNoteKind(const QString& kind) {
  return kind == kLineDetail || kind == kLineComboDetail || kind == kLineModifier || kind == kLineComboModifier;
}

// Throws when the holder went away while a call was in flight.
void _checkLineHolder(const QPointer<TakingOrder>& self) {
  if (!self) throw TakingOrderError("The order state is gone");
}

// A request naming the selected row by its own id, kind and parent path.
UpdateDetailRequest _ownRowRequest(const SelectedOrderItem& line) {
  UpdateDetailRequest r;
  r.itemID = line.rowId;
  r.itemType = line.rowType;
  r.detailParentID = line.parentPath;
  return r;
}

}  // namespace

// --- line edits ----------------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::addItem(MenuMenuItem::Ptr item, qint64 quantity) {
  AddItemOptions options;
  co_return co_await addItem(std::move(item), quantity, options);
}

QCoro::Task<Order::Ptr> TakingOrder::addItem(MenuMenuItem::Ptr item, qint64 quantity, AddItemOptions options) {
  QPointer<TakingOrder> self(this);
  if (!item) throw TakingOrderError("No item to add");
  const std::optional<Staff> staff = _staff();
  const qint64 seat = _seat();
  std::optional<qint64> index;
  if (options.selectedDetailId && !options.selectedDetailId->isEmpty()) {
    const Order::Ptr current = requireOrder();
    if (seat < 0 || seat >= current->seatList.size() || !current->seatList[seat]) {
      throw TakingOrderError("The current seat is not a seat of the order");
    }
    const QList<OrderDetail::Ptr>& lines = current->seatList[seat]->detailsList;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines[i] && lines[i]->id == options.selectedDetailId) {
        index = i + 1;
        break;
      }
    }
  }
  AddItemRequest request;
  if (staff) request.staffName = staff->nickName;
  request.menuId = item->menuId;
  request.menuItemId = item->menuItemId;
  request.openFoodPrice = options.openFoodPrice;
  request.seatNumber = seat;
  request.ignoreGrouping = options.ignoreGrouping;
  request.name = options.name;
  request.quantity = quantity;
  request.weight = options.weight;
  request.index = index;
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.addItem(request);
  _checkLineHolder(self);
  updateState(answer, false, number);
  _selectNewestLine(seat);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addComboItem(ComboItem item, std::optional<double> itemValue) {
  if (LocalStorage::isDemoMode()) co_return co_await addDemoComboItem(std::move(item), itemValue);
  QPointer<TakingOrder> self(this);
  const ReadOnlyList<SelectedOrderItem::Ptr> selected = _selection().state();
  if (selected.isEmpty()) throw TakingOrderError("No line is selected for the combo item");
  const SelectedOrderItem& first = *selected.first();
  std::optional<QString> parentId;
  if (first.rowType == kLineDetail) parentId = first.rowId;
  if (first.rowType == kLineComboDetail) parentId = first.parentPath;
  if (!parentId || parentId->isEmpty()) co_return _state;
  if (!item.sectionId || !item.menuItemId) throw TakingOrderError("The combo item has no section or item");
  const quint64 number = startCall();
  const ComboDetailApi api = _api->comboDetail();
  const QString detailId = *parentId;
  const AddComboItemRequest request{
      .detailId = detailId, .comboSectionId = item.sectionId, .menuItemId = item.menuItemId, .price = itemValue};
  Order::Ptr answer = co_await api.addComboItem(request);
  _checkLineHolder(self);
  updateState(answer, false, number);
  const Order::Ptr now = requireOrder();
  const OrderDetail::Ptr parent = now->getDetail(detailId);
  if (!parent) throw TakingOrderError("The combo item's line is not in the answer");
  const OrderComboDetail* newest = nullptr;
  for (const OrderComboDetail& combo : parent->comboDetailsList) {
    if (!combo.addedTime) continue;
    if (!newest || combo.addedTime->fieldMicros() > newest->addedTime->fieldMicros()) newest = &combo;
  }
  if (newest) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderComboDetail(detailId, parent->menuItemID, *newest));
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addModifier(SelectedOrderItem::Ptr line, qint64 modifierId) {
  QPointer<TakingOrder> self(this);
  if (!line) throw TakingOrderError("No line is selected for the modifier");
  if (LocalStorage::isDemoMode()) co_return co_await addDemoModifier(line, modifierId);
  const quint64 number = startCall();
  const ModifierApi api = _api->modifier();
  const QString detailId = line->rowId;
  const bool isCombo = line->rowType == kLineComboDetail;
  Order::Ptr answer = co_await api.toggleModifier(detailId, modifierId, isCombo);
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::setVariant(SelectedOrderItem::Ptr line, qint64 variantId) {
  QPointer<TakingOrder> self(this);
  if (!line) throw TakingOrderError("No line is selected for the variant");
  if (LocalStorage::isDemoMode() && line->rowType == kLineDetail) co_return co_await setDemoVariant(line->rowId, variantId);
  if (LocalStorage::isDemoMode() && line->rowType == kLineComboDetail)
    co_return co_await setDemoComboVariant(line->parentPath.value_or(QString()), line->rowId, variantId);
  Order::Ptr answer;
  const quint64 number = startCall();
  if (line->rowType == kLineDetail) {
    const OrderDetailApi api = _api->orderDetail();
    const QString detailId = line->rowId;
    answer = co_await api.setVariant(variantId, detailId);
  } else if (line->rowType == kLineComboDetail) {
    const ComboDetailApi api = _api->comboDetail();
    const ComboDetailApi::ComboLine combo{.detailId = line->parentPath.value_or(QString()), .comboDetailId = line->rowId};
    answer = co_await api.setVariant(variantId, combo);
  }
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::addSpecialRequest(QList<SelectedOrderItem::Ptr> lines, QString prefix,
                                                       qint64 requestId, std::optional<double> price) {
  if (LocalStorage::isDemoMode()) co_return co_await addDemoSpecialRequest(lines, prefix, requestId, price);
  QList<UpdateDetailRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    const UpdateDetailRequest r = UpdateDetailRequest::createSetSpecialRequestRequest(*line, prefix, requestId, price);
    if (r.isSendableSpecialRequest()) requests.append(r);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.setSpecialRequests(requests);
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::breakLine(QList<SelectedOrderItem::Ptr> lines) {
  QList<BreakLineRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != kLineDetail) continue;
    BreakLineRequest r;
    r.detailId = line->rowId;
    r.seat = line->seatIndex.value_or(0);
    requests.append(r);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.breakLine(requests);
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// One request per selected order line (sub-lines skipped), each naming its line and the
// signed-in staff member; `fill` sets what the edit changes.
QList<UpdateDetailRequest> TakingOrder::_detailRequests(const QList<SelectedOrderItem::Ptr>& lines,
                                                        const std::function<void(UpdateDetailRequest&)>& fill) const {
  QList<UpdateDetailRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != kLineDetail) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.itemType = kLineDetail;
    fill(r);
    r.staff = _requireStaff();
    requests.append(r);
  }
  return requests;
}

QCoro::Task<Order::Ptr> TakingOrder::compItems(QList<SelectedOrderItem::Ptr> lines) {
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != kLineDetail) continue;
    UpdateDetailRequest r;
    r.itemID = line->rowId;
    r.name = QStringLiteral("Comp Item");
    r.staff = _requireStaff();
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updatePosComps, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::compOrder() {
  QPointer<TakingOrder> self(this);
  const QString stamp = _requireStaff();
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.setComp(stamp);
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::reseatItems(QList<SelectedOrderItem::Ptr> lines, qint64 seat) {
  if (LocalStorage::isDemoMode()) co_return co_await reseatDemoItems(lines, seat);
  const OrderApi::Batch requests = _detailRequests(lines, [seat](UpdateDetailRequest& r) { r.seat = seat; });
  co_return co_await _batch(&OrderApi::assignItemToSeat, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::orderBySeat() {
  if (LocalStorage::isDemoMode()) {
    const Order::Ptr order = requireOrder();
    co_return co_await setDemoGuests(std::max<qint64>(1, order->numOfGuest));
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderApi api = _api->order();
  Order::Ptr answer = co_await api.setSeats();
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<Order::Ptr> TakingOrder::deleteItems(QList<SelectedOrderItem::Ptr> lines, std::optional<QString> reason) {
  QPointer<TakingOrder> self(this);
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    requests.append(UpdateDetailRequest::createDeleteRequest(*line, _requireStaff(), reason));
  }
  if (requests.isEmpty()) co_return requireOrder();
  Order::Ptr out = co_await _batch(&OrderApi::deleteItems, requests);
  _checkLineHolder(self);
  if (reason && !reason->isEmpty()) co_await _printPackerAgain();
  co_return out;
}

QCoro::Task<> TakingOrder::_printPackerAgain() {
  const Order::Ptr order = _state;
  if (!order) co_return;
  std::shared_ptr<KitchenTicketPrinter> printer = _printer ? _printer : KitchenTicketPrinter::installed();
  const QList<OrderDetail::Ptr> lines = order->detailList();
  const QList<OrderDetailHistory> none;
  try {
    co_await printer->printPacker(order, lines, none, true);
  } catch (const std::exception& e) {
    AlertSink::failed(QStringLiteral("The packer ticket could not be printed: %1").arg(QString::fromUtf8(e.what())));
  }
}

QCoro::Task<Order::Ptr> TakingOrder::setItemQuantity(Quantities quantities) {
  OrderApi::Batch requests;
  for (const auto& [line, quantity] : quantities) {
    if (!line) continue;
    (void)_requireStaff();
    requests.append(UpdateDetailRequest::createSetQuantityRequest(*line, quantity));
  }
  if (requests.isEmpty()) co_return requireOrder();
  co_return co_await _batch(&OrderApi::updateQuantities, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::weightOverrideItems(QList<SelectedOrderItem::Ptr> lines, double weight) {
  OrderApi::Batch requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line) continue;
    (void)_requireStaff();
    UpdateDetailRequest r = _ownRowRequest(*line);
    r.ptn = weight;
    requests.append(r);
  }
  co_return co_await _batch(&OrderApi::updateWeights, requests);
}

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
    r.name = discountName;
    r.discountType = discountType;
    r.value = value;
  });
  co_return co_await _batch(&OrderApi::updatePosDiscounts, requests);
}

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

QCoro::Task<Order::Ptr> TakingOrder::itemOrderType(QList<SelectedOrderItem::Ptr> lines) {
  QList<QString> ids;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (line && line->rowType == kLineDetail) ids.append(line->rowId);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.setOrderType(ids);
  _checkLineHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

QCoro::Task<bool> TakingOrder::transferItems(QString targetOrderId, QList<QString> transferedItems,
                                             QList<QString> receivedItems) {
  OrderTransferDetailRequest request;
  request.transferOrderID = targetOrderId;
  request.transferedItems = transferedItems;
  request.receivedItems = receivedItems;
  const OrderApi api = _api->order();
  const bool done = co_await api.transferItems(request);
  co_return done;
}

QCoro::Task<bool> TakingOrder::transferBarItems(QString targetOrderId, QList<QString> transferedItems,
                                                QList<QString> receivedItems) {
  OrderTransferDetailRequest request;
  request.transferOrderID = targetOrderId;
  request.transferedItems = transferedItems;
  request.receivedItems = receivedItems;
  const OrderApi api = _api->order();
  const bool done = co_await api.transferBarItems(request);
  co_return done;
}

QCoro::Task<Order::Ptr> TakingOrder::fetchOrder(QString orderId) const {
  const OrderApi api = _api->order();
  co_return co_await api.getOrderById(orderId);
}

QCoro::Task<std::optional<DateTime>> TakingOrder::fetchScheduledSendTime(QString orderId) const {
  const OrderApi api = _api->order();
  co_return co_await api.getScheduleOrderTime(orderId);
}

QCoro::Task<Order::Ptr> TakingOrder::priceOverrideItemsByUpdateDetailRequest(QList<UpdateDetailRequest> requests) {
  co_return co_await _batch(&OrderApi::updatePrices, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::setItemQuantityByUpdateDetailRequests(QList<UpdateDetailRequest> requests) {
  co_return co_await _batch(&OrderApi::updateQuantities, requests);
}

QCoro::Task<Order::Ptr> TakingOrder::deleteItemByUpdateDetailRequest(UpdateDetailRequest request) {
  QPointer<TakingOrder> self(this);
  const OrderApi::Batch batch{request};
  Order::Ptr out = co_await _batch(&OrderApi::deleteItems, batch);
  _checkLineHolder(self);
  if (request.deleteReason && !request.deleteReason->isEmpty()) co_await _printPackerAgain();
  co_return out;
}

QCoro::Task<Order::Ptr> TakingOrder::addItemNoteByUpdateDetailRequest(UpdateDetailRequest request) {
  const OrderApi::Batch batch{request};
  co_return co_await _batch(&OrderApi::updatePosNotes, batch);
}
