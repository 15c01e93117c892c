#pragma once

#include <QWidget>

#include <functional>

class QLabel;

namespace handpos {

// The custom tip of the card tip page: the amount in US dollars, four percentage buttons of the
// order's subtotal, a keypad that enters cents from the right, and "Add", which hands the value
// back. The close glyph closes it with the tip unchanged. All sums in cents.
class CreditCardTips : public QWidget {
  Q_OBJECT
 public:
  CreditCardTips(qint64 startCents, qint64 subtotalCents, std::function<void(qint64)> onAdd, QWidget* parent = nullptr);

  // One key on a value, a MoneyEntry tip: a digit d sets value × 10 + d, "00" value × 100 and
  // "back" drops the last digit; a key past the tip's limit leaves the value as it was.
  static qint64 keyOn(qint64 cents, const QString& key);
  // N % of the subtotal, to the nearest cent.
  static qint64 percentOf(qint64 subtotalCents, int percent);

  qint64 value() const { return _value; }
  void press(const QString& key);

 private:
  void _show();
  qint64 _value;
  qint64 _subtotal;
  std::function<void(qint64)> _onAdd;
  QLabel* _amount = nullptr;
};

}  // namespace handpos
