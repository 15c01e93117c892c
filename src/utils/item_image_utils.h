#pragma once

#include <QString>
#include <functional>
#include <optional>

#include "utils/json.h"

// The picture address of a menu item, from the store payload's "menuItems"
// (their "imageID") and "images" (their "imageUrl").
class ItemImageUtils {
 public:
  static QString getMenuItemImageUrl(qint64 menuItemId);
  // Where the store payload comes from (the store-data service installs it);
  // the JSON form of the payload, or none while none is loaded.
  using DataSource = std::function<std::optional<Json>()>;
  static void setDataSource(DataSource source);
};
