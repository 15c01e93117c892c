#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "models/store/payment/payment_response.h"
#include "utils/record.h"

// The amounts of an SPIn reply, in dollars; every one is required.
struct SPinAmounts {
  double totalAmount = 0;
  double amount = 0;  // the sale without the tip
  double tipAmount = 0;
  double feeAmount = 0;
  double taxAmount = 0;
  POS_RECORD(SPinAmounts)
};

// The outcome part of an SPIn reply; resultCode "0" means success.
struct SPinGeneralResponse {
  QString hostResponseMessage;
  QString resultCode;
  QString statusCode;
  QString message;
  QString detailedMessage;  // shown on failure
  bool isSuccess() const { return resultCode == QStringLiteral("0"); }
  POS_RECORD(SPinGeneralResponse)
};

// The card of an SPIn reply; every text is required. The text form hides the name, the expiry
// and the leading digits.
struct SPinCardData {
  QString cardType;
  QString entryType;
  QString last4;
  QString first4;
  QString bin;
  QString expirationDate;
  QString name;  // URI-encoded
  POS_RECORD(SPinCardData)
};

// One settled host of an SPIn settle reply.
struct SPinSettleDetails {
  QString application;
  QString detailedMessage;
  QString hostStatus;
  QString receipt;
  QString transactionsReports;
  POS_RECORD(SPinSettleDetails)
};

// Every SPIn reply. The text form hides the signature and the card data.
struct SPinResponse {
  std::optional<SPinAmounts> amounts;
  SPinGeneralResponse generalResponse;  // required
  std::optional<SPinCardData> cardData;
  QList<SPinSettleDetails> settleDetails;
  QString paymentType;
  QString transactionType;
  QString referenceId;
  QString serialNumber;
  bool voided = false;
  std::optional<QString> signature;
  QString authCode;
  QString transactionNumber;
  POS_RECORD(SPinResponse)

  // statusID of a transaction type: "Purchase" and "Sale" 5, "Return" 4, "TipAdjust" 2,
  // "Void Return", "Void Sale" and "Void" 3, "Duplicate" 6, anything else 0.
  static qint64 statusOf(const QString& transactionType);

  // The terminal result of a successful reply from the terminal with this TPN; the
  // transaction time is now.
  PaymentResponse::Ptr toPaymentResponse(const QString& tpn) const;
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<SPinSettleDetails>);
POS_FIELD_KIND(SPinGeneralResponse);
POS_FIELD_KIND(std::optional<SPinAmounts>);
POS_FIELD_KIND(std::optional<SPinCardData>);
