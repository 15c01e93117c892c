// Demo mode: a demo order's options, combo choices and special requests, priced as the store
// server prices them.
#include "providers/order_provider/taking_order.h"
#include "providers/order_provider/taking_order_demo.h"

#include <QRandomGenerator>
#include <QSet>

#include <functional>

#include "local_storage/item_name_util.h"
#include "local_storage/local_storage.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "providers/order_provider/selected_order_items.h"
#include "utils/async/clock.h"

namespace {

// A catalogue option of `menuItemId`'s modifier groups: the option and its group; none when
// the item offers no such option.
struct DemoOption {
  // The option is copied out of the menu, so it stays valid after the menu item it was found in is
  // let go.
  ModifierItem option;
  qint64 groupId = 0;
  // Only a value of 1 changes what _demoToggleModifier does: it makes the group a single choice.
  qint64 groupMax = 0;
};
// Walks the item's groups in their order and returns at the first option with this id, so an
// option listed in two groups takes the id and limit of the earlier one. An item absent from the
// local menu and an item without that option give the same empty result, which addDemoModifier
// turns into an error.
std::optional<DemoOption> _demoModifierOf(qint64 menuItemId, qint64 modifierId) {
  const std::shared_ptr<MenuItem>* found = LocalStorage::menuItemMap().find(menuItemId);
  // The lookup yields a pointer to the map's entry or null. Copying the shared_ptr keeps the item
  // alive while its groups are read.
  const std::shared_ptr<MenuItem> item = found ? *found : nullptr;
  if (!item) return std::nullopt;
  for (const std::shared_ptr<MenuItemModifierGroup>& link : item->modifierGroups) {
    if (!link || !link->modifierGroup) continue;
    for (const ModifierItem& option : link->modifierGroup->modifierItems)
      if (option.id == modifierId) return DemoOption{option, link->modifierGroup->id, link->modifierGroup->maxSelections};
  }
  return std::nullopt;
}

// The modifier switched on or off in a demo line's (or combo choice's) list, as the store
// server toggles it: an option already chosen goes, another comes with quantity 1, and in a
// group of one takes the place of the group's last choice.
void _demoToggleModifier(QList<OrderModifierDetail>& list, const QString& holderId, const DemoOption& picked) {
  const ModifierItem& option = picked.option;
  const qint64 groupId = picked.groupId;
  // This search must come before the group rule below. Picking the chosen option of a
  // single-choice group again then leaves the group empty, instead of removing the option and
  // adding it straight back. The return right after removeAt also means the shifted indexes are
  // never used.
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (list[i].modifierItemID == option.id) {
      list.removeAt(i);
      return;
    }
  }
  // With options A (group 7) and B (group 9) chosen, picking C from group 7 with a limit of 1
  // drops A, keeps B and then appends C.
  if (picked.groupMax == 1) list.removeIf([&](const OrderModifierDetail& m) { return m.modifierGroupID == groupId; });
  OrderModifierDetail m;
  // The upper bound is exclusive, so the id is a six-digit number from 100000 to 999999, kept as
  // text.
  m.id = QString::number(QRandomGenerator::global()->bounded(100000, 1000000));
  m.name = ItemNameUtil::getModifierName(option.id, 1);
  m.orderDetailsID = holderId;
  m.modifierItemID = option.id;
  m.modifierGroupID = groupId;
  m.quantity = 1;
  // An option without a price counts as 0. The quantity is 1, so the subtotal serves as the total
  // unchanged.
  m.subtotalAmount = demo_order::rounded(option.price.value_or(0.0));
  m.totalAmount = m.subtotalAmount;
  // Read before the append, so it equals the position the new entry gets: with two entries left in
  // the list it is 2.
  m.orderIndex = list.size();
  list.append(m);
}

// The order's lines with the one line `detailId` changed and repriced.
QList<OrderDetail::Ptr> _demoWithLine(const Order& order, const QString& detailId,
                                      const std::function<void(OrderDetail&)>& change) {
  // The result is a new list in the same order. Lines that don't match are shared by pointer with
  // the given order, and the matching one is replaced by what repriced returns, so the order's own
  // list is not edited.
  QList<OrderDetail::Ptr> lines;
  bool found = false;
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (line->id == detailId) {
      found = true;
      lines.append(demo_order::repriced(*line, change));
    } else {
      lines.append(line);
    }
  }
  // Without a match the change was never run. Throwing here keeps a caller from storing an
  // unchanged order as if the edit had been made.
  if (!found) throw TakingOrderError("The demo line is not on the order");
  return lines;
}

}  // namespace

