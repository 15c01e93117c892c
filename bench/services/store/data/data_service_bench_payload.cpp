// The synthetic store payload of the data service benchmarks, built apart from them: its tree of
// JSON literals costs as much to compile as the benchmarks themselves.
#include "data_service_bench_payload.h"

#include "utils/json.h"

namespace {

// Builds the two-entry name list that the named records share. Ids come in pairs, id * 2 and id *
// 2 + 1, so two records of one kind never share a name id: 1000 gives 2000 and 2001, 1001 gives
// 2002 and 2003. Records of different kinds can, as menu 1 and modifier group 1 both get 2 and 3.
// Only the first entry has a shortName.
Json names(int id, const char* key, const std::string& english) {
  Json list = Json::array();
  list.push_back({{"id", id * 2}, {"languageID", 1}, {key, english}, {"shortName", english.substr(0, 3)}});
  list.push_back({{"id", id * 2 + 1}, {"languageID", 2}, {key, "名" + std::to_string(id)}});
  return list;
}

}  // namespace

// Nothing here is random, so equal sizes give equal text. The lists refer to each other by
// computed ids, so a changed id formula or count must be changed wherever it is referenced. With
// any items, modifierGroups must be above zero, as it is a divisor below.
std::string makeDataServiceBenchPayload(const DataServiceBenchSize& size) {
  constexpr int kCategories = 20;
  Json payload = Json::object();

  Json categories = Json::array();
  for (int c = 0; c < kCategories; ++c) {
    categories.push_back({{"id", 1000 + c}, {"active", true}, {"isFeature", false},
                          {"colorCode", "#6CBEBF"}, {"orderIndex", c},
                          {"nameList", names(1000 + c, "localName", "Category " + std::to_string(c))}});
  }

  Json menus = Json::array();
  for (int m = 0; m < size.menus; ++m) {
    Json placedCategories = Json::array();
    for (int c = 0; c < kCategories; ++c) {
      // Starting from an array, not a null value, keeps a category without items as [] in the
      // text, which happens when there are fewer than 20 items.
      Json placed = Json::array();
      // Stepping by kCategories puts each item in exactly one category per menu: category 3 gets
      // items 3, 23, 43 and so on.
      for (int i = c; i < size.items; i += kCategories) {
        const int itemId = 10000 + i;
        // The multiplier scatters the positions so that array order is not sorted order: with
        // 2,000 items, i = 1 gets 1919 and i = 2 gets 1838. It is prime, so positions stay
        // distinct unless the item count is a multiple of it. The product fits an int up to i =
        // 271,181.
        placed.push_back({{"menuId", m + 1}, {"menuItemId", itemId}, {"orderIndex", (i * 7919) % size.items},
                          {"menuCategoryId", 1000 + c}, {"tags", Json::array()}, {"defaultPrice", 9.5 + (i % 7)},
                          {"multiPrice", i % 3 == 0}, {"membershipPrices", Json::array()},
                          {"prices", Json::array({{{"menuId", m + 1}, {"menuItemId", itemId}, {"variantId", 1 + i % 150},
                                                   {"price", 11.0}, {"isActived", true}}})}});
      }
      // Positions run from 20 down to 1, against the array order.
      placedCategories.push_back({{"menuID", m + 1}, {"menuCategoryID", 1000 + c},
                                  {"orderIndex", kCategories - c}, {"items", placed}});
    }
    menus.push_back({{"id", m + 1}, {"active", true}, {"localVisible", true}, {"isUsingSchedule", false},
                     {"nameList", names(m + 1, "localName", "Menu " + std::to_string(m))},
                     {"schedules", Json::array()}, {"menuCategories", placedCategories}});
  }

  Json items = Json::array();
  for (int i = 0; i < size.items; ++i) {
    const int id = 10000 + i;
    Json modifierLinks = Json::array();
    for (int k = 0; k < 3; ++k) {
      // Consecutive groups, wrapping at the end: with 500 groups, item 166 links 498, 499 and 0.
      modifierLinks.push_back({{"menuItemID", id}, {"modifierGroupID", (i * 3 + k) % size.modifierGroups},
                               {"orderIndex", 3 - k}});
    }
    // The image id equals the item id, and the remainders by 5, 50 and 150 stay within the
    // printers, variant groups and variants built below.
    items.push_back({{"id", id}, {"isOpenItem", false}, {"imageID", id}, {"defaultPrice", 9.5},
                     {"active", true}, {"isForSelfOrder", true}, {"unitType", "lb"},
                     {"nameList", names(id, "localName", "Item " + std::to_string(i))},
                     {"modifierGroups", modifierLinks},
                     {"printers", Json::array({{{"menuItemID", id}, {"printerID", "p" + std::to_string(i % 5)}}})},
                     {"variantGroups", Json::array({{{"menuItemID", id}, {"variantGroupID", i % 50}}})},
                     {"priceList", Json::array({{{"menuItemID", id}, {"variantIds", std::to_string(1 + i % 150)},
                                                 {"price", 10.0}, {"isDefault", true}}})},
                     {"comboSections", Json::array()}, {"type", 1}});
  }

  Json variantGroups = Json::array();
  for (int g = 0; g < 50; ++g) {
    Json variants = Json::array();
    for (int v = 0; v < 3; ++v) {
      // Ids run without gaps from 1 to 150 (g = 49, v = 2), the range that 1 + i % 150 draws from
      // above.
      const int id = 1 + g * 3 + v;
      variants.push_back({{"id", id}, {"variantGroupID", g}, {"orderIndex", v},
                          {"nameList", names(id, "fullName", "Size " + std::to_string(v))}});
    }
    variantGroups.push_back({{"id", g}, {"variantList", variants}, {"nameList", names(g, "fullName", "Size")}});
  }

  Json groups = Json::array();
  for (int g = 0; g < size.modifierGroups; ++g) {
    Json options = Json::array();
    for (int o = 0; o < 10; ++o) {
      // Ten ids per group keep options unique across groups: group 3 holds 30 to 39.
      const int id = g * 10 + o;
      options.push_back({{"id", id}, {"modifierGroupID", g}, {"price", 0.5}, {"isSelfOrder", true},
                         {"orderIndex", 10 - o}, {"nameList", names(id, "localName", "Option " + std::to_string(o))}});
    }
    groups.push_back({{"id", g}, {"type", g % 10 == 0 ? "2" : "1"}, {"isActive", true}, {"minSelections", 0},
                      {"maxSelections", 3}, {"nameList", names(g, "localName", "Group " + std::to_string(g))},
                      {"modifierItems", options}});
  }

  Json printers = Json::array();
  for (int p = 0; p < 5; ++p) printers.push_back({{"id", "p" + std::to_string(p)}, {"name", "Kitchen"}});
  Json images = Json::array();
  for (int i = 0; i < size.items; ++i) images.push_back({{"id", 10000 + i}, {"imageUrl", "/img/" + std::to_string(i)}});

  payload["menus"] = menus;
  payload["menuCategories"] = categories;
  payload["menuItems"] = items;
  payload["variantGroups"] = variantGroups;
  payload["modificationGroups"] = groups;
  // The three brace levels are the list, its one object and the key-value pairs; with one level
  // fewer, nlohmann would build an array of two-element arrays.
  payload["specialRequestPrefixes"] = Json::array({{{"type", "NO"}, {"enabled", true}}});
  payload["printers"] = printers;
  payload["images"] = images;
  // Compact text, with the non-ASCII names written as raw UTF-8 rather than escaped.
  return payload.dump();
}
