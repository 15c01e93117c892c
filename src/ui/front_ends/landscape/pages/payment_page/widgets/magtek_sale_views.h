#pragma once

#include <QCoro/QCoroTask>
#include <QFrame>
#include <QPointer>
#include <QString>

#include "utils/async/clock.h"

class DialogCard;
class GuardedAction;
class QLabel;

namespace landscape {

// The payment-in-progress pop-up over the payment page (and over the customer's tip step) while a
// MagTek reader takes the card. Its Cancel runs once (a guarded run): it marks the running sale
// as being cancelled, shows "cancelling" with running dots, and 4 seconds later asks the reader
// to cancel the transaction; the sale then ends with the reader's answer ("Payment Canceled", or
// an approval that stands). Its texts and lengths follow the language and the scale; the cancel it
// started goes on through a redraw.
class PaymentProcessPopup : public QFrame {
  Q_OBJECT
 public:
  static constexpr qint64 kCancelDelayMs = 4000;
  static constexpr qint64 kDotsMs = 500;
  explicit PaymentProcessPopup(QWidget* parent = nullptr);
  QString dots() const { return _dots; }
  GuardedAction* cancelAction() const { return _cancel; }

  // The app-wide mark of a MagTek sale the cashier (or the guest) asked to cancel.
  static void setCancelling(bool value);
  static bool isCancelling();

 private:
  void _build();
  QCoro::Task<> _onCancel();

  DialogCard* _card = nullptr;
  GuardedAction* _cancel = nullptr;
  QString _dots;
  QLabel* _dotsLabel = nullptr;
  TimerHandle _dotsTimer;
};

// The dialog after a "disconnected" answer of the MagTek reader, once the stored reader was
// connected again: the cashier tries the payment again. Its Continuous closes it.
class MagtekDisconnectAlert : public QFrame {
  Q_OBJECT
 public:
  static inline const QString kText = QStringLiteral("Magtek card reader reconnected. Please try your payment again.");
  // The reader was not connected again (none is stored, or it did not answer).
  static inline const QString kNotReconnectedText = QStringLiteral(
      "The Magtek card reader did not reconnect. Check that it is plugged in and connect it again in the terminal "
      "settings, then try your payment again.");
  static inline const QString kDebounceTag = QStringLiteral("reloadOperation");
  explicit MagtekDisconnectAlert(bool reconnected = true, QWidget* parent = nullptr);
  void _onContinuous();

 private:
  void _build();
  bool _reconnected = true;
  DialogCard* _card = nullptr;
};

}  // namespace landscape
