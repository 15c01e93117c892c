#include "models/menu/menu_item_promotion.h"

#include "models/menu/menu_item.h"
#include "models/menu/promotion.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(MenuItemPromotion, POS_FIELD(promotionID), POS_FIELD(menuItemID),
                  POS_FIELD(parentPromotionId), POS_FIELD(parentMenuItemId), POS_FIELD(promotion),
                  POS_FIELD(menuItem))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::optional<QList<MenuItemPromotion>>);
