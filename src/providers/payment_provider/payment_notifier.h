#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/payment/credit_card_transaction.h"
#include "utils/async/state_holder.h"

// The payment pages' payments marker: replaced (empty) after a promotion code changed the order.
struct Payments {};

class PaymentNotifier : public ValueHolder<Payments> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("paymentNotifierProvider");
  using ValueHolder::ValueHolder;
  static void defineProvider();
  static std::shared_ptr<PaymentNotifier> read();

  // A new, empty state; the order is not kept.
  void setPayment(const Order& order);
};

// The card transaction being recorded; the kiosk signature page uploads the signature under
// its POS reference number.
class CreditCardTransactionHolder : public ValueHolder<std::optional<CreditCardTransaction>> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("creditCardTransactionProvider");
  using ValueHolder::ValueHolder;
  static void defineProvider();
  static std::shared_ptr<CreditCardTransactionHolder> read();
};
