#pragma once

#include <QPointer>
#include <QSet>
#include <QString>

#include "models/order/order.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "ui/shared_pages/front_end_root.h"
#include "utils/async/clock.h"

namespace kiosk {

class KioskCreditCardPage;

// The root of the self-order kiosk: the 1080 × 1920 portrait canvas, the kiosk's theme, its
// route table, the reload requests of the store server, and the idle timer. A touch anywhere in
// the root (its dialogs included) arms the timer for a minute; when it runs out on a page where
// a guest is at work, the kiosk asks whether they are still there, and ten seconds without "yes"
// reset it: the guest's order is dealt with as the page needs, and the kiosk goes back to its
// start page in English.
class PortraitKiosk : public FrontEndRoot {
  Q_OBJECT
 public:
  static constexpr qint64 kIdleMs = 60 * 1000;
  static constexpr qint64 kCountdownMs = 10 * 1000;

  explicit PortraitKiosk(QWidget* parent = nullptr);
  ~PortraitKiosk() override;

  // The kiosk's twenty routes, "/" first.
  static RouteTable routeTable();
  // The pages on which the idle timer runs out silently (a QR payment in progress, the sign-in,
  // the start and attract pages). The card page is quiet only while its attempt runs.
  static const QSet<QString>& quietPaths();
  // The pages that work on the guest's order, whose reset deals with that order.
  static const QSet<QString>& orderPaths();

  // The configured path of the top page, or an empty text.
  QString currentPath() const;

  // Re-arms the 60-second timer.
  void initializeTimer();
  // Opens the "are you there" prompt and starts its 10-second countdown.
  void showIdle();
  // The reset: the order step for the page, then "/" alone, in English.
  QCoro::Task<> handleInactivity();

  // Voids the current order with the reason, unless it has money anywhere
  // (OrderSession::moneyInFlight): then its lock is only released, and kept while a card sale
  // runs. True when the order was voided.
  static QCoro::Task<bool> voidOrderUnlessPaid(QString reason);

  bool idleTimerArmed() const { return _idle.isActive(); }
  bool resetting() const { return _resetting; }

 signals:
  // After each reset, once the start page is shown.
  void resetDone();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void _idleCheck();
  // The card page when it is the top page.
  KioskCreditCardPage* _cardPage() const;
  void _onReloadRequest();
  QCoro::Task<> _orderStep(QString path);

  TimerHandle _idle;
  bool _resetting = false;
  EventHandlerToken _reloadToken;
};

}  // namespace kiosk
