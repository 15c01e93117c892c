/*
 * Turns the store's menus and data records into the self-order catalogue that the menu page draws
 * from. Loading filters and sorts the menus, attaches full category and item records to copies of
 * the placements, and gathers the orderable items into one sorted list. Later category choices
 * only filter that list, so loading has to come first. The free functions at the end pick out an
 * item's active prices and linked variant groups without needing a catalogue.
 */
#include "ui/front_ends/tablet/pages/menu_page/tablet_menu_model.h"

#include <algorithm>

#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_variant_group.h"
#include "models/store/data/data.h"

namespace tablet {
namespace {

// A missing flag counts as off, and so does a placement with no category record attached.
bool _listed(const MenuMenuCategory& placed) {
  return placed.menuCategory && placed.menuCategory->active.value_or(false) &&
         placed.menuCategory->isForSelfOrder.value_or(false);
}

// A menu that uses schedules but has none stays hidden, since any_of over an empty list is false.
bool _shownNow(const Menu& menu) {
  if (!menu.isForSelfOrder.value_or(false) || !menu.active.value_or(false)) return false;
  if (!menu.isUsingSchedule.value_or(false)) return true;
  return std::any_of(menu.schedules.begin(), menu.schedules.end(), [](const MenuSchedule& s) { return s.isActive(); });
}

// A missing index sorts as 0: indexes 2, none, 1 come out as none, 1, 2. The sorts are stable, so
// ties keep the store's order.
template <class T>
qint64 _order(const T& value) {
  return value.orderIndex.value_or(0);
}

}  // namespace

QList<MenuMenuCategory> TabletMenu::listedCategories() const {
  QList<MenuMenuCategory> listed;
  for (const MenuMenuCategory& placed : categories)
    if (_listed(placed)) listed << placed;
  return listed;
}

TabletMenuCatalogue TabletMenuCatalogue::load(const QList<std::shared_ptr<Menu>>& menus, const Data& data) {
  TabletMenuCatalogue out;
  QList<std::shared_ptr<Menu>> shown;
  for (const auto& menu : menus)
    if (menu && _shownNow(*menu)) shown << menu;
  std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return _order(*a) < _order(*b); });

  // Holds pointers into data.menuCategories, so that list must not change while this function
  // runs. For a duplicate id the first record wins.
  QHash<qint64, const MenuCategory*> categories;
  for (const MenuCategory& category : data.menuCategories)
    if (category.id && !categories.contains(*category.id)) categories.insert(*category.id, &category);
  QHash<qint64, std::shared_ptr<MenuItem>> items;
  for (const auto& item : data.menuItems)
    if (item && item->id && !items.contains(*item->id)) items.insert(*item->id, item);

  for (const auto& menu : shown) {
    TabletMenu view;
    view.menu = menu;
    for (const auto& entry : menu->menuCategories) {
      if (!entry) continue;
      const MenuMenuCategory& placed = *entry;
      MenuMenuCategory copy = placed;
      const MenuCategory* full = placed.menuCategoryID ? categories.value(*placed.menuCategoryID) : nullptr;
      // A placed category the store data does not know is shown nowhere.
      copy.menuCategory = full ? std::optional<MenuCategory>(*full) : std::nullopt;
      view.categories << copy;
    }
    std::stable_sort(view.categories.begin(), view.categories.end(),
                     [](const auto& a, const auto& b) { return _order(a) < _order(b); });
    // Runs after the records are attached, because _listed reads them; the items of an unlisted
    // category never reach allItems.
    for (const MenuMenuCategory& placed : view.categories) {
      if (!_listed(placed)) continue;
      for (const auto& entry : placed.items) {
        if (!entry || !entry->menuItemId) continue;
        const std::shared_ptr<MenuItem> item = items.value(*entry->menuItemId);
        if (!item) continue;  // not in the store data: not orderable
        // The placement is copied so that setting menuItem leaves the store's entry alone; the
        // item record itself is shared, not copied.
        auto linked = std::make_shared<MenuMenuItem>(*entry);
        linked->menuItem = item;
        // Sold-out items are kept here and dropped in itemsOf.
        if (item->active.value_or(false) && item->isForSelfOrder.value_or(false) &&
            linked->isModifiersAvailableInSelfOrder() && linked->isComboAvailableInSelfOrder())
          out.allItems << linked;
      }
    }
    out.menus << view;
  }
  std::stable_sort(out.allItems.begin(), out.allItems.end(), [](const auto& a, const auto& b) { return _order(*a) < _order(*b); });
  if (!out.menus.isEmpty() && !out.menus.first().categories.isEmpty())
    out.selectedCategoryId = out.menus.first().categories.first().menuCategoryID;
  return out;
}

QList<std::shared_ptr<MenuMenuItem>> TabletMenuCatalogue::itemsOf(const MenuMenuCategory& category) const {
  QList<std::shared_ptr<MenuMenuItem>> shown;
  for (const auto& entry : allItems) {
    // Both ids must match, so a category placed in two menus shows only the items of the menu
    // asked for. The order comes from the sort in load.
    if (entry->menuCategoryId != category.menuCategoryID || entry->menuId != category.menuID) continue;
    if (!entry->menuItem || entry->menuItem->isSoldOut.value_or(false) || !entry->menuItem->isForSelfOrder.value_or(false))
      continue;
    shown << entry;
  }
  return shown;
}

std::optional<MenuMenuCategory> TabletMenuCatalogue::category(qint64 menuCategoryId) const {
  if (menus.isEmpty()) return std::nullopt;
  for (const MenuMenuCategory& placed : menus.first().categories)
    if (placed.menuCategoryID == menuCategoryId) return placed;
  return std::nullopt;
}

QList<std::shared_ptr<MenuMenuItemPrice>> activePrices(const MenuMenuItem& item) {
  QList<std::shared_ptr<MenuMenuItemPrice>> prices;
  for (const auto& price : item.prices)
    if (price && price->isActived.value_or(false)) prices << price;
  return prices;
}

QList<std::shared_ptr<VariantGroup>> itemVariantGroups(const MenuMenuItem& item, const Data& data) {
  QList<std::shared_ptr<VariantGroup>> groups;
  if (!item.menuItem) return groups;
  for (const auto& group : data.variantGroups) {
    if (!group) continue;
    for (const auto& link : item.menuItem->variantGroups)
      if (link && group->id == link->variantGroupID) {
        groups << group;
        // A group linked twice by the item is still added once.
        break;
      }
  }
  return groups;
}

}  // namespace tablet
