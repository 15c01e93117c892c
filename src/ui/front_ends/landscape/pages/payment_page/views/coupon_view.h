#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <QPointer>
#include <QWidget>

#include "ui/front_ends/landscape/pages/payment_page/payment_page_right.h"
#include "ui/shared_widgets/money_mask.h"

class QLineEdit;
struct VirtualNumberKey;

namespace landscape {

// The coupon entry without widgets. In percentage mode a whole number followed by " %" (no
// separators, no decimals); in amount mode money in cents from the right ("$ 1.25"). Both start
// at 0 and read every digit of their text again after each change; a text without digits counts
// as 0; a value whose whole-number text would reach 13 characters is refused.
class CouponEntry {
 public:
  enum class Mode { percentage, amount };
  explicit CouponEntry(Mode mode = Mode::percentage);

  Mode mode() const { return _mode; }
  const QString& text() const { return _text; }
  // The percentage as a whole number, or the amount in dollars; 0 without digits.
  double value() const;

  // A key of the pad: "0" to "9" and "00" append; "backspace" removes the last character in
  // amount mode and the last three (the digit and " %") in percentage mode; anything else does
  // nothing. A percentage above 100 becomes 99.
  void press(const QString& key);
  // A suggested value n: n dollars, or n %.
  void suggest(qint64 n);

 private:
  void _read(const QString& edited);

  Mode _mode;
  QString _text;
  MoneyMask _money = MoneyMask::money();
};

// The coupon tender of the payment page's right pane: a paper or promotional coupon recorded as
// a percentage of the order or as a fixed amount; the store server turns it into a coupon
// payment and decides how much it pays. Eight suggestions, a keypad and Enter; the mode and the
// entry start afresh at every drawing (percentage, 0 %).
class CouponView : public QWidget {
  Q_OBJECT
 public:
  static constexpr qint64 kSuggestions[] = {5, 10, 15, 20, 25, 30, 35, 40};

  CouponView(PaymentPageRight::TenderViewActions actions, QWidget* parent = nullptr);

  const CouponEntry& entry() const { return _entry; }
  void _numberPadOnClicked(const VirtualNumberKey& key);
  void _suggestionOnClicked(qint64 value);

 private:
  void _build();
  void _setMode(CouponEntry::Mode mode);
  void _showEntry();

  PaymentPageRight::TenderViewActions _actions;
  CouponEntry _entry;
  QLineEdit* _field = nullptr;
};

}  // namespace landscape
