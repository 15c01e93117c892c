// The order line list's rows of one order line (the line itself, its combo choices, modifiers,
// special requests, discounts, surcharges and promotions, each marked when chosen or sent) and
// the taps on them: choosing lines and the quantity dialog behind the staff passcode.
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/order_detail_list.h"

#include <algorithm>

#include "models/order/order_combo_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_seat.h"
#include "models/order/order_special_request.h"
#include "models/order/order_surcharge.h"
#include "providers/order_provider/selected_order_items.h"
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/invalid_line_marker.h"
#include "ui/shared_widgets/dialogs/number_input_popup.h"
#include "ui/front_ends/landscape/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"

namespace landscape {

// Appends the rows of one item line to the end of _rows, parents before children: the line, its
// special requests, its modifiers, each combo choice with its own requests and modifiers, then the
// charges. It may also set _anchor, which is an index, so nothing may be inserted ahead of these
// rows afterwards.
void OrderDetailList::_appendLine(const LineContext& context, qint64 seatPosition, const OrderDetail::Ptr& line) {
  const ReadOnlyList<SelectedOrderItem::Ptr>& chosen = context.chosen;
  const qint64 language = context.language;
  // An empty id matches nothing, so a row without an id is not highlighted by a chosen item whose
  // rowId is empty too.
  auto isSelected = [&chosen](const QString& id) {
    if (id.isEmpty()) return false;
    return std::any_of(chosen.begin(), chosen.end(), [&](const SelectedOrderItem::Ptr& s) { return s && s->rowId == id; });
  };
  const QString lineId = line->id.value_or(QString());
  const bool sent = line->sendStatus.value_or(QString()) == QStringLiteral("sent");
  const std::shared_ptr<const void> lineRecord = line;
  if (line->breakLine) {
    Row row;
    row.kind = RowKind::breakLine;
    row.seatPosition = seatPosition;
    row.rowId = lineId;
    row.lineId = lineId;
    row.line = line;
    row.record = lineRecord;
    row.selected = isSelected(lineId);
    row.key = KeyKind::line;
    // Taken before the append, so the index is the size itself; the item line further down is
    // already in the list at that point and uses size minus one. With five rows ahead of it,
    // either kind gets 5.
    if (row.selected && chosen.size() == 1) _anchor = int(_rows.size());
    _rows.append(std::move(row));
    return;
  }
  // main refers into _rows, and a later append may move the list's storage, so the line's own row
  // has to be complete before the first subRow call.
  Row& main = _rows.emplace_back();
  main.kind = RowKind::line;
  main.seatPosition = seatPosition;
  main.rowId = lineId;
  main.lineId = lineId;
  main.line = line;
  main.record = lineRecord;
  main.sent = sent;
  main.selected = isSelected(lineId);
  // A chosen child, such as a modifier, marks its line here without making the line itself
  // selected.
  main.holdsSelection = std::any_of(chosen.begin(), chosen.end(),
                                    [&](const SelectedOrderItem::Ptr& s) { return s && s->isParent(lineId); });
  main.invalid = _invalidLine->isMarked(lineId);
  main.quantity = QString::number(line->quantity);
  main.text = line->getName(language, context.order.orderType);
  main.note = line->getNoteString();
  if (context.showSendTime) main.sendText = line->GetDelaySendString();
  double amount = line->subtotalAmount;
  // With a membership price in use the row shows the original price with options times quantity
  // and weight in place of the subtotal. A weight of zero or less counts as 1: price 5 and
  // quantity 2 give 10 at weight 0 and 15 at weight 1.5.
  if (line->usingMembershipPrice)
    amount = line->originalPriceWithOptions() * double(line->quantity) * (line->weight > 0 ? line->weight : 1.0);
  main.right = _money(amount);
  main.key = KeyKind::line;
  // Only a lone choice moves the anchor. When that choice is a child, the anchor is still the
  // line's row, not the child's.
  if ((main.selected || main.holdsSelection) && chosen.size() == 1) _anchor = int(_rows.size()) - 1;

  // Adds one row below the line and gives it the line's seat, id and sent state. A caller that
  // needs more, such as a note or an amount, sets it on _rows.last() before another row is added.
  auto subRow = [&](RowKind kind, QString id, QString text, int level, KeyKind key, const QString& keyPath,
                    qint64 keyItem, std::shared_ptr<const void> record) {
    Row& row = _rows.emplace_back();
    row.kind = kind;
    row.seatPosition = seatPosition;
    row.rowId = std::move(id);
    row.lineId = lineId;
    row.text = std::move(text);
    row.level = level;
    row.sent = sent;
    row.subItem = kind != RowKind::modifierNote;
    row.key = key;
    row.keyPath = keyPath;
    row.keyItem = keyItem;
    row.record = std::move(record);
    row.selected = key != KeyKind::none && isSelected(row.rowId);
  };
  const qint64 lineItem = line->menuItemID;
  // Serves the line's own modifiers at level 1 and those of a combo choice at level 2. The path
  // and the menu item are the owner's, and both go into the selection key.
  auto addModifiers = [&](const QString& path, qint64 menuItemId, const auto& modifiers, int level) {
    for (const OrderModifierDetail& modifier : std::as_const(modifiers)) {
      const QString id = modifier.id.value_or(QString());
      // An aliasing pointer: it points at the modifier but shares ownership of the whole line, so
      // the modifier lives as long as the row and needs no copy. The address holds only while the
      // line's list leaves its elements in place.
      const std::shared_ptr<const void> record(lineRecord, &modifier);
      subRow(RowKind::subLine, id, modifier.getDetailString(language), level, KeyKind::modifier, path, menuItemId, record);
      // Read before the note row is added, because _rows.last() is the note afterwards. The note
      // has no key of its own and takes over the modifier's highlight.
      const bool modifierSelected = _rows.last().selected;
      // A price alone is enough for a note row, even when the note text is empty.
      if ((modifier.note && !modifier.note->isEmpty()) || modifier.notePrice > 0) {
        subRow(RowKind::modifierNote, QString(), i18n("pos.takingOrder.note", {{"note", modifier.getNoteString()}}), level, KeyKind::none,
               QString(), 0, {});
        _rows.last().selected = modifierSelected;
      }
      const QString innerPath = path + "," + id;
      for (const OrderModifierSpecialRequest& request : std::as_const(modifier.specialRequestList)) {
        const std::shared_ptr<const void> requestRecord(lineRecord, &request);
        subRow(RowKind::subLine, request.id.value_or(QString()), "- " + request.getDetailString(language), level + 1,
               KeyKind::modifierRequest, innerPath, menuItemId, requestRecord);
      }
    }
  };
  const OrderDetail& detail = *line;
  for (const OrderSpecialRequest& request : detail.specialRequestList) {
    const std::shared_ptr<const void> record(lineRecord, &request);
    subRow(RowKind::subLine, request.id.value_or(QString()), "- " + request.getDetailString(language), 1,
           KeyKind::detailRequest, lineId, lineItem, record);
  }
  addModifiers(lineId, lineItem, detail.modifierList, 1);
  for (const OrderComboDetail& combo : detail.comboDetailsList) {
    const QString comboId = combo.id.value_or(QString());
    const std::shared_ptr<const void> record(lineRecord, &combo);
    subRow(RowKind::subLine, comboId, combo.getDetailString(language), 1, KeyKind::combo, lineId, lineItem, record);
    // Undoes what subRow has just set, so that a combo choice is not treated as a sub-item,
    // although it stands at level 1 like the modifiers.
    _rows.last().subItem = false;
    _rows.last().note = combo.getNoteString();
    const QString comboPath = lineId + "," + comboId;
    const qint64 comboItem = combo.menuItemID;
    for (const OrderSpecialRequest& request : std::as_const(combo.specialRequestList)) {
      const std::shared_ptr<const void> requestRecord(lineRecord, &request);
      subRow(RowKind::subLine, request.id.value_or(QString()), "- " + request.getDetailString(language), 2,
             KeyKind::detailRequest, comboPath, comboItem, requestRecord);
    }
    addModifiers(comboPath, comboItem, combo.modifierList, 2);
  }
  for (const OrderPromotionDetail& promotion : detail.promotionList) {
    subRow(RowKind::charge, QString(), promotion.name, 1, KeyKind::none, QString(), 0, {});
    // The minus sign is put in front of the formatted text, so a positive amount reads as a
    // deduction. Discounts do the same; surcharges go without it.
    _rows.last().right = "-" + _money(promotion.amount);
  }
  for (const OrderDiscount& discount : detail.discountList) {
    subRow(RowKind::charge, QString(), discount.name, 1, KeyKind::none, QString(), 0, {});
    _rows.last().right = "-" + _money(discount.amount);
  }
  for (const OrderSurcharge& surcharge : detail.surchargeList) {
    subRow(RowKind::charge, QString(), surcharge.name, 1, KeyKind::none, QString(), 0, {});
    _rows.last().right = _money(surcharge.amount);
  }
  // Without children this is the line's own row, so an item line's group has its end marked either
  // way.
  _rows.last().endsGroup = true;
}

void OrderDetailList::tapRow(int index, bool onQuantity) {
  if (index < 0 || index >= _rows.size()) return;
  // A copy, because changing the seat or the selection can lead to a rebuild that replaces _rows.
  // The copy also keeps the line and the record alive while the key is made.
  const Row row = _rows[index];
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  if (row.kind == RowKind::seatHeading) {
    SeatNumber::read()->setState(row.seatPosition);
    selection->clearSelection();
    return;
  }
  // Only item lines open the dialog; a tap on the quantity area of another selectable row toggles
  // it like a tap elsewhere.
  if (row.kind == RowKind::line && onQuantity && row.line) {
    spawn(_inputQuantityDialog(row.seatPosition, row.line), this);
    return;
  }
  if (SelectedOrderItem::Ptr key = keyOf(row)) selection->toggleToSelection(std::move(key));
}

// The record carries no type, so the cast in each case relies on _appendLine having paired that
// KeyKind with a record of the same type. A new kind has to be added in both places.
SelectedOrderItem::Ptr OrderDetailList::keyOf(const Row& row) {
  if (!row.record && !row.line) return nullptr;
  switch (row.key) {
    case KeyKind::none: return nullptr;
    case KeyKind::line: return row.line ? SelectedOrderItem::fromOrderDetail(row.seatPosition, *row.line) : nullptr;
    case KeyKind::detailRequest:
      return SelectedOrderItem::fromDetailSpecialRequest(row.keyPath, row.keyItem,
                                                         *static_cast<const OrderSpecialRequest*>(row.record.get()));
    case KeyKind::modifier:
      return SelectedOrderItem::fromModifier(row.keyPath, row.keyItem,
                                             *static_cast<const OrderModifierDetail*>(row.record.get()));
    case KeyKind::modifierRequest:
      return SelectedOrderItem::fromModifierSpecialRequest(
          row.keyPath, row.keyItem, *static_cast<const OrderModifierSpecialRequest*>(row.record.get()));
    case KeyKind::combo:
      return SelectedOrderItem::fromOrderComboDetail(row.keyPath, row.keyItem,
                                                     *static_cast<const OrderComboDetail*>(row.record.get()));
  }
  return nullptr;
}

// The line is passed by value so that it outlives the waits, during which the rows may be rebuilt.
QCoro::Task<> OrderDetailList::_inputQuantityDialog(qint64 seatPosition, OrderDetail::Ptr line) {
  QPointer<OrderDetailList> self(this);
  const SelectedOrderItem::Ptr key = SelectedOrderItem::fromOrderDetail(seatPosition, *line);
  // Happens before the dialog opens, so the line stays the only selected one even when the dialog
  // is dismissed.
  SelectedOrderItems::read()->replaceSelectionWithOne(key);
  QPointer<Navigator> nav(Navigator::of(this));
  if (!nav) co_return;
  NumberInputPopup::Options asked;
  asked.title = i18n("enterQuantity");
  asked.inputType = QStringLiteral("int");
  auto* popup = new NumberInputPopup(std::move(asked));
  const QVariant value = co_await nav->showDialog(popup, DialogOptions().dismissible(true).named("enterQuantity"));
  // The list may have been destroyed during the wait, and a dismissed dialog gives no value;
  // either way the quantity stays as it is.
  if (!self || !value.isValid() || value.isNull()) co_return;
  bool ok = false;
  const qint64 entered = value.toLongLong(&ok);
  if (!ok) co_return;
  const std::shared_ptr<TakingOrder> order = TakingOrder::read();
  const OrderDetail::Ptr sentLine = order->getOrderDetailFromSnapshot(line->id.value_or(QString()));
  // Only going below the snapshot's quantity asks for the passcode. With 3 in the snapshot and 5
  // on the row, entering 4 passes straight through and entering 2 asks; a line that the snapshot
  // does not hold never asks.
  if (sentLine && entered < sentLine->quantity) {
    PosStaffPasscode::Options rights;
    rights.permissions.append(StaffPermission::qtyReduction);
    rights.checkCurrentStaff = true;
    const std::optional<Staff> staff = co_await PosStaffPasscode::open(nav, std::move(rights));
    if (!self || !staff) co_return;
  }
  try {
    TakingOrder::Quantities quantities;
    // Zero and negative entries become 1, so this dialog cannot take a line off the order.
    quantities.append({key, std::max<qint64>(entered, 1)});
    co_await order->setItemQuantity(std::move(quantities));
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "order lines: the quantity was not changed:" << e.what();
  }
}

}  // namespace landscape