// Finds the option first, on the item itself or on the combo choice, and only then builds the
// changed lines, so a refused modifier leaves the order as it was. Nothing in here awaits, so the
// lookup and the update run in one go. Errors thrown inside reach the caller when it awaits the
// task.
QCoro::Task<Order::Ptr> TakingOrder::addDemoModifier(SelectedOrderItem::Ptr line, qint64 modifierId) {
  const Order::Ptr order = demo_order::required(_state);
  if (!line) throw TakingOrderError("No line is selected for the modifier");
  if (line->rowType == demo_order::kDetail) {
    const OrderDetail::Ptr detail = order->getDetail(line->rowId);
    if (!detail) throw TakingOrderError("The demo line is not on the order");
    const auto option = _demoModifierOf(detail->menuItemID, modifierId);
    if (!option) throw TakingOrderError("The item offers no such modifier");
    updateState(_demoRecalculated(*order, _demoWithLine(*order, line->rowId, [&](OrderDetail& d) {
                                    _demoToggleModifier(d.modifierList, line->rowId, *option);
                                    d.updateTime = Clock::instance().now();
                                  })));
    co_return requireOrder();
  }
  if (line->rowType == demo_order::kComboDetail) {
    // A combo choice is stored inside its parent line, so the parent's id is needed to reach it.
    // If no line answers to that id, combo stays empty and the call is refused below.
    const QString parentId = line->parentPath.value_or(QString());
    const OrderDetail::Ptr detail = order->getDetail(parentId);
    const std::optional<OrderComboDetail> combo = detail ? detail->getCombo(line->rowId) : std::nullopt;
    if (!combo) throw TakingOrderError("The demo combo choice is not on the order");
    const auto option = _demoModifierOf(combo->menuItemID, modifierId);
    if (!option) throw TakingOrderError("The combo choice offers no such modifier");
    updateState(_demoRecalculated(*order, _demoWithLine(*order, parentId, [&](OrderDetail& d) {
                                    for (OrderComboDetail& c : d.comboDetailsList) {
                                      if (c.id != line->rowId) continue;
                                      // The toggle edits a QList in place, so the choice's
                                      // modifiers are copied out, changed and assigned back whole.
                                      QList<OrderModifierDetail> modifiers = c.modifierList;
                                      _demoToggleModifier(modifiers, line->rowId, *option);
                                      c.modifierList = modifiers;
                                    }
                                  })));
    co_return requireOrder();
  }
  throw TakingOrderError("Modifiers go on an item line or a combo choice");
}

// Builds the choice completely, puts it into the parent line through _demoWithLine, and then
// selects it. The checks come before updateState, so a refusal leaves both order and selection
// alone.
QCoro::Task<Order::Ptr> TakingOrder::addDemoComboItem(ComboItem item, std::optional<double> itemValue) {
  const Order::Ptr order = demo_order::required(_state);
  const ReadOnlyList<SelectedOrderItem::Ptr> selected = _selection().state();
  if (selected.isEmpty()) throw TakingOrderError("No line is selected for the combo item");
  const SelectedOrderItem& first = *selected.first();
  // The selected row may be the combo line itself or one of its choices; both lead to the same
  // parent line. Any other kind leaves this empty, and the order is returned unchanged.
  std::optional<QString> parentId;
  if (first.rowType == demo_order::kDetail) parentId = first.rowId;
  if (first.rowType == demo_order::kComboDetail) parentId = first.parentPath;
  // A copy: QCoro moves a named non-const value it is given, which would empty the order.
  if (!parentId || parentId->isEmpty()) co_return Order::Ptr(_state);
  if (!item.sectionId || !item.menuItemId) throw TakingOrderError("The combo item has no section or item");
  const std::shared_ptr<MenuItem>* listed = LocalStorage::menuItemMap().find(*item.menuItemId);
  const std::shared_ptr<MenuItem> chosen = listed ? *listed : nullptr;
  OrderComboDetail combo;
  combo.id = demo_order::newLineId();
  combo.menuItemID = *item.menuItemId;
  combo.orderDetailsID = *parentId;
  combo.comboSectionID = item.sectionId;
  combo.orderType = order->orderType;
  combo.addedTime = Clock::instance().now();
  combo.sendStatus = QStringLiteral("new");
  combo.quantity = 1;
  combo.menuItemName = ItemNameUtil::getItemName(*item.menuItemId, 1);
  // A value asked for the choice is its open price, or its weight at the section's price.
  const double price = item.price.value_or(0.0);
  // With a value of 1.5 and a section price of 4.00, an open item costs 1.50, while another item
  // gets weight 1.5 and price 6.00. Without a value it costs 4.00. An item not found in the menu
  // is treated as not open.
  if (itemValue && chosen && chosen->isOpenItem) {
    combo.price = demo_order::rounded(*itemValue);
  } else if (itemValue) {
    combo.weight = *itemValue;
    combo.price = demo_order::rounded(price * *itemValue);
  } else {
    combo.price = demo_order::rounded(price);
  }
  combo.taxList = ReadOnlyList<OrderTax>{};
  // Checked before its menuItemID is read for the section lookup below.
  const OrderDetail::Ptr parent = order->getDetail(*parentId);
  if (!parent) throw TakingOrderError("The combo item's line is not on the order");
  // In a section of one the new choice takes the place of the last, as the store server does.
  qint64 sectionMax = 0;
  // When the combo or its section is not in the menu, sectionMax stays 0 and no earlier choice is
  // removed.
  if (const std::shared_ptr<MenuItem>* combos = LocalStorage::menuItemMap().find(parent->menuItemID); combos && *combos)
    if (const auto section = (*combos)->getComboSection(*item.sectionId)) sectionMax = section->maxSelections;
  updateState(_demoRecalculated(*order, _demoWithLine(*order, *parentId, [&](OrderDetail& d) {
                                  if (sectionMax == 1)
                                    d.comboDetailsList.removeIf(
                                        [&](const OrderComboDetail& c) { return c.comboSectionID == item.sectionId; });
                                  // Set after the removal above, so it matches the place the
                                  // choice takes: three choices with one removed give 2.
                                  combo.orderIndex = d.comboDetailsList.size();
                                  d.comboDetailsList.append(combo);
                                })));
  // The choice is looked up again by its id, so the selection is made from the stored order and
  // not from the local draft. If it isn't found, the selection stays as it was.
  const Order::Ptr now = requireOrder();
  const OrderDetail::Ptr line = now->getDetail(*parentId);
  if (const std::optional<OrderComboDetail> added = line ? line->getCombo(*combo.id) : std::nullopt)
    _selection().replaceSelectionWithOne(SelectedOrderItem::fromOrderComboDetail(*parentId, line->menuItemID, *added));
  co_return now;
}

