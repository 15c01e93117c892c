// The synthetic payload's builder, compiled once: its tree of JSON literals cost each file
// that built it several seconds.
#include "synthetic_payload.h"

#include "utils/json.h"
#include "utils/json_text.h"

namespace bench_support {

namespace {

// Two name records for one owner, English and Chinese. The `owner` and `key` arguments set the
// field names, since variants and their groups keep the text under another key than items do.
// Record ids are id * 2 and id * 2 + 1, so owners of one kind never share one: owner 7 gets 14 and
// 15.
Json syntheticNames(int id, const char* owner, const char* key, const std::string& english) {
  return Json::array({{{"id", id * 2}, {owner, id}, {"languageID", 1}, {key, english}, {"shortName", english.substr(0, 3)}},
                      {{"id", id * 2 + 1}, {owner, id}, {"languageID", 2}, {key, "名" + std::to_string(id)}}});
}

}  // namespace

// Every value follows from loop indexes, so one count gives the same store each time. The parts
// refer to each other by id formulas repeated in separate loops (categories 100 + c, items 10000 +
// i, variants group * 3 + v); a formula changed in one place must change in the others. With a
// count of 0 the categories, groups and staff are still there.
std::string makeSynthetic(int itemCount) {
  Json data = Json::object();
  Json categories = Json::array();
  for (int c = 0; c < kCategories; ++c) {
    categories.push_back({{"id", 100 + c}, {"active", true}, {"colorCode", "#6CBEBF"}, {"orderIndex", c},
                          {"nameList", syntheticNames(100 + c, "menuCategoryID", "localName", "Category " + std::to_string(c))}});
  }
  Json items = Json::array();
  for (int i = 0; i < itemCount; ++i) {
    const int id = 10000 + i;
    Json groups = Json::array();
    for (int k = 0; k < 2; ++k) {
      // Neighbouring items take consecutive pairs and wrap after 50 items: item 0 has groups 0 and
      // 1, item 49 has 98 and 99, item 50 has 0 and 1 again.
      groups.push_back({{"menuItemID", id}, {"modifierGroupID", (i * 2 + k) % kModifierGroups}, {"orderIndex", k}});
    }
    Json prices = Json::array({{{"menuItemID", id}, {"price", 9.5 + i % 13}, {"isDefault", true}}});
    Json variants = Json::array();
    // Every fifth item has three sizes in place of the single price above. As i is a multiple of
    // 5, the remainder by 20 is 0, 5, 10 or 15.
    if (i % 5 == 0) {
      const int group = i % kVariantGroups;
      variants.push_back({{"menuItemID", id}, {"variantGroupID", group}, {"orderIndex", 0}});
      prices = Json::array();
      for (int v = 0; v < 3; ++v) {
        // The variant's id as text, by the formula of the variant list below: group 5 gives "15",
        // "16" and "17", priced 8, 10 and 12 with the middle one the default.
        prices.push_back({{"menuItemID", id}, {"variantIds", std::to_string(group * 3 + v)}, {"price", 8.0 + v * 2},
                          {"isDefault", v == 1}});
      }
    }
    items.push_back({{"id", id}, {"companyID", "c0ffee"}, {"branchID", "b0a7"}, {"description", "House special"},
                     {"localVisible", true}, {"isOpenItem", false}, {"orderIndex", i},
                     {"menuCategoryID", 100 + i % kCategories}, {"salesCategoryID", 1}, {"colorCode", "#FFB74D"},
                     {"defaultPrice", 9.5 + i % 13}, {"isMultiPrice", i % 5 == 0}, {"active", true},
                     {"isForSelfOrder", true},
                     {"nameList", syntheticNames(id, "menuItemID", "localName", "Beef Noodle Soup " + std::to_string(i))},
                     {"modifierGroups", groups},
                     {"printers", Json::array({{{"menuItemID", id}, {"printerID", "p" + std::to_string(i % 4)}}})},
                     {"variantGroups", variants}, {"priceList", prices},
                     {"taxes", Json::array({{{"menuItemId", id}, {"taxId", 1}}})}, {"comboSections", Json::array()},
                     {"type", 1}});
  }
  Json menus = Json::array();
  for (int m = 0; m < 2; ++m) {
    Json placed = Json::array();
    for (int c = 0; c < kCategories; ++c) {
      Json entries = Json::array();
      // Starting at c and stepping by the number of categories visits just the items whose own
      // record names this category: for c = 3, items 3, 53, 103.
      for (int i = c; i < itemCount; i += kCategories) {
        // The second menu keeps the even items. The step of 50 never changes whether i is even, so
        // its odd categories are placed with no items at all.
        if (m == 1 && i % 2) continue;
        entries.push_back({{"menuId", m + 1}, {"menuItemId", 10000 + i}, {"orderIndex", i},
                           {"menuCategoryId", 100 + c}, {"tags", Json::array()}, {"defaultPrice", 9.5 + i % 13},
                           {"multiPrice", false}, {"membershipPrices", Json::array()}, {"prices", Json::array()}});
      }
      placed.push_back({{"menuID", m + 1}, {"menuCategoryID", 100 + c}, {"orderIndex", c}, {"items", entries}});
    }
    menus.push_back({{"id", m + 1}, {"active", true}, {"localVisible", true},
                     {"nameList", syntheticNames(m + 1, "menuID", "localName", "Menu " + std::to_string(m))},
                     {"schedules", Json::array()}, {"menuCategories", placed}});
  }
  Json groups = Json::array();
  for (int g = 0; g < kModifierGroups; ++g) {
    Json options = Json::array();
    for (int o = 0; o < 6; ++o) {
      // Ids go up by ten per group, so group 2 holds 20 to 25; more than ten options would run
      // into the next group's ids.
      const int id = g * 10 + o;
      options.push_back({{"id", id}, {"modifierGroupID", g}, {"price", 0.5 * o}, {"isDefault", o == 0},
                         {"isSelfOrder", true}, {"enabled", true}, {"orderIndex", o},
                         {"nameList", syntheticNames(id, "modifierItemID", "localName", "Option " + std::to_string(o))}});
    }
    // Odd groups demand one selection and even ones none, so both kinds occur; the type alternates
    // with them.
    groups.push_back({{"id", g}, {"minSelections", g % 2}, {"maxSelections", 3}, {"isActive", true},
                      {"type", g % 2 ? "0" : "1"}, {"orderIndex", g},
                      {"nameList", syntheticNames(g, "modifierGroupID", "localName", "Group " + std::to_string(g))},
                      {"modifierItems", options}});
  }
  Json variantGroups = Json::array();
  for (int g = 0; g < kVariantGroups; ++g) {
    Json variants = Json::array();
    for (int v = 0; v < 3; ++v) {
      // These ids are what the items' prices name in "variantIds", so the three sizes per group
      // must match the factor 3 there.
      variants.push_back({{"id", g * 3 + v}, {"variantGroupID", g}, {"orderIndex", v},
                          {"nameList", syntheticNames(g * 3 + v, "variantID", "fullName", "Size " + std::to_string(v))}});
    }
    variantGroups.push_back({{"id", g}, {"isActive", true}, {"variantList", variants},
                             {"nameList", syntheticNames(g, "variantGroupID", "fullName", "Size")}});
  }
  // One record serves twice: in the store's own list of staff types and embedded in the
  // permissions of each staff member.
  Json staffType = {{"id", 1}, {"name", "Manager"}, {"takeOrder", true}, {"voidOrders", true},
                    {"accessOrdersPage", 2}, {"paymentPermissions", Json::array({{{"staffTypeId", 1}, {"paymentTypeId", 1}}})}};
  Json staffs = Json::array();
  for (int s = 0; s < 40; ++s) {
    // The pins run from 1000 to 1039, four digits and different for each.
    staffs.push_back({{"id", s}, {"nickName", "Staff " + std::to_string(s)}, {"posPin", std::to_string(1000 + s)},
                      {"active", true},
                      {"permissionsList", Json::array({{{"staffId", s}, {"staffTypeID", 1}, {"staffType", staffType}}})}});
  }
  Json printers = Json::array();
  // Four printers, p0 to p3, because items pick theirs by i % 4.
  for (int p = 0; p < 4; ++p) {
    printers.push_back({{"id", "p" + std::to_string(p)}, {"name", "Kitchen " + std::to_string(p)},
                        {"printToLocal", true}, {"languages", Json::array({{{"printerID", "p"}, {"languageID", 1}}})},
                        {"orderTypes", Json::array({{{"printerID", "p"}, {"orderTypeID", 3}}})}});
  }
  data["menus"] = menus;
  data["menuCategories"] = categories;
  data["menuItems"] = items;
  data["modificationGroups"] = groups;
  data["variantGroups"] = variantGroups;
  data["staffTypes"] = Json::array({staffType});
  data["staffs"] = staffs;
  data["posDisplaySetting"] = {{"displayFontSize", 16.0}, {"dineIn", true}, {"toGo", true}, {"secondLanguage", "zh-Hans"}};
  data["tipsSetting"] = {{"tip1Perc", 15.0}, {"tip2Perc", 18.0}, {"tip3Perc", 20.0}, {"tip4Perc", 25.0}};
  data["printers"] = printers;
  // Id 1 is the tax each item refers to.
  data["taxes"] = Json::array({{{"id", 1}, {"name", "Sales Tax"}, {"rate", 8.875}, {"isEnabled", true}}});
  data["company"] = {{"id", "c0ffee"}, {"companyName", "Bench Kitchen"}};
  data["branches"] = Json::array({{{"id", "b0a7"}, {"companyID", "c0ffee"}, {"name", "Bench"}}});
  return data.dump();
}

// Reads the plain store's text back into a tree and edits that, so both stores keep the same ids
// and prices.
std::string makeSelfOrderStore(int itemCount) {
  const std::string text = makeSynthetic(itemCount);
  Json data = parseJsonText(text.data(), text.data() + text.size());
  for (Json& menu : data["menus"]) menu["isForSelfOrder"] = true;
  for (Json& category : data["menuCategories"]) {
    category["isForSelfOrder"] = true;
    category["localVisible"] = true;
  }
  Json images = Json::array();
  for (Json& item : data["menuItems"]) {
    const auto id = item["id"].get<long long>();
    // Item and picture share one id, so item 10007 points at picture 10007.
    item["imageID"] = id;  // linked to the store's pictures by id
    images.push_back(Json{{"id", id}, {"imageUrl", "http://127.0.0.1:9/items/" + std::to_string(id) + ".png"}});
  }
  data["images"] = images;
  // A reference into the tree, so the edits below reach the text written at the end. The
  // categories number 50 whatever the item count, so the first one exists even in a store without
  // items.
  Json& first = data["menus"][0]["menuCategories"];
  Json all = Json::array();
  for (Json& placed : first)
    for (Json& entry : placed["items"]) {
      // The entry's category must agree with its new place. Entries are gathered category by
      // category and keep their order index: 100 items come out as 0, 50, 1, 51 and so on.
      entry["menuCategoryId"] = first[0]["menuCategoryID"];
      all.push_back(entry);
    }
  // Replaced only after the walk, which still reads this category's old entries.
  first[0]["items"] = all;
  // The other categories stay placed but empty, so no item shows twice in the first menu; the
  // second menu's placing is left as it was.
  for (std::size_t i = 1; i < first.size(); ++i) first[i]["items"] = Json::array();
  return data.dump();
}

}  // namespace bench_support
