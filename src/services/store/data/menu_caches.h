#pragma once

#include <QList>

#include <memory>

#include "local_storage/store_data_cache.h"
#include "models/menu/catalogue_data.h"

// The menu caches of one store payload, built aside from the ones in force: nothing is filed
// until commit().
struct MenuCaches {
  OrderedMap<qint64, MenuCategory> categories;
  QList<std::shared_ptr<MenuItem>> items;
  OrderedMap<qint64, std::shared_ptr<MenuItem>> itemMap;
  QList<std::shared_ptr<Menu>> menus;
  QList<std::shared_ptr<MenuMenuItem>> menuBook;
  NameTable modifierItemNames;
  NameTable modifierGroupNames;
  NameTable variantNames;
  NameTable itemNames;
  QList<SpecialRequestPrefix> prefixes;
  QList<ModifierGroup::Ptr> requestGroups;

  // The caches of a linked catalogue: the items its menus place (once per placement, and by id
  // in the order first placed) and every placement.
  static MenuCaches of(const CatalogueData& data, const QList<std::shared_ptr<MenuItem>>& placedItems,
                       OrderedMap<qint64, std::shared_ptr<MenuItem>> placedItemMap,
                       const QList<std::shared_ptr<MenuMenuItem>>& menuBook);

  // The caches as the store data cache holds them (the menu book filed by menu and item).
  StoreDataCache::MenuTables tables() &&;
  // Files everything at once.
  void commit() &&;
};
