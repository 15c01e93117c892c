#pragma once

#include <QString>
#include <QWidget>

#include "ui/shared_widgets/number_entry/money_entry.h"

#include <functional>

class QLabel;

namespace landscape {

// A coupon to take off a card order: a fraction of 1 for a percentage, dollars for an amount.
struct CouponPaymentResponse {
  bool isPercentage = true;
  double value = 0;
};

// The coupon entry's state without widgets: by percentage (whole percent, at most 99) or by
// amount (a MoneyEntry amount in cents).
class PaymentCouponEntry {
 public:
  static QList<int> getSuggestions() { return {5, 10, 15, 20, 25, 30, 35, 40}; }

  bool isPercentage() const { return _isPercentage; }
  qint64 value() const { return _value; }
  // Switching the mode starts the value from 0.
  void setPercentage(bool isPercentage);
  // A suggestion n: n % or n dollars.
  void setInput(int suggestion);
  // A key of the pad, by the shared entry: an amount from the right in cents, or a whole per cent
  // up to 100 (a key past it is refused).
  void inputNumber(const QString& key);
  void deleteNumber();
  QString suggestionLabel(int suggestion) const;
  QString text() const;
  CouponPaymentResponse response() const { return {_isPercentage, double(_value) * 0.01}; }

 private:
  MoneyEntry::Field _field() const;
  bool _isPercentage = true;
  qint64 _value = 0;
};

// The coupon entry of the card-order payment page: the mode toggle, the suggestions, the value,
// the keypad and Enter, which hands the coupon to the page (a value of 0 too).
class PaymentCouponWidget : public QWidget {
  Q_OBJECT
 public:
  explicit PaymentCouponWidget(std::function<void(CouponPaymentResponse)> onCoupon, QWidget* parent = nullptr);
  const PaymentCouponEntry& entry() const { return _entry; }

 private:
  void _build();
  void _refresh();
  std::function<void(CouponPaymentResponse)> _onCoupon;
  PaymentCouponEntry _entry;
  QLabel* _display = nullptr;
};

}  // namespace landscape
