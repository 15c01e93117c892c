#pragma once

#include <QString>

#include <optional>

#include "models/customer/reward_customer_info.h"
#include "utils/json.h"
#include "utils/record.h"

// The loyalty membership held inside a customer.
struct CustomerMembership {
  QString customerID;
  std::optional<QString> referralID;
  Json referralReference;  // any JSON value, compared deeply
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  qint64 points = 0;
  double prepaidAmt = 0;  // dollars that membership payments draw on
  qint64 lifetimePoints = 0;
  std::optional<double> lifetimePrepaidAmt;
  std::optional<double> giftCardAmt;
  std::optional<double> lifetimeGiftCardAmt;
  std::optional<QString> rewardLvId;
  std::optional<DateTime> createDate;
  std::optional<DateTime> lastPurchaseDate;
  std::optional<RewardLv> rewardLv;
  POS_RECORD(CustomerMembership)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<CustomerMembership>);
