#pragma once

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

#include "providers/tip_selection_notifier/tip_select.h"
#include "ui/runtime/page_base.h"

class GuardedAction;
class QLabel;
class QPushButton;

namespace handpos {

// The arguments of "/credit-card-payment": what the card sale charges (the typed amount, 0
// for the balance), the total shown with its surcharge, the order's tips when the page opens,
// and the payment page's completion, run after an approved sale once the receipt choice closed.
struct CreditCardPaymentArgs {
  qint64 typedCents = 0;
  qint64 totalCents = 0;
  qint64 initialTipCents = 0;
  std::function<void()> onComplete;
};

// The tip page before a card sale: the total, the tip chosen, one box per tip suggestion, a
// custom tip, Skip and "Proceed to Payment". A confirm waits 500 ms for a later one ("confirm-
// tip"), then charges the card inside one guarded run: the loading mask takes every tap until
// the sale is recorded or refused. The page closes after the run, whatever its end; an approval
// shows the receipt choice first and runs the completion after it.
class CreditCardPaymentPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kRoute = QStringLiteral("/credit-card-payment");
  static inline const QString kConfirmTag = QStringLiteral("confirm-tip");
  static constexpr qint64 kConfirmDelayMs = 500;

  explicit CreditCardPaymentPage(CreditCardPaymentArgs args, QWidget* parent = nullptr);

  std::optional<qint64> selectedTip() const { return _selected; }
  qint64 customTip() const { return _custom; }
  bool customMode() const { return _customMode; }
  GuardedAction* chargeAction() const { return _charge; }

  void selectSuggestion(const TipSelection& suggestion);
  void setCustomTip(qint64 cents);
  void skip();
  void confirm();
  QCoro::Task<> openCustomTip();

 protected:
  void build() override;

 private:
  void _derive();
  CreditCardPaymentArgs _args;
  QList<TipSelection> _suggestions;
  std::optional<qint64> _selected;
  qint64 _custom = 0;
  bool _customMode = false;
  GuardedAction* _charge = nullptr;
};

}  // namespace handpos
