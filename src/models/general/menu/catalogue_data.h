#pragma once

#include <memory>

#include "models/general/menu/image.h"
#include "models/general/menu/menu.h"
#include "models/general/menu/menu_category.h"
#include "models/general/menu/menu_item.h"
#include "models/general/menu/modifier_group.h"
#include "models/general/menu/special_request_prefix.h"
#include "models/general/menu/variant_group.h"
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
