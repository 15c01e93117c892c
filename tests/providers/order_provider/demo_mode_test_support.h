/*
 * Fills the shared StoreDataCache with one menu and one category before each test, and builds menu
 * items that fit them. The default ids of demoItem match those SetUp stores, which is how an added
 * line gets the names Lunch and Mains, so change them together.
 */
#pragma once

// What the demo mode tests share: the demo store's terminal and the local order helpers.
#include <gtest/gtest.h>

#include "local_storage/store_data_cache.h"
#include "models/menu/menu.h"
#include "models/menu/menu_category.h"
#include "models/menu/menu_item.h"
#include "models/menu/menu_item_modifier_group.h"
#include "models/menu/modifier_group.h"
#include "order_road.h"

using namespace order_road;

namespace {

// A menuId that SetUp did not store, such as 99, makes addDemoItem throw and leaves the order
// unchanged.
inline MenuMenuItem::Ptr demoItem(qint64 itemId, double price, qint64 menuId = 1, qint64 categoryId = 5) {
  auto item = std::make_shared<MenuMenuItem>();
  item->menuId = menuId;
  item->menuItemId = itemId;
  item->menuCategoryId = categoryId;
  item->defaultPrice = price;
  item->menuItem = std::make_shared<MenuItem>();
  item->menuItem->id = itemId;
  item->menuItem->nameList = {MenuItemName{.languageID = 2, .localName = QStringLiteral("Item %1").arg(itemId)}};
  return item;
}

}  // namespace

// Demo mode: the order lives on the terminal only, with one sales tax of 8.875 %.
class DemoModeTest : public OrderRoadTest {
 protected:
  void SetUp() override {
    OrderRoadTest::SetUp();
    EXPECT_TRUE(LocalStorage::setIsDemoMode(true));
    auto menu = std::make_shared<Menu>();
    menu->id = 1;
    menu->nameList = {MenuName{.localName = QStringLiteral("Lunch")}};
    StoreDataCache::instance().setMenus({menu});
    OrderedMap<qint64, MenuCategory> categories;
    MenuCategory mains;
    mains.id = 5;
    mains.nameList = ReadOnlyList<MenuCategoryName>{MenuCategoryName{.localName = QStringLiteral("Mains")}};
    categories.insert(5, mains);
    StoreDataCache::instance().setMenuCategories(categories);
    // Each test's first order is number 100 and its second 101, whatever ran before.
    TakingOrder::setDemoOrderCounter(100);
  }
  void TearDown() override {
    // The cache outlives the fixture, so its menus must not reach the next test.
    StoreDataCache::instance().setMenus({});
    StoreDataCache::instance().setMenuCategories({});
    OrderRoadTest::TearDown();
  }
  // Needs an order to exist; call it again after each edit instead of keeping the reference.
  const Order& now() const { return *holder->state(); }
};
