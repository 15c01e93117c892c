#pragma once

#include <memory>

#include "utils/record.h"


struct MenuItem;

// The price of one variant of a placed item in one menu; also the price option of the
// option pages.
struct MenuMenuItemPrice {
  std::optional<qint64> menuId;
  std::optional<qint64> menuCategoryId;
  std::optional<qint64> menuItemId;
  std::optional<qint64> variantId;
  std::optional<double> price;  // absent: the placed item's default price applies
  std::shared_ptr<MenuItem> menuItem;
  std::optional<bool> isDefault;
  std::optional<bool> isActived;
  std::optional<bool> enabled;
  POS_IDENTITY_RECORD(MenuMenuItemPrice)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<MenuMenuItemPrice>>);
POS_FIELD_KIND(std::optional<ReadOnlyList<std::shared_ptr<MenuMenuItemPrice>>>);
