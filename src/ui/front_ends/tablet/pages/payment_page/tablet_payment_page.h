#pragma once

#include <QCoro/QCoroTask>
#include <QWidget>

#include <optional>

#include "models/order/order.h"
#include "providers/surcharge_discount_provider/surcharge_discount_notifier.h"
#include "ui/runtime/page_base.h"

namespace tablet {

class CounterCashAction;

// The line of the store's cash discount or card fee: its name, ": " and the amount.
class PaymentPageDiscountCharge : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentPageDiscountCharge(const SurchargeDiscountResponse& response, QWidget* parent = nullptr);
};

// "/payment": cash at the counter or card at the table, with the order's total, the store's
// adjustment and what each choice costs. The adjustment is worked out once per page, 10 ms after
// the first build; until then only the total shows.
class TabletOrderPaymentPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr qint64 kAdjustDelayMs = 10;
  static inline const QString kCashTag = QStringLiteral("payCash");
  static constexpr qint64 kCashDebounceMs = 300;

  explicit TabletOrderPaymentPage(QWidget* parent = nullptr);

  bool adjusted() const { return _response.has_value(); }
  // The total as the first line writes it, as money: $12.50, $12.00.
  static QString totalText(double total);

  void cashTapped();
  void cardTapped();
  CounterCashAction* cashAction() const { return _cash; }

 protected:
  void build() override;

 private:
  QCoro::Task<> _adjust();
  QWidget* _disc(const QString& key, const QString& image, bool on, const std::optional<double>& amount,
                 const QString& caption, std::function<void()> onTap);

  Order::Ptr _order;  // as read at the first build
  std::optional<SurchargeDiscountResponse> _response;
  qint64 _adjustmentType = 2;
  CounterCashAction* _cash = nullptr;
};

}  // namespace tablet
