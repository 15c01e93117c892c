#pragma once

#include <QPointer>
#include <QString>

#include <functional>

#include "ui/shared_widgets/dialog_card.h"
#include "utils/async/clock.h"

class QAbstractButton;
class QLabel;

namespace tablet {

// The card that sends the guest to the counter once the order has been held or sent and its
// receipt printed: the order number, a line telling the guest what to do there, and OK, which
// counts down from 15 s. The callback runs once, on OK (the last press within 300 ms) or on the
// tick after 0 s, whichever comes first; the countdown stops then and when the card goes.
//
// The line is "kiosk.payment.cashPay" (pay at the counter) unless the opener names another (the
// signature page's approved card whose record is still on its way).
class Cash : public DialogCard {
  Q_OBJECT
 public:
  static constexpr int kSeconds = 15;
  static inline const QString kOkTag = QStringLiteral("ok");
  static constexpr qint64 kOkDebounceMs = 300;
  static inline const QString kRouteName = QStringLiteral("Cash");
  static inline const QString kCashPayKey = QStringLiteral("kiosk.payment.cashPay");

  explicit Cash(std::function<void()> callback, QString lineKey = kCashPayKey, QWidget* parent = nullptr);
  ~Cash() override;

  int secondsLeft() const { return _seconds; }
  bool isCounting() const { return _tick.isActive(); }
  QAbstractButton* okButton() const { return _ok; }

  // Shows the card over the root navigator of `context`, centred, not closed by a tap outside;
  // its callback closes it and puts `start` (the tablet's home page unless named) alone on the
  // stack.
  static Cash* showAndGoHome(QWidget* context, QString lineKey = kCashPayKey,
                             QString start = QStringLiteral("TabletOrderHomeRoute"));
  // A card approval that reached the store without making the order paid (recorded, or kept to
  // be recorded again): the order's receipt prints for the counter, and the card tells the
  // guest that the card was approved and to show the order number there (kApprovedKeptKey),
  // never to pay again.
  static inline const QString kApprovedKeptKey = QStringLiteral("kiosk.payment.cardApprovedKept");
  static Cash* showApprovedKept(QWidget* context);

 private:
  void _label();
  void _finish();

  std::function<void()> _callback;
  int _seconds = kSeconds;
  bool _done = false;
  TimerHandle _tick;
  QPointer<QAbstractButton> _ok;
};

}  // namespace tablet
