#pragma once

#include <QString>

#include <memory>
#include <optional>

#include "utils/record.h"


// One loyalty transaction: a redemption or a reload made at the terminal, or a row of a
// member's history. Filled field by field by the one operation that makes it, so it is held by
// pointer and compared by identity.
struct RewardTransaction {
  std::optional<QString> id;
  QString customerID;
  QString companyID;
  QString branchID;
  QString branchName;
  qint64 activityTypeID = 0;
  qint64 deviceTypeID = 0;  // the terminal sets 1
  qint64 points = 0;
  qint64 pointsSnapshot = 0;
  double prepaidAmt = 0;
  double prepaidAmtSnapshot = 0;
  QString creationDate;  // ISO-8601 UTC from the terminal; "MM/dd/yyyy HH:mm:ss" from the cloud
  std::optional<DateTime> creationDateTime;  // written only when present
  qint64 staffID = 0;
  std::optional<QString> orderID;

  static constexpr qint64 kRedemption = 1;
  static constexpr qint64 kEarned = 2;
  static constexpr qint64 kPayment = 3;
  static constexpr qint64 kReload = 4;
  static constexpr qint64 kAdjustment = 5;
  static constexpr qint64 kTerminalDevice = 1;

  // A transaction as the redeem dialog starts it: a new id, the stored company, branch and
  // branch name, the terminal's device type and the creation time `nowUtc`.
  static std::shared_ptr<RewardTransaction> newRedemption(const DateTime& nowUtc = utcNow());
  // Marks the transaction as a redemption; false, and nothing changed, without a member.
  bool setAsProcessRedeem();
  // Completes the transaction as a reload at `nowUtc`: a new id, the stored company, branch
  // and branch name, the terminal's device type and the creation time. False, and nothing
  // changed, without a member.
  bool setAsProcessFill(const DateTime& nowUtc = utcNow());
  // "Redemption", "Earned", "Payment", "Reload", "Adjustment", or "None".
  QString getActivityName() const;

  static DateTime utcNow();

  POS_IDENTITY_RECORD(RewardTransaction)
};

// One page of a member's transactions with the count the cloud reports.
struct RewardTransactionHistory {
  qint64 Count = 0;
  ReadOnlyList<std::shared_ptr<RewardTransaction>> rewardTransactions;
  POS_RECORD(RewardTransactionHistory)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(ReadOnlyList<std::shared_ptr<RewardTransaction>>);
