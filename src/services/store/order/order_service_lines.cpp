// The order service's edits of the order's lines: adding an item, quantities, notes and deleting
// the chosen lines.
#include "services/store/order/order_service.h"

#include <QPointer>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "providers/order_provider/selected_order_items.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/api_service/order_detail_api/order_detail_api.h"
#include "services/staff_service/staff_service.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {

// The signed-in staff member's name, if anyone is signed in.
std::optional<QString> _editingStaffName() {
  // Nobody signed in gives none, not an empty name; addItem and deleteItem pass the result into
  // their requests as it is.
  const std::optional<Staff> staff = StaffService::read()->state();
  if (!staff) return std::nullopt;
  return staff->nickName;
}

// The selection of whole order lines, which the edits outside POS mode read and replace. The POS
// edits work on _chosenItems, whose entries can also name a choice inside a combo.
std::shared_ptr<SelectedOrderDetails> _chosenLines() {
  return Providers::read<SelectedOrderDetails>(SelectedOrderDetails::providerName);
}
std::shared_ptr<SelectedDetailItems> _chosenItems() {
  return Providers::read<SelectedDetailItems>(SelectedDetailItems::providerName);
}

// Read from storage at each call, so a changed mode counts from the next edit on.
bool _isPosMode() { return LocalStorage::posMode() == QLatin1String("pos"); }

// An absent id matches nothing. Without that first test it would compare equal to a line that has
// no id either, and an unrelated line would be changed. Null entries in the list are skipped.
OrderDetail::Ptr _lineIn(const QList<OrderDetail::Ptr>& lines, const std::optional<QString>& id) {
  if (!id) return nullptr;
  for (const OrderDetail::Ptr& line : lines) {
    if (line && line->id == id) return line;
  }
  return nullptr;
}

// The pointer leads into the line's own list, so it is good only while that line is alive and its
// list unchanged.
const OrderComboDetail* _comboIn(const OrderDetail& line, const std::optional<QString>& id) {
  if (!id) return nullptr;
  for (const OrderComboDetail& sub : line.comboDetailsList) {
    if (sub.id == id) return &sub;
  }
  return nullptr;
}

// The batch change of one selected item found among `lines`: its line, or for a combo choice
// the choice under its line. None when the line or the choice is gone. `quantity` is the
// quantity the item has now.
std::optional<UpdateDetailRequest> _changeOf(const SelectedDetailItem& item, const QList<OrderDetail::Ptr>& lines,
                                             qint64* quantity = nullptr) {
  const OrderDetail::Ptr line = _lineIn(lines, item.detailId);
  if (!line) return std::nullopt;
  UpdateDetailRequest change;
  if (item.isComboChoice()) {
    const OrderComboDetail* sub = _comboIn(*line, item.comboDetailId);
    if (!sub) return std::nullopt;
    change.itemID = sub->id;
    change.itemType = SelectedDetailItem::comboDetailType;
    // A combo choice is addressed by its own id plus the id of the line above it; a whole line
    // sends no parent.
    change.detailParentID = line->id;
    if (quantity) *quantity = sub->quantity;
  } else {
    change.itemID = line->id;
    change.itemType = SelectedDetailItem::detailType;
    if (quantity) *quantity = line->quantity;
  }
  return change;
}

// Used to rebuild a selection from a new order: an absent id, or one the lines no longer have,
// gives an empty list and so clears the selection.
QList<OrderDetail::Ptr> _withId(const QList<OrderDetail::Ptr>& lines, const std::optional<QString>& id) {
  QList<OrderDetail::Ptr> out;
  for (const OrderDetail::Ptr& line : lines) {
    if (line && id && line->id == id) out.append(line);
  }
  return out;
}

}  // namespace

// --- line edits -----------------------------------------------------------------------

