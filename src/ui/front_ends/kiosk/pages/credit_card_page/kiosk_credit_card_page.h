#pragma once

#include <QPointer>
#include <QString>

#include <optional>

#include "ui/runtime/page_base.h"
#include "utils/async/clock.h"

class GuardedAction;

namespace kiosk {

// The warning panel of the card page: an optional title, the warning picture, the message and
// "ok", which closes it with true.
QWidget* kioskCreditCardPageWarningDialog(const QString& message, const std::optional<QString>& title);

// "/cc-payment": charges the current order (with the tip of the tip page) on the kiosk's card
// terminal as soon as it opens. An approval goes on to the signature page when the kiosk asks
// for signatures, or else is completed here and goes on to the receipt choice. A decline shows
// the reason with "back" and try-again; the third failure holds the order and sends the guest
// to the cashier. A decline for want of money voids the order once the guest has read it. A
// sale the terminal did not confirm (or one the journal still holds for the order) is never a
// failure: the guest is told the card may have been charged and to ask staff, with the order
// number, and the page offers no new charge and no cash.
//
// Once a card is approved the guest is never asked to pay again: when the store server does
// not take the payment's record, the approval stays in the card-approval journal (which sends
// it again) and the guest is sent to the cashier with the order number.
class KioskCreditCardPage : public PageBase {
  Q_OBJECT
 public:
  static constexpr int kAttemptsBeforeCash = 3;
  static constexpr qint64 kCancelDelayMs = 4000;
  static inline const QString kCancelRefused = QStringLiteral(
      "Cancellation is not allowed because Payment is in progress. Please void the order if needed");
  static inline const QString kNotEnoughMoneyReason = QStringLiteral("No enough money on credit card");
  static inline const QString kCashFallbackLog =
      QStringLiteral("Credit card payment failed change to cash payment automatically");
  static inline const QString kPicture = QStringLiteral("assets/images/ccMachine.png");

  explicit KioskCreditCardPage(std::optional<double> tip, QWidget* parent = nullptr);

  // Whether the card payment of the current order is on the store server after a completion:
  // its own answer, or, when a later step of it (the kitchen send) failed, the store's answer
  // to the record, which left the order paid and the journal without an approval for it.
  static bool paymentRecorded(bool completed);

  // What the kiosk's idle reset does on this page: wait while an attempt or an approval's
  // completion runs (the page is quiet then); record the approval without the guest's name
  // while the name is asked; let the order go when the card was approved or the guest was
  // sent to the counter or to staff; else void it unless it holds money.
  enum class IdleStep { wait, recordWithoutName, letGo, voidUnlessPaid };
  IdleStep idleStep() const;
  // The reset's part on this page: the name dialog goes without a name, and the approval's
  // completion is waited for; the page then leaves the navigation to the reset.
  QCoro::Task<> finishForReset();

  int attemptCount() const { return _attemptCount; }
  bool isProcessing() const { return _isProcessing; }
  GuardedAction* chargeAction() const { return _charge; }

 signals:
  // The completion of an approval on this page ended (recorded or not).
  void completionEnded();

 protected:
  void build() override;

 private:
  void _swipeCreditCard();
  QCoro::Task<> _approved();
  void _failed(const QString& message, bool noMoney);
  void _unconfirmed();
  QCoro::Task<> _switchToCashPayment();
  void _tryAgainClick();
  void _backClick();
  void _onCancelPayment();

  std::optional<double> _tip;
  int _attemptCount = 0;
  bool _isProcessing = true;
  bool _isCancelRequested = false;
  bool _approvedOnce = false;  // a card was approved on this page: no new charge starts here
  bool _heldForStaff = false;  // a sale may have charged the card: no new charge starts here
  bool _completing = false;     // an approval's completion runs (from the approval on)
  bool _askingName = false;     // the completion waits for the guest's name
  bool _sentToCounter = false;  // the guest was sent to the cashier or to staff
  bool _resetWaiting = false;   // the kiosk's reset waits for the completion
  int _attempt = 0;             // the attempts started on this page
  TimerHandle _cancelTimer;     // the MagTek cancel of the attempt under way
  QPointer<QWidget> _nameDialog;
  GuardedAction* _charge = nullptr;
};

}  // namespace kiosk
