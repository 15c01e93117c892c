#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/record.h"

// One payment of an order or of a card order.
struct PaymentDetail {
  std::optional<DateTime> paymentTime;
  // "cash", "credit", "gift card", "coupon", "house comp", "third party account",
  // "house account", "membership", "citcon", "voucher" or "certificate".
  QString paymentType;
  QString paymentTypeNote;
  QString note;
  QString posReferenceNumber;
  QString cardNumber;
  double orderAmount = 0;
  std::optional<QString> eBTType;
  double paidAmount = 0;
  double taxAmount = 0;
  double tipsAmount = 0;
  double gratuityAmount = 0;  // the order's key is "gratutityAmount"; this one is spelt right
  double serviceChargeAmount = 0;
  bool isDeposit = false;
  double membershipBalanceSnapshot = 0;
  std::optional<QString> customerID;
  QString giftCardNumber;
  double giftCardBalance = 0;
  double usedCreditSnapshot = 0;
  double remainingCreditSnapshot = 0;
  double rate = 0;  // coupon value: a fraction for "percent" coupons, else dollars
  std::optional<QString> couponType;

  // The payment type's name on receipts ("Credit Card", "Payment" for unknown types).
  QString getCapitalizedPaymentType() const;
  // The full label: "Credit Card - VISA 1234", "Gift Card - 1234", "Coupon - 10.0%" …
  QString getPaymentName() const;

  // Shared by the order and the card order: "" while open, "Multi-Payment", "Free", or the
  // label of the one payment's type.
  static QString paymentSummary(const QString& orderStatus, const QList<PaymentDetail>& payments);
  static bool anyOfType(const QList<PaymentDetail>& payments, const QString& paymentType);
  static double tipsCarried(const QList<PaymentDetail>& payments);

  POS_RECORD(PaymentDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<PaymentDetail>);
