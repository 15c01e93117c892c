/*
 * Runs the timed OK of the checkout dialogs and the cash payment at the counter. A
 * CheckoutCountdown reaches its action by the clock's ticks or by a debounced OK, and both roads
 * meet in _act, where the _done flag lets the first one win. CounterCashAction wraps
 * counterCashStep in a guarded run: it reads the current order, awaits the session's result and
 * opens the pay-at-counter card only on acceptance.
 */
#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "providers/order_provider/order_session.h"

#include <QLabel>
#include <QVBoxLayout>

#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "services/store/order/order_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/tablet/tablet_routes.h"
#include "ui/front_ends/tablet/tablet_texts.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/icons.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_util.h"
#include "ui/runtime/theme_scope.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/dialog_card.h"
#include "ui/shared_widgets/kit_dialog.h"
#include "ui/shared_widgets/kit_style.h"
#include "utils/async/debouncer.h"
#include "utils/log_categories.h"

namespace tablet {

// --- CheckoutCountdown ---

CheckoutCountdown::CheckoutCountdown(QObject* owner, std::function<void()> action)
    : QObject(owner), _action(std::move(action)) {
  // Counting starts with construction; there is no separate start call.
  _timer = Clock::instance().repeating(kTickMs, this, [this] { _tick(); });
}

CheckoutCountdown::~CheckoutCountdown() { _timer.cancel(); }

// The zero is tested before the decrement, so 0 stays on show for a full tick: from 15, the
// fifteenth tick brings 0 and the sixteenth acts.
void CheckoutCountdown::_tick() {
  if (_done) return;
  if (_left <= 0) {
    _act();
    return;
  }
  --_left;
  emit ticked();
}

void CheckoutCountdown::pressOk() {
  if (_done) return;
  // The debounced call may come after the dialog has gone, so it holds a guarded pointer.
  QPointer<CheckoutCountdown> self(this);
  Debouncer::debounce(kOkTag, kOkDebounceMs, this, [self] {
    if (self) self->_act();
  });
}

// Setting _done matters as much as cancelling the timer: an OK still waiting in the debouncer
// calls _act later and must find the countdown finished.
void CheckoutCountdown::stop() {
  _done = true;
  _timer.cancel();
}

void CheckoutCountdown::_act() {
  if (_done) return;
  // Stopping comes first, so a tick or press that arrives while the action runs finds _done set
  // and cannot run it again.
  stop();
  if (_action) _action();
}

QString CheckoutCountdown::okText() const {
  return say("ok", "OK") + QStringLiteral(" (") + QString::number(_left) + QStringLiteral(" s)");
}

// The press handler keeps the bare countdown pointer, so the countdown must live for as long as
// the button can be pressed.
Button* countdownOkButton(const QString& key, CheckoutCountdown* countdown, QWidget* parent) {
  auto* ok = new Button({.key = key,
                         .height = hi(100),
                         .width = wi(320),
                         .onPressed = [countdown] { countdown->pressOk(); },
                         .radius = ri(12),
                         .elevation = 0,
                         .text = countdown->okText(),
                         .fontSize = spi(34),
                         .textInk = KitStyle::Ink::onPrimary},
                        parent);
  QPointer<Button> kept(ok);
  QObject::connect(countdown, &CheckoutCountdown::ticked, ok, [kept, countdown] {
    if (kept) kept->setText(countdown->okText());
  });
  return ok;
}

void waitWhileRunning(QAbstractButton* button, QList<GuardedAction*> actions) {
  // Each change asks all the actions again, since one run ending must not enable the button while
  // another is still going.
  const auto wait = [button, actions] {
    bool running = false;
    for (GuardedAction* action : actions) running = running || (action && action->isRunning());
    button->setEnabled(!running);
  };
  for (GuardedAction* action : actions) QObject::connect(action, &GuardedAction::runningChanged, button, wait);
  // Sets the state at once, for a run that began before the button was made.
  wait();
}

void showPayAtCounter(QWidget* context, const QString& start) { Cash::showAndGoHome(context, Cash::kCashPayKey, start); }

// The order id is taken by value because the coroutine still needs it after it suspends.
QCoro::Task<ActionAnswer> counterCashStep(bool directSend, QString orderId) {
  PaymentService::CounterCash cash;
  try {
    const std::shared_ptr<OrderSession> session = OrderSession::read();
    cash = co_await session->counterCash(directSend, orderId);
  } catch (const std::exception& e) {
    // An exception goes no further than the log: `cash` keeps its initial value and the check
    // below decides the answer.
    qCWarning(lcUi) << "tablet: the cash payment at the counter did not finish:" << e.what();
  }
  if (!cash.complete()) {
    qCWarning(lcUi) << "tablet: cash at the counter not complete: taken" << cash.taken << "printed" << cash.printed
                    << "unlocked" << cash.unlocked;
    co_return ActionAnswer::refused(
        say("tabletOrder.payment.askServer", "Your order could not be passed to the counter. Please ask a server for help."));
  }
  co_return ActionAnswer::accepted();
}

// --- CounterCashAction ---

CounterCashAction::CounterCashAction(QWidget* page, const QString& name, std::function<bool()> directSend, QString start)
    : QObject(page), _directSend(std::move(directSend)), _start(std::move(start)) {
  QPointer<QWidget> kept(page);
  _action = new GuardedAction(
      page, {.name = name,
             .work = [this](GuardedRun& run) -> QCoro::Task<ActionAnswer> {
               // The order and the direct-send choice are read when the run starts, not when the
               // page was built, so a change in between counts.
               const Order::Ptr order = OrderService::read()->state();
               if (!order) co_return ActionAnswer::dropped();
               const bool direct = _directSend ? _directSend() : false;
               const ActionAnswer answer = co_await counterCashStep(direct, order->id);
               // The page can close during the await; the answer is then dropped, so neither the
               // card nor a refusal is raised for it.
               if (run.pageGone()) co_return ActionAnswer::dropped();
               co_return answer;
             },
             .onAccepted = [kept, this]() -> QCoro::Task<> {
               if (kept) showPayAtCounter(kept, _start);
               co_return;
             }});
}

bool CounterCashAction::trigger() { return _action->trigger(); }

}  // namespace tablet
