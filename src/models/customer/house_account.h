#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// The summary of one house account, as the house-account lookup returns it.
struct HouseAccountDTO {
  QString customerId;  // a house-account payment is made with it
  QString houseAccountNumber;
  double creditLimit = 0;
  double currentBalance = 0;
  double currentAvailableCredit = 0;  // a payment needs it above 0
  QString customerName;
  QString email;
  ReadOnlyList<QString> phones;

  // The phones, one per line.
  QString getPhoneString() const;

  POS_RECORD(HouseAccountDTO)
};

// One row of a house account's history.
struct HouseAccountHistory {
  qint64 transactionType = 0;  // 1 credit, 2 payment, 3 refund
  std::optional<DateTime> transactionTime;
  QString transactionLocation = QStringLiteral("N/A");
  double transactionAmount = 0;
  double balance = 0;

  // "MM/dd/yyyy hh:mm a" of the time as it was read; empty without a time.
  QString getTransactionTimeString() const;
  // "Credit", "Payment", "Refund", or "None" for any other type.
  QString getTransactionTypeName() const;

  POS_RECORD(HouseAccountHistory)
};

// A refund or pay-off the terminal reports to the customer cloud. Built and filled by the one
// operation that reports it; written, never read.
struct HouseAccountTransaction {
  std::optional<DateTime> purchaseDate;  // local time on the terminal's clock
  qint64 year = 0;
  qint64 month = 0;
  qint64 day = 0;
  QString customerID;
  QString companyID;
  QString branchID;
  QString branchName;
  qint64 activity = 0;  // 1 pay-off, 3 refund; 0 until stamped
  QString orderID;
  QString invoiceNumber;  // the order's display number for a refund
  double creditAdjustment = 0;

  static constexpr qint64 kPayOff = 1;
  static constexpr qint64 kRefund = 3;

  // A refund stamped at `now` (local time) with the stored company, branch and branch name.
  static std::shared_ptr<HouseAccountTransaction> refundTransaction(
      const QString& customerId, const QString& orderId, const QString& invoiceNumber,
      double creditAdjustment, const DateTime& now = localNow());
  // Stamps this transaction as a pay-off at `now`; customer, order, invoice number and amount
  // stay as they are.
  void payOffTransaction(const DateTime& now = localNow());

  static DateTime localNow();

  POS_IDENTITY_RECORD(HouseAccountTransaction)
};

// The detailed house account; every field may be absent.
struct HouseAccountInfo {
  std::optional<QString> customerName;
  std::optional<QString> email;
  std::optional<ReadOnlyList<QString>> phones;
  std::optional<QString> customerId;
  std::optional<QString> houseAccountNumber;
  std::optional<QString> companyId;
  std::optional<QString> branchId;
  std::optional<double> creditLimit;
  std::optional<qint64> paymentDueDate;
  std::optional<qint64> reportDate;
  std::optional<double> previousBalance;
  std::optional<double> currentBalance;
  std::optional<double> currentAvailableCredit;
  std::optional<double> totalConsumptions;
  std::optional<bool> paymentStatus;
  std::optional<bool> accountStatus;
  std::optional<qint64> overduePaymentCount;
  std::optional<qint64> totalPurchaseCount;
  std::optional<DateTime> createDate;
  std::optional<DateTime> lastPurchaseDate;
  POS_RECORD(HouseAccountInfo)
};
