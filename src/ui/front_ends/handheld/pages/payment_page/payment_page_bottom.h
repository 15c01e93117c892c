#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/order/simple_order.h"
#include "utils/async/clock.h"
#include "models/setting/tips_setting.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page.h"
#include "ui/runtime/guarded_action.h"
#include "ui/shared_widgets/virtual_number_key.h"

class MoneyTextController;
class QLineEdit;
class QVBoxLayout;
class QHBoxLayout;

namespace handpos {

class HandposNumberPad;

// A payment-method button of the bottom panel: its label in bold on a white face with a rounded
// border in the primary colour. A press hands the panel its tender, which first reloads the
// order and refuses one another terminal has just paid ("Order has been paid!").
class PaymentPageBottomPaymentMethodButton : public QPushButton {
  Q_OBJECT
 public:
  PaymentPageBottomPaymentMethodButton(const QString& key, const QString& label, std::function<void()> onPress,
                                       QWidget* parent = nullptr);
  // Its text, size and font again, after a language or scale change.
  void restyle(const QString& label);
  // The method look, for the card and gift-card buttons of the row too: the face, which
  // follows the theme, and the size and font at the current scale.
  static void applyLook(QPushButton* button);
  static void applyLengths(QPushButton* button);
};

// The lower half of the hand-held payment page: the cash, card and gift-card buttons, the
// balance with the amount typed, the number pad and the cash tenders. Every tender runs as one
// guarded run of the panel: while one runs a further tap on any tender charges nothing. A
// payment the store took ends in the completion flow (the payment-complete dialog). Amounts are
// whole cents until they are sent.
class PaymentPageBottom : public QWidget {
  Q_OBJECT
 public:
  // The page's next payment, given the invoices as the completion flow just loaded them.
  using NextPayment = std::function<QCoro::Task<bool>(QList<SimpleOrder>)>;
  // The work of a tender, run under the panel's guard once the paid check passed.
  using TenderWork = std::function<QCoro::Task<ActionAnswer>(GuardedRun&)>;

  PaymentPageBottom(std::shared_ptr<SubOrders> subOrders, NextPayment onNextPayment, QWidget* page,
                    QWidget* parent = nullptr);

  MoneyTextController* amountController() const { return _amount; }
  // The field's text: empty until a key is typed, then "$ 1,234.56".
  QString amountText() const;
  // The amount typed, in cents; 0 while the field is empty.
  qint64 amountCents() const;
  void clearAmount();
  void numberPadOnClicked(const VirtualNumberKey& key);
  GuardedAction* tenderAction() const { return _tender; }
  // A button of a tender: disabled while any tender runs.
  void addTenderButton(QAbstractButton* button);
  // The check every tender of the panel makes first: the order this hand-held holds read again
  // (and shown as the store has it now, so a paid one shows its stamp); true when it is
  // `orderId` and another terminal has paid it. A read that fails answers false: the tender's
  // own step then decides.
  static QCoro::Task<bool> paidElsewhere(QString orderId);
  // The words the refusal shows.
  static inline const QString kPaidElsewhere = QStringLiteral("Order has been paid!");
  // Whether a tender of the panel is on its way: cash, or the card's or gift card's own run.
  bool anyTenderRunning() const;

  // A tender's amounts, all in cents. The cash tenders suggested for the amount to charge: the
  // amount rounded up to whole dollars, then the smallest multiples of 5, 10, 20, 50 and 100 not
  // below it, each once, at most five.
  static QList<qint64> getTenderSelections(const Order& order);
  // The cash price with the cash discount: the total less the discount and the taxes on it
  // (never below 0). The discount is `cashDiscountValue` per cent of the subtotal, or that many
  // dollars when `cashDiscountFlag` is not 0; a "Service Tax" keeps its full amount.
  static qint64 getCashDiscount(const Order& order, const std::optional<TipsSetting>& tips);
  // The cash-discount amount of the tender column (refreshed 10 ms after each order change).
  double cashDiscountAmount() const { return _cashDiscount; }

  // Runs a tender under the panel's guard: the paid check first when `checkPaid`, then the
  // work; a payment it records goes on to the completion flow. False while another runs.
  bool runTender(TenderWork work, bool checkPaid);
  // Cash of that many cents (0: the order's balance), as the cash button, tiles and cash price.
  QCoro::Task<ActionAnswer> payCash(GuardedRun& run, qint64 cents);
  // The completion flow after every payment: the invoices loaded again, the complete dialog,
  // then the invoices written back and the route it chose opened as the only page.
  QCoro::Task<> onCompletePayment();
  // The invoice the complete dialog shows for an order the store's lists did not give.
  static SimpleOrder invoiceOf(const Order& order);

 private:
  void _build();
  // The method row (cash, card, gift card): made once, its texts and lengths set again at each
  // build.
  void _buildMethods();
  void _refreshTenders();
  // The tender buttons on or off as the runs go.
  void _followRuns();
  void _buildTenders(QVBoxLayout* column, QWidget* parent);
  // The card and gift-card buttons of the method row.
  QList<QWidget*> _cardButtons(QWidget* parent);
  std::shared_ptr<SubOrders> _subOrders;
  NextPayment _onNextPayment;
  QPointer<QWidget> _page;
  MoneyTextController* _amount = nullptr;
  bool _blank = true;
  GuardedAction* _tender = nullptr;
  TenderWork _pendingWork;
  bool _pendingCheckPaid = false;
  double _cashDiscount = 0;
  QLineEdit* _field = nullptr;
  QWidget* _content = nullptr;
  QPointer<QWidget> _methods;
  PaymentPageBottomPaymentMethodButton* _cash = nullptr;
  QList<QPointer<GuardedAction>> _methodRuns;
  TimerHandle _refresh;
  QList<QPointer<QAbstractButton>> _tenderButtons;
  Order::Ptr _refreshedFor;
};

}  // namespace handpos
