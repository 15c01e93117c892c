#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// One unbatched card transaction in the short form of the store server's unbatched list, which
// the hand-held settles itself. Every field may be null. The text form masks the card holder,
// the card number, the expiry date and the signature.
struct TransactionResponse {
  std::optional<QString> posReferenceNumber;  // "POSReferenceNumber"
  std::optional<QString> orderId;
  std::optional<QString> invoiceId;
  std::optional<QString> posName;
  std::optional<QString> invoiceNumber;
  std::optional<qint64> numOfGuest;
  std::optional<QString> serverName;
  std::optional<QString> tableName;
  std::optional<double> ebtFoodBalance;
  std::optional<double> ebtCashBalance;
  std::optional<double> saleAmount;
  std::optional<double> tipAmount;
  std::optional<double> gratuityAmount;
  std::optional<double> taxAmount;
  std::optional<double> creditCardSurchargeCharge;
  std::optional<double> totalAmount;
  std::optional<QString> authCode;
  std::optional<QString> refNum;  // "RefNum"
  std::optional<QString> nameOnCard;
  std::optional<QString> cardNum;
  std::optional<QString> cardType;
  std::optional<QString> expDate;
  std::optional<QString> signature;
  std::optional<QString> status;
  std::optional<bool> isBatchClosed;
  std::optional<bool> isPendingCapture;  // a sale still waiting for its capture on the reader
  std::optional<bool> isReturned;
  std::optional<DateTime> transactionTime;
  std::optional<QString> terminalIp;  // "terminalIP"
  std::optional<QString> creditTerminalType;
  POS_RECORD(TransactionResponse)
};
