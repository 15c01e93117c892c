#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>
#include <optional>

// Order type codes as the settings records number them, without failing on an unknown code.
class OrderTypeLookup {
 public:
  // 1 "delivery", 2 "pickup", 3 "to go", 4 "bar", 5 "stay", 6 "sale" (exact match);
  // none for any other text.
  static std::optional<qint64> idOrNone(const QString& orderType);
  // Whether `ids` holds the id of the order type; false for a code that is not an order type.
  static bool listed(const QList<qint64>& ids, const QString& orderType);
};
