/*
 * Converts house-account summaries, history rows, transactions and details to and from JSON, and
 * prepares the text and stamps they need. History rows turn their time and type code into display
 * text. A transaction starts either as a refund built by the factory or as an object its caller
 * has filled and then marks as a pay-off; both paths end in the same stamping helper, which takes
 * company and branch from the stored preferences.
 */
#include "models/customer/house_account.h"

#include <QDateTime>

#include "extensions/date_time_extension.h"
#include "models/company/branch.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"
#include "utils/sp_utils.h"

POS_RECORD_FIELDS(HouseAccountDTO,
  POS_FIELD(customerId), POS_FIELD(houseAccountNumber), POS_FIELD(creditLimit),
  POS_FIELD(currentBalance), POS_FIELD(currentAvailableCredit), POS_FIELD(customerName),
  POS_FIELD(email), POS_FIELD(phones))

POS_RECORD_FIELDS(HouseAccountHistory,
  POS_FIELD(transactionType), POS_FIELD(transactionTime), POS_FIELD(transactionLocation),
  POS_FIELD(transactionAmount), POS_FIELD(balance))

POS_IDENTITY_RECORD_FIELDS(HouseAccountTransaction,
  POS_FIELD(purchaseDate), POS_FIELD(year), POS_FIELD(month), POS_FIELD(day),
  POS_FIELD(customerID), POS_FIELD(companyID), POS_FIELD(branchID), POS_FIELD(branchName),
  POS_FIELD(activity), POS_FIELD(orderID), POS_FIELD(invoiceNumber),
  POS_FIELD(creditAdjustment))

POS_RECORD_FIELDS(HouseAccountInfo,
  POS_FIELD(customerName), POS_FIELD(email), POS_FIELD(phones), POS_FIELD(customerId),
  POS_FIELD(houseAccountNumber), POS_FIELD(companyId), POS_FIELD(branchId),
  POS_FIELD(creditLimit), POS_FIELD(paymentDueDate), POS_FIELD(reportDate),
  POS_FIELD(previousBalance), POS_FIELD(currentBalance), POS_FIELD(currentAvailableCredit),
  POS_FIELD(totalConsumptions), POS_FIELD(paymentStatus), POS_FIELD(accountStatus),
  POS_FIELD(overduePaymentCount), POS_FIELD(totalPurchaseCount), POS_FIELD(createDate),
  POS_FIELD(lastPurchaseDate))

QString HouseAccountDTO::getPhoneString() const {
  // No line break follows the last phone, and an empty list gives an empty text.
  return QStringList(phones.list()).join(QLatin1Char('\n'));
}

QString HouseAccountHistory::getTransactionTimeString() const {
  if (!transactionTime) return QString();
  return DateTimeExtension::format(*transactionTime, QStringLiteral("MM/dd/yyyy hh:mm a"));
}

QString HouseAccountHistory::getTransactionTypeName() const {
  switch (transactionType) {
    // These codes differ from the `activity` codes of HouseAccountTransaction: 1 is a credit here
    // but a pay-off there, while 3 is a refund in both.
    case 1:
      return QStringLiteral("Credit");
    case 2:
      return QStringLiteral("Payment");
    case 3:
      return QStringLiteral("Refund");
    default:
      return QStringLiteral("None");
  }
}

namespace {

// Date, stored company and branch, and the kind of movement.
void stamp(HouseAccountTransaction& t, const DateTime& now, qint64 activity) {
  // The date and its three parts come from one `now`, so they cannot disagree when the clock
  // passes midnight.
  t.purchaseDate = now;
  t.year = now.year();
  t.month = now.month();
  t.day = now.day();
  // Company and branch are read at the moment of stamping, so a later change of the preferences
  // does not reach this transaction.
  t.companyID = SpUtil::getString(QStringLiteral("companyId"));
  t.branchID = SpUtil::getString(QStringLiteral("branchId"));
  t.branchName = storedBranchName();
  t.activity = activity;
}

}  // namespace

DateTime HouseAccountTransaction::localNow() { return Clock::instance().now(); }

std::shared_ptr<HouseAccountTransaction> HouseAccountTransaction::refundTransaction(
    const QString& customerId, const QString& orderId, const QString& invoiceNumber,
    double creditAdjustment, const DateTime& now) {
  // Designated initializers must follow the order in which the struct declares its members. Those
  // not named here keep their defaults, such as activity 0, until the stamp below fills them.
  auto t = std::make_shared<HouseAccountTransaction>(HouseAccountTransaction{
      .customerID = customerId,
      .orderID = orderId,
      .invoiceNumber = invoiceNumber,
      .creditAdjustment = creditAdjustment,
  });
  stamp(*t, now, kRefund);
  return t;
}

// Replaces any earlier stamp, so a refund passed through here changes its activity from 3 to 1.
void HouseAccountTransaction::payOffTransaction(const DateTime& now) { stamp(*this, now, kPayOff); }
