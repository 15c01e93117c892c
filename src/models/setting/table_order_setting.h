#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// The store's table-order switch; carried with the store data only.
struct TableOrderSetting {
  std::optional<bool> enabled;
  std::optional<QString> id;
  POS_RECORD(TableOrderSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<TableOrderSetting>);
