#include "models/dto/spin/spin_response.h"

#include <QUrl>

#include "models/store/payment/masked_record.h"
#include "utils/async/clock.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(SPinAmounts,
  POS_FIELD(totalAmount).required(), POS_FIELD(amount).required(), POS_FIELD(tipAmount).required(),
  POS_FIELD(feeAmount).required(), POS_FIELD(taxAmount).required())

POS_RECORD_FIELDS(SPinGeneralResponse,
  POS_FIELD(hostResponseMessage), POS_FIELD(resultCode), POS_FIELD(statusCode), POS_FIELD(message),
  POS_FIELD(detailedMessage))

namespace {
void _maskCard(SPinCardData& r) {
  CardTextMask::hide(r.first4);
  CardTextMask::hide(r.bin);
  CardTextMask::hide(r.expirationDate);
  CardTextMask::hide(r.name);
}
void _maskResponse(SPinResponse& r) {
  CardTextMask::hide(r.signature);
  if (r.cardData) _maskCard(*r.cardData);
}
}  // namespace

POS_MASKED_RECORD_FIELDS(SPinCardData, _maskCard,
  POS_FIELD(cardType).required(), POS_FIELD(entryType).required(), POS_FIELD(last4).required(),
  POS_FIELD(first4).required(), POS_FIELD(bin).required(), POS_FIELD(expirationDate).required(),
  POS_FIELD(name).required())

POS_RECORD_FIELDS(SPinSettleDetails,
  POS_FIELD(application), POS_FIELD(detailedMessage), POS_FIELD(hostStatus), POS_FIELD(receipt),
  POS_FIELD(transactionsReports))

POS_MASKED_RECORD_FIELDS(SPinResponse, _maskResponse,
  POS_FIELD(amounts), POS_FIELD(generalResponse).required(), POS_FIELD(cardData), POS_FIELD(settleDetails),
  POS_FIELD(paymentType), POS_FIELD(transactionType), POS_FIELD(referenceId), POS_FIELD(serialNumber),
  POS_FIELD(voided), POS_FIELD(signature), POS_FIELD(authCode), POS_FIELD(transactionNumber))

qint64 SPinResponse::statusOf(const QString& transactionType) {
  static const QHash<QString, qint64> kStatus = {
      {QStringLiteral("Purchase"), 5},  {QStringLiteral("Sale"), 5},      {QStringLiteral("Return"), 4},
      {QStringLiteral("TipAdjust"), 2}, {QStringLiteral("Void Return"), 3}, {QStringLiteral("Void Sale"), 3},
      {QStringLiteral("Void"), 3},      {QStringLiteral("Duplicate"), 6},
  };
  return kStatus.value(transactionType, 0);
}

PaymentResponse::Ptr SPinResponse::toPaymentResponse(const QString& tpn) const {
  const SPinAmounts money = amounts.value_or(SPinAmounts{});
  auto out = std::make_shared<PaymentResponse>(PaymentResponse{
      .transactionTime = Clock::instance().now().toIso(),
      .authCode = authCode,
      .ecrRefNum = referenceId,
      .transactionNumber = transactionNumber,
      .statusID = statusOf(transactionType),
      .totalAmount = money.totalAmount,
      .tipAmount = money.tipAmount,
      .taxAmount = money.taxAmount,
      .saleAmount = money.amount,
      .feeAmount = money.feeAmount,
      .signature = signature,
      .terminalIP = tpn,
      .terminalPort = QStringLiteral("0"),
      .terminalType = QStringLiteral("spin"),
  });
  if (cardData) {
    out->cardType = cardData->cardType;
    out->expDate = cardData->expirationDate;
    out->cardNum = cardData->last4;
    out->nameOnCard = QUrl::fromPercentEncoding(cardData->name.toUtf8());
  }
  if (cardData && cardData->cardType.contains(QStringLiteral("EBT"))) {
    out->transactionType = QStringLiteral("ebt");
    out->cardType = QString(paymentType).replace(u'_', u' ');
  } else {
    out->transactionType = paymentType.toLower();
  }
  return out;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<SPinSettleDetails>);
POS_FIELD_KIND_DEFINE(SPinGeneralResponse);
POS_FIELD_KIND_DEFINE(std::optional<SPinAmounts>);
POS_FIELD_KIND_DEFINE(std::optional<SPinCardData>);
