#include "models/store/order_detail/order_detail_req_body.h"

#include "extensions/double_extension.h"
#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderDetailReqBodySpecialRequest, POS_FIELD(prefix), POS_FIELD(requestID),
                  POS_FIELD(price))

POS_RECORD_FIELDS(OrderDetailReqBodyDiscount, POS_FIELD(discountType), POS_FIELD(value), POS_FIELD(name))

POS_RECORD_FIELDS(OrderDetailReqBodyModifier, POS_FIELD(modifierId), POS_FIELD(quantity),
                  POS_FIELD(priceOverride), POS_FIELD(total).noWrite(), POS_FIELD(orderIndex).noWrite())

POS_RECORD_FIELDS(OrderDetailReqBodyComboDetail, POS_FIELD(menuItemId), POS_FIELD(variantId),
                  POS_FIELD(quantity), POS_FIELD(weight), POS_FIELD(priceOverride),
                  POS_FIELD(basePrice).noWrite(), POS_FIELD(total).noWrite(), POS_FIELD(note),
                  POS_FIELD(specialRequestList), POS_FIELD(modifierList), POS_FIELD(comboSectionId),
                  POS_FIELD(orderIndex).noWrite())

POS_RECORD_FIELDS(OrderDetailReqBody, POS_FIELD(seat), POS_FIELD(modifiedBy), POS_FIELD(orderType),
                  POS_FIELD(variantId), POS_FIELD(quantity), POS_FIELD(weight), POS_FIELD(priceOverride),
                  POS_FIELD(basePrice).noWrite(), POS_FIELD(modifierTotal).noWrite(),
                  POS_FIELD(comboTotal).noWrite(), POS_FIELD(total).noWrite(),
                  POS_FIELD(menuId).noWrite(), POS_FIELD(menuItemId).noWrite(), POS_FIELD(note),
                  POS_FIELD(specialRequestList), POS_FIELD(modifierList), POS_FIELD(comboDetailsList),
                  POS_FIELD(discountList))

QList<OrderDetailReqBodyModifier> OrderDetailReqBodyModifier::merge(
    const QList<OrderDetailReqBodyModifier>& entries) {
  QList<OrderDetailReqBodyModifier> merged;
  QList<double> sums;
  for (const auto& entry : entries) {
    qsizetype at = -1;
    for (qsizetype i = 0; i < merged.size(); ++i) {
      if (merged.at(i).modifierId == entry.modifierId) {
        at = i;
        break;
      }
    }
    if (at < 0) {
      merged.append(entry);
      sums.append(entry.total.value_or(0.0));
      continue;
    }
    merged[at].quantity += entry.quantity;
    sums[at] += entry.total.value_or(0.0);
  }
  for (qsizetype i = 0; i < merged.size(); ++i) {
    merged[i].total = DoubleExtension::roundToPrecision(sums.at(i));
  }
  return merged;
}

OrderDetailReqBodyComboDetail OrderDetailReqBodyComboDetail::withMergedModifiers() const {
  return copyWith([](auto& copy) { copy.modifierList = OrderDetailReqBodyModifier::merge(copy.modifierList); });
}

OrderDetailReqBody OrderDetailReqBody::withMergedModifiers() const {
  return copyWith([](auto& copy) {
    copy.modifierList = OrderDetailReqBodyModifier::merge(copy.modifierList);
    QList<OrderDetailReqBodyComboDetail> combos;
    for (const auto& combo : copy.comboDetailsList) combos.append(combo.withMergedModifiers());
    copy.comboDetailsList = combos;
  });
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderDetailReqBodyComboDetail>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderDetailReqBodyDiscount>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderDetailReqBodyModifier>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderDetailReqBodySpecialRequest>);
