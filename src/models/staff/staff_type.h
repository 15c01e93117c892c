#pragma once

#include <QString>

#include <optional>

#include "models/staff/staff_permission.h"
#include "utils/record.h"

// A payment type that staff of one staff type may take.
struct PaymentPermissions {
  std::optional<qint64> staffTypeId;
  std::optional<qint64> paymentTypeId;
  POS_RECORD(PaymentPermissions)
};

// A role with its rights. Every boolean right is false when its key is missing.
struct StaffType {
  std::optional<qint64> id;
  std::optional<QString> companyID;
  std::optional<QString> name;
  std::optional<double> employeeDiscount;  // percent, offered as "Employee Discount (n %)"
  std::optional<QString> colorCode;
  std::optional<QString> description;
  std::optional<bool> isDeleted;
  std::optional<qint64> timeInterval;
  bool takeOrder = false;
  bool openDrawer = false;
  bool giftCardSell = false;
  bool certificateSell = false;
  bool payout = false;
  bool voidOrders = false;
  bool tipAdjust = false;
  bool tipAdjustBatchClose = false;
  bool customerInfo = false;
  bool accessSummary = false;
  bool discountEmployee = false;
  bool rewardReload = false;
  bool rewardRedeem = false;
  bool priceOverride = false;
  bool priceOverrideMarkup = false;
  bool reopenOrders = false;
  bool closeOut = false;
  bool closeOutHistory = false;
  bool discountAll = false;
  bool tipAdjustRefund = false;
  bool terminalSetting = false;
  bool viewTransactions = false;
  bool viewAllTransactions = false;
  bool voidTransactions = false;
  bool floorPlanEdit = false;
  bool changeServer = false;
  bool taxExempt = false;
  bool houseComp = false;
  bool approveOT = false;
  bool surcharge = false;
  bool modifyPayout = false;
  bool acceptCash = false;
  bool removeLocks = false;
  bool isForSelfOrderUser = false;
  bool creditCardOnly = false;
  bool voidSide = false;
  bool deleteItem = false;
  bool splitOrder = false;
  bool changeGuestNumber = false;
  std::optional<qint64> accessOrdersPage;  // above 0: orders page; 2: full access to orders
  bool switchTable = false;
  bool comp = false;
  bool combineOrder = false;
  bool accessPaymentPage = false;
  bool allowDoPayment = false;
  bool transferItem = false;
  bool shareTable = false;
  bool reprint = false;
  bool priceReduction = false;
  bool qtyReduction = false;
  bool createHouseAccount = false;
  bool editHouseAccountCreditLimit = false;
  bool editHouseAccountBillingDate = false;
  bool editHouseAccountNumber = false;
  bool enableExistingHouseAccount = false;
  bool disableHouseAccount = false;
  bool changeItemInfo = false;
  bool printUnsentReceipt = false;
  bool barTab = false;
  ReadOnlyList<PaymentPermissions> paymentPermissions;
  std::optional<QString> closeOutAccessOption;  // "own": the close-out page shows the shift report only

  // The flag (or rule over flags) that answers the right. Without `accessOrdersPage` the two
  // order-access rights answer false.
  bool hasPermission(StaffPermission permission) const;
  // The close-out page is limited to the shift report (exactly "own").
  bool isCloseOutLimitedToOwn() const;

  POS_RECORD(StaffType)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<StaffType>);
POS_FIELD_KIND(ReadOnlyList<PaymentPermissions>);
POS_FIELD_KIND(std::optional<StaffType>);
