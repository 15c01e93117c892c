#include "models/menu/menu.h"

#include "models/menu/menu_menu_item.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(MenuName, POS_FIELD(id), POS_FIELD(menuID), POS_FIELD(languageID),
                  POS_FIELD(localName), POS_FIELD(onlineName), POS_FIELD(shortName),
                  POS_FIELD(orderIndex))

POS_IDENTITY_RECORD_FIELDS(MenuMenuCategory, POS_FIELD(menuID), POS_FIELD(menuCategoryID),
                           POS_FIELD(orderIndex), POS_FIELD(parentMenuId),
                           POS_FIELD(parentMenuCategoryId), POS_FIELD(menuCategory),
                           POS_FIELD(items))

POS_IDENTITY_RECORD_FIELDS(Menu, POS_FIELD(id), POS_FIELD(parentId), POS_FIELD(isParent),
                           POS_FIELD(onlineVisible), POS_FIELD(localVisible), POS_FIELD(active),
                           POS_FIELD(isDeleted), POS_FIELD(isForSelfOrder), POS_FIELD(branchID),
                           POS_FIELD(companyID), POS_FIELD(orderIndex), POS_FIELD(colorCode),
                           POS_FIELD(icon), POS_FIELD(isUsingSchedule), POS_FIELD(is3LevelMenu),
                           POS_FIELD(unicode), POS_FIELD(nameList), POS_FIELD(schedules),
                           POS_FIELD(menuCategories), POS_FIELD(menuItems))

bool Menu::isScheduleOpen() const {
  if (!isUsingSchedule.value_or(false)) return true;
  for (const MenuSchedule& schedule : schedules) {
    if (schedule.isActive()) return true;
  }
  return false;
}

bool Menu::isOfferedOnPos() const {
  return active.value_or(false) && localVisible.value_or(false) && isScheduleOpen();
}

bool Menu::isOfferedForSelfOrder() const {
  return active.value_or(false) && isForSelfOrder.value_or(false) && isScheduleOpen();
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<MenuName>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<MenuMenuCategory>>);
POS_FIELD_KIND_DEFINE(std::optional<QList<std::shared_ptr<Menu>>>);
