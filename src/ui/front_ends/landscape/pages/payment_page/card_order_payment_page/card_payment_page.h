#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

#include "ui/runtime/page_base.h"
#include "models/card_order/card_order.h"
#include "models/store/payment/payment_response.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_order_completion.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_coupon_widget.h"
#include "ui/front_ends/landscape/widgets/guarded_steps.h"

class QHBoxLayout;
class QVBoxLayout;

namespace landscape {

class PosMainContent;

// The summary column of the card-order payment page: the lines, the subtotal, the tips when
// there are any, the total and one row per payment.
class CardOrderPaymentPreview : public QWidget {
  Q_OBJECT
 public:
  explicit CardOrderPaymentPreview(const CardOrder& cardOrder, QWidget* parent = nullptr);
};

// The payment page of a card order (route "/card-order-payment"): the card order's summary,
// "Add Tips", and the tendered amount (typed from the right in cents) or the coupon entry above
// the strip of tenders. Each tender is one call of the store server that answers with the whole
// card order; a card order that comes back paid is completed: its cards and accounts are
// written to the customer cloud, the receipts print as the store's printer settings say, and the
// payment-complete dialog unlocks the card order and goes home.
//
// A cloud write that fails says so and keeps the page with a retry button: the writes that
// succeeded are not sent again, and the receipts and the dialog follow once all are written.
// A card sale is written to the card-approval journal before the terminal is asked, and its
// approval the moment the terminal gives it. An approval the store server did not record stays
// in the journal, even when the page is left or the program stops: it is recorded again when the
// page opens, at the program's start and by the next press of the card tender (never charged a
// second time; a recording whose answer was lost is looked for on the card order first). While
// it is not recorded the other tenders are refused, so the guest is not asked to pay twice.
class CardPaymentPage : public PageBase {
  Q_OBJECT
 public:
  static inline const QString kCash = QStringLiteral("cash");
  static inline const QString kCoupon = QStringLiteral("coupon");

  explicit CardPaymentPage(CardOrder order, std::optional<QString> key = std::nullopt, QWidget* parent = nullptr);

  // The reference of a card charge made at that time: decimal characters 2 to 13 of the
  // microseconds since the epoch, read as a number and written in upper-case hexadecimal.
  static QString generateNewTimestamp(qint64 epochMicros);

  PosMainContent* frame() const { return _frame; }
  const CardOrder& cardOrder() const { return _order; }
  QString chargeReference() const { return _reference; }
  QString paymentState() const { return _state; }
  qint64 tenderedCents() const { return _tenderedCents; }
  double tendered() const { return double(_tenderedCents) / 100.0; }
  bool freshEntry() const { return _fresh; }
  // A paid card order whose cloud records are not all written yet.
  bool completionPending() const { return _completion && !_completion->isDone(); }
  // The card order's approvals the journal holds and the store server has not recorded, as last
  // read from the journal.
  int unrecordedCharges() const { return _unrecordedCharges; }

  void setTenderedValue(double amount);
  // A key of the cash pad ("0" to "9", "00", "back"), by the shared money entry.
  void appendToTenderedValue(const QString& key);
  void popFromTenderedValue();
  void setPaymentState(const QString& state);
  // A press of a tender, of "Add Tips" or of "Retry": runs its step unless one runs already.
  bool press(std::function<QCoro::Task<>()> step);
  QCoro::Task<> handlePayment(QString tender, std::optional<CouponPaymentResponse> coupon = std::nullopt);
  QCoro::Task<> promptTip();
  // Writes the cloud records that are still missing and, once all are written, goes on with
  // the receipts and the dialog.
  QCoro::Task<> retryCompletion();
  // Records the card order's unrecorded approvals of the journal; the card order as answered.
  QCoro::Task<> recordUnrecorded(bool quiet);

 protected:
  void build() override;

 private:
  QWidget* _paymentStateView();
  QCoro::Task<CardOrder::Ptr> _tender(QString tender, std::optional<CouponPaymentResponse> coupon);
  QCoro::Task<CardOrder::Ptr> _cardCharge();
  QCoro::Task<CardOrder::Ptr> _recordKept(bool quiet);
  // At the page's opening: the card order's approvals the journal kept are recorded.
  QCoro::Task<> _recordKeptAtOpen();
  // Takes the card order as the store server answered, and completes it when it is paid.
  QCoro::Task<> _takeAnswer(CardOrder::Ptr answered);
  QCoro::Task<std::optional<QString>> _showGiftCardDialog();
  QCoro::Task<std::optional<QString>> _showHouseCompDialog(double amount);
  QCoro::Task<std::optional<QString>> _show3rdPartyDialog(double amount);
  // The member's customer id and what the payment takes: the amount, or the prepaid credit when that
  // is less (as the notice says).
  QCoro::Task<std::optional<std::pair<QString, double>>> _showMembershipDialog(double amount);
  QCoro::Task<> _complete();
  QCoro::Task<bool> _processCardCharges();
  QCoro::Task<> _printReceipts();
  QCoro::Task<> _showPaymentCompleteDialog();

  CardOrder _order;
  QString _reference;
  QString _state = kCash;
  qint64 _tenderedCents = 0;
  bool _fresh = true;
  // The tenders, the tip and the retry of the cloud writes: one at a time, a press while one is
  // on its way does nothing (the tenders' dialogs stay usable).
  GuardedSteps* _steps = nullptr;
  std::unique_ptr<CardOrderCompletion> _completion;
  int _unrecordedCharges = 0;
  PosMainContent* _frame = nullptr;
  QWidget* _body = nullptr;
  QHBoxLayout* _row = nullptr;
};

}  // namespace landscape
