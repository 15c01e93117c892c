/*
 * Turns a linked catalogue into the lookup tables the store data cache holds. `of` gathers them
 * into a local value from the payload and the linker's placement lists, `tables` moves them into
 * the cache's own layout, and `commit` swaps that in. Linking has to come first, because the
 * placement lists are taken as given. `tables` and `commit` consume the object, so it is called as
 * an rvalue and not reused.
 */
#include "services/store/data/menu_caches.h"

#include "models/menu/variant_group.h"

namespace {

// The names of a record by language.
template <class Names>
LanguageNames _names(const Names& names) {
  LanguageNames out;
  out.reserve(names.size());
  for (const auto& name : names) {
    // Chosen at compile time by record type, so a record whose `fullName` is unset does not fall
    // back to `localName`.
    if constexpr (requires { name.fullName; }) {
      out.insert(name.languageID, name.fullName);
    } else {
      out.insert(name.languageID, std::optional<QString>(name.localName));
    }
  }
  return out;
}

}  // namespace

MenuCaches MenuCaches::of(const CatalogueData& data, const QList<std::shared_ptr<MenuItem>>& placedItems,
                          OrderedMap<qint64, std::shared_ptr<MenuItem>> placedItemMap,
                          const QList<std::shared_ptr<MenuMenuItem>>& menuBook) {
  MenuCaches out;
  out.categories.reserve(data.menuCategories.size());
  for (const MenuCategory& category : data.menuCategories) {
    // Inactive categories are kept here, although the linker attaches only active ones to
    // placements.
    if (category.id) out.categories.insert(*category.id, category);
  }

  out.itemMap = std::move(placedItemMap);
  out.items = placedItems;
  // Dereferenced unchecked: the caller must have made sure the payload has a menu list.
  out.menus = *data.menus;
  out.menuBook = menuBook;

  for (const auto& group : data.modificationGroups) {
    if (!group) continue;
    out.modifierGroupNames.insert(group->id, _names(group->nameList));
    for (const ModifierItem& item : group->modifierItems) {
      out.modifierItemNames.insert(item.id, _names(item.nameList));
    }
  }

  for (const auto& group : data.variantGroups) {
    if (!group) continue;
    for (const auto& variant : group->variantList) {
      if (variant) out.variantNames.insert(variant->id, _names(variant->nameList));
    }
  }

  // Walks the whole catalogue, so an item no menu places still gets its names.
  out.itemNames.reserve(data.menuItems.size());
  for (const auto& item : data.menuItems) {
    if (item && item->id) out.itemNames.insert(*item->id, _names(item->nameList));
  }

  for (const SpecialRequestPrefix& prefix : data.specialRequestPrefixes) {
    // An unset flag counts as disabled.
    if (prefix.enabled.value_or(false)) out.prefixes.append(prefix);
  }

  for (const auto& group : data.modificationGroups) {
    if (group && group->type == QStringLiteral("2") && group->isActive.value_or(false)) {
      out.requestGroups.append(group);
    }
  }
  return out;
}

StoreDataCache::MenuTables MenuCaches::tables() && {
  StoreDataCache::MenuTables out;
  out.menus = std::move(menus);
  out.menuCategories = std::move(categories);
  out.menuItems = std::move(items);
  out.menuItemMap = std::move(itemMap);
  out.menuBook = StoreDataCache::menuBookOf(menuBook);
  out.menuItemNameList = std::move(itemNames);
  out.variantsNameList = std::move(variantNames);
  out.modifierGroupNameList = std::move(modifierGroupNames);
  out.modifierItemNameList = std::move(modifierItemNames);
  out.specialRequestPrefixes = std::move(prefixes);
  out.specialRequestGroups = std::move(requestGroups);
  return out;
}

void MenuCaches::commit() && {
  // The tables are complete before the cache is touched, so an exception while building them
  // leaves it unchanged.
  StoreDataCache::MenuTables replacing = std::move(*this).tables();
  StoreDataCache::instance().swapMenuTables(replacing);
}
