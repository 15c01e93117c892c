#include "models/store/payment/payment_response.h"

#include "models/store/payment/masked_record.h"
#include "utils/record_kit.h"

namespace {
void _mask(PaymentResponse& r) {
  CardTextMask::maskCard(r);
  CardTextMask::maskNumber(r.account);
}
}  // namespace

POS_MASKED_IDENTITY_RECORD_FIELDS(PaymentResponse, _mask,
  POS_FIELD(message), POS_FIELD(transactionTime), POS_FIELD(transactionType), POS_FIELD(authCode),
  POS_FIELD(ecrRefNum), POS_FIELD(transactionNumber), POS_FIELD(statusID), POS_FIELD(totalAmount),
  POS_FIELD(tipAmount), POS_FIELD(taxAmount), POS_FIELD(saleAmount), POS_FIELD(feeAmount), POS_FIELD(signature),
  POS_FIELD(additionalInfo), POS_FIELD(cardNum), POS_FIELD(cardType), POS_FIELD(nameOnCard), POS_FIELD(expDate),
  POS_FIELD(ebtFoodBalance), POS_FIELD(ebtCashBalance), POS_FIELD(terminalIP), POS_FIELD(terminalPort),
  POS_FIELD(terminalType), POS_FIELD(resultTxt), POS_FIELD(resultCode), POS_FIELD(isSuccess), POS_FIELD(account),
  POS_FIELD(count), POS_FIELD(returnAmount), POS_FIELD(voidAmount))

void PaymentResponse::setTransactionStatus(const std::optional<QString>& type) {
  static const QHash<QString, qint64> kStatus = {
      {QStringLiteral("Purchase"), 5}, {QStringLiteral("Sale"), 5}, {QStringLiteral("Return"), 4},
      {QStringLiteral("TipAdjust"), 2}, {QStringLiteral("Void"), 3}, {QStringLiteral("Duplicate"), 6},
  };
  statusID = type ? kStatus.value(*type, 0) : 0;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(std::shared_ptr<PaymentResponse>);
