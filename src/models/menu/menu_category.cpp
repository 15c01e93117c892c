#include "models/menu/menu_category.h"

#include "models/menu/menu_item.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(MenuCategoryName, POS_FIELD(id), POS_FIELD(parentId), POS_FIELD(menuCategoryID),
                  POS_FIELD(languageID), POS_FIELD(localName), POS_FIELD(onlineName),
                  POS_FIELD(shortName), POS_FIELD(orderIndex))

namespace {
std::optional<ReadOnlyList<MenuCategoryName>> _noNames() {
  return ReadOnlyList<MenuCategoryName>{};
}
std::optional<ReadOnlyList<std::shared_ptr<MenuItem>>> _noItems() {
  return ReadOnlyList<std::shared_ptr<MenuItem>>{};
}
}  // namespace

POS_RECORD_FIELDS(MenuCategory, POS_FIELD(id), POS_FIELD(parentId), POS_FIELD(isParent),
                  POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(salesCategoryID),
                  POS_FIELD(icon), POS_FIELD(colorCode), POS_FIELD(menuItemSorting),
                  POS_FIELD(active), POS_FIELD(isUsingSchedule), POS_FIELD(onlineVisible),
                  POS_FIELD(localVisible), POS_FIELD(isNoPrinter), POS_FIELD(isFeature),
                  POS_FIELD(isInventoryCategory), POS_FIELD(isUsingNote),
                  POS_FIELD(isUsingPickUpDate), POS_FIELD(unicode), POS_FIELD(isDeleted),
                  POS_FIELD(orderIndex), POS_FIELD(isForSelfOrder), POS_FIELD(showOnSalesReceipt),
                  POS_FIELD(imageUrl), POS_FIELD(nameList).orElse(_noNames),
                  POS_FIELD(menuItems).orElse(_noItems))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<MenuCategory>);
POS_FIELD_KIND_DEFINE(std::optional<MenuCategory>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<MenuCategoryName>>);
