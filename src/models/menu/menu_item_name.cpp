#include "models/menu/menu_item_name.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(MenuItemName, POS_FIELD(id), POS_FIELD(menuItemID), POS_FIELD(languageID),
                  POS_FIELD(localName), POS_FIELD(onlineName), POS_FIELD(shortName),
                  POS_FIELD(parentId), POS_FIELD(orderIndex))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<MenuItemName>);
