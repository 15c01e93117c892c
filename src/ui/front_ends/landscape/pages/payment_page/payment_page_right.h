#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QVariantHash>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/payment/payment_type_sort.h"
#include "services/store/payment/tender_gate.h"
#include "ui/runtime/guarded_action.h"

class MoneyTextController;
class QAbstractButton;
class QHBoxLayout;
class QScrollArea;
class QVBoxLayout;
struct Data;

namespace landscape {

class CashView;

// The right pane of the payment page: at the top the view of the tender that needs more input
// (the cash view by default), at the bottom a row, scrolling sideways, with one button per
// payment type the store turned on for the branch, in the store's order, and the capture of a
// held bar-tab authorisation first while the order holds one.
//
// A tender button waits 200 ms under the tag "_onPaymentButtonClick" (of several presses on
// any tender button within that time only the last runs), asks for the staff's right to take
// that payment type, then shows the tender's view or runs its payment step. Every payment of the
// pane (a tender button's step, a tender view's OK) runs as a guarded action that belongs to the
// pane: one payment at a time, a press while one is under way does nothing, and a payment under
// way outlives a redraw of the view it came from. Every payment step
// ends in the after-payment step: the tendered-amount field is refilled with the new balance,
// and once the order is paid the page's completion action runs.
//
// The page owns the tendered-amount field and gives the pane the order of each redraw (a new
// pane, or setOrder). A tender that is running when the pane goes away still finishes: it
// keeps the completion action and the field, not the pane.
class PaymentPageRight : public QWidget {
  Q_OBJECT
 public:
  PaymentPageRight(const Order& order, std::function<void()> onCompleted, MoneyTextController* tendered,
                   QWidget* parent = nullptr);

  static inline const QString kDebounceTag = QStringLiteral("_onPaymentButtonClick");
  static inline const QString kRetryTag = QStringLiteral("retryMagTek");
  static constexpr qint64 kDebounceMs = 200;
  static constexpr qint64 kRetryMs = 1000;
  // How many times in a row a card sale is tried again for a reader that is not ready.
  static constexpr int kReaderRetries = 5;
  // The id of the capture of a held pre-authorisation.
  static constexpr qint64 kAuthorizedCC = 98;

  // What a tender view can do: bring back the cash view, run the after-payment step, both,
  // and the EBT payment with its type and amount. `kept` holds what a view keeps across the
  // pane's redraws (a typed code, a chosen kind); it is emptied whenever another view comes up.
  struct TenderViewActions {
    // Runs a view's payment button through the pane's payment guard (see paymentAction).
    std::function<GuardedAction*(QAbstractButton* button, GuardedAction::Options options)> guard;
    std::function<void()> close;
    std::function<void()> afterPayment;
    std::function<void()> payAndClose;
    // Charges the EBT card and records it: true when the payment is on the order.
    std::function<QCoro::Task<bool>(QString ebtType, double ebtAmount)> payEbt;
    std::shared_ptr<QVariantHash> kept;
  };
  // Makes the view of a tender key ("voucher", "certificate", "coupon", "ebt"); null for a key
  // it has no view for, which leaves the cash view.
  using TenderViewFactory =
      std::function<QWidget*(const QString& key, const Order& order, TenderViewActions actions, QWidget* parent)>;
  // Another factory in place of the built-in views (tests); an empty one brings them back.
  static void setTenderViewFactory(TenderViewFactory factory);
  // The built-in views: VoucherView, CouponView, CertificateView and EbtView (the EBT view is
  // given the lines of the order on screen).
  static QWidget* builtInTenderView(const QString& key, const Order& order, TenderViewActions actions, QWidget* parent);

  // A guarded action for a payment button of a tender view (null button: none attached). It is
  // the pane's, not the view's: a run under way finishes and takes its road when the view is
  // drawn again; while any payment of the pane runs, a new one asks nothing.
  GuardedAction* paymentAction(QAbstractButton* button, GuardedAction::Options options);
  bool paymentRunning() const;

  // The order of a later redraw; the pane is drawn again.
  void setOrder(const Order& order);
  // Which view the top shows: "" for the cash view, "voucher", "certificate", "coupon", "ebt".
  const QString& tenderViewKey() const { return _viewKey; }
  CashView* cashView() const;
  bool retryTrigger() const { return _retry; }

  // The store's payment types for the row, by ascending index (the store's order kept among
  // equal indexes).
  static QList<PaymentTypeSort> sortedPaymentTypes(const Data& data);
  // The button text of a payment type id.
  static QString buttonText(qint64 typeId);

  // Runs one tender (after the debounce); accepted when the tender's step went through.
  QCoro::Task<ActionAnswer> _onPaymentButtonClick(qint64 id);
  // The tender of the order's tender gate that a tender button enters; none for the card
  // tenders (their own road) and the buttons that only open a view.
  static std::optional<TenderGate::Tender> _gateTenderOf(qint64 id);
  QCoro::Task<bool> _isAllowDoPayment(qint64 id);
  QCoro::Task<> _finalizePayment(bool succeeded);
  // The EBT step: the sale of that kind and amount at the card terminal, recorded on the order
  // like a card approval; then the after-payment step and the cash view again.
  QCoro::Task<bool> _doEbtPayment(QString ebtType, double ebtAmount);

 signals:
  void tenderViewKeyChanged();

 private:
  void _build();
  void _buildTop();
  void _buildPaymentSelection();
  void _press(qint64 id);
  int _runningPayments() const;
  void _setTenderViewKey(const QString& key);
  void _setRetry(bool value);
  static void _finalize(bool succeeded, const QPointer<MoneyTextController>& tendered,
                        const std::function<void()>& completed);
  void _handlePaymentTrigger();
  // The widget dialogs and alerts of a tender open on: the navigator, which outlives the pane.
  QWidget* _dialogContext();

  Order _order;
  std::function<void()> _onCompleted;
  QPointer<MoneyTextController> _tendered;
  QString _viewKey;
  std::shared_ptr<QVariantHash> _kept = std::make_shared<QVariantHash>();
  bool _retry = false;
  int _readerRetries = 0;
  QWidget* _top = nullptr;
  QVBoxLayout* _topLayout = nullptr;
  QScrollArea* _scroller = nullptr;
  QPointer<CashView> _cash;
  QPointer<QWidget> _tenderView;
  struct PaymentGuard {
    QPointer<GuardedAction> action;
    QPointer<QAbstractButton> button;
    bool kept = false;
  };
  QList<PaymentGuard> _payments;
  // The tender buttons' actions by payment type id; the row is drawn anew, the actions stay.
  QHash<qint64, QPointer<GuardedAction>> _tenderActions;
};

}  // namespace landscape
