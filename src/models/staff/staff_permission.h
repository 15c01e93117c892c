/*
 * Numbers the rights from 0 without gaps, so a value can be used directly as an index into a table
 * with one slot per right. Inserting, removing or moving a right shifts the numbers after it.
 */
#pragma once

// The rights that screens ask for, in their fixed order (the position of a value is what the
// store services map onto a staff type's flags).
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
  discountEmployee,             // 10
  rewardReload,
  rewardRedeem,
  priceOverride,
  priceOverrideMarkup,
  reopenOrders,                 // 15
  closeOutAccess,
  closeOutHistory,
  discountAll,
  tipAdjustRefund,
  terminalSetting,              // 20
  viewTransactions,
  viewAllTransactions,
  voidTransactions,
  floorPlanEdit,
  changeServer,                 // 25
  taxExempt,
  houseComp,
  approveOT,
  surcharge,
  modifyPayout,                 // 30
  acceptCash,
  removeLocks,
  isForSelfOrderUser,
  creditCardOnly,
  voidSide,                     // 35
  deleteItem,
  splitOrder,
  changeGuestNumber,
  // This right and the next are levels of one number on the staff type, not flags of their own.
  accessOrderPage,
  fullAccessOrder,              // 40
  switchTable,
  comp,
  combineOrder,
  accessPaymentPage,
  allowDoPayment,               // 45
  transferItem,
  shareTable,
  reprint,
  priceReduction,
  qtyReduction,                 // 50
  createHouseAccount,
  editHouseAccountCreditLimit,
  editHouseAccountBillingDate,
  editHouseAccountNumber,
  enableExistingHouseAccount,   // 55
  disableHouseAccount,
  employeeDiscount,
  rewardAccess,                 // reload or redeem
  changeItemInfo,
  printUnsentReceipt,           // 60
  barTab,
  cardOrder,
};

// Derived from the last right, 62 + 1 = 63, so cardOrder has to stay last or the tables sized by
// this come out too short.
inline constexpr int kStaffPermissionCount = static_cast<int>(StaffPermission::cardOrder) + 1;
// Stops the build when a right is added or removed, but two swapped rights keep the count and
// pass.
static_assert(kStaffPermissionCount == 63);