QCoro::Task<Order::Ptr> OrderService::addItem(MenuMenuItem::Ptr item, bool ignoreGrouping) {
  // The service can be destroyed while the call is awaited. The pointer is null then, and it is
  // tested after the wait before any member is touched.
  QPointer<OrderService> self(this);
  const std::optional<QString> staff = _editingStaffName();
  // Seat and selection holder are taken before the wait, so a seat change made meanwhile does not
  // move the new selection to another seat.
  const qint64 seat = SeatNumber::read()->state();
  const std::shared_ptr<SelectedOrderDetails> selected = _chosenLines();
  Providers::read<SelectedMenuItem>(SelectedMenuItem::providerName)->setState(item);

  AddItemRequest request;
  request.staffName = staff;
  if (item) {
    request.menuId = item->menuId;
    request.menuItemId = item->menuItemId;
  }
  request.seatNumber = seat;
  request.ignoreGrouping = ignoreGrouping;
  const Order::Ptr order = co_await OrderDetailApi().addItem(request);
  if (!self) co_return order;
  _store(order);

  // The lines come from the state as _store left it, and the same order goes back to the caller,
  // so the selection and the result belong to one order.
  const Order::Ptr now = _state;
  const QList<OrderDetail::Ptr> lines = seatLines(*now, seat);
  if (!lines.isEmpty()) {
    FirebaseAnalyticsUtils::selectItem(lines.last()->toJson());
    // The last line of the seat is chosen by its position, not by comparing it with the added
    // item; a seat without lines clears the selection.
    selected->setState({lines.last()});
  } else {
    selected->setState({});
  }
  co_return now;
}

QCoro::Task<> OrderService::setQuantity(qint64 quantity) {
  QPointer<OrderService> self(this);
  if (_isPosMode()) {
    // The POS update runs on its own and is not awaited, so the caller gets control back without
    // knowing whether it succeeded.
    spawn(updatePosQuantity(quantity), this);
    co_return;
  }
  const std::shared_ptr<SelectedOrderDetails> selected = _chosenLines();
  if (selected->state().isEmpty() || !selected->state().first()) co_return;
  // The id is copied before the wait because the selection may be another one when the answer
  // comes.
  const std::optional<QString> lineId = selected->state().first()->id;
  const Order::Ptr order = co_await OrderDetailApi().setQuantity(quantity, lineId.value_or(QString()));
  if (!self || !order) co_return;
  // The selected objects belong to the old order, so the same line is looked up by id in the
  // answer, on the seat that is current now.
  selected->setState(_withId(seatLines(*order, SeatNumber::read()->state()), lineId));
  setState(order);
}

// Sends one batch for all selected items, then narrows the selection to the first of them, rebuilt
// from the answer. A null answer leaves order and selection alone.
QCoro::Task<> OrderService::updatePosQuantity(qint64 quantity) {
  QPointer<OrderService> self(this);
  const std::shared_ptr<SelectedDetailItems> holder = _chosenItems();
  const QList<SelectedDetailItem> items = holder->state();
  const QList<OrderDetail::Ptr> before = _state->detailList();

  OrderApi::Batch changes;
  for (const SelectedDetailItem& item : items) {
    qint64 now = 0;
    std::optional<UpdateDetailRequest> change = _changeOf(item, before, &now);
    if (!change) continue;
    // A negative quantity means one less for each item: with -1, items of 3 and 1 become 2 and 0.
    // A quantity of 5 sets both to 5.
    change->quantity = quantity < 0 ? now - 1 : quantity;
    changes.append(*change);
  }
  // The item editor always works on a selection; with nothing to change nothing is sent.
  if (changes.isEmpty()) co_return;

  const Order::Ptr order = co_await OrderApi().updateQuantities(changes);
  if (!self || !order) co_return;
  setState(order);
  showOrderInSecondaryScreen();

  const QList<OrderDetail::Ptr> after = order->detailList();
  for (const SelectedDetailItem& item : items) {
    // One selected item whose line is gone clears the whole selection, even if the others are
    // still there. For a combo choice it is the parent line that is looked for.
    if (!_lineIn(after, item.detailId)) {
      holder->setState({});
      co_return;
    }
  }
  if (items.isEmpty()) co_return;
  const SelectedDetailItem& first = items.first();
  // Not null here: the loop above has found the line of each selected item.
  const OrderDetail::Ptr line = _lineIn(after, first.detailId);
  if (first.isComboChoice()) {
    // When the choice itself is gone but its line remains, the selection falls back to the line.
    if (const OrderComboDetail* sub = _comboIn(*line, first.comboDetailId)) {
      holder->setState({SelectedDetailItem::forComboChoice(line, *sub)});
      co_return;
    }
  }
  holder->setState({SelectedDetailItem::forLine(line, true)});
}

