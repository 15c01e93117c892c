#include <gtest/gtest.h>

#include "models/menu/combo_section.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "models/menu/menu_menu_item.h"
#include "utils/json.h"

namespace {

// Placed on menu 1 at 8.5, variant 71 at 9.0, variant 72 without a price; L1 members pay 7.0
// for any variant and 6.0 for variant 72.
std::shared_ptr<MenuMenuItem> entry(bool multiPrice) {
  auto e = MenuMenuItem::fromJson(Json::parse(R"({"menuId": 1, "menuItemId": 20, "defaultPrice": 8.5,
      "prices": [{"variantId": 71, "price": 9.0, "isActived": true}, {"variantId": 72, "isActived": null},
                 {"variantId": 73, "price": 4.0, "isActived": false}],
      "membershipPrices": [{"rewardLvId": "L2", "variantId": 72, "price": 6.0},
                           {"rewardLvId": "L1", "variantId": 99, "price": 7.0},
                           {"rewardLvId": "L2", "price": 5.5}]})"));
  e->multiPrice = multiPrice;
  return e;
}

TEST(MenuMenuItemPrice, PriceTable) {
  const MenuMenuItem::MemberPriceCheck open = [](qint64 menu, qint64 item) { return menu == 1 && item == 20; };
  const MenuMenuItem::MemberPriceCheck closed = [](qint64, qint64) { return false; };
  struct Case {
    bool multiPrice;
    std::optional<QString> level;
    std::optional<qint64> variant;
    const MenuMenuItem::MemberPriceCheck* members;
    double price;
  };
  const Case cases[] = {
      {false, std::nullopt, 71, nullptr, 8.5},          // no variant pricing
      {true, std::nullopt, 71, nullptr, 9.0},
      {true, std::nullopt, 72, nullptr, 8.5},           // entry without a price
      {true, std::nullopt, 80, nullptr, 8.5},           // no entry
      {true, std::nullopt, std::nullopt, nullptr, 8.5},
      {false, "L1", std::nullopt, &open, 7.0},          // any variant matches without variant pricing
      {false, "L1", std::nullopt, &closed, 8.5},
      {false, "L1", std::nullopt, nullptr, 8.5},        // no member-price setting
      {false, "", std::nullopt, &open, 8.5},            // an empty level is no level
      {true, "L1", 71, &open, 9.0},                     // L1 has no entry for 71: the variant price
      {true, "L2", 72, &open, 6.0},
      {false, "L2", 72, &open, 6.0},                    // first L2 entry wins
      {true, "L3", 71, &open, 9.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "case " << (&c - std::data(cases)));
    const auto e = entry(c.multiPrice);
    const double price = c.members ? e->getPrice(c.level, c.variant, *c.members) : e->getPrice(c.level, c.variant);
    EXPECT_EQ(price, c.price) << c.multiPrice << " " << c.level.value_or("-").toStdString() << " "
                              << c.variant.value_or(-1);
  }
}

// Stands for the store's member-price setting: anything that answers the availability test.
struct FakeSetting {
  bool open = true;
  bool isMemberShipPriceAvailableForItem(qint64 menuId, qint64 menuItemId) const {
    return open && menuId == 1 && menuItemId == 20;
  }
};

TEST(MenuMenuItemPrice, MemberPricesAskTheSetting) {
  const auto e = entry(false);
  FakeSetting setting;
  EXPECT_EQ(e->getPrice(QString("L1"), std::nullopt, &setting), 7.0);
  setting.open = false;
  EXPECT_EQ(e->getPrice(QString("L1"), std::nullopt, &setting), 8.5);
  EXPECT_EQ(e->getPrice(QString("L1"), std::nullopt, static_cast<const FakeSetting*>(nullptr)), 8.5);
  e->menuId.reset();  // without its menu the entry has no member price
  setting.open = true;
  EXPECT_EQ(e->getPrice(QString("L1"), std::nullopt, &setting), 8.5);
}

TEST(MenuMenuItemPrice, EnabledPricesKeepOnlyActivatedOnes) {
  const auto e = entry(true);
  const auto enabled = e->getEnabledPrices();
  ASSERT_EQ(enabled.size(), 1);
  EXPECT_EQ(enabled[0], e->prices[0]);
}

std::shared_ptr<MenuItem> _placedMenuItem(const char* json) { return MenuItem::fromJson(Json::parse(json)); }

TEST(MenuMenuItemSelfOrder, ModifiersAndCombosDecide) {
  MenuMenuItem placed;
  EXPECT_FALSE(placed.isAvailableInSelfOrder());
  EXPECT_TRUE(placed.modifierGroupForSelfOrder().isEmpty());

  placed.menuItem = _placedMenuItem(R"({"isForSelfOrder": true})");
  EXPECT_TRUE(placed.isAvailableInSelfOrder());
  placed.menuItem->isForSelfOrder = false;
  EXPECT_FALSE(placed.isAvailableInSelfOrder());
  placed.menuItem->isForSelfOrder = true;

  // A preselected option hidden from guests, in any linked group, blocks.
  placed.menuItem = _placedMenuItem(R"({"isForSelfOrder": true, "modifierGroups": [{"modifierGroupID": 1}, {"modifierGroupID": 2}]})");
  placed.menuItem->modifierGroups[1]->modifierGroup = std::make_shared<ModifierGroup>(ModifierGroup::fromJson(
      Json::parse(R"({"modifierItems": [{"isDefault": true, "isSelfOrder": true}, {"isDefault": true}]})")));
  EXPECT_FALSE(placed.isModifiersAvailableInSelfOrder());
  EXPECT_FALSE(placed.isAvailableInSelfOrder());
  placed.menuItem->modifierGroups[1]->modifierGroup->modifierItems.removeLast();
  EXPECT_TRUE(placed.isAvailableInSelfOrder());

  // A default combo choice whose item is not for self order blocks; a non-default one does not.
  placed.menuItem = _placedMenuItem(R"({"isForSelfOrder": true, "comboSections": [{"items": [
      {"menuItemId": 30, "isDefault": false}, {"menuItemId": 31, "isDefault": true}]}]})");
  const auto& choices = placed.menuItem->comboSections[0]->items;
  choices[0]->menuItem = _placedMenuItem(R"({"isForSelfOrder": false})");
  choices[1]->menuItem = _placedMenuItem(R"({"isForSelfOrder": true})");
  EXPECT_TRUE(placed.isComboAvailableInSelfOrder());
  choices[1]->menuItem->isForSelfOrder = false;
  EXPECT_FALSE(placed.isComboAvailableInSelfOrder());
  EXPECT_FALSE(placed.isAvailableInSelfOrder());
  choices[1]->menuItem = nullptr;  // a missing item cannot be for self order
  EXPECT_FALSE(placed.isComboAvailableInSelfOrder());
}

}  // namespace
