#pragma once

#include <memory>

#include "utils/record.h"


struct MenuItem;

struct MenuCategoryName {
  std::optional<qint64> id;
  std::optional<qint64> parentId;
  std::optional<qint64> menuCategoryID;
  std::optional<qint64> languageID;
  std::optional<QString> localName;
  std::optional<QString> onlineName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(MenuCategoryName)
};

// One of the store's item categories. Read from JSON its two lists are empty when missing;
// built in code (and in the blank category) they are absent.
struct MenuCategory {
  std::optional<qint64> id;
  std::optional<qint64> parentId;
  std::optional<bool> isParent;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<qint64> salesCategoryID;
  std::optional<QString> icon;
  std::optional<QString> colorCode;
  std::optional<qint64> menuItemSorting;
  std::optional<bool> active;
  std::optional<bool> isUsingSchedule;
  std::optional<bool> onlineVisible;
  std::optional<bool> localVisible;
  std::optional<bool> isNoPrinter;
  bool isFeature = false;
  std::optional<bool> isInventoryCategory;
  std::optional<bool> isUsingNote;
  std::optional<bool> isUsingPickUpDate;
  std::optional<QString> unicode;
  std::optional<bool> isDeleted;
  std::optional<qint64> orderIndex;
  std::optional<bool> isForSelfOrder;
  bool showOnSalesReceipt = false;
  std::optional<QString> imageUrl;
  std::optional<ReadOnlyList<MenuCategoryName>> nameList;
  std::optional<ReadOnlyList<std::shared_ptr<MenuItem>>> menuItems;  // items by identity

  // Offered on the kiosk and the table tablet.
  bool isOfferedForSelfOrder() const {
    return active.value_or(false) && isForSelfOrder.value_or(false);
  }

  POS_RECORD(MenuCategory)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<MenuCategory>);
POS_FIELD_KIND(std::optional<MenuCategory>);
POS_FIELD_KIND(std::optional<ReadOnlyList<MenuCategoryName>>);
