#pragma once

#include <memory>

#include "models/menu/modifier_group.h"
#include "utils/record.h"

struct ComboSection;
struct MenuItem;
struct MenuMenuItemPrice;
struct VariantGroup;

// One page of the table tablet's options wizard: "variant", "modifier" or "combo". Built in
// code, never read; the item, groups, section and prices compare by identity, the modifier
// group by value.
struct OptionPageData {
  std::shared_ptr<MenuItem> menuItem;
  std::shared_ptr<VariantGroup> variantGroup;
  std::optional<ReadOnlyList<std::shared_ptr<MenuMenuItemPrice>>> priceList;
  ModifierGroup::Ptr modifierGroup;
  std::shared_ptr<ComboSection> comboSection;
  QString type;
  POS_RECORD(OptionPageData)
};
