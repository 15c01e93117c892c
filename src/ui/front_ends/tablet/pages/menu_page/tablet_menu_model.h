#pragma once

#include <QDateTime>
#include <QList>

#include <memory>
#include <optional>

#include "models/menu/menu.h"
#include "models/menu/menu_menu_item.h"
#include "models/menu/menu_menu_item_price.h"
#include "models/menu/variant_group.h"

struct Data;

namespace tablet {

// One self-order menu as the tablet shows it: the store's menu and its placed categories, sorted,
// each carrying its full category record. Copies: the store's own records are never changed.
struct TabletMenu {
  std::shared_ptr<const Menu> menu;
  QList<MenuMenuCategory> categories;  // every placed category, in display order
  // The placed categories listed for guests (the category is active and for self order).
  QList<MenuMenuCategory> listedCategories() const;
};

// The tablet's menu, linked once each time the menu page appears: the self-order menus whose
// schedule (if they use one) is active now, by their order; every orderable item of the listed
// categories with its full item record; the first category of the first menu chosen.
struct TabletMenuCatalogue {
  QList<TabletMenu> menus;
  QList<std::shared_ptr<MenuMenuItem>> allItems;
  std::optional<qint64> selectedCategoryId;

  static TabletMenuCatalogue load(const QList<std::shared_ptr<Menu>>& menus, const Data& data);
  // The items of `allItems` shown for a placed category: of that category and menu, for self
  // order and not sold out, by their order. Filters only, it links nothing.
  QList<std::shared_ptr<MenuMenuItem>> itemsOf(const MenuMenuCategory& category) const;
  // The placed category of the first menu with that id (none without it).
  std::optional<MenuMenuCategory> category(qint64 menuCategoryId) const;
};

// The prices of a placed item that are switched on, in their order.
QList<std::shared_ptr<MenuMenuItemPrice>> activePrices(const MenuMenuItem& item);
// The store's variant groups that the item links, in the store's order.
QList<std::shared_ptr<VariantGroup>> itemVariantGroups(const MenuMenuItem& item, const Data& data);

}  // namespace tablet
