#include "models/store/order_detail_history/order_detail_history.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderDetailHistory, POS_FIELD(id).required(), POS_FIELD(modelType).required(),
                  POS_FIELD(variantId).alt("variantID"), POS_FIELD(prefix),
                  POS_FIELD(objectInMenuId).alt("objectInMenuID").required(),
                  POS_FIELD(quantity).required(), POS_FIELD(orderType), POS_FIELD(children).required())

std::optional<OrderDetailHistory> OrderDetailHistory::findUnique(const QList<OrderDetailHistory>& histories,
                                                                 const QString& id) {
  std::optional<OrderDetailHistory> found;
  for (const auto& node : histories) {
    if (node.id != id) continue;
    if (found) return std::nullopt;
    found = node;
  }
  return found;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<OrderDetailHistory>);
