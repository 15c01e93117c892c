/*
 * Runs the coroutine steps that stand between a bar order and its kitchen send, answering true to
 * go on and false to stop. _doBarTab picks the road from the order's authorizedAmount: zero leads
 * to a new or an existing tab, anything else to a raise or straight on. New tabs and raises meet
 * in _doIncrementalAuth, the one place here that asks for a hold. Order, selection and setting are
 * read from their providers when needed, so they may differ after a co_await, and the context
 * widget is held weakly because it may be gone by then.
 */
#include "ui/front_ends/landscape/pages/taking_order_page/widgets/bar_tab_pre_auth.h"

#include <QVariant>

#include <cmath>

#include "models/store/data/data.h"
#include "providers/order_provider/taking_order.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "ui/shared_widgets/dialogs/bar_tab_dialog.h"
#include "ui/shared_widgets/dialogs/select_tab_dialog.h"
#include "ui/shared_widgets/dialogs/two_choice_dialog.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/log_categories.h"

namespace landscape {

QString BarTabPreAuth::approvedText() { return i18n("pos.barTab.approved"); }

QString BarTabPreAuth::declinedText() { return i18n("pos.barTab.declined"); }

BarTabPreAuth::BarTabPreAuth(QWidget* context, Dialogs dialogs) : _context(context), _dialogs(std::move(dialogs)) {
  // tabName and selectTab fall back to the shared dialogs. send has no fallback and may stay
  // empty, so _doExistingTab tests it before the call.
  if (!_dialogs.tabName) _dialogs.tabName = &BarTabDialog::ask;
  if (!_dialogs.selectTab) _dialogs.selectTab = &SelectTabDialog::ask;
}

// Read afresh on each call, so changed store data counts from the next step on. Before there is
// store data the default-constructed setting applies.
BarTabSetting BarTabPreAuth::_setting() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data ? data->posBarTabSetting : BarTabSetting{};
}

// A line without a total counts as 0. With new lines of 12.50 and 8.00 and a sent one of 20.00 the
// sum is 20.50; in MULTI mode with only the 8.00 line selected it is 8.00.
double BarTabPreAuth::sendBase(const Order& order, SelectionMode mode, const SelectedOrderItems& selection) {
  double sum = 0;
  for (const OrderDetail::Ptr& line : order.detailList()) {
    if (!line || line->sendStatus != QLatin1String("new")) continue;
    if (mode == SelectionMode::MULTI && !selection.isSelected(line->id.value_or(QString()))) continue;
    sum += line->totalAmount.value_or(0.0);
  }
  return sum;
}

double BarTabPreAuth::initialAuthAmount(const BarTabSetting& setting, double base) {
  return setting.initialPreAuthAmount(base);
}

double BarTabPreAuth::authIncrementAmount(const BarTabSetting& setting, const Order& order, double base) {
  return setting.incrementalAuthAmount(base, order.totalAmount, order.authorizedAmount);
}

double BarTabPreAuth::_getInitialAuthAmount() const {
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) return initialAuthAmount(_setting(), 0);
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  return initialAuthAmount(_setting(), sendBase(*order, selection->mode(), *selection));
}

// Without an order the answer is 0, which _doBarTab reads as nothing to raise.
double BarTabPreAuth::_getAuthIncrementAmount() const {
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) return 0;
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  return authIncrementAmount(_setting(), *order, sendBase(*order, selection->mode(), *selection));
}

QString BarTabPreAuth::amountText(double amount) {
  // Two decimals first, then trailing zeros go until one decimal is left: "26.00" becomes "26.0",
  // "28.50" becomes "28.5", and "28.05" stays as it is.
  QString text = QString::number(amount, 'f', 2);
  while (text.endsWith(u'0') && !text.endsWith(QLatin1String(".0"))) text.chop(1);
  return text;
}

QCoro::Task<bool> BarTabPreAuth::_doBarTab() {
  const Order::Ptr order = TakingOrder::read()->state();
  // Orders of another type, and stores with the setting off, go straight on to the send without
  // touching the card.
  if (!order || order->orderType != QLatin1String("bar") || !_setting().enableBarTabPreAuthorization) co_return true;
  if (order->authorizedAmount != 0) {
    // The tab already has a hold. An increment of 0 or less means that hold still covers the
    // lines, so the send goes on without the terminal.
    const double increment = _getAuthIncrementAmount();
    if (increment > 0) co_return co_await _doIncrementalAuth(order, increment);
    co_return true;
  }
  // The terminal gave a hold the order did not keep: it is kept now, with no choice of tab and
  // without asking the card again.
  if (PaymentService::holdWaiting(order->id)) co_return co_await _doNewTab(order, 0);
  co_return co_await _doInitialAuth(order);
}

