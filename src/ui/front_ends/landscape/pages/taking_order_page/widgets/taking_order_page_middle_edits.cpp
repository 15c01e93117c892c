// The line column's edits of the chosen lines: quantities, deletions, seats, comps, break lines,
// to-go marks and weights, and the choice of the row after a removal.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/taking_order_page_middle.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

#include "local_storage/local_storage.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_seat.h"
#include "models/order/order_special_request.h"
#include "models/store/data/data.h"
#include "providers/order_provider/selected_order_items.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/shared_widgets/dialogs/selection_dialog.h"
#include "ui/shared_widgets/dialogs/text_input_dialog.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_watch.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/stacked_button.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/selected_item_utils.h"
#include "ui/runtime/layout_utils.h"

namespace landscape {

namespace {

// Seats in ascending seat number, sorted in a copy so the order's own list keeps its sequence.
// SeatNumber's state is used as an index into this result and not as a seat number: with seats 0,
// 2 and 5, position 1 is seat 2.
QList<OrderSeat::Ptr> _middleSortedSeats(const Order& order) {
  QList<OrderSeat::Ptr> seats = order.seatList;
  std::stable_sort(seats.begin(), seats.end(), [](const OrderSeat::Ptr& a, const OrderSeat::Ptr& b) {
    return a->seat < b->seat;
  });
  return seats;
}

// The quantity of the record the selection keeps for a row, by the row's kind.
std::optional<qint64> _middleReferencedQuantity(const SelectedOrderItem& row) {
  // The record comes back without its type, so rowType alone decides the cast below. A kind paired
  // with the wrong model class would read unrelated memory; a new kind needs its branch here with
  // the exact class.
  const std::shared_ptr<const void> record = SelectedOrderItems::read()->reference(row.rowId);
  if (!record) return std::nullopt;
  const QString& kind = row.rowType;
  if (kind == "detail" || kind == "breakline") return static_cast<const OrderDetail*>(record.get())->quantity;
  if (kind == "modifier" || kind == "combo_modifier")
    return static_cast<const OrderModifierDetail*>(record.get())->quantity;
  if (kind == "combo_detail") return static_cast<const OrderComboDetail*>(record.get())->quantity;
  if (kind == "special_request" || kind == "combo_special_request")
    return static_cast<const OrderSpecialRequest*>(record.get())->quantity;
  if (kind == "modifier_special_request" || kind == "combo_modifier_special_request")
    return static_cast<const OrderModifierSpecialRequest*>(record.get())->quantity;
  // An unknown kind yields nothing, and the quantity handlers then leave that row out.
  return std::nullopt;
}

QList<StaffPermission> _editRight(StaffPermission right) {
  QList<StaffPermission> rights;
  rights.append(right);
  return rights;
}

}  // namespace

// Index of the one selected item line within the current seat. Sub-lines in the selection are
// ignored, and every case without a clear answer gives 0: no order, no item line or several, a
// seat out of range, a line in another seat. So 0 means either first or unknown. Callers ask
// before they change the order, while the line is still in it.
qint64 TakingOrderPageMiddle::_positionInSeat(const Context& c) {
  if (!c.order) return 0;
  QList<SelectedOrderItem::Ptr> lines;
  for (const auto& s : c.selection)
    if (s->rowType == "detail") lines.append(s);
  if (lines.size() != 1) return 0;
  const qint64 seat = SeatNumber::read()->state();
  const QList<OrderSeat::Ptr> seats = _middleSortedSeats(*c.order);
  if (seat < 0 || seat >= seats.size()) return 0;
  const auto& details = seats[seat]->detailsList;
  for (qsizetype i = 0; i < details.size(); ++i)
    if (details[i] && details[i]->id == lines.first()->rowId) return i;
  return 0;
}

void TakingOrderPageMiddle::reselectAfterRemoval(const QList<SelectedOrderItem::Ptr>& removed, qint64 position,
                                                 const Order& updated) {
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  // Only a single removed row can lead back to its item line. When the updated order no longer has
  // that line, the position rule below takes over.
  if (removed.size() == 1) {
    const QString parentId = removed.first()->getTopLevelParent().value_or(QString());
    if (const OrderDetail::Ptr parent = updated.getDetail(parentId)) {
      selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(removed.first()->seatIndex.value_or(0), *parent));
      return;
    }
  }
  const qint64 seat = SeatNumber::read()->state();
  const QList<OrderSeat::Ptr> seats = _middleSortedSeats(updated);
  QList<OrderDetail::Ptr> lines;
  if (seat >= 0 && seat < seats.size()) lines = seats[seat]->detailsList;
  // Has to come before the clamp, whose upper bound would be -1 for an empty seat and so lie below
  // its lower bound.
  if (lines.isEmpty()) {
    selection->clearSelection();
    return;
  }
  // Removing position 3 selects index 2, the line above. Position 0 gives -1, raised to 0, the new
  // first line. Position 5 with only two lines left gives 4, cut down to 1.
  const qsizetype at = std::clamp<qsizetype>(std::max<qint64>(position - 1, 0), 0, lines.size() - 1);
  selection->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seat, *lines[at]));
}

