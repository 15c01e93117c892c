#pragma once

#include <memory>

#include "utils/record.h"

struct Promotion;
struct MenuItem;

// A promotion that names the item. Carried unchanged.
struct MenuItemPromotion {
  std::optional<qint64> promotionID;
  std::optional<qint64> menuItemID;
  std::optional<qint64> parentPromotionId;
  std::optional<qint64> parentMenuItemId;
  std::shared_ptr<Promotion> promotion;  // compared by value
  std::shared_ptr<MenuItem> menuItem;    // compared by identity
  POS_RECORD(MenuItemPromotion)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<QList<MenuItemPromotion>>);
