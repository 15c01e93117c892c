#pragma once

#include <memory>

#include "utils/record.h"


struct MenuItem;
struct VariantGroup;

// A variant group offered with an item; `variantGroup` is linked by id after reading.
struct MenuItemVariantGroup {
  std::optional<qint64> menuItemID;
  qint64 variantGroupID = 0;  // required
  std::optional<qint64> orderIndex;
  std::optional<qint64> parentMenuItemId;
  std::optional<qint64> parentVariantGroupId;
  std::shared_ptr<MenuItem> menuItem;
  std::shared_ptr<VariantGroup> variantGroup;
  POS_IDENTITY_RECORD(MenuItemVariantGroup)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<MenuItemVariantGroup>>);
