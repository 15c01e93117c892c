/*
 * Turns the std::invalid_argument that marks an unknown order type into an empty result, so that
 * the list test answers false instead of throwing.
 */
#include "models/setting/order_type_lookup.h"

#include <stdexcept>

#include "constants/order_constants.h"

std::optional<qint64> OrderTypeLookup::idOrNone(const QString& orderType) {
  try {
    return OrderConstants::getOrderTypeID(orderType);
  } catch (const std::invalid_argument&) {
    return std::nullopt;
  }
}

bool OrderTypeLookup::listed(const QList<qint64>& ids, const QString& orderType) {
  const std::optional<qint64> id = idOrNone(orderType);
  return id.has_value() && ids.contains(*id);
}
