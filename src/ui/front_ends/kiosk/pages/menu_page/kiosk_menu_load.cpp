/*
 * Picks what guests may order out of the store data and answers the menu page's questions about
 * it. load() filters and sorts menus, categories and items, and fills the parallel lists
 * `categories` and `menuOf`, which the lookups by index rely on. It takes const data but works on
 * objects shared through pointers, so the sorted categories, the links and the narrowed modifier
 * groups are seen by other holders of that data too.
 */
#include "ui/front_ends/kiosk/pages/menu_page/kiosk_menu_load.h"

#include <QHash>

#include <algorithm>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/store/data/data.h"
#include "services/store/option/option_rules.h"

namespace kiosk {

KioskMenuLoad KioskMenuLoad::load(const Data& data) {
  KioskMenuLoad out;
  QList<std::shared_ptr<Menu>> menus;
  if (data.menus)
    for (const std::shared_ptr<Menu>& menu : *data.menus)
      if (menu && menu->isOfferedForSelfOrder()) menus << menu;
  // A missing order index counts as 0, and the stable sort keeps entries of equal index in store
  // order.
  std::stable_sort(menus.begin(), menus.end(), [](const auto& a, const auto& b) {
    return a->orderIndex.value_or(0) < b->orderIndex.value_or(0);
  });

  // The pointers lead into data.menuCategories, so the table is good only during this call.
  QHash<qint64, const MenuCategory*> categoryById;
  categoryById.reserve(data.menuCategories.size());
  for (const MenuCategory& category : data.menuCategories)
    if (category.id) categoryById.insert(*category.id, &category);
  QHash<qint64, std::shared_ptr<MenuItem>> itemById;
  itemById.reserve(data.menuItems.size());
  for (const std::shared_ptr<MenuItem>& item : data.menuItems)
    if (item && item->id) itemById.insert(*item->id, item);

  for (const std::shared_ptr<Menu>& menu : menus) {
    // Sorts the menu's own list in place. Null entries count as index 0 and are skipped in the
    // loop below.
    std::stable_sort(menu->menuCategories.begin(), menu->menuCategories.end(), [](const auto& a, const auto& b) {
      return (a ? a->orderIndex.value_or(0) : 0) < (b ? b->orderIndex.value_or(0) : 0);
    });
    for (const std::shared_ptr<MenuMenuCategory>& entry : menu->menuCategories) {
      if (!entry) continue;
      const MenuCategory* category = categoryById.value(entry->menuCategoryID.value_or(-1), nullptr);
      if (!category) continue;
      // Linked before the filter, so entries that are not offered get their category as well.
      entry->menuCategory = *category;
      if (category->active.value_or(false) && category->isForSelfOrder.value_or(false)) {
        out.categories << entry;
        // Added in step with `categories`, so one index serves both lists.
        out.menuOf << menu;
      }
    }
  }
  for (const std::shared_ptr<MenuMenuCategory>& entry : out.categories) {
    for (const std::shared_ptr<MenuMenuItem>& placed : entry->items) {
      if (!placed) continue;
      std::shared_ptr<MenuItem> item = itemById.value(placed->menuItemId.value_or(-1));
      if (!item) continue;
      placed->menuItem = item;
      // Items sold by weight never appear at the kiosk.
      if (item->active.value_or(false) && item->isForSelfOrder.value_or(false) && !item->useScale.value_or(false))
        out.allItems << placed;
    }
  }
  std::stable_sort(out.allItems.begin(), out.allItems.end(), [](const auto& a, const auto& b) {
    return a->orderIndex.value_or(0) < b->orderIndex.value_or(0);
  });
  for (const ModifierGroup::Ptr& group : data.modificationGroups) {
    if (!group || !group->isSelfOrder.value_or(false)) continue;
    QList<ModifierItem> kept;
    kept.reserve(group->modifierItems.size());
    for (const ModifierItem& modifier : group->modifierItems)
      if (modifier.isSelfOrder) kept << modifier;
    // Assigned only when something was dropped, so a repeated load leaves the groups as they are.
    if (kept.size() != group->modifierItems.size()) group->modifierItems = std::move(kept);
  }
  return out;
}

// For entries of menus A, A, B this gives A at 0, nothing at 1 and B at 2. The range check comes
// first, so first() and last() never meet an empty list.
std::shared_ptr<Menu> KioskMenuLoad::menuStartingAt(int categoryIndex) const {
  if (categoryIndex < 0 || categoryIndex >= menuOf.size()) return {};
  if (menuOf.first() == menuOf.last()) return {};  // one menu (the entries run menu by menu)
  if (categoryIndex > 0 && menuOf.at(categoryIndex - 1) == menuOf.at(categoryIndex)) return {};
  return menuOf.at(categoryIndex);
}

QList<std::shared_ptr<MenuMenuItem>> KioskMenuLoad::itemsOf(int categoryIndex) const {
  QList<std::shared_ptr<MenuMenuItem>> items;
  if (categoryIndex < 0 || categoryIndex >= categories.size()) return items;
  const MenuMenuCategory& entry = *categories.at(categoryIndex);
  // Both ids have to match: a category placed on two menus has its own items under each.
  for (const std::shared_ptr<MenuMenuItem>& item : allItems)
    if (item->menuCategoryId == entry.menuCategoryID && item->menuId == entry.menuID) items << item;
  return items;
}

bool KioskMenuLoad::hasChoices(const MenuMenuItem& item) {
  if (item.multiPrice) return true;
  if (!item.menuItem) return false;
  // The steps a guest's device offers, by the option rules.
  return !options::OptionRules(item.menuItem, item.prices, options::Policy::selfOrder()).steps().isEmpty();
}

QList<double> KioskMenuLoad::shownPrices(const MenuMenuItem& item) {
  QList<double> prices;
  // An active price without an amount counts as 0.
  for (const auto& price : item.prices)
    if (price && price->isActived.value_or(false)) prices << price->price.value_or(0);
  if (prices.size() > 3) prices.clear();
  return prices;
}

QString KioskMenuLoad::imageUrl(const MenuMenuItem& item) {
  if (!item.menuItem || !item.menuItem->imageID || !item.menuItem->image) return {};
  return item.menuItem->image->imageUrl.value_or(QString());
}

}  // namespace kiosk