QCoro::Task<> OrderService::setNote(QString detailId, QString note) {
  QPointer<OrderService> self(this);
  if (_isPosMode()) {
    // In POS mode detailId is not used: the note goes to all selected items that updatePosNotes
    // can find.
    spawn(updatePosNotes(note), this);
    co_return;
  }
  const OrderDetailApi::LineNote request{detailId, note};
  const Order::Ptr order = co_await OrderDetailApi().setNote(request);
  if (!self || !order) co_return;
  _chosenLines()->setState(_withId(seatLines(*order, SeatNumber::read()->state()), detailId));
  setState(order);
  showOrderInSecondaryScreen();
}

QCoro::Task<> OrderService::updatePosNotes(QString note) {
  QPointer<OrderService> self(this);
  const std::shared_ptr<SelectedDetailItems> holder = _chosenItems();
  const QList<SelectedDetailItem> items = holder->state();
  // Only the current seat's lines are searched, so selected items of other seats are left out of
  // the batch; updatePosQuantity searches the whole order.
  const QList<OrderDetail::Ptr> seat = seatLines(*_state, SeatNumber::read()->state());

  OrderApi::Batch changes;
  for (const SelectedDetailItem& item : items) {
    std::optional<UpdateDetailRequest> change = _changeOf(item, seat);
    if (!change) continue;
    change->note = note;
    change->price = 0.0;
    changes.append(*change);
  }
  if (changes.isEmpty()) co_return;

  const Order::Ptr order = co_await OrderApi().updatePosNotes(changes);
  if (!self || !order) co_return;
  setState(order);
  showOrderInSecondaryScreen();

  // The selected items stay where they are; the whole lines among them now show the new lines.
  const QList<OrderDetail::Ptr> after = order->detailList();
  // The selection is read again after the wait, so changes the user made meanwhile are kept. An
  // item whose line is gone keeps its old line object.
  QList<SelectedDetailItem> updated = holder->state();
  for (SelectedDetailItem& item : updated) {
    if (item.isComboChoice()) continue;
    if (const OrderDetail::Ptr line = _lineIn(after, item.detailId)) item.detail = line;
  }
  holder->setState(updated);
}

QCoro::Task<> OrderService::deleteItem() {
  QPointer<OrderService> self(this);
  const std::shared_ptr<SelectedOrderDetails> selected = _chosenLines();
  const qint64 seat = SeatNumber::read()->state();
  const std::optional<QString> staff = _editingStaffName();
  if (selected->state().isEmpty() || !selected->state().first()) co_return;
  // This shared pointer keeps the deleted line alive for the analytics call after the wait, when
  // the selection may no longer hold it.
  const OrderDetail::Ptr line = selected->state().first();

  Order::Ptr order;
  // A break line has its own call, which takes the id alone; staff name and reason go only with
  // ordinary lines.
  if (line->breakLine) {
    order = co_await OrderDetailApi().deleteBreakLineV2(line->id.value_or(QString()));
  } else {
    DeleteItemRequest request;
    request.detailIDs = {line->id.value_or(QString())};
    request.deletedBy = staff;
    request.deleteReason = kDeleteReason;
    order = co_await OrderDetailApi().deleteItem(request);
  }
  if (!self) co_return;
  // Reported before the answer is tested, so a null answer is counted as a removal too.
  FirebaseAnalyticsUtils::removeItem(line->toJson());
  if (!order) co_return;

  // The answer can still hold lines marked with deletedBy. They are skipped: with lines A, B and C
  // where C is marked, B becomes the selection.
  QList<OrderDetail::Ptr> live;
  for (const OrderDetail::Ptr& l : seatLines(*order, seat)) {
    if (l && !l->deletedBy) live.append(l);
  }
  selected->setState(live.isEmpty() ? QList<OrderDetail::Ptr>() : QList<OrderDetail::Ptr>{live.last()});
  setState(order);
  showOrderInSecondaryScreen();
}
