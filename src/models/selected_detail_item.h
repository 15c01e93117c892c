#pragma once

#include <QString>

#include <optional>

#include "models/order/order.h"
#include "models/order/order_detail.h"

// The order line an item editor works on (quantity, note, variant, modifiers, combo
// choices): a whole line, or one combo choice inside a line. The line is held through
// shared ownership, so it stays readable when a newer order replaces the one it came from;
// the editors find it again in the newest order by its ids.
struct SelectedDetailItem {
  static inline const QString detailType = QStringLiteral("detail");
  static inline const QString comboDetailType = QStringLiteral("combo_detail");

  std::optional<QString> detailId;
  OrderDetail::Ptr detail;
  std::optional<QString> comboDetailId;
  std::optional<qint64> quantity;
  QString type = detailType;

  // A whole line; its quantity only where the editor uses it.
  static SelectedDetailItem forLine(const OrderDetail::Ptr& line, bool withQuantity = false);
  // One combo choice of `line`: the parent line's id, the line, the choice's id and quantity.
  static SelectedDetailItem forComboChoice(const OrderDetail::Ptr& line, const OrderComboDetail& choice);

  bool isComboChoice() const { return type == comboDetailType; }
  // The same line in `order` (by `detailId`), or null when the order no longer has it.
  OrderDetail::Ptr lineIn(const Order& order) const;
  // For a combo choice: the same choice in `order` (by `comboDetailId`), or none.
  std::optional<OrderComboDetail> comboChoiceIn(const Order& order) const;
};
