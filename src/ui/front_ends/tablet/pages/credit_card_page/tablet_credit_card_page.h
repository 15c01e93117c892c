#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

#include "models/order/order.h"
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
// store allows it, a button that prints the order's unpaid receipt (held, reloaded, printed,
// let go) before closing.
class CreditCardPageChange2Cash : public QWidget {
  Q_OBJECT
 public:
  static inline const QString kRouteName = QStringLiteral("CreditCardPageChange2Cash");
  static inline const QString kPrintTag = QStringLiteral("printCashReceipt");
  static constexpr qint64 kPrintDebounceMs = 300;
  explicit CreditCardPageChange2Cash(std::function<void()> onClose, QWidget* parent = nullptr);
  CheckoutCountdown* countdown() const { return _countdown; }

 private:
  QCoro::Task<ActionAnswer> _print(GuardedRun& run);
  std::function<void()> _onClose;
  CheckoutCountdown* _countdown = nullptr;
  GuardedAction* _printAction = nullptr;
};

// "/cc-payment": the amount to charge, the store's tip suggestions, a custom tip that fills from
// the right and "No Tip"; the footer's Pay runs the sale on the table's terminal (debounced
// under "payCreditCard"), with two retries, then the change to cash. The footer shows only
// while the on-screen keyboard is hidden; the failure count and an approval waiting to be
// recorded belong to the page, so neither is forgotten when the keyboard comes and goes.
class TabletOrderCreditCardPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kPayTag = QStringLiteral("payCreditCard");
  static constexpr qint64 kPayDebounceMs = 300;
  static constexpr int kRetries = 2;
  static inline const QString kNotEnoughMoneyKey = QStringLiteral("ccProcessing.notEnoughMoney");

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

 protected:
  void build() override;

 private:
  QCoro::Task<ActionAnswer> _payWork(GuardedRun& run);
  void _refresh();
  void _setCustom(bool on);
  void _retryOk(const QString& message);
  void _goHome();
  void _openChange2Cash();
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
  QList<QPointer<Button>> _tiles;
};

}  // namespace tablet