// Sends the new total for each row and not a difference: a row at 2 is sent as 3. The current
// figure comes from the record the selection keeps, and rows without one are skipped.
QCoro::Task<> TakingOrderPageMiddle::_addQuantity(Context c) {
  TakingOrder::Quantities quantities;
  for (const auto& row : c.selection)
    if (const auto quantity = _middleReferencedQuantity(*row)) quantities.append({row, *quantity + 1});
  if (quantities.isEmpty()) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.demoMode) co_await order->setDemoItemQuantity(quantities);
  else co_await order->setItemQuantity(quantities);
}

// Works in a fixed sequence: decide whether a staff right is needed, compute the new totals, note
// the position, change the order, and move the selection if the row went away.
QCoro::Task<> TakingOrderPageMiddle::_subtractQuantity(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.order) {
    bool needsRight = false;
    for (const auto& row : SelectedOrderItems::read()->getSelectionOfType()) {
      const OrderDetail::Ptr line = c.order->getDetail(row->rowId);
      if (!line) continue;
      const OrderDetail::Ptr sent = order->getOrderDetailFromSnapshot(row->rowId);
      // The right is needed once the step would go below the quantity in the snapshot. With 2 in
      // the snapshot and 3 on the line, 3 <= 2 is false and the step is free; at 2 the next step
      // asks. A line that is not in the snapshot compares with 0, so taking it from 1 to 0 asks
      // for nothing.
      if (line->quantity <= (sent ? sent->quantity : 0)) needsRight = true;
    }
    if (needsRight) {
      if (!co_await _checkPermission(_editRight(StaffPermission::qtyReduction)) || !self) co_return;
    }
  }
  TakingOrder::Quantities quantities;
  for (const auto& row : c.selection)
    if (const auto quantity = _middleReferencedQuantity(*row)) quantities.append({row, *quantity - 1});
  if (quantities.isEmpty()) co_return;
  // Noted before the change, because a line that drops out can no longer be found by its id.
  const qint64 position = _positionInSeat(c);
  if (c.demoMode) co_await order->setDemoItemQuantity(quantities);
  else co_await order->setItemQuantity(quantities);
  // A total below 1 counts as a removal, so a single row going from 1 to 0 has the selection moved
  // on. With several rows chosen this method leaves the selection alone.
  const bool removed = std::any_of(quantities.begin(), quantities.end(), [](const auto& q) { return q.second < 1; });
  if (c.selection.size() == 1 && removed && order->state()) reselectAfterRemoval(c.selection, position, *order->state());
}

// Item lines that count as sent need a staff right and then a reason before anything is deleted;
// other rows go straight to the deletion with no reason attached.
QCoro::Task<> TakingOrderPageMiddle::_delete(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  // The demo order takes the same road: a line the kitchen has is voided by someone with the
  // right and with a reason (the order holder voids it locally and prints the void ticket).
  bool sentSelected = false;
  if (c.order) {
    for (const OrderDetail::Ptr& line : c.order->detailList()) {
      // Everything but "new" counts as sent, including a line with no status at all. Break lines
      // never count, so deleting one asks for neither right nor reason.
      if (!line || line->breakLine || line->sendStatus.value_or(QString()) == "new") continue;
      for (const auto& row : c.selection)
        if (row->rowId == line->id.value_or(QString())) sentSelected = true;
    }
  }
  std::optional<QString> reason;
  if (sentSelected) {
    if (!co_await _checkPermission(_editRight(StaffPermission::deleteItem)) || !self) co_return;
    reason = co_await _dialogs.deleteReason(this);
    // Dismissed: nothing is deleted. A store without reasons gives the empty one.
    if (!self || !reason) co_return;
  }
  // Taken after the dialogs but before the deletion, while the line still has its place in the
  // seat.
  const qint64 position = _positionInSeat(c);
  const Order::Ptr updated = co_await order->deleteItems(c.selection, reason);
  if (!updated) co_return;
  // Several removed rows have no common position, so 0 is passed and the first line left in the
  // seat is chosen. Without an updated order the return above leaves the selection untouched.
  reselectAfterRemoval(c.selection, c.selection.size() == 1 ? position : 0, *updated);
}

