#include "models/store/data/data_compare.h"

#include <gtest/gtest.h>

#include <QHash>

#include <chrono>
#include <cmath>
#include <functional>
#include <limits>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/menu_menu_item.h"
#include "models/store/data/data.h"
#include "utils/json.h"

namespace {

// Three items, two modifier groups shared by them, one menu placing every item, a combo whose
// choice is another item and a combo whose choice leads back to the combo itself (the store
// services break such a cycle after linking; the compare must end on one all the same).
Json comparePayload() {
  return Json::parse(R"({
    "menuItems": [
      {"id": 10, "defaultPrice": 4.5, "modifierGroups": [{"menuItemID": 10, "modifierGroupID": 1}],
       "comboSections": [{"id": "s1", "items": [{"menuItemId": 11}]}]},
      {"id": 11, "defaultPrice": 0.0, "modifierGroups": [{"menuItemID": 11, "modifierGroupID": 1},
                                                         {"menuItemID": 11, "modifierGroupID": 2}]},
      {"id": 12, "defaultPrice": 7.25, "comboSections": [{"id": "s2", "items": [{"menuItemId": 12}]}]}],
    "modificationGroups": [
      {"id": 1, "modifierItems": [{"id": 100, "price": 0.5}, {"id": 101, "price": 1.0}]},
      {"id": 2, "modifierItems": [{"id": 200, "price": 2.0}]}],
    "menus": [{"id": 1, "menuCategories": [{"menuCategoryID": 3, "items": [
      {"menuItemId": 10, "defaultPrice": 4.5}, {"menuItemId": 11, "defaultPrice": 1.0},
      {"menuItemId": 12, "defaultPrice": 7.25}]}]}],
    "taxes": [{"id": 1, "rate": 8.875}]})");
}

// The payload with its links filled in place as the store services fill them: each placement,
// combo choice and modifier link points at the record of its own payload with that id.
std::shared_ptr<Data> linked(const Json& json) {
  auto data = Data::fromJson(json);
  QHash<qint64, std::shared_ptr<MenuItem>> items;
  for (const auto& item : data->menuItems) items.insert(*item->id, item);
  QHash<qint64, ModifierGroup::Ptr> groups;
  for (const auto& group : data->modificationGroups) groups.insert(group->id, group);
  for (const auto& menu : *data->menus) {
    for (const auto& placed : menu->menuCategories) {
      for (const auto& entry : placed->items) entry->menuItem = items.value(*entry->menuItemId);
    }
  }
  for (const auto& item : data->menuItems) {
    for (const auto& link : item->modifierGroups) link->modifierGroup = groups.value(*link->modifierGroupID);
    for (const auto& section : item->comboSections) {
      for (const auto& choice : section->items) choice->menuItem = items.value(*choice->menuItemId);
    }
  }
  // The combo that leads back to itself holds its own item: the payload breaks that cycle when
  // it goes, as the store services break it after linking, so that its records are freed.
  Data* shown = data.get();
  return std::shared_ptr<Data>(shown, [keep = std::move(data)](Data* d) mutable {
    for (const auto& item : d->menuItems) {
      for (const auto& section : item->comboSections) {
        for (const auto& choice : section->items) choice->menuItem.reset();
      }
    }
    keep.reset();
  });
}

struct Outcome {
  bool differs = true;
  int slices = 0;
};

Outcome compareWithBudget(const Data& current, const Data& fresh, std::chrono::nanoseconds budget) {
  DataCompare compare(&current, fresh);
  Outcome out;
  bool done = false;
  while (!done) {
    done = compare.step(budget);
    ++out.slices;
    if (out.slices > 100000) break;  // a compare that never ends fails below
  }
  EXPECT_TRUE(compare.done());
  EXPECT_TRUE(compare.error().isEmpty()) << compare.error().toStdString();
  out.differs = compare.differs();
  return out;
}

