#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// A fixed member price of one reward level.
struct CustomMembershipPrice {
  QString rewardLvId;
  double price = 0.0;  // dollars
  std::optional<qint64> variantId;
  POS_RECORD(CustomMembershipPrice)
};

// A member discount of one reward level.
struct DynamicMembershipPrice {
  QString rewardLvId;
  std::optional<QString> discountType;
  std::optional<double> discountValue;
  POS_RECORD(DynamicMembershipPrice)
};

// One menu item with member pricing, its period and its prices by reward level.
struct MembershipPriceSettingItem {
  std::optional<qint64> menuBookId;
  std::optional<qint64> menuCatetoryId;  // carried only
  std::optional<qint64> menuItemId;
  std::optional<bool> isMultiPrice;    // carried only
  std::optional<bool> isPermanent;     // carried only
  std::optional<QString> pricingType;  // carried only
  std::optional<bool> isDynamic;       // carried only
  std::optional<DateTime> startDate;   // carried only
  std::optional<DateTime> endDate;     // member pricing is available only before it
  ReadOnlyList<DynamicMembershipPrice> dynamicMembershipPrices;  // carried only
  ReadOnlyList<CustomMembershipPrice> customMembershipPrices;    // carried only
  POS_RECORD(MembershipPriceSettingItem)
};

// The items for which the store has member pricing.
struct MembershipPriceSetting {
  std::optional<QString> branchId;
  bool enabled = false;  // required; not consulted by the availability test
  ReadOnlyList<MembershipPriceSettingItem> items;

  // Whether member pricing is available now (by the program's clock) for the item of the menu:
  // exactly one item matches both ids and its end date lies strictly after now.
  bool isMemberShipPriceAvailableForItem(qint64 menuId, qint64 menuItemId) const;
  // The same test at a given instant.
  bool isMemberShipPriceAvailableAt(qint64 menuId, qint64 menuItemId, const DateTime& now) const;

  POS_RECORD(MembershipPriceSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<CustomMembershipPrice>);
POS_FIELD_KIND(ReadOnlyList<DynamicMembershipPrice>);
POS_FIELD_KIND(ReadOnlyList<MembershipPriceSettingItem>);
POS_FIELD_KIND(std::optional<MembershipPriceSetting>);
