/*
 * Binds the fields of the link between an item and a modifier group; menu_item.h is included
 * because the link holds a MenuItem pointer that the header only forward-declares.
 */
#include "models/menu/menu_item_modifier_group.h"

#include "models/menu/menu_item.h"
#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(MenuItemModifierGroup, POS_FIELD(menuItemID), POS_FIELD(modifierGroupID),
                           POS_FIELD(orderIndex), POS_FIELD(parentMenuItemId),
                           POS_FIELD(parentModifierGroupId), POS_FIELD(menuItem),
                           POS_FIELD(modifierGroup))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuItemModifierGroup>>);
