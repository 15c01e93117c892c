/*
 * Binds the fields of a variant's price in one menu. MenuMenuItem::getPrice matches these records
 * by variantId, and getEnabledPrices keeps those whose isActived is true, so an absent flag counts
 * as not offered.
 */
#include "models/menu/menu_menu_item_price.h"

#include "models/menu/menu_item.h"
#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(MenuMenuItemPrice, POS_FIELD(menuId), POS_FIELD(menuCategoryId),
                           POS_FIELD(menuItemId), POS_FIELD(variantId), POS_FIELD(price),
                           POS_FIELD(menuItem), POS_FIELD(isDefault), POS_FIELD(isActived),
                           POS_FIELD(enabled))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuMenuItemPrice>>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<std::shared_ptr<MenuMenuItemPrice>>>);
