#pragma once

#include <memory>

#include "models/menu/menu_category.h"
#include "models/menu/menu_item_promotion.h"
#include "utils/record.h"

struct Promotion;

struct PromotionName {
  std::optional<qint64> id;
  std::optional<qint64> promotionID;
  std::optional<qint64> languageID;
  std::optional<QString> name;
  std::optional<qint64> orderIndex;
  POS_RECORD(PromotionName)
};

struct PromotionDay {
  std::optional<qint64> id;
  std::optional<qint64> promotionID;
  std::optional<qint64> day;
  std::optional<DateTime> startTime;
  std::optional<DateTime> endTime;
  std::optional<bool> enabled;
  POS_RECORD(PromotionDay)
};

// A menu item that a promotion covers: the fields, keys and writer of the item's own
// promotion link, under its own name.
struct PromotionMenuItem : MenuItemPromotion {
  static PromotionMenuItem fromJson(const Json& json);
  static PromotionMenuItem fromJson(const JsonView& json);
  QString toString() const;
};

// A menu category that a promotion covers.
struct PromotionMenuCategory {
  std::optional<qint64> promotionID;
  std::optional<qint64> menuCategoryID;
  std::optional<qint64> parentPromotionId;
  std::optional<qint64> parentMenuCategoryId;
  std::shared_ptr<Promotion> promotion;
  std::optional<MenuCategory> menuCategory;
  POS_RECORD(PromotionMenuCategory)
};

// A store-defined offer. The store server applies promotions; the terminal carries them.
struct Promotion {
  std::optional<qint64> id;
  std::optional<QString> companyID;
  std::optional<qint64> type;
  std::optional<DateTime> startDate;
  std::optional<DateTime> endDate;
  std::optional<bool> isSchedule;
  std::optional<qint64> buyAmt;
  std::optional<qint64> getAmt;
  std::optional<bool> isDollar;
  std::optional<double> pValue;
  std::optional<bool> isDeleted;
  std::optional<QString> description;
  ReadOnlyList<PromotionName> nameList;
  ReadOnlyList<PromotionDay> dayList;
  ReadOnlyList<PromotionMenuCategory> menuCategories;
  ReadOnlyList<PromotionMenuItem> menuItems;
  POS_RECORD(Promotion)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Promotion>);
POS_FIELD_KIND(ReadOnlyList<PromotionDay>);
POS_FIELD_KIND(ReadOnlyList<PromotionMenuCategory>);
POS_FIELD_KIND(ReadOnlyList<PromotionMenuItem>);
POS_FIELD_KIND(ReadOnlyList<PromotionName>);
POS_FIELD_KIND(std::shared_ptr<Promotion>);
