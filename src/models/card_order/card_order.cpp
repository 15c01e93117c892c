#include "models/card_order/card_order.h"

#include "utils/record_kit.h"


POS_IDENTITY_RECORD_FIELDS(CardOrderDetail,
  POS_FIELD(id),
  POS_FIELD(cardNumber),
  POS_FIELD(displayedCardNumber),
  POS_FIELD(quantity),
  POS_FIELD(subtotalAmount),
  POS_FIELD(totalAmount),
  POS_FIELD(cardBalance),
  POS_FIELD(accountBalance),
  POS_FIELD(isNewCard))

POS_IDENTITY_RECORD_FIELDS(CardOrder,
  POS_FIELD(id),
  POS_FIELD(customerID),
  POS_FIELD(cardOrderType),
  POS_FIELD(createdBy),
  POS_FIELD(terminal),
  POS_FIELD(voidBy),
  POS_FIELD(voidReason),
  POS_FIELD(customerName),
  POS_FIELD(customerPhone),
  POS_FIELD(subtotalAmount),
  POS_FIELD(tipsAmount),
  POS_FIELD(totalAmount),
  POS_FIELD(paidAmount),
  POS_FIELD(changeAmount),
  POS_FIELD(balanceAmount),
  POS_FIELD(orderStatus),
  POS_FIELD(created),
  POS_FIELD(paymentList),
  POS_FIELD(detailsList))

QString CardOrder::getPaymentString() const { return PaymentDetail::paymentSummary(orderStatus, paymentList); }

QString CardOrder::getCardNumbers() const {
  QStringList numbers;
  for (const CardOrderDetail::Ptr& line : detailsList) numbers.append(line->cardNumber);
  return numbers.join(QStringLiteral(", "));
}

bool CardOrder::hasCashPayment() const { return PaymentDetail::anyOfType(paymentList, QStringLiteral("cash")); }

bool CardOrder::doesPaymentOfTypeExist() const { return hasCashPayment(); }

double CardOrder::getTipsRemaining() const { return tipsAmount - PaymentDetail::tipsCarried(paymentList); }

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<CardOrderDetail>>);
