#pragma once

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

#include <QCoro/QCoroTask>

#include "ui/runtime/guarded_action.h"
#include "utils/async/clock.h"

class Button;
class GuardedAction;
class QAbstractButton;

namespace tablet {

// The countdown of the tablet's checkout dialogs: 15 at the start, one lower each second on the
// program's clock; the tick after 0 runs the action. The OK button, debounced under "ok" for
// 300 ms, stops the countdown and runs it too. The action runs once, whichever comes first, and
// never after the owner has gone.
class CheckoutCountdown : public QObject {
  Q_OBJECT
 public:
  static constexpr int kSeconds = 15;
  static constexpr qint64 kTickMs = 1000;
  static constexpr qint64 kOkDebounceMs = 300;
  static inline const QString kOkTag = QStringLiteral("ok");

  CheckoutCountdown(QObject* owner, std::function<void()> action);
  ~CheckoutCountdown() override;

  int secondsLeft() const { return _left; }
  bool done() const { return _done; }
  // The press of OK (debounced).
  void pressOk();
  // Stops the countdown without acting (another road took over).
  void stop();
  // "OK (15 s)".
  QString okText() const;

 signals:
  void ticked();

 private:
  void _tick();
  void _act();

  std::function<void()> _action;
  TimerHandle _timer;
  int _left = kSeconds;
  bool _done = false;
};

// The OK button of a countdown dialog; its label follows the countdown.
Button* countdownOkButton(const QString& key, CheckoutCountdown* countdown, QWidget* parent);

// Keeps a button that starts its own (debounced) road disabled while any of the runs is under
// way; unlike GuardedAction::attach, its click does not start a run.
void waitWhileRunning(QAbstractButton* button, QList<GuardedAction*> actions);

// Opens the pay-at-counter card (`Cash`) over the tablet (a tap outside does not close it); when
// it is done it closes and the whole stack is replaced by `start` ("/home" or "/").
void showPayAtCounter(QWidget* context, const QString& start);

// The counter's step of order `orderId` that every tablet road to the counter takes (the payment
// page, the tracker page, the card page's failure road): the order goes to the kitchen (direct
// send) or is held, is printed and let go. Accepted only when all three went through; otherwise
// refused with "ask a server" (CounterCashAction::kAskServerKey), never a pay-at-counter card.
QCoro::Task<ActionAnswer> counterCashStep(bool directSend, QString orderId);

// The counter's cash payment of the current order under a guarded run: the order goes to the
// kitchen (direct send) or is held, is printed and let go. Only when all three went through is
// the pay-at-counter card shown (then the tablet returns to `start`); otherwise the guest is
// told to ask a server and stays where they are.
class CounterCashAction : public QObject {
  Q_OBJECT
 public:
  static inline const QString kAskServerKey = QStringLiteral("tabletOrder.payment.askServer");
  CounterCashAction(QWidget* page, const QString& name, std::function<bool()> directSend, QString start);
  // Starts the run unless one is under way.
  bool trigger();
  // Where the tablet returns after the pay-at-counter card.
  void setStart(QString start) { _start = std::move(start); }
  GuardedAction* action() const { return _action; }

 private:
  GuardedAction* _action = nullptr;
  std::function<bool()> _directSend;
  QString _start;
};

}  // namespace tablet
