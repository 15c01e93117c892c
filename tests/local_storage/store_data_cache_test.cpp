#include <gtest/gtest.h>

#include "local_storage/local_storage.h"
#include "local_storage/store_data_cache.h"

namespace {

std::shared_ptr<MenuMenuItem> placed(qint64 menuId, qint64 itemId, double price) {
  auto entry = std::make_shared<MenuMenuItem>();
  entry->menuId = menuId;
  entry->menuItemId = itemId;
  entry->defaultPrice = price;
  return entry;
}

class StoreDataCacheTest : public ::testing::Test {
 protected:
  void SetUp() override { StoreDataCache::instance().clear(); }
  void TearDown() override { StoreDataCache::instance().clear(); }
};

TEST_F(StoreDataCacheTest, MenuBookFilesByMenuAndItemInFirstFiledOrder) {
  const auto second = placed(1, 5, 2.0);
  LocalStorage::menuBookItems({placed(1, 5, 1.0), placed(2, 5, 3.0), placed(1, 7, 4.0), second});
  QList<double> prices;
  for (const auto& entry : LocalStorage::menuBookItems()) prices.append(entry->defaultPrice);
  EXPECT_EQ(prices, (QList<double>{2.0, 4.0, 3.0}));
  EXPECT_EQ(LocalStorage::getMenuBookItem(1, 5), second);
  EXPECT_EQ(LocalStorage::getMenuBookItem(3, 5), nullptr);
  EXPECT_EQ(LocalStorage::getMenuBookItem(2, 7), nullptr);
  EXPECT_EQ(StoreDataCache::instance().menuBookItemsOfMenu(1).size(), 2);

  // The setter rebuilds the whole book.
  LocalStorage::menuBookItems({placed(9, 1, 1.0), std::make_shared<MenuMenuItem>()});
  EXPECT_EQ(LocalStorage::menuBookItems().size(), 1);
  EXPECT_EQ(LocalStorage::getMenuBookItem(1, 5), nullptr);
}

TEST_F(StoreDataCacheTest, ReadsAsEmptyBeforeTheFirstPayload) {
  EXPECT_TRUE(LocalStorage::menus().isEmpty());
  EXPECT_TRUE(LocalStorage::menuItems().isEmpty());
  EXPECT_TRUE(LocalStorage::menuCategories().isEmpty());
  EXPECT_TRUE(LocalStorage::specialRequestPrefixes().isEmpty());
  EXPECT_EQ(StoreDataCache::instance().menuItemById(1), nullptr);
  EXPECT_TRUE(LocalStorage::notifierPOSs().isEmpty());
  LocalStorage::notifierPOSs(QStringList{"POS-1", "POS-2"});
  EXPECT_EQ(LocalStorage::notifierPOSs(), (QStringList{"POS-1", "POS-2"}));
}

TEST_F(StoreDataCacheTest, StaffByIdAndByExactNickName) {
  LocalStorage::staffMapper({Staff{.id = 1, .nickName = "Ann"}, Staff{.nickName = "NoId"},
                             Staff{.id = 2, .nickName = "Bob"}, Staff{.id = 1, .nickName = "Anna"}});
  EXPECT_EQ(LocalStorage::staffMapper().keys(), (QList<qint64>{1, 2}));
  EXPECT_EQ(LocalStorage::getStaff(1)->nickName, "Anna");
  EXPECT_FALSE(LocalStorage::getStaff(3).has_value());
  EXPECT_EQ(LocalStorage::getStaffByNickName("Bob")->id, 2);
  EXPECT_FALSE(LocalStorage::getStaffByNickName("bob").has_value());
  EXPECT_FALSE(LocalStorage::getStaffByNickName("NoId").has_value());
  LocalStorage::staffTypeMapper({StaffType{.id = 4}, StaffType{}});
  EXPECT_EQ(LocalStorage::staffTypeMapper().size(), 1);
  EXPECT_TRUE(LocalStorage::getStaffType(4).has_value());
  EXPECT_FALSE(LocalStorage::getStaffType(5).has_value());
}

TEST(OrderedMap, KeepsInsertionOrderAndPlaceOnReplace) {
  OrderedMap<QString, int> map;
  map.insert("b", 1);
  map.insert("a", 2);
  map.insert("b", 3);
  EXPECT_EQ(map.keys(), (QList<QString>{"b", "a"}));
  EXPECT_EQ(map.values(), (QList<int>{3, 2}));
  EXPECT_EQ(*map.find("b"), 3);
  EXPECT_EQ(map.find("c"), nullptr);
}

}  // namespace
