/*
 * Converts the display settings and answers two questions about the enabled item-line formats.
 * Both work on the same list of format and order type pairs: one counts the entries per order type
 * and returns the highest count, the other searches for one exact pair.
 */
#include "models/setting/pos_display_setting.h"

#include <algorithm>
#include <array>

#include "utils/record_kit.h"

POS_RECORD_FIELDS(BranchOrderDetailDisplayFormat, POS_FIELD(orderDetailDisplayFormatId),
                  POS_FIELD(posDisplaySettingId), POS_FIELD(orderTypeId))

POS_RECORD_FIELDS(PosDisplaySetting, POS_FIELD(branchId), POS_FIELD(companyId),
                  POS_FIELD(displayFontSize), POS_FIELD(groupSameProduct), POS_FIELD(id),
                  POS_FIELD(orderNumbers), POS_FIELD(payByGiftCard), POS_FIELD(payByOthers),
                  POS_FIELD(payByVoucher), POS_FIELD(slideshowSpeed), POS_FIELD(orderBySeat),
                  POS_FIELD(skipTablePin), POS_FIELD(editFloorPlan), POS_FIELD(delaySend),
                  POS_FIELD(customerDisplayType), POS_FIELD(signatureType), POS_FIELD(dineIn),
                  POS_FIELD(stay), POS_FIELD(toGo), POS_FIELD(noSale), POS_FIELD(clockIn),
                  POS_FIELD(pickUp), POS_FIELD(delivery), POS_FIELD(driveThru), POS_FIELD(bar),
                  POS_FIELD(creditCardTypes), POS_FIELD(amex), POS_FIELD(discover),
                  POS_FIELD(mastercard), POS_FIELD(visa), POS_FIELD(wechat), POS_FIELD(venmo),
                  POS_FIELD(alipay), POS_FIELD(googlePay), POS_FIELD(applePay),
                  POS_FIELD(showItemPrice), POS_FIELD(showItemImage),
                  POS_FIELD(orderDetailDisplayFormats), POS_FIELD(branchIds),
                  POS_FIELD(secondLanguage), POS_FIELD(displayDiscount))

qint64 PosDisplaySetting::getMaxDisplayFormatLines() const {
  // The braces set all six counters to zero; slot 0 belongs to order type 1 and slot 5 to order
  // type 6.
  std::array<qint64, 6> counts{};
  for (const BranchOrderDetailDisplayFormat& format : orderDetailDisplayFormats) {
    // The range check keeps the index inside the array, as the default order type 0 would
    // otherwise address slot -1. Order types 1, 1, 2 and 9 give the counts 2, 1, 0, 0, 0, 0 and so
    // the result 2.
    if (format.orderTypeId >= 1 && format.orderTypeId <= 6) ++counts[format.orderTypeId - 1];
  }
  // The array has six elements even when the list is empty, so there is always a maximum to
  // dereference.
  return *std::max_element(counts.begin(), counts.end());
}

bool PosDisplaySetting::hasDisplayFormat(qint64 orderDetailDisplayFormatId,
                                         qint64 orderTypeId) const {
  // Both ids must match within the same entry; an empty list gives false.
  return std::any_of(orderDetailDisplayFormats.begin(), orderDetailDisplayFormats.end(),
                     [&](const BranchOrderDetailDisplayFormat& format) {
                       return format.orderDetailDisplayFormatId == orderDetailDisplayFormatId &&
                              format.orderTypeId == orderTypeId;
                     });
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<BranchOrderDetailDisplayFormat>);
POS_FIELD_KIND_DEFINE(std::optional<PosDisplaySetting>);
