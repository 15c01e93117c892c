/*
 * Converts the member pricing records and decides whether a menu item has member pricing at an
 * instant. The test by the program's clock reads the time once and hands it to the test at a given
 * instant, which scans the items and looks only at their two ids and end date.
 */
#include "models/setting/membership_price_setting.h"

#include "utils/async/clock.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(CustomMembershipPrice, POS_FIELD(rewardLvId).required(),
                  POS_FIELD(price).required(), POS_FIELD(variantId))

POS_RECORD_FIELDS(DynamicMembershipPrice, POS_FIELD(rewardLvId).required(), POS_FIELD(discountType),
                  POS_FIELD(discountValue))

POS_RECORD_FIELDS(MembershipPriceSettingItem, POS_FIELD(menuBookId), POS_FIELD(menuCatetoryId),
                  POS_FIELD(menuItemId), POS_FIELD(isMultiPrice), POS_FIELD(isPermanent),
                  POS_FIELD(pricingType), POS_FIELD(isDynamic), POS_FIELD(startDate),
                  POS_FIELD(endDate), POS_FIELD(dynamicMembershipPrices),
                  POS_FIELD(customMembershipPrices))

POS_RECORD_FIELDS(MembershipPriceSetting, POS_FIELD(branchId), POS_FIELD(enabled).required(),
                  POS_FIELD(items))

bool MembershipPriceSetting::isMemberShipPriceAvailableAt(qint64 menuId, qint64 menuItemId,
                                                          const DateTime& now) const {
  // Doubles as the "already found" flag: two entries for menu 3 and item 7 give false even when
  // both end in the future.
  const MembershipPriceSettingItem* match = nullptr;
  for (const MembershipPriceSettingItem& item : items) {
    // Both ids are optional, and an empty one equals no number, so an entry lacking either id
    // matches nothing.
    if (item.menuItemId != menuItemId || item.menuBookId != menuId) continue;
    if (match) return false;  // more than one entry for the item: undecided
    match = &item;
  }
  // No match gives false, and so does a match without an end date.
  return match && match->endDate && match->endDate->isAfter(now);
}

bool MembershipPriceSetting::isMemberShipPriceAvailableForItem(qint64 menuId,
                                                               qint64 menuItemId) const {
  const DateTime now = DateTime::fromEpochMicros(Clock::instance().nowMicrosUtc(), true);
  return isMemberShipPriceAvailableAt(menuId, menuItemId, now);
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<CustomMembershipPrice>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<DynamicMembershipPrice>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<MembershipPriceSettingItem>);
POS_FIELD_KIND_DEFINE(std::optional<MembershipPriceSetting>);
