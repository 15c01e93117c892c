#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/payment/payment_detail.h"
#include "utils/date_time.h"
#include "utils/record.h"

// One card line of a card order: a gift card sold or reloaded, a certificate, a membership
// credit or a house-account payoff.
struct CardOrderDetail {
  QString id;
  QString cardNumber;
  QString displayedCardNumber;
  qint64 quantity = 1;
  double subtotalAmount = 0;
  double totalAmount = 0;  // the value loaded onto a gift card
  double cardBalance = 0;
  double accountBalance = 0;
  bool isNewCard = false;  // false: an existing card is reloaded

  POS_IDENTITY_RECORD(CardOrderDetail)
};

// A sale of stored value as the store server returns it. Built empty (`CardOrder{}`) it is
// the order shown before a card order exists.
struct CardOrder {
  std::optional<QString> id;
  std::optional<QString> customerID;
  QString cardOrderType;  // "gift card", "certificate", "membership" or "house account"
  QString createdBy;
  QString terminal;
  std::optional<QString> voidBy;
  std::optional<QString> voidReason;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  double subtotalAmount = 0;
  double tipsAmount = 0;
  double totalAmount = 0;
  double paidAmount = 0;
  double changeAmount = 0;
  double balanceAmount = 0;
  QString orderStatus = QStringLiteral("open");  // "open", "paid" or "void"
  std::optional<DateTime> created;
  QList<PaymentDetail> paymentList;
  QList<CardOrderDetail::Ptr> detailsList;

  QString getPaymentString() const;
  // Every line's card number, joined with ", ".
  QString getCardNumbers() const;
  bool hasCashPayment() const;
  // Walks the payments for the first cash payment (the gift-card void flow asks it).
  bool doesPaymentOfTypeExist() const;
  double getTipsRemaining() const;

  POS_IDENTITY_RECORD(CardOrder)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<CardOrderDetail>>);
