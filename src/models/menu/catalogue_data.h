#pragma once

#include <memory>

#include "models/menu/image.h"
#include "models/menu/menu.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/modifier_group.h"
#include "models/menu/special_request_prefix.h"
#include "models/menu/variant_group.h"
#include "utils/record.h"

struct Printer;

// The catalogue lists of the store payload, under the payload's own keys: what the menu
// linking reads. Reading a whole payload object ignores its other keys. The lists hold shared
// records, so copies of this record share the menus, items and groups.
struct CatalogueData {
  std::optional<QList<std::shared_ptr<Menu>>> menus;  // absent when the key is missing
  QList<MenuCategory> menuCategories;
  QList<std::shared_ptr<MenuItem>> menuItems;
  QList<std::shared_ptr<VariantGroup>> variantGroups;
  QList<ModifierGroup::Ptr> modificationGroups;
  QList<SpecialRequestPrefix> specialRequestPrefixes;
  QList<std::shared_ptr<Printer>> printers;
  QList<Image> images;
  POS_RECORD(CatalogueData)
};
