#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "utils/record.h"


// The one result shape of every card-terminal operation. The terminal parsers make it and then
// fill further fields, so it is shared by pointer and compared by identity. Its JSON form
// (all thirty keys, nulls included) is the body of several store-server calls; its text form
// masks the card number, the account, the expiry date, the card holder and the signature.
struct PaymentResponse {
  std::optional<QString> message;
  std::optional<QString> transactionTime;  // ISO-8601 text
  std::optional<QString> transactionType;  // "credit", "ebt" …
  std::optional<QString> authCode;
  std::optional<QString> ecrRefNum;          // the terminal program's reference
  std::optional<QString> transactionNumber;  // the terminal's own number
  std::optional<qint64> statusID;            // 5 approved (see setTransactionStatus)
  double totalAmount = 0;  // tip included
  double tipAmount = 0;
  double taxAmount = 0;
  double saleAmount = 0;  // without the tip
  double feeAmount = 0;
  std::optional<QString> signature;
  std::optional<QString> additionalInfo;
  std::optional<QString> cardNum;  // last four digits
  std::optional<QString> cardType;
  std::optional<QString> nameOnCard;
  std::optional<QString> expDate;
  double ebtFoodBalance = 0;
  double ebtCashBalance = 0;
  std::optional<QString> terminalIP;
  std::optional<QString> terminalPort;
  std::optional<QString> terminalType;  // "pax", "dejavoo", "spin", "sunmi" …
  std::optional<QString> resultTxt;
  std::optional<QString> resultCode;
  std::optional<bool> isSuccess;
  std::optional<QString> account;
  std::optional<qint64> count;  // transactions in a summary report
  double returnAmount = 0;
  double voidAmount = 0;

  static constexpr qint64 kApproved = 5;

  // Sets statusID from a transaction-type text, compared exactly: "Purchase" and "Sale" 5,
  // "Return" 4, "TipAdjust" 2, "Void" 3, "Duplicate" 6, anything else (null too) 0.
  void setTransactionStatus(const std::optional<QString>& type);
  bool isApproved() const { return statusID == kApproved; }

  POS_IDENTITY_RECORD(PaymentResponse)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::shared_ptr<PaymentResponse>);
