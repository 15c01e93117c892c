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
