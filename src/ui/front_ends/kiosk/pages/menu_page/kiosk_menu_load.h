#pragma once

#include <QList>

#include <memory>

#include "models/menu/menu.h"
#include "models/menu/menu_menu_item.h"

struct Data;

namespace kiosk {

// What the kiosk's menu offers now, worked out from the store data in force: the categories of
// the self-order menus open now (menu order, then category order; a category two menus hold is
// listed under each, the rail naming the menu of each group when more than one menu is open) and
// every item offered on them, in item order. Loading links the entries to the
// store's categories and items, and narrows each self-order modifier group to its self-order
// modifiers, in the store data itself (the options pages list them so). An entry whose category
// or item the store data does not hold is left out.
struct KioskMenuLoad {
  QList<std::shared_ptr<MenuMenuCategory>> categories;
  QList<std::shared_ptr<Menu>> menuOf;  // the menu of each entry of `categories`
  QList<std::shared_ptr<MenuMenuItem>> allItems;

  // The menu whose group of categories starts at that index, when more than one menu offers
  // categories (one menu needs no name); none otherwise.
  std::shared_ptr<Menu> menuStartingAt(int categoryIndex) const;

  static KioskMenuLoad load(const Data& data);
  // The items of the category at that index (none for an index out of range), in item order.
  QList<std::shared_ptr<MenuMenuItem>> itemsOf(int categoryIndex) const;

  // Whether a tap on the item opens its options: several prices, or a step of the option rules
  // on a guest's device (a group guests are offered, combo sections).
  static bool hasChoices(const MenuMenuItem& item);
  // The active prices shown under a card: all of them for one to three, else none (the card
  // shows the default price alone).
  static QList<double> shownPrices(const MenuMenuItem& item);
  // The picture address of the item; empty without a picture.
  static QString imageUrl(const MenuMenuItem& item);
};

}  // namespace kiosk
