#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// The status texts of stored card transactions, compared exactly.
namespace CcTransactionStatus {
inline const QString kApproved = QStringLiteral("Approved");
inline const QString kTipAdjust = QStringLiteral("Tip Adjust");
inline const QString kPendingAdjust = QStringLiteral("Pending Adjust");
inline const QString kVoid = QStringLiteral("Void");
inline const QString kPendingVoid = QStringLiteral("Pending Void");
inline const QString kRefund = QStringLiteral("Refund");
inline const QString kReturn = QStringLiteral("Return");
}  // namespace CcTransactionStatus

// One card transaction as the store server keeps it. Read once and never changed: a holder
// replaces it by a newer one. The text form is for logs and masks the card holder, the card
// number, the expiry date and the signature.
struct CcTransactionResponse {
  QString posReferenceNumber;  // "POSReferenceNumber": names the transaction in later calls
  std::optional<QString> orderID;
  std::optional<QString> invoiceID;
  std::optional<QString> posName;
  QString invoiceNumber;
  std::optional<qint64> numOfGuest;
  std::optional<QString> cashierName;
  std::optional<QString> serverName;
  std::optional<QString> tableName;
  double ebtFoodBalance = 0;
  double ebtCashBalance = 0;
  double saleAmount = 0;  // without the tip
  double tipAmount = 0;
  double gratuityAmount = 0;
  std::optional<double> taxAmount;
  std::optional<double> creditCardSurchargeCharge;
  double totalAmount = 0;
  QString authCode;
  QString nameOnCard;
  QString cardNum;  // last four digits
  QString cardType;
  std::optional<QString> expDate;
  std::optional<QString> signature;
  std::optional<QString> additionalInfo;
  std::optional<QString> ebtType;
  std::optional<QString> transactionType;  // "credit", "ebt" …
  QString status;                          // see CcTransactionStatus
  bool isBatchClosed = false;
  std::optional<bool> isReturned;
  std::optional<DateTime> transactionTime;
  std::optional<QString> terminalIP;
  std::optional<QString> terminalPort;
  std::optional<QString> creditTerminalType;
  std::optional<DateTime> lastModified;
  std::optional<QString> ecrRefNum;
  std::optional<QString> refNum;  // "RefNum": the terminal's own number
  std::optional<QString> message;

  bool isVoid() const { return status == CcTransactionStatus::kVoid; }
  bool isRefund() const { return status == CcTransactionStatus::kRefund || status == CcTransactionStatus::kReturn; }

  POS_RECORD(CcTransactionResponse)
};
