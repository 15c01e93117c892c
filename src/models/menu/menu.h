#pragma once

#include <memory>

#include "models/menu/menu_category.h"
#include "models/menu/menu_schedule.h"
#include "utils/record.h"

struct MenuMenuItem;

struct MenuName {
  std::optional<qint64> id;
  std::optional<qint64> menuID;
  std::optional<qint64> languageID;
  std::optional<QString> localName;
  std::optional<QString> onlineName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(MenuName)
};

// One category as placed in one menu. Linked after reading: `menuCategory` becomes the
// store-wide category (or the blank one), `items` is sorted by `orderIndex`.
struct MenuMenuCategory {
  std::optional<qint64> menuID;
  std::optional<qint64> menuCategoryID;
  std::optional<qint64> orderIndex;
  std::optional<qint64> parentMenuId;
  std::optional<qint64> parentMenuCategoryId;
  std::optional<MenuCategory> menuCategory;
  QList<std::shared_ptr<MenuMenuItem>> items;
  POS_IDENTITY_RECORD(MenuMenuCategory)
};

// One menu book of the store (lunch, dinner …) with its categories in display order.
struct Menu {
  std::optional<qint64> id;
  std::optional<qint64> parentId;
  std::optional<bool> isParent;
  std::optional<bool> onlineVisible;
  std::optional<bool> localVisible;
  std::optional<bool> active;
  std::optional<bool> isDeleted;
  std::optional<bool> isForSelfOrder;
  std::optional<QString> branchID;
  std::optional<QString> companyID;
  std::optional<qint64> orderIndex;
  std::optional<QString> colorCode;
  std::optional<QString> icon;
  std::optional<bool> isUsingSchedule;
  std::optional<bool> is3LevelMenu;
  std::optional<QString> unicode;
  QList<MenuName> nameList;
  QList<MenuSchedule> schedules;
  QList<std::shared_ptr<MenuMenuCategory>> menuCategories;
  QList<std::shared_ptr<MenuMenuItem>> menuItems;

  // Open by its schedule now: always without a schedule, else while one schedule is active.
  bool isScheduleOpen() const;
  // Offered on the landscape and hand-held POS (active, locally visible, open).
  bool isOfferedOnPos() const;
  // Offered on the kiosk and the table tablet (active, for self order, open).
  bool isOfferedForSelfOrder() const;

  POS_IDENTITY_RECORD(Menu)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<MenuName>);
POS_FIELD_KIND(QList<std::shared_ptr<MenuMenuCategory>>);
POS_FIELD_KIND(std::optional<QList<std::shared_ptr<Menu>>>);