QCoro::Task<Order::Ptr> TakingOrder::addDemoSpecialRequest(QList<SelectedOrderItem::Ptr> chosen, QString prefix,
                                                           qint64 requestId, std::optional<double> price) {
  const Order::Ptr order = demo_order::required(_state);
  // Written as a negated comparison so that NaN is refused too; a plain test for less than 0 would
  // let it through. Zero is accepted.
  if (price && !(*price >= 0)) throw TakingOrderError("A request's price is never negative");
  const double each = demo_order::rounded(price.value_or(0.0));
  const QString name = ItemNameUtil::getModifierName(requestId, 1);
  // Called once per holder, so each request gets its own id and names the row it hangs on.
  auto request = [&](const QString& holderId) {
    OrderSpecialRequest r;
    r.orderDetailsID = holderId;
    r.id = demo_order::newLineId();
    r.name = name;
    r.quantity = 1;
    r.price = each;
    r.totalAmount = each;
    r.prefix = prefix;
    r.requestID = requestId;
    return r;
  };
  QList<OrderDetail::Ptr> lines = order->detailList();
  // Requests go on item lines and combo choices; a choice of nothing else is refused with a
  // reason the cashier sees, never dropped without a word.
  const bool anyHolder = std::any_of(chosen.begin(), chosen.end(), [](const SelectedOrderItem::Ptr& entry) {
    return entry && (entry->rowType == demo_order::kDetail || entry->rowType == demo_order::kComboDetail);
  });
  if (!anyHolder) throw TakingOrderError("In demo mode a special request goes on an item or a combo choice");
  for (const SelectedOrderItem::Ptr& entry : chosen) {
    if (!entry) continue;
    const bool onLine = entry->rowType == demo_order::kDetail;
    const bool onCombo = entry->rowType == demo_order::kComboDetail;
    if (!onLine && !onCombo) continue;
    const QString lineId = onLine ? entry->rowId : entry->parentPath.value_or(QString());
    for (OrderDetail::Ptr& line : lines) {
      if (line->id != lineId) continue;
      // The repriced line goes back into the working list. A second chosen row on the same line
      // therefore builds on the first edit: an item and one of its choices, chosen together, both
      // keep their request.
      line = demo_order::repriced(*line, [&](OrderDetail& d) {
        if (onLine) d.specialRequestList.append(request(entry->rowId));
        for (OrderComboDetail& c : d.comboDetailsList) {
          if (!onCombo || c.id != entry->rowId) continue;
          QList<OrderSpecialRequest> requests = c.specialRequestList;
          requests.append(request(entry->rowId));
          c.specialRequestList = requests;
        }
      });
    }
  }
  updateState(_demoRecalculated(*order, lines));
  co_return requireOrder();
}
