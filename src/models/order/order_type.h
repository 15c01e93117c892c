#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// An order type of the store data (the catalogue's tax order types carry it).
struct OrderType {
  std::optional<qint64> id;
  std::optional<QString> name;
  std::optional<QString> color;

  POS_RECORD(OrderType)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<OrderType>);
