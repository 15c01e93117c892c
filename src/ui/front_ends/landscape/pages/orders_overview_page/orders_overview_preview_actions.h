#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>

#include "providers/order_provider/order_payments_reversal.h"
#include "models/order/order.h"
#include "models/staff/staff.h"
#include "models/staff/staff_permission.h"
#include "ui/runtime/guarded_action.h"

namespace landscape {

// What the orders overview does with a tapped order: it shows the order's preview, locks the
// order (also when the preview was closed without a choice) and carries out the action picked
// there: open it for order taking, void or reopen it (card reversals at the terminals, the bar
// tab's pre-authorisation, house-account refunds), print, pay, adjust the tip, open the
// customer, combine. The order is released at the end unless the action hands it on to the
// order-taking or payment page, or a refused right or confirmation ends the action early.
//
// A void or reopen that cannot finish stops at its first failure: no further card is reversed,
// no house account is refunded and the order is not voided or reopened; the message names the
// cards reversed before the failure.
class OrdersOverviewPreviewActions : public QObject {
  Q_OBJECT

 public:
  // `context` is the page whose navigator shows the dialogs.
  explicit OrdersOverviewPreviewActions(QWidget* context);

  // The preview and the action picked there run as one guarded action: a tap on an order while
  // one runs does nothing, and the order locked for it is released on every road out (a
  // failure, the page leaving) but the ones that hand it to another page.
  QCoro::Task<> showPreviewDialog(QString orderId);
  bool isRunning() const { return _run && _run->isRunning(); }
  // The staff member holding every right (the signed-in one, or the one whose passcode was
  // entered), or nothing. With `skipPopup` no passcode is asked.
  QCoro::Task<std::optional<Staff>> checkPermission(QList<StaffPermission> permissions, bool skipPopup = false);

  // What the last void or reopen reversed at the terminals (card numbers), for its message.
  const QStringList& reversedCards() const { return _reversed; }

 private:
  enum class Ends { unlock, early };
  QCoro::Task<ActionAnswer> _previewAndAct(GuardedRun& run, QString orderId);
  QCoro::Task<Ends> _load(Order order, QString nickName);
  QCoro::Task<Ends> _voidOrder(Order order, QString nickName);
  QCoro::Task<Ends> _reopen(Order order, QString nickName);
  QCoro::Task<Ends> _print(Order order);
  QCoro::Task<Ends> _pay();
  QCoro::Task<Ends> _tip(Order order, QString orderId);
  QCoro::Task<Ends> _customer(Order order);
  QCoro::Task<Ends> _combine(Order order);
  // The payments given back through the one road of the floor and the overview, its per-card
  // messages shown; what it gave back is kept for the message of a stop.
  QCoro::Task<PaymentsGivenBack> _giveBack(Order order, OrderPaymentsReversal::Ending ending, QString reason,
                                            QString approvedBy, QString nickName);
  QCoro::Task<std::optional<QString>> _askReason();
  QCoro::Task<bool> _confirm(QString messageKey);
  // On every stop: where it stopped, what was given back (or that nothing was) and what was not.
  void _reportStopped(const PaymentsGivenBack& outcome);

  QPointer<QWidget> _context;
  QStringList _reversed;
  QPointer<GuardedAction> _run;
  QString _runOrderId;
};

}  // namespace landscape
