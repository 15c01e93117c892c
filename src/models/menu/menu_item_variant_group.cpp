/*
 * Binds the fields of the link between an item and a variant group. Only variantGroupID is
 * required; MenuItem::getVariantItems finds no variants until variantGroup is linked.
 */
#include "models/menu/menu_item_variant_group.h"

#include "models/menu/menu_item.h"
#include "models/menu/variant_group.h"
#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(MenuItemVariantGroup, POS_FIELD(menuItemID),
                           POS_FIELD(variantGroupID).required(), POS_FIELD(orderIndex),
                           POS_FIELD(parentMenuItemId), POS_FIELD(parentVariantGroupId),
                           POS_FIELD(menuItem), POS_FIELD(variantGroup))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuItemVariantGroup>>);
