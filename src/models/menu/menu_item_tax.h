#pragma once

#include "models/menu/tax.h"
#include "utils/record.h"

// A tax that applies to an item. Carried unchanged.
struct MenuItemTax {
  std::optional<qint64> menuItemId;
  std::optional<qint64> taxId;
  std::optional<qint64> parentMenuItemId;
  std::optional<qint64> parentTaxId;
  std::optional<Tax> tax;
  POS_RECORD(MenuItemTax)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<QList<MenuItemTax>>);
