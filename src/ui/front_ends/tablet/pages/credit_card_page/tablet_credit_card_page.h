#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "providers/order_provider/order_session.h"
#include "providers/tip_selection_notifier/tip_select.h"
#include "ui/runtime/page_base.h"
#include "ui/shared_widgets/money_mask.h"

class Button;
class GuardedAction;
class GuardedRun;
class ActionAnswer;
class QLabel;
class QLineEdit;

namespace tablet {

class CheckoutCountdown;

// The retry alert after a declined or failed sale: the warning picture, the terminal's words
// (translated when they are a key) and OK with its 15-s countdown.
class CreditCardPageErrorAlert : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kRouteName = QStringLiteral("CreditCardPageErrorAlert");
  CreditCardPageErrorAlert(const QString& iconName, const QString& message, std::function<void()> onOk,
                           QWidget* parent = nullptr);
  CheckoutCountdown* countdown() const { return _countdown; }

 private:
  CheckoutCountdown* _countdown = nullptr;
};

// The payment failed: the guest is sent to the cashier, with OK and its countdown and, when the
// store allows it, a button that prints the order's unpaid receipt before closing. Whichever
// closes it (OK, the countdown, the print), the order goes to the counter once: held for the
// cashier, read again for its receipt where one is printed, and let go by the tablet through its
// lease. `atCounter`: the sale's own road sent it there already.
class CreditCardPageChange2Cash : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kRouteName = QStringLiteral("CreditCardPageChange2Cash");
  static inline const QString kPrintTag = QStringLiteral("printCashReceipt");
  static constexpr qint64 kPrintDebounceMs = 300;
  explicit CreditCardPageChange2Cash(std::function<void()> onClose, bool atCounter = false, QWidget* parent = nullptr);
  CheckoutCountdown* countdown() const { return _countdown; }

  // The order's hand-over to the counter, run once by whichever road closes the dialog.
  struct CounterHandOver {
    OrderLease lease;
    bool done = false;
  };

 private:
  QCoro::Task<ActionAnswer> _print(GuardedRun& run);
  // Holds the order for the cashier (once), prints its unpaid receipt when asked, and lets it go.
  static QCoro::Task<bool> _handOver(std::shared_ptr<CounterHandOver> handOver, bool print);
  std::function<void()> _onClose;
  std::shared_ptr<CounterHandOver> _handOverState;
  CheckoutCountdown* _countdown = nullptr;
  GuardedAction* _printAction = nullptr;
};

// "/cc-payment": the amount to charge, the store's tip suggestions, a custom tip that fills from
// the right and "No Tip"; the footer's Pay runs the sale on the table's terminal (debounced
// under "payCreditCard"), with two retries after a decline, then the change to cash. A sale the
// terminal did not confirm is never a failure: the guest is told the card may have been charged
// and to ask staff, and neither a retry nor cash follows. The footer shows only
// while the on-screen keyboard is hidden; the failure count and an approval waiting to be
// recorded belong to the page, so neither is forgotten when the keyboard comes and goes.
class TabletOrderCreditCardPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kPayTag = QStringLiteral("payCreditCard");
  static constexpr qint64 kPayDebounceMs = 300;
  static constexpr int kRetries = 2;

  explicit TabletOrderCreditCardPage(QWidget* parent = nullptr);

  const std::optional<double>& chosenTip() const { return _tip; }
  bool customTip() const { return _custom; }
  int failures() const { return _failures; }
  bool approvalWaiting() const { return _approvedUnrecorded; }
  GuardedAction* payAction() const { return _pay; }

  void onTipSelect(const TipSelection& selection);
  void noTip();
  // The custom field's edit; false when refused.
  bool customEdited(const QString& text);
  void payPressed();
  // Whether the program's own number pad for the custom tip shows (the field was tapped).
  bool tipKeypadOpen() const { return _keypadOpen; }

 protected:
  void build() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QCoro::Task<ActionAnswer> _payWork(GuardedRun& run);
  void _refresh();
  void _keyboardChanged();
  void _showKeypad();
  void _setCustom(bool on);
  void _retryOk(bool noMoney);
  void _goHome();
  void _openChange2Cash(bool atCounter = false);
  QString _amountText() const;

  std::optional<double> _tip;
  bool _custom = false;
  bool _tipChosenOnce = false;
  MoneyMask _customMask{QStringLiteral("$"), QString(), QStringLiteral(",")};
  int _failures = 0;
  bool _approvedUnrecorded = false;
  QList<TipSelection> _suggestions;
  GuardedAction* _pay = nullptr;
  QPointer<QLabel> _amount;
  QPointer<QLineEdit> _customField;
  QPointer<QWidget> _keypad;
  QPointer<QWidget> _footer;
  QPointer<QLabel> _tipLabel;
  bool _keypadOpen = false;
  QList<QPointer<Button>> _tiles;
};

}  // namespace tablet
