#include "providers/order_provider/order_detail_request.h"

#include <algorithm>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "models/order/order_combo_detail.h"
#include "models/order/order_modifier_detail.h"
#include "utils/async/providers.h"

void OrderDetailRequest::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<OrderDetailRequest>(); });
}

std::shared_ptr<OrderDetailRequest> OrderDetailRequest::read() {
  return Providers::read<OrderDetailRequest>(providerName);
}

namespace {

// Groups by a key in order of first appearance, each group sorted by orderIndex (none: 0);
// the sort is stable, so ties keep their order.
template <class T, class Key>
QList<QList<T>> _grouped(const QList<T>& items, Key key) {
  QList<QList<T>> groups;
  QList<decltype(key(items.first()))> keys;
  for (const T& item : items) {
    const auto k = key(item);
    const qsizetype at = keys.indexOf(k);
    if (at < 0) {
      keys.append(k);
      groups.append({item});
    } else {
      groups[at].append(item);
    }
  }
  for (QList<T>& group : groups) {
    std::stable_sort(group.begin(), group.end(),
                     [](const T& a, const T& b) { return a.orderIndex.value_or(0) < b.orderIndex.value_or(0); });
  }
  return groups;
}

OrderDetailReqBodyComboDetail _comboEntry(const OrderComboDetail& combo, QList<OrderDetailReqBodyModifier> modifiers) {
  OrderDetailReqBodyComboDetail entry;
  entry.basePrice = combo.price;
  entry.priceOverride = combo.price;
  entry.comboSectionId = combo.comboSectionID;
  entry.menuItemId = combo.menuItemID;
  entry.variantId = combo.variantID;
  entry.quantity = combo.quantity;
  entry.weight = 0;
  entry.modifierList = std::move(modifiers);
  return entry;
}

}  // namespace

QList<OrderDetailReqBodyModifier> OrderDetailRequest::buildModifiers(const QList<OrderModifierDetail>& modifiers,
                                                                     bool isGrouping) {
  QList<OrderDetailReqBodyModifier> out;
  if (isGrouping) {
    for (const OrderModifierDetail& m : modifiers) {
      OrderDetailReqBodyModifier entry;
      entry.modifierId = m.modifierItemID;
      entry.quantity = m.quantity;
      entry.total = m.totalAmount;
      out.append(entry);
    }
    return out;
  }
  if (modifiers.isEmpty()) return out;
  for (const QList<OrderModifierDetail>& group :
       _grouped(modifiers, [](const OrderModifierDetail& m) { return m.modifierGroupID; })) {
    qint64 counter = 0;
    for (const OrderModifierDetail& m : group) {
      const qint64 units = std::max<qint64>(m.quantity, 1);
      for (qint64 i = 0; i < units; ++i) {
        OrderDetailReqBodyModifier entry;
        entry.modifierId = m.modifierItemID;
        entry.quantity = 1;
        entry.total = m.totalAmount / double(units);
        entry.orderIndex = counter++;
        out.append(entry);
      }
    }
  }
  return out;
}

QList<OrderDetailReqBodyComboDetail> OrderDetailRequest::buildComboList(const QList<OrderComboDetail>& combos,
                                                                        bool isGrouping) {
  QList<OrderDetailReqBodyComboDetail> out;
  if (isGrouping) {
    for (const OrderComboDetail& combo : combos) {
      QList<OrderDetailReqBodyModifier> modifiers;
      for (const OrderModifierDetail& m : combo.modifierList) {
        OrderDetailReqBodyModifier entry;
        entry.modifierId = m.modifierItemID;
        entry.quantity = m.quantity;
        entry.total = m.subtotalAmount;
        modifiers.append(entry);
      }
      out.append(_comboEntry(combo, modifiers));
    }
    return out;
  }
  if (combos.isEmpty()) return out;
  for (const QList<OrderComboDetail>& group :
       _grouped(combos, [](const OrderComboDetail& c) { return c.comboSectionID.value_or(QString()); })) {
    qint64 position = 0;
    for (const OrderComboDetail& combo : group) {
      OrderDetailReqBodyComboDetail entry = _comboEntry(combo, buildModifiers(combo.modifierList, false));
      entry.orderIndex = position++;
      out.append(entry);
    }
  }
  return out;
}

void OrderDetailRequest::setReqBodyWithOrderDetail(const OrderDetail& line, bool isGrouping) {
  OrderDetailReqBody body;
  body.modifierList = line.modifierList.isEmpty() ? QList<OrderDetailReqBodyModifier>()
                                                  : buildModifiers(line.modifierList, isGrouping);
  body.comboDetailsList = line.comboDetailsList.isEmpty() ? QList<OrderDetailReqBodyComboDetail>()
                                                          : buildComboList(line.comboDetailsList, isGrouping);
  body.basePrice = line.price;
  body.quantity = line.quantity;
  body.variantId = line.variantID;
  body.total = line.subtotalAmount;
  body.note = line.note;
  body.seat = 0;
  setState(body);
}
