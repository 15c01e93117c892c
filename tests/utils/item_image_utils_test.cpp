/*
 * Follows a menu item to its picture address through the data source: item 1 has imageID 10, and
 * image 10 has the address. A break in that chain gives an empty string.
 */
#include "utils/item_image_utils.h"

#include <gtest/gtest.h>

#include "utils/json.h"

TEST(ItemImageUtils, FindsThePictureOfTheItem) {
  const Json data = Json::parse(R"({
    "menuItems": [{"id": 1, "imageID": 10}, {"id": 2, "imageID": 99}, {"id": 3}, {"id": 4, "imageID": 11}],
    "images": [{"id": 10, "imageUrl": "https://img.example.com/pho.png"}, {"id": 11}]})");
  // The source captures the local data by reference, so it must be cleared before this test
  // returns.
  ItemImageUtils::setDataSource([&] { return std::optional<Json>(data); });
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(1), "https://img.example.com/pho.png");
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(2), "") << "imageID names no image";
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(3), "") << "no imageID";
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(4), "") << "image without address";
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(5), "") << "unknown item";
  ItemImageUtils::setDataSource({});
  EXPECT_EQ(ItemImageUtils::getMenuItemImageUrl(1), "");
}