TEST(DataCompare, LinkedPayloadsCompareByWhatTheyWriteWhateverTheSlices) {
  const Json json = comparePayload();
  const auto current = linked(json);
  const struct {
    const char* name;
    std::function<void(Json&)> changeText;     // before reading
    std::function<void(Data&)> changeRecords;  // after linking
    bool differs;
  } cases[] = {
      {"the same text", {}, {}, false},
      {"a price deep in a shared group", [](Json& j) { j["modificationGroups"][0]["modifierItems"][1]["price"] = 1.5; },
       {}, true},
      {"the price of a linked item", [](Json& j) { j["menuItems"][1]["defaultPrice"] = 3.0; }, {}, true},
      {"a placed price", [](Json& j) { j["menus"][0]["menuCategories"][0]["items"][2]["defaultPrice"] = 7.5; }, {},
       true},
      {"a negative zero (written -0.0)", [](Json& j) { j["menuItems"][1]["defaultPrice"] = -0.0; }, {}, true},
      {"a placement linked to an equal copy of its item", {},
       [](Data& d) {
         auto& entry = (*d.menus)[0]->menuCategories[0]->items[0];
         entry->menuItem = std::make_shared<MenuItem>(*entry->menuItem);
       },
       false},
      {"a placement linked to another item", {},
       [](Data& d) { (*d.menus)[0]->menuCategories[0]->items[0]->menuItem = d.menuItems[2]; }, true},
      {"a modifier link left empty", {}, [](Data& d) { d.menuItems[0]->modifierGroups[0]->modifierGroup.reset(); },
       true},
      {"a rate set to NaN (written null)", {},
       [](Data& d) { d.taxes[0].rate = std::numeric_limits<double>::quiet_NaN(); }, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Json text = json;
    if (c.changeText) c.changeText(text);
    const auto fresh = linked(text);
    if (c.changeRecords) c.changeRecords(*fresh);
    for (const auto budget : {std::chrono::nanoseconds(0), std::chrono::nanoseconds(std::chrono::hours(1))}) {
      SCOPED_TRACE(budget.count());
      const Outcome outcome = compareWithBudget(*current, *fresh, budget);
      EXPECT_EQ(outcome.differs, c.differs);
      if (budget.count() > 0) {
        EXPECT_EQ(outcome.slices, 1);
      }
    }
    EXPECT_EQ(Data::differs(current.get(), *fresh), c.differs);
  }
}

TEST(DataCompare, RealsCompareAsTheyAreWritten) {
  const auto withRate = [](double rate) {
    auto data = Data::fromJson(comparePayload());  // not linked: the writer cannot write a cycle
    data->taxes[0].rate = rate;
    return data;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    const char* name;
    double a;
    double b;
    bool differs;
  } rows[] = {{"equal", 8.875, 8.875, false}, {"zero and negative zero", 0.0, -0.0, true},
              {"NaN and infinity (null both)", nan, inf, false}, {"NaN and NaN", nan, nan, false},
              {"a number and NaN", 1.0, nan, true}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(Data::differs(withRate(row.a).get(), *withRate(row.b)), row.differs);
    EXPECT_EQ(Data::differs(withRate(row.a).get(), *withRate(row.b)),
              rec::jsonText(withRate(row.a)) != rec::jsonText(withRate(row.b)));
  }
}

TEST(DataCompare, ASliceEndsBetweenTwoListElementsAndTheCompareGoesOnFromThere) {
  const Json json = comparePayload();
  const auto current = linked(json);
  Json last = json;
  last["taxes"][0]["rate"] = 9.0;  // the difference is in a field compared after the catalogue
  const auto fresh = linked(last);
  const Outcome equal = compareWithBudget(*current, *linked(json), std::chrono::nanoseconds(0));
  // Without a budget every slice takes one list element or one field: the three items alone
  // are three slices.
  EXPECT_GE(equal.slices, current->menuItems.size());
  EXPECT_FALSE(equal.differs);
  const Outcome differing = compareWithBudget(*current, *fresh, std::chrono::nanoseconds(0));
  EXPECT_TRUE(differing.differs);

  DataCompare none(nullptr, *fresh);
  EXPECT_TRUE(none.done());
  EXPECT_TRUE(none.differs());
  DataCompare itself(fresh.get(), *fresh);
  EXPECT_TRUE(itself.step(std::chrono::nanoseconds(0)));
  EXPECT_FALSE(itself.differs());
}

}  // namespace
