#pragma once

#include <memory>

#include "models/menu/modifier_group.h"
#include "utils/record.h"

struct MenuItem;

// A modifier group offered with an item; `modifierGroup` is linked by id after reading and
// shared with every other link to the same group.
struct MenuItemModifierGroup {
  std::optional<qint64> menuItemID;
  std::optional<qint64> modifierGroupID;
  std::optional<qint64> orderIndex;
  std::optional<qint64> parentMenuItemId;
  std::optional<qint64> parentModifierGroupId;
  std::shared_ptr<MenuItem> menuItem;
  ModifierGroup::Ptr modifierGroup;

  // Whether the linked group holds an option that keeps the item off self order.
  bool blocksSelfOrder() const { return modifierGroup && modifierGroup->blocksSelfOrder(); }

  POS_IDENTITY_RECORD(MenuItemModifierGroup)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<MenuItemModifierGroup>>);
