#include "models/menu/menu_item_printer.h"

#include "models/printer/printer.h"
#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(MenuItemPrinter, POS_FIELD(menuItemID), POS_FIELD(printerID),
                           POS_FIELD(parentMenuItemId), POS_FIELD(parentPrinterId),
                           POS_FIELD(printerMulti))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuItemPrinter>>);
