#pragma once

// The payload's fields in declaration order: its field table (data.cpp) and the compare of two
// payloads (data_compare.cpp) are both made from this one list.
#define POS_DATA_FIELDS(X)                                                                    \
  X(menus) X(menuCategories) X(menuItems) X(modificationGroups) X(variantGroups)              \
  X(salesCategories) X(specialRequestPrefixes) X(staffTypes) X(staffs) X(shifts)              \
  X(compositions) X(inventoryItems) X(posDisplaySetting) X(posOtherSetting)                   \
  X(posHomeSetting) X(posDeliverySetting) X(tipsSetting) X(printerSetting)                    \
  X(selfOrderSetting) X(tableOrderSetting) X(pickupScreenSetting) X(surchargeSetting)         \
  X(discountSetting) X(clockInOutSettings) X(virtualReceipts) X(salesReceipt)                 \
  X(packerReceipt) X(kitchenReceipt) X(labelFormat) X(closeOutReportSetting) X(voidReasons)   \
  X(payoutCategories) X(paymentTypes) X(paymentTypesBranch) X(paymentTypesCustom)             \
  X(orderTypes) X(images) X(company) X(branches) X(promotions) X(taxes) X(taxSection)         \
  X(printers) X(shiftSlots) X(certificates) X(floorSections) X(floorSectionTableTypes)        \
  X(surchargeSuggestionSettingSurcharge) X(surchargeSuggestionSettingDiscount)                \
  X(brelmOnlineOrderSettings) X(deliverectSetting) X(onlineOrderSettings) X(posBarTabSetting) \
  X(isRewardCompany) X(isOnlineOrderBranch) X(googleMapKey) X(deleteItemReasons)              \
  X(membershipPriceSetting)