QCoro::Task<bool> BarTabPreAuth::_doInitialAuth(Order::Ptr order) {
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  if (!nav) co_return false;
  // Worked out once, before the dialog opens, so the amount on the first button is the one later
  // held even if the order changes meanwhile.
  const double amount = _getInitialAuthAmount();
  auto* dialog = new TwoChoiceDialog({.title = i18n("pos.barTab.title"),
                                      .message = i18n("pos.barTab.how"),
                                      .firstOption = i18n("pos.barTab.newTab", {{"amount", amountText(amount)}}),
                                      .secondOption = i18n("pos.barTab.existingTab"),
                                      .direction = Qt::Vertical});
  // The dialog answers 1 or 2 for its options. An empty answer converts to 0, matches neither and
  // stops the send.
  const QVariant choice = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("Pre-authorization"));
  if (choice.toInt() == 1) co_return co_await _doNewTab(order, amount);
  if (choice.toInt() == 2) co_return co_await _doExistingTab();
  co_return false;
}

QCoro::Task<bool> BarTabPreAuth::_doIncrementalAuth(Order::Ptr order, double amount) {
  QPointer<QWidget> context = _context;
  const QString orderId = order->id;
  // A hold the terminal did not confirm is settled by a manager first: no second hold meanwhile.
  if (!co_await UnconfirmedSaleDialog::settleFirst(context, orderId)) co_return false;
  // Taken before the wait, so the shared pointer keeps the service alive until the hold has ended.
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  LoadingWidget::showLoading(i18n("kiosk.creditCard.insertCard"), LoadingWidget::MaskType::black);
  const CardSale::Result result = co_await payments->hold(orderId, CardSale::centsOf(amount));
  LoadingWidget::dismiss();
  using Outcome = CardSale::Outcome;
  // The page may have closed while the terminal worked. Then no alert is shown, but the outcome
  // below is still returned.
  if (context) {
    switch (result.outcome) {
      case Outcome::approvedRecorded: {
        const QString told = approvedText();
        co_await SuccessfulAlert::show(context, told);
        break;
      }
      case Outcome::approvedNotRecorded:
        co_await FailedAlert::show(context, kNotStored);
        break;
      case Outcome::unconfirmed:
        // The card may hold it: never told as a decline the cashier would try again after.
        co_await FailedAlert::show(context, kNotConfirmed);
        break;
      case Outcome::declined: {
        const QString told = declinedText();
        co_await FailedAlert::show(context, told);
        break;
      }
      case Outcome::notStarted: {
        const QString reason = i18n(result.reasonKey);
        co_await FailedAlert::show(context, reason);
        break;
      }
    }
  }
  // Only a hold the order has kept lets the send go on. One approved but not recorded stops it
  // here; the next send finds it through holdWaiting and comes back with amount 0.
  co_return result.outcome == Outcome::approvedRecorded;
}

QCoro::Task<bool> BarTabPreAuth::_doNewTab(Order::Ptr order, double amount) {
  if (!co_await _doIncrementalAuth(order, amount)) co_return false;
  // The order is read again because the hold has just changed it: the name dialog shows the new
  // authorizedAmount. From here on the answer is true whatever happens, since the hold stands and
  // the tab name is optional.
  const Order::Ptr now = TakingOrder::read()->state();
  if (!now || !_context) co_return true;
  const QString current = now->customerName.value_or(QString());
  const std::optional<QString> name = co_await _dialogs.tabName(_context, now->authorizedAmount, current);
  // A closed dialog (no value) and an unchanged name both skip the store call.
  if (name && *name != current) {
    try {
      co_await TakingOrder::read()->setCustomerDetails(now->customerID, *name, now->customerPhone, now->customerAddress);
    } catch (const std::exception& e) {
      // Only logged: a name that was not stored must not hold back a send whose card is already
      // authorized.
      qCWarning(lcUi) << "bar tab: the tab name was not stored:" << e.what();
    }
  }
  co_return true;
}

