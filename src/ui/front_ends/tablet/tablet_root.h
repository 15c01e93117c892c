#pragma once

#include <QPointer>
#include <QString>

#include <optional>

#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/shared_pages/front_end_root.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"

class Route;

namespace tablet {

// The root of the table-side tablet: the 2048 × 1536 canvas, the tablet's theme (following the
// tablet theme setting), its route table, and four things every tablet page relies on:
// - the idle timer, restarted by every press or move anywhere in the root (dialogs included);
// - the inactivity prompt ("Are you there?") and, when nobody answers it within 10 s, the reset:
//   the order left behind is voided unless it is no longer open, the lock released, the stack
//   made the start route again and the language put back to "en_US";
// - the closed-order alert when the order on this tablet was paid or voided elsewhere (never for
//   the order this tablet's own card sale recorded, whose saves the store announces to all too);
// - the store-event handlers, added once and removed by the tokens they were given, so that a
//   root that goes away hears no later event.
// Outside "selfOrder" the idle timer runs but never prompts; in "selfOrder" no closed-order alert.
class TabletOrder : public FrontEndRoot {
  Q_OBJECT
 public:
  static constexpr qint64 kIdleMs = 60000;
  static constexpr qint64 kPaymentIdleMs = 120000;
  static constexpr qint64 kPromptMs = 10000;
  static constexpr qint64 kAlertMs = 6000;
  static constexpr qint64 kAlertDebounceMs = 500;
  static inline const QString kAlertDebounceTag = QStringLiteral("orderClosedAlert");

  explicit TabletOrder(QWidget* parent = nullptr);
  ~TabletOrder() override;

  // Restarts the idle timer by the rule of the mode and path of this moment.
  void initializeTimer();
  // Opens the inactivity prompt with its countdown.
  void showIdle();
  // The reset after an unanswered prompt.
  QCoro::Task<> handleInactivity();
  // The check of an "ORDER_SAVED" event naming `targetOrderId`.
  QCoro::Task<> showClosedOrder(std::optional<QString> targetOrderId);
  // An "ORDER" event addressed to this tablet: reloads the locked order unless the text is "paid".
  void updateOrder(const QString& text);

  // What tests look at.
  bool isIdleTimerPending() const { return _idleTimer.isActive(); }
  Route* idlePrompt() const;
  Route* closedOrderAlert() const;
  bool isOrderClosedAlertShown() const { return _alertShown; }
  // The path of the top page ("" for a route without one).
  QString currentPath() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _applyTheme();
  void _showAlert();
  void _closeAlert();
  void _reset();

  TimerHandle _idleTimer;
  TimerHandle _promptCountdown;
  TimerHandle _alertTimer;
  QPointer<Route> _prompt;
  QPointer<Route> _alert;
  bool _alertShown = false;
  EventHandlerToken _orderSavedToken;
  EventHandlerToken _updateOrderToken;
  ProviderWatch _themeWatch;
};

// The closed-order alert's content: the notice and "OK (5s)" counting down to "OK (0s)".
class OrderClosedAlert : public QWidget {
  Q_OBJECT
 public:
  explicit OrderClosedAlert(std::function<void()> onOk, QWidget* parent = nullptr);
  int secondsLeft() const { return _seconds; }

 private:
  void _label();
  std::function<void()> _onOk;
  int _seconds = 5;
  TimerHandle _tick;
  QPointer<QAbstractButton> _button;
};

}  // namespace tablet
