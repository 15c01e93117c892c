#include "models/menu/menu_item_tax.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(MenuItemTax, POS_FIELD(menuItemId), POS_FIELD(taxId), POS_FIELD(parentMenuItemId),
                  POS_FIELD(parentTaxId), POS_FIELD(tax))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<QList<MenuItemTax>>);
