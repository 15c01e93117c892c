#pragma once

// The rights that screens ask for, in their fixed order (the position of a value is what the
// store services map onto a staff type's flags). Values without a name of their own carry the
// name of the flag they read; no screen asks for them.
enum class StaffPermission {
  takeOrder,                    // 0
  openDrawer,
  giftCardSell,
  certificateSell,
  payout,
  voidOrders,                   // 5
  tipAdjust,
  tipAdjustBatchClose,
  customerInfo,
  accessSummary,
  discountEmployee,             // 10, unnamed: reads discountEmployee
  rewardReload,
  rewardRedeem,                 // unnamed
  priceOverride,
  priceOverrideMarkup,
  reopenOrders,                 // 15
  closeOutAccess,
  closeOutHistory,              // unnamed
  discountAll,
  tipAdjustRefund,
  terminalSetting,              // 20
  viewTransactions,
  viewAllTransactions,          // unnamed
  voidTransactions,
  floorPlanEdit,
  changeServer,                 // 25
  taxExempt,
  houseComp,                    // unnamed
  approveOT,
  surcharge,
  modifyPayout,                 // 30
  acceptCash,                   // unnamed
  removeLocks,                  // unnamed
  isForSelfOrderUser,           // unnamed
  creditCardOnly,               // unnamed
  voidSide,                     // 35, unnamed
  deleteItem,
  splitOrder,
  changeGuestNumber,
  accessOrderPage,
  fullAccessOrder,              // 40
  switchTable,
  comp,
  combineOrder,
  accessPaymentPage,
  allowDoPayment,               // 45, unnamed
  transferItem,
  shareTable,
  reprint,
  priceReduction,               // unnamed
  qtyReduction,                 // 50
  createHouseAccount,
  editHouseAccountCreditLimit,
  editHouseAccountBillingDate,
  editHouseAccountNumber,
  enableExistingHouseAccount,   // 55, unnamed
  disableHouseAccount,          // unnamed
  employeeDiscount,
  rewardAccess,                 // unnamed: rewardReload or rewardRedeem
  changeItemInfo,
  printUnsentReceipt,           // 60
  barTab,
  cardOrder,
};

inline constexpr int kStaffPermissionCount = static_cast<int>(StaffPermission::cardOrder) + 1;
static_assert(kStaffPermissionCount == 63);
