/*
 * Registers the fields of a promotion and of the names, days and categories nested in it. Covered
 * menu items have no field list here: PromotionMenuItem reads and prints through its base
 * MenuItemPromotion and changes only the type name in the text. Promotions and their category
 * links can refer to each other, the link holding its promotion by shared pointer.
 */
#include "models/menu/promotion.h"

#include "models/menu/menu_item.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(PromotionName, POS_FIELD(id), POS_FIELD(promotionID), POS_FIELD(languageID),
                  POS_FIELD(name), POS_FIELD(orderIndex))

POS_RECORD_FIELDS(PromotionDay, POS_FIELD(id), POS_FIELD(promotionID), POS_FIELD(day),
                  POS_FIELD(startTime), POS_FIELD(endTime), POS_FIELD(enabled))

POS_RECORD_FIELDS(PromotionMenuCategory, POS_FIELD(promotionID), POS_FIELD(menuCategoryID),
                  POS_FIELD(parentPromotionId), POS_FIELD(parentMenuCategoryId),
                  POS_FIELD(promotion), POS_FIELD(menuCategory))

POS_RECORD_FIELDS(Promotion, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(type),
                  POS_FIELD(startDate), POS_FIELD(endDate), POS_FIELD(isSchedule), POS_FIELD(buyAmt),
                  POS_FIELD(getAmt), POS_FIELD(isDollar), POS_FIELD(pValue), POS_FIELD(isDeleted),
                  POS_FIELD(description), POS_FIELD(nameList), POS_FIELD(dayList),
                  POS_FIELD(menuCategories), POS_FIELD(menuItems))

PromotionMenuItem PromotionMenuItem::fromJson(const Json& json) {
  PromotionMenuItem item;
  // The cast makes this an assignment to the base part alone. That fills the whole item only while
  // PromotionMenuItem adds no fields of its own; a field added there would keep its default.
  static_cast<MenuItemPromotion&>(item) = MenuItemPromotion::fromJson(json);
  return item;
}

PromotionMenuItem PromotionMenuItem::fromJson(const JsonView& json) {
  PromotionMenuItem item;
  static_cast<MenuItemPromotion&>(item) = MenuItemPromotion::fromJson(json);
  return item;
}

QString PromotionMenuItem::toString() const {
  // The length of this name, 17 characters, is what gets cut off the front, so it must equal the
  // type name that the base text starts with.
  static const QString base = QStringLiteral("MenuItemPromotion");
  const QString text = MenuItemPromotion::toString();
  return QStringLiteral("PromotionMenuItem") + text.mid(base.size());
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Promotion>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<PromotionDay>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<PromotionMenuCategory>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<PromotionMenuItem>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<PromotionName>);
// Serves the `promotion` pointer of a category link.
POS_FIELD_KIND_DEFINE(std::shared_ptr<Promotion>);
