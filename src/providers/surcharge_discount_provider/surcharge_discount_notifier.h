#pragma once

#include <QString>
#include <memory>

#include "models/order/order.h"
#include "models/setting/tips_setting.h"
#include "utils/async/state_holder.h"

// The current card surcharge and cash discount; at most one is not zero.
struct SurchargeDiscountAmount {
  double cashDiscountAmount = 0;
  double cardSurchargeAmount = 0;
  bool operator==(const SurchargeDiscountAmount&) const = default;
};

// The label and amount of the adjustment that applies to an order.
struct SurchargeDiscountResponse {
  QString displayName;  // empty when none applies
  double amount = 0;    // rounded to cents
};

// Which price adjustment of the store applies to a payment: a card surcharge or a cash
// discount (never both), its label and amount, kept as the state for the payment pages.
class SurchargeDiscountNotifier : public ValueHolder<SurchargeDiscountAmount> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("surchargeDiscountNotifierProvider");
  using ValueHolder::ValueHolder;
  static void defineProvider();
  static std::shared_ptr<SurchargeDiscountNotifier> read();

  // Under the store data in use; std::runtime_error when none is.
  SurchargeDiscountResponse discountOrCharge(const Order& order);
  // Under the given tips setting (none: no adjustment).
  SurchargeDiscountResponse discountOrCharge(const Order& order, const std::optional<TipsSetting>& setting);

  // "Fee (3.0%)": the label, and for a percentage the value in its shortest form.
  static QString label(const QString& displayName, const QString& fallback, qint64 flag, double value);
};
