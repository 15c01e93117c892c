#pragma once

#include <QPushButton>

#include <functional>

class GuardedAction;

namespace handpos {

// The card tender of the hand-held payment page: given the amount typed in the page's amount
// field (in cents, 0 when nothing is typed) and the page's completion. A tap reads the order
// again and refuses one another terminal has just paid ("Order has been paid!"), checks the staff
// member's right to take cards (or another's passcode), then opens the tip page, or, when an
// earlier payment of the order carries a tip already, charges at once inside its own guarded
// run. Where no card terminal can take a sale (PaymentTerminalService::cardRoad) it says so
// under its title and takes no tap.
class PaymentPageBottomCreditCardButton : public QPushButton {
  Q_OBJECT
 public:
  static constexpr qint64 kCardPaymentType = 3;
  static inline const QString kPaid = QStringLiteral("This order is paid.");

  PaymentPageBottomCreditCardButton(std::function<qint64()> typedCents, std::function<void()> onComplete,
                                    QWidget* parent = nullptr);

  GuardedAction* chargeAction() const { return _charge; }
  // Its title, font and state again (a language or scale change, the card terminal set).
  void restyle();
  QCoro::Task<> onClick();

 private:
  std::function<qint64()> _typedCents;
  std::function<void()> _onComplete;
  GuardedAction* _charge = nullptr;
  bool _clicking = false;
};

}  // namespace handpos