QCoro::Task<bool> BarTabPreAuth::_doExistingTab() {
  QPointer<Navigator> nav(_context ? Navigator::of(_context) : nullptr);
  const Order::Ptr order = TakingOrder::read()->state();
  if (!nav || !order) co_return false;
  const std::shared_ptr<SelectedOrderItems> selection = SelectedOrderItems::read();
  QList<SelectedOrderItem::Ptr> chosen;
  // Lists the lines of the order read on entry, before the dialogs, whatever their sendStatus.
  // Each item carries its seat number, which is why the walk goes seat by seat.
  const auto allLines = [&] {
    QList<SelectedOrderItem::Ptr> out;
    for (const OrderSeat::Ptr& seat : order->seatList)
      if (seat)
        for (const OrderDetail::Ptr& line : seat->detailsList)
          if (line) out.append(SelectedOrderItem::fromOrderDetail(seat->seat, *line));
    return out;
  };
  // Lines are already picked in MULTI mode, so the cashier says whether the whole order or just
  // the picked lines move. In any other mode all lines move without a question.
  if (selection->mode() == SelectionMode::MULTI) {
    auto* dialog = new TwoChoiceDialog(
        {.title = i18n("pos.barTab.partialSend"),
         .message = i18n("pos.barTab.partialSendText"),
         .firstOption = i18n("pos.barTab.sendAll"),
         .secondOption = i18n("pos.barTab.sendSelected"),
         .direction = Qt::Horizontal,
         .hideCloseButton = true});
    const QVariant choice = co_await nav->showDialog(dialog, DialogOptions().dismissible(false).named("Partial Send"));
    if (choice.toInt() == 1) {
      chosen = allLines();
    } else if (choice.toInt() == 2) {
      // The selection can hold rows of other types; only "detail" rows are order lines that can be
      // moved.
      for (const SelectedOrderItem::Ptr& item : selection->state())
        if (item && item->rowType == QLatin1String("detail")) chosen.append(item);
    } else {
      co_return false;
    }
  } else {
    chosen = allLines();
  }
  if (!_context) co_return false;
  const std::optional<QString> tab = co_await _dialogs.selectTab(_context);
  // Closing the tab choice ends here with nothing moved and nothing sent.
  if (!tab || tab->isEmpty()) co_return false;
  QList<QString> ids;
  for (const SelectedOrderItem::Ptr& item : chosen) ids.append(item->rowId);
  // A refused move leaves the cashier on this order with its lines, and nothing is sent.
  QPointer<QWidget> context = _context;
  // The failure text is collected first and shown after the try block, because C++ does not allow
  // co_await inside a catch handler. A false answer and an exception both end up in it.
  QString refusal;
  try {
    if (!co_await TakingOrder::read()->transferBarItems(*tab, ids, {})) refusal = kMoveRefused;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "bar tab: the lines were not moved onto the tab:" << e.what();
    refusal = kMoveRefused + u' ' + QString::fromUtf8(e.what());
  }
  if (!refusal.isEmpty()) {
    if (context) co_await FailedAlert::show(context, refusal);
    co_return false;
  }
  QString notOpened;
  try {
    // Must follow the move: it puts the tab on screen in place of this order, and the selection
    // and send below work on the order on screen.
    co_await TakingOrder::read()->subscribeToOrder(*tab);
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "bar tab: the tab was not opened after the move:" << e.what();
    notOpened = QString::fromUtf8(e.what());
  }
  // Null means no exception was caught. The test is not isEmpty, because an exception with an
  // empty text still leaves a non-null string and still counts as a failure.
  if (!notOpened.isNull()) {
    // The lines are on the tab; the tab is not on screen, so nothing is sent from here.
    const QString told = i18n("pos.barTab.tabNotOpened");
    if (context) co_await FailedAlert::show(context, told);
    co_return false;
  }
  // The moved lines are selected before the send starts, so that it finds them already picked on
  // the tab.
  SelectedOrderItems::read()->addAllToSelection(chosen);
  if (_dialogs.send) _dialogs.send(false);
  // False even after success: the send that called this was for the former order and must stop.
  // The tab's own send was started just above.
  co_return false;
}

}  // namespace landscape
