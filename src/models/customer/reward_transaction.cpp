#include "models/customer/reward_transaction.h"

#include <QDateTime>

#include "models/company/branch.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"
#include "utils/sp_utils.h"
#include "utils/uuid_utils.h"

POS_IDENTITY_RECORD_FIELDS(RewardTransaction,
  POS_FIELD(id), POS_FIELD(customerID), POS_FIELD(companyID), POS_FIELD(branchID),
  POS_FIELD(branchName), POS_FIELD(activityTypeID), POS_FIELD(deviceTypeID), POS_FIELD(points),
  POS_FIELD(pointsSnapshot), POS_FIELD(prepaidAmt), POS_FIELD(prepaidAmtSnapshot),
  POS_FIELD(creationDate), POS_FIELD(creationDateTime).omitNull(), POS_FIELD(staffID),
  POS_FIELD(orderID))

POS_RECORD_FIELDS(RewardTransactionHistory, POS_FIELD(Count), POS_FIELD(rewardTransactions))

DateTime RewardTransaction::utcNow() { return Clock::instance().nowUtc(); }

namespace {

// What every transaction made at this terminal carries.
void stampTerminal(RewardTransaction& t, const DateTime& nowUtc) {
  t.id = UuidUtils::uuid4();
  t.companyID = SpUtil::getString(QStringLiteral("companyId"));
  t.branchID = SpUtil::getString(QStringLiteral("branchId"));
  t.branchName = storedBranchName();
  t.deviceTypeID = RewardTransaction::kTerminalDevice;
  t.creationDate = nowUtc.toUtc().toIso();
}

}  // namespace

std::shared_ptr<RewardTransaction> RewardTransaction::newRedemption(const DateTime& nowUtc) {
  auto t = std::make_shared<RewardTransaction>();
  stampTerminal(*t, nowUtc);
  return t;
}

bool RewardTransaction::setAsProcessRedeem() {
  if (customerID.isEmpty()) return false;
  activityTypeID = kRedemption;
  return true;
}

bool RewardTransaction::setAsProcessFill(const DateTime& nowUtc) {
  if (customerID.isEmpty()) return false;
  stampTerminal(*this, nowUtc);
  activityTypeID = kReload;
  return true;
}

QString RewardTransaction::getActivityName() const {
  switch (activityTypeID) {
    case kRedemption:
      return QStringLiteral("Redemption");
    case kEarned:
      return QStringLiteral("Earned");
    case kPayment:
      return QStringLiteral("Payment");
    case kReload:
      return QStringLiteral("Reload");
    case kAdjustment:
      return QStringLiteral("Adjustment");
    default:
      return QStringLiteral("None");
  }
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(ReadOnlyList<std::shared_ptr<RewardTransaction>>);
