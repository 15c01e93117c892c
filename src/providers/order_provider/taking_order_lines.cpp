// The line additions of the order on screen: items, combo choices, modifiers, variants, special
// requests and broken-up lines.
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

// --- line additions ----------------------------------------------------------------------------

QCoro::Task<Order::Ptr> TakingOrder::addItem(MenuMenuItem::Ptr item, qint64 quantity) {
  // Passing a default-made options object selects the three-argument overload, which does the
  // work.
  AddItemOptions options;
  co_return co_await addItem(std::move(item), quantity, options);
}

// Sends one add request, stores the answer and then selects the new line. When a line is chosen in
// the options, the request also carries a position worked out from that line's place on the
// current seat.
QCoro::Task<Order::Ptr> TakingOrder::addItem(MenuMenuItem::Ptr item, qint64 quantity, AddItemOptions options) {
  QPointer<TakingOrder> self(this);
  if (!item) throw TakingOrderError("No item to add");
  if (LocalStorage::isDemoMode()) {
    // A demo order lives on this terminal: the line is made here, with the keypad's quantity.
    co_await addDemoItem(std::move(item), quantity);
    taking_order_lines::checkHolder(self);
    co_return requireOrder();
  }
  // A missing staff member doesn't stop the addition; the request then goes out without a staff
  // name.
  const std::optional<Staff> staff = _staff();
  // Read once and kept, so the position, the request and the later selection all use the same
  // seat, even if the current seat changes while the call is in flight.
  const qint64 seat = _seat();
  std::optional<qint64> index;
  if (options.selectedDetailId && !options.selectedDetailId->isEmpty()) {
    const Order::Ptr current = requireOrder();
    // Guards the list access below and runs only when a line was chosen to place the item by.
    // Valid seats run from 0 to one less than the list's size.
    if (seat < 0 || seat >= current->seatList.size() || !current->seatList[seat]) {
      throw TakingOrderError("The current seat is not a seat of the order");
    }
    const QList<OrderDetail::Ptr>& lines = current->seatList[seat]->detailsList;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (lines[i] && lines[i]->id == options.selectedDetailId) {
        // One past the chosen line's zero-based place: a chosen line at i = 2 sends 3. If the line
        // isn't on this seat, the index stays unset and the item is sent without a position.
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
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  // Has to follow updateState, because the new line exists only in the order that has just been
  // stored.
  _selectNewestLine(seat);
  co_return requireOrder();
}

// Finds the combo line behind the selection, sends the choice, and selects the newest choice in
// the answer. The demo branch makes its own checks, so it is taken before any of those here.
QCoro::Task<Order::Ptr> TakingOrder::addComboItem(ComboItem item, std::optional<double> itemValue) {
  if (LocalStorage::isDemoMode()) co_return co_await addDemoComboItem(std::move(item), itemValue);
  QPointer<TakingOrder> self(this);
  // Kept as a local so that first, a reference to its first row, stays valid.
  const ReadOnlyList<SelectedOrderItem::Ptr> selected = _selection().state();
  if (selected.isEmpty()) throw TakingOrderError("No line is selected for the combo item");
  const SelectedOrderItem& first = *selected.first();
  // A selected combo line gives its own id and a selected choice gives its parent's. For other
  // kinds the order is returned as it is, without a call.
  std::optional<QString> parentId;
  if (first.rowType == taking_order_lines::kDetail) parentId = first.rowId;
  if (first.rowType == taking_order_lines::kComboDetail) parentId = first.parentPath;
  // A copy: QCoro moves a named non-const value it is given, which would empty the order.
  if (!parentId || parentId->isEmpty()) co_return Order::Ptr(_state);
  if (!item.sectionId || !item.menuItemId) throw TakingOrderError("The combo item has no section or item");
  const quint64 number = startCall();
  const ComboDetailApi api = _api->comboDetail();
  // The same id is used after the await to find the line, so a selection changed meanwhile can't
  // redirect the result.
  const QString detailId = *parentId;
  // The price sent is the entered value, not the price held in item; with no value entered it
  // stays unset.
  const AddComboItemRequest request{
      .detailId = detailId, .comboSectionId = item.sectionId, .menuItemId = item.menuItemId, .price = itemValue};
  Order::Ptr answer = co_await api.addComboItem(request);
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  const Order::Ptr now = requireOrder();
  const OrderDetail::Ptr parent = now->getDetail(detailId);
  // By now the answer has been stored, so this error doesn't undo the update.
  if (!parent) throw TakingOrderError("The combo item's line is not in the answer");
  // The new choice is recognised by its time: the latest addedTime wins, and choices without one
  // are passed over. On a tie the earlier entry stays, since only a strictly later time replaces
  // it; times 100, 300, 300 pick the second. The pointer refers into the parent's list, which
  // parent keeps alive.
  const OrderComboDetail* newest = nullptr;
  for (const OrderComboDetail& combo : parent->comboDetailsList) {
    if (!combo.addedTime) continue;
    if (!newest || combo.addedTime->fieldMicros() > newest->addedTime->fieldMicros()) newest = &combo;
  }
  // If no choice has a time, the selection is left as it was.
  if (newest) _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderComboDetail(detailId, parent->menuItemID, *newest));
  co_return requireOrder();
}

// One call both adds and removes, because the store server toggles the modifier. The null check
// comes before the demo branch, so it covers both modes.
QCoro::Task<Order::Ptr> TakingOrder::addModifier(SelectedOrderItem::Ptr line, qint64 modifierId) {
  QPointer<TakingOrder> self(this);
  if (!line) throw TakingOrderError("No line is selected for the modifier");
  if (LocalStorage::isDemoMode()) co_return co_await addDemoModifier(line, modifierId);
  const quint64 number = startCall();
  const ModifierApi api = _api->modifier();
  const QString detailId = line->rowId;
  // Sent along with the row id to mark it as a combo choice's id; for any other kind of row it is
  // false.
  const bool isCombo = line->rowType == taking_order_lines::kComboDetail;
  Order::Ptr answer = co_await api.toggleModifier(detailId, modifierId, isCombo);
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// An item line is named by its own id, while a combo choice needs its parent's id as well. Both
// modes make that distinction.
QCoro::Task<Order::Ptr> TakingOrder::setVariant(SelectedOrderItem::Ptr line, qint64 variantId) {
  QPointer<TakingOrder> self(this);
  if (!line) throw TakingOrderError("No line is selected for the variant");
  if (LocalStorage::isDemoMode() && line->rowType == taking_order_lines::kDetail) co_return co_await setDemoVariant(line->rowId, variantId);
  if (LocalStorage::isDemoMode() && line->rowType == taking_order_lines::kComboDetail)
    co_return co_await setDemoComboVariant(line->parentPath.value_or(QString()), line->rowId, variantId);
  Order::Ptr answer;
  // Drawn once, ahead of the branches, so either call hands its answer to updateState with the
  // same number.
  const quint64 number = startCall();
  if (line->rowType == taking_order_lines::kDetail) {
    const OrderDetailApi api = _api->orderDetail();
    const QString detailId = line->rowId;
    answer = co_await api.setVariant(variantId, detailId);
  } else if (line->rowType == taking_order_lines::kComboDetail) {
    const ComboDetailApi api = _api->comboDetail();
    const ComboDetailApi::ComboLine combo{.detailId = line->parentPath.value_or(QString()), .comboDetailId = line->rowId};
    answer = co_await api.setVariant(variantId, combo);
  }
  taking_order_lines::checkHolder(self);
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
    // The request itself decides whether the row can take a special request; rows that can't are
    // left out without an error.
    if (r.isSendableSpecialRequest()) requests.append(r);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.setSpecialRequests(requests);
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// Breaks up item lines only. The requests are complete before the call number is drawn, so the
// rows are not read again after the await.
QCoro::Task<Order::Ptr> TakingOrder::breakLine(QList<SelectedOrderItem::Ptr> lines) {
  QList<BreakLineRequest> requests;
  for (const SelectedOrderItem::Ptr& line : lines) {
    if (!line || line->rowType != taking_order_lines::kDetail) continue;
    BreakLineRequest r;
    r.detailId = line->rowId;
    // A row without a seat index is sent as seat 0.
    r.seat = line->seatIndex.value_or(0);
    requests.append(r);
  }
  QPointer<TakingOrder> self(this);
  const quint64 number = startCall();
  const OrderDetailApi api = _api->orderDetail();
  Order::Ptr answer = co_await api.breakLine(requests);
  taking_order_lines::checkHolder(self);
  updateState(answer, false, number);
  co_return requireOrder();
}

// One request per selected order line (sub-lines skipped), each naming its line and the
// signed-in staff member; `fill` sets what the edit changes.
