/*
 * Builds the selection an item editor works on and finds it again in a newer order. The two
 * factories store the ids, and the two lookups search an order's current lines by them, so a
 * removed line or choice gives an empty result.
 */
#include "models/selected_detail_item.h"

SelectedDetailItem SelectedDetailItem::forLine(const OrderDetail::Ptr& line, bool withQuantity) {
  SelectedDetailItem item;
  item.type = detailType;
  item.detail = line;
  if (line) {
    item.detailId = line->id;
    if (withQuantity) item.quantity = line->quantity;
  }
  return item;
}

SelectedDetailItem SelectedDetailItem::forComboChoice(const OrderDetail::Ptr& line, const OrderComboDetail& choice) {
  SelectedDetailItem item;
  item.type = comboDetailType;
  item.detail = line;
  item.detailId = line ? line->id : std::nullopt;
  item.comboDetailId = choice.id;
  item.quantity = choice.quantity;
  return item;
}

OrderDetail::Ptr SelectedDetailItem::lineIn(const Order& order) const {
  // An unset id must stop here: compared below, it would equal the unset id of any line without
  // one.
  if (!detailId) return nullptr;
  for (const OrderDetail::Ptr& line : order.getDetails()) {
    if (line && line->id == detailId) return line;
  }
  return nullptr;
}

std::optional<OrderComboDetail> SelectedDetailItem::comboChoiceIn(const Order& order) const {
  if (!comboDetailId) return std::nullopt;
  const OrderDetail::Ptr line = lineIn(order);
  if (!line) return std::nullopt;
  for (const OrderComboDetail& choice : line->comboDetailsList) {
    if (choice.id == comboDetailId) return choice;
  }
  return std::nullopt;
}
