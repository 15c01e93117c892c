#pragma once

#include <QString>
#include <optional>

// The colour of an order status on the hand-held's order cards, as colour text of the store data
// ("71C9CA", "#E2E8F0": six digits, opaque); nullopt for a status it does not know.
class OrderStatusColor {
 public:
  static std::optional<QString> fromValue(const QString& orderStatus);
};

// The order-type badge of the hand-held's order cards: its text and the colour of the type (RGB
// text, opaque). "stay" is "DINE IN" at a table and "STAY" without one; "to go" is "TO GO"; any
// other type ("dinein" too) is "OTHER".
struct OrderTypeBadge {
  QString text;
  QString color;

  static OrderTypeBadge of(const QString& orderType, bool hasTable);
};
