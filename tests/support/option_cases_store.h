#pragma once

// The option cases' menu as a store serves it: its items, groups and sizes added to a store's
// catalogue and placed on the catalogue's first menu, for a front end's run of the cases by taps
// against the local store server.

#include <QSet>

#include "support/option_cases.h"
#include "utils/json_fwd.h"
#include <nlohmann/json.hpp>

namespace option_cases {

// The store's record of an item: its links without the records they link to.
inline Json record(const MenuItem& item) {
  Json json = item.toJson();
  for (Json& link : json["modifierGroups"]) link.erase("modifierGroup");
  for (Json& link : json["variantGroups"]) link.erase("variantGroup");
  for (Json& section : json["comboSections"])
    for (Json& choice : section["items"]) choice.erase("menuItem");
  json["active"] = true;
  return json;
}

// Adds the cases' menu to the store data `p`; the category of its first menu that holds the
// items is `placed` (`menuCategoryID` there).
inline qint64 placeCases(Json& p) {
  const option_cases::OptionMenu m = option_cases::menu();
  QList<MenuItem::Ptr> items{m.soup, m.dumplings, m.combo};
  for (const auto& section : m.combo->comboSections)
    for (const auto& choice : section->items) items << choice->menuItem;
  Json& placed = p["menus"][0]["menuCategories"][0];
  QSet<qint64> groups;
  for (const MenuItem::Ptr& item : items) {
    p["menuItems"].push_back(record(*item));
    if (item == m.soup) {
      // The item's own price rows by size, as a store's record holds them beside the menu's.
      Json own = Json::array();
      for (const auto& row : m.soupPrices)
        own.push_back({{"menuItemID", *item->id}, {"variantIds", std::to_string(*row->variantId)},
                       {"price", row->price.value_or(0)}, {"isDefault", row->isDefault.value_or(false)}});
      p["menuItems"].back()["priceList"] = own;
    }
    for (const auto& link : item->modifierGroups)
      if (!groups.contains(link->modifierGroup->id)) {
        groups.insert(link->modifierGroup->id);
        p["modificationGroups"].push_back(link->modifierGroup->toJson());
      }
    Json prices = Json::array();
    for (const auto& row : item == m.soup ? m.soupPrices : item == m.combo ? m.comboPrices : m.plainPrices) {
      Json price = row->toJson();
      price["menuId"] = 1;
      price["menuItemId"] = *item->id;
      prices.push_back(price);
    }
    placed["items"].push_back({{"menuId", 1}, {"menuItemId", *item->id}, {"menuCategoryId", placed["menuCategoryID"]},
                               {"orderIndex", 100}, {"prices", prices}});
  }
  p["variantGroups"].push_back(m.soup->variantGroups.first()->variantGroup->toJson());
  // A combo choice sold in sizes has them as a size group of its own item, as a store's has.
  for (const auto& section : m.combo->comboSections)
    for (const auto& choice : section->items) {
      Json sizes = Json::array();
      for (const ComboItemPrice& price : choice->prices)
        if (price.variantId) sizes.push_back({{"id", *price.variantId}, {"isEnabled", true}});
      if (sizes.empty()) continue;
      const qint64 group = 7000 + *choice->menuItemId;
      p["variantGroups"].push_back({{"id", group}, {"isActive", true}, {"variantList", sizes}});
      for (Json& record : p["menuItems"])
        if (record["id"] == *choice->menuItemId) record["variantGroups"] = Json::array({{{"variantGroupID", group}}});
    }
  return placed["menuCategoryID"].get<qint64>();
}

}  // namespace option_cases
