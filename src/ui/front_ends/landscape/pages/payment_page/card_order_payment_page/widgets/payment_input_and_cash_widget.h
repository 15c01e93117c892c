#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace landscape {

// One-touch cash amounts for an amount due: the amount rounded up to a whole dollar, then to
// 5, 10, 20, 50 and 100, each at least the note itself, strictly rising and at most five. A tap
// reports the amount.
class PaymentQuickCashWidget : public QWidget {
  Q_OBJECT
 public:
  static QList<double> getQuickPayButtons(double amount);
  PaymentQuickCashWidget(double amount, std::function<void(double)> onSelect, QWidget* parent = nullptr);
};

// The cash entry of the card-order payment page: total, balance, the tendered amount, the
// quick-cash column beside the keypad and "Pay Cash". It keeps nothing: the page holds the
// tendered amount and is told of every key.
class PaymentInputAndCashWidget : public QWidget {
  Q_OBJECT
 public:
  struct Actions {
    std::function<void(const QString& key)> inputKey;  // "0" to "9" or "00"
    std::function<void()> deleteDigit;
    std::function<void(double)> setTendered;
    std::function<void()> payCash;
  };
  PaymentInputAndCashWidget(double total, double balance, double tendered, Actions actions, QWidget* parent = nullptr);

  // A key's text ("0" to "9", "00"), handed on as it is: the page's entry takes it whole.
  void inputNumber(const QString& key);
  void deleteNumber();
  // A quick-cash amount: it becomes the tendered amount, then is paid in cash.
  void quickPay(double amount);

 private:
  Actions _actions;
};

}  // namespace landscape
