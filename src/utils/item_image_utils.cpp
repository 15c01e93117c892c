/*
 * Finds a menu item's picture by two linear searches: the item's id leads to its imageID, and that
 * to the image's imageUrl. A gap along the way gives an empty string.
 */
#include "utils/item_image_utils.h"

#include "utils/json.h"

namespace {
ItemImageUtils::DataSource& _source() {
  static ItemImageUtils::DataSource source;
  return source;
}

// The first match wins. The pointer refers into the list, so the list must outlive it.
const Json* _firstWithId(const Json& list, const Json& id) {
  if (!list.is_array()) return nullptr;
  for (const Json& entry : list)
    if (entry.is_object() && entry.contains("id") && entry["id"] == id) return &entry;
  return nullptr;
}
}  // namespace

void ItemImageUtils::setDataSource(DataSource source) { _source() = std::move(source); }

QString ItemImageUtils::getMenuItemImageUrl(qint64 menuItemId) {
  if (!_source()) return {};
  const std::optional<Json> data = _source()();
  if (!data || !data->is_object()) return {};
  // A named array lets both references below bind without copying the payload's lists.
  static const Json none = Json::array();
  const Json& items = data->contains("menuItems") ? (*data)["menuItems"] : none;
  const Json& images = data->contains("images") ? (*data)["images"] : none;
  const Json* item = _firstWithId(items, Json(menuItemId));
  if (!item || !item->contains("imageID") || (*item)["imageID"].is_null()) return {};
  const Json* image = _firstWithId(images, (*item)["imageID"]);
  if (!image || !image->contains("imageUrl") || !(*image)["imageUrl"].is_string()) return {};
  return QString::fromStdString((*image)["imageUrl"].get<std::string>());
}
