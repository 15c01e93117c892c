#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

#include "models/order/order.h"
#include "models/order/simple_order.h"
#include "ui/shared_widgets/dialog_card.h"

class GuardedAction;
class QLabel;
class QPushButton;
class QHBoxLayout;

namespace handpos {

// The dialog after every payment on the hand-held payment page: the total, the paid amount,
// the last payment's type and the change of the order on screen, then the ways on, as the
// invoices of the check stand. It closes with "/dine-in" (print, don't clear, clear, done) or
// with nothing (next payment). Each button runs as one guarded run; a failed print, clear or
// release keeps the dialog open. On its first showing it sends the order's new lines to the
// kitchen (the store first), and every button waits for that send before it releases the
// order; a send the store did not take is said in the dialog ("PaymentCompleteDialogKitchen",
// `paidKitchenRefused`), the lines staying unsent. Buttons: "PaymentCompleteDialog_<label key>".
class PaymentPagePaymentCompleteDialog : public DialogCard {
  Q_OBJECT
 public:
  struct Options {
    QList<SimpleOrder> invoices;
    std::function<void()> clearAmount;
    std::function<QCoro::Task<bool>()> onNextPayment;
  };
  explicit PaymentPagePaymentCompleteDialog(Options options, QWidget* parent = nullptr);

  // The buttons shown for these invoices, by label key, in their order.
  static QStringList buttonsFor(const QList<SimpleOrder>& invoices, bool noReceipt, std::optional<bool> autoCleanTable);
  // "Cash" for a last payment of type "cash"; "Free" without a payment or a type.
  static QString paymentTypeText(const Order& order);
  QStringList shownButtons() const;
  // The kitchen send of the paid order has ended without the store taking it.
  bool kitchenRefused() const { return _kitchen == Kitchen::refused; }

  // Releases the table of a table order once every order of its party is paid.
  static QCoro::Task<> clearTable(Order order);

  // Opens it over the page that holds `context`; the route to go to, or nothing.
  static QCoro::Task<std::optional<QString>> show(QWidget* context, Options options);

 signals:
  void kitchenSendEnded();

 private:
  enum class Kitchen { sending, taken, refused };
  QCoro::Task<> _sendToKitchen();
  // Waits for the kitchen send started on showing.
  QCoro::Task<> _kitchenSent();
  void _build();
  QCoro::Task<bool> _runButton(QString key);
  Options _o;
  Order _shown;
  QString _pending;
  GuardedAction* _action = nullptr;
  QWidget* _rows = nullptr;
  QHBoxLayout* _buttonRow = nullptr;
  QList<QPointer<QPushButton>> _buttons;
  Kitchen _kitchen = Kitchen::sending;
  QLabel* _kitchenNotice = nullptr;
};

}  // namespace handpos
