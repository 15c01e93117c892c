#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// The store's layout of the close-out and shift report: one switch per part of the report.
// A switch inside a section counts only while the section's own switch is on; an order-type
// block is left out when its switch is off and shows its rows only with its breakdown switch.
struct CloseOutReportSetting {
  std::optional<QString> id;
  std::optional<QString> companyID;
  bool showHeader = false;
  bool showTimeOfActions = false;
  bool branchAddress = false;
  bool branchPhone = false;
  bool closeOutSummary = false;
  bool salesBreakdown = false;
  bool sales = false;
  bool paymentSummary = false;
  bool cashPayment = false;
  bool creditCardPayment = false;
  bool creditCardSale = false;
  bool creditCardBank = false;
  bool loyalty = false;
  bool otherPayments = false;
  bool prepaid = false;
  bool giftCardSales = false;
  bool certificateSales = false;
  bool loyaltyReloads = false;
  bool salesSummary = false;
  bool foodSales = false;
  bool salesCategory = false;
  bool surcharge = false;
  bool orderSummary = false;
  bool bar = false;           // carried only
  bool barBreakdown = false;  // carried only
  bool pickUp = false;
  bool pickUpBreakdown = false;
  bool delivery = false;
  bool deliveryBreakdown = false;
  bool togo = false;
  bool togoBreakdown = false;
  bool dineIn = false;
  bool dineInBreakdown = false;
  bool otherDetails = false;
  bool deletedDishBreakdown = false;
  bool discount = false;
  bool unpaidOrder = false;
  bool voidOrderBreakdown = false;
  bool payout = false;
  bool tipSummary = false;
  bool creditCardTips = false;
  bool celebrationCakes = false;
  bool taxSummary = false;
  bool taxInfo = false;
  bool averageSales = false;
  bool review = false;
  POS_RECORD(CloseOutReportSetting)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<CloseOutReportSetting>);