QCoro::Task<> TakingOrderPageMiddle::_delaySend() {
  if (_dialogs.delaySend) co_await _dialogs.delaySend(this);
}

QCoro::Task<> TakingOrderPageMiddle::_assignSeat(Context c) {
  if (!c.order) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  // This is the same limit of two seats that buttonStates uses for the button's mask, and the two
  // have to change together: the branch below needs chosen lines, this one does not.
  if (c.order->seatList.size() < 2) {
    co_await order->orderBySeat();
    co_return;
  }
  QStringList entries;
  // Seat number 0 is the shared seat and gets its own label; the others show their number.
  for (const OrderSeat::Ptr& seat : c.order->seatList)
    entries.append(seat->seat == 0 ? i18n("pos.takingOrder.sharedSeat") : i18n("pos.takingOrder.seat", {{"seat", QString::number(seat->seat)}}));
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  auto* dialog = new SelectionDialog(i18n("assignItemTo"), entries);
  const QVariant chosen = co_await nav->showDialog(dialog, DialogOptions().dismissible(true).named("assignItemTo"));
  if (!chosen.isValid() || chosen.isNull()) co_return;
  // Started and not awaited, so actionFinished can be emitted before the lines have moved, and an
  // exception raised after it suspends does not reach the handler in _run.
  spawn(order->reseatItems(c.selection, chosen.toLongLong()), nullptr);
}

// The right is asked for in both cases; after that an empty selection comps the whole order and a
// filled one just its rows.
QCoro::Task<> TakingOrderPageMiddle::_doComp(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  if (!co_await _checkPermission(_editRight(StaffPermission::comp)) || !self) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  if (c.selection.isEmpty()) co_await order->compOrder();
  else co_await order->compItems(c.selection);
}

// The operation returns the order without pointing out the new line, so the most recently updated
// break line is looked up and selected.
QCoro::Task<> TakingOrderPageMiddle::_breakLine(Context c) {
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  const Order::Ptr updated = co_await order->breakLine(c.selection);
  if (!updated) co_return;
  QList<OrderDetail::Ptr> lines = updated->detailList();
  std::stable_sort(lines.begin(), lines.end(), [](const OrderDetail::Ptr& a, const OrderDetail::Ptr& b) {
    if (!a->updateTime || !b->updateTime) return false;
    return b->updateTime->isBefore(*a->updateTime);
  });
  for (const OrderDetail::Ptr& line : lines) {
    if (!line->breakLine) continue;
    // Position in the sorted seats, the form in which the selection stores a seat. It stays -1
    // until the line is found, which also ends the outer loop, and is passed on as -1 when no seat
    // lists the line.
    qint64 seatPosition = -1;
    const QList<OrderSeat::Ptr> seats = _middleSortedSeats(*updated);
    for (qsizetype i = 0; i < seats.size() && seatPosition < 0; ++i)
      for (const auto& d : seats[i]->detailsList)
        if (d && d->id == line->id) seatPosition = i;
    SelectedOrderItems::read()->replaceSelectionWithOne(SelectedOrderItem::fromOrderDetail(seatPosition, *line));
    break;
  }
}

QCoro::Task<> TakingOrderPageMiddle::_markTogo(Context c) { co_await TakingOrder::read()->itemOrderType(c.selection); }

// _run has already made the paid check; this adds the staff right. The number entered is a new
// absolute weight, given in one call for all chosen rows.
QCoro::Task<> TakingOrderPageMiddle::_updateWeight(Context c) {
  QPointer<TakingOrderPageMiddle> self(this);
  if (!co_await _checkPermission(_editRight(StaffPermission::qtyReduction)) || !self) co_return;
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("pos.scaleOverride");
  asked.inputType = QStringLiteral("double");
  asked.initValue = QVariant(0.0);
  // Closed with its close glyph the pad leaves the weight as it is.
  asked.closeGivesNothing = true;
  auto* popup = new NumberInputPopup(std::move(asked));
  const QVariant value = co_await nav->showDialog(popup, DialogOptions().dismissible(true).named("scaleOverride"));
  // A pad closed without a value ends here, and text that is not a number ends at the conversion
  // check, so neither turns into a weight of 0.
  if (!value.isValid() || value.isNull()) co_return;
  bool ok = false;
  const double weight = value.toDouble(&ok);
  if (!ok) co_return;
  co_await TakingOrder::read()->weightOverrideItems(c.selection, weight);
}

}  // namespace landscape
