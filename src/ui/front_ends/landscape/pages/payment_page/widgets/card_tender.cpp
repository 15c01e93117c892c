/*
 * Charges cards for the order on screen: credit sales, captures of a held authorization and EBT
 * sales, which meet in PaymentService::charge unless a credit sale is handed to the customer's
 * screens. A run first sends approvals still waiting for the store server, then has unconfirmed
 * sales settled, and only then asks for money; in another order a card could be charged for a
 * balance already paid. Just before the charge a ticket is drawn from startCall, and _tell uses it
 * to put the returned order on screen and report the outcome. The order can change during the
 * waits, so its id is checked again before a result is applied to it.
 */
#include "ui/front_ends/landscape/pages/payment_page/widgets/card_tender.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <exception>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "providers/order_provider/taking_order.h"
#include "services/magtek_service/magtek_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/magtek_sale_views.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

// Takes over the view: it goes to the shared overlay holder, or is deleted here when no holder can
// be read. Passing null clears the overlay.
void _cardOverlay(QWidget* view) {
  try {
    const auto overlay = Providers::read<Overlay>(Overlay::kProviderName);
    if (view) {
      overlay->show(view);
    } else {
      // A view nobody drew (no page frame holds the overlay) is ours to delete.
      QPointer<QWidget> shown = overlay->view();
      // The view is noted before build() clears the holder, and the QPointer covers the case that
      // it is deleted on the way. A view with a parent is left to that parent.
      overlay->build();
      if (shown && !shown->parentWidget()) shown->deleteLater();
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card tender: no overlay holder:" << e.what();
    delete view;
  }
}

// Without the provider the flag is simply not set and _cardIsCancelling answers false, so a sale
// does not fail over it.
void _cardCancelling(bool value) {
  try {
    Providers::read<IsCancellingCCPayment>(AppWideProviders::isCancellingCCPayment)->setIsCancellingCCPayment(value);
  } catch (const std::exception&) {
  }
}

bool _cardIsCancelling() {
  try {
    return Providers::read<IsCancellingCCPayment>(AppWideProviders::isCancellingCCPayment)->state();
  } catch (const std::exception&) {
    return false;
  }
}

// The journal's approvals of the order that the store server has not recorded.
QCoro::Task<int> _cardPendingOf(std::shared_ptr<PaymentService> payments, QString orderId) {
  int pending = 0;
  try {
    const QList<Json> inFlight = co_await payments->inFlightFor(orderId);
    // Entries that carry a "stage" are not approvals waiting to be recorded and count as 0: three
    // entries, one of them with a stage, give 2.
    for (const Json& entry : inFlight) pending += entry.contains("stage") ? 0 : 1;
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card tender: the journal was not read:" << e.what();
  }
  co_return pending;
}

// The order's card sales the terminal did not confirm are settled by a manager first.
QCoro::Task<bool> _cardSettledFirst(QPointer<QWidget> context, QString orderId) {
  // The mask comes down first because the manager may have to work in a dialog.
  LoadingWidget::dismiss();
  if (!context) co_return false;
  if (co_await UnconfirmedSaleDialog::settleFirst(context, orderId)) co_return true;
  // A sale the manager recorded as charged may be on the order now: the screen shows its
  // balance as the store holds it.
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr shown = taking->state();
  // Only the order this run was started for is read again; another order now on screen is left
  // alone.
  if (shown && shown->id == orderId) {
    try {
      co_await taking->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card tender: the order was not read again:" << e.what();
    }
  }
  // The run stops even after a good reread, because its amount was worked out from the balance
  // before the settlement.
  co_return false;
}

}  // namespace

CardTender::CardTender(QWidget* context, RetryTrigger retry) : _context(context), _retry(std::move(retry)) {}

void CardTender::showOverlay(QWidget* view) { _cardOverlay(view); }

// All conditions must hold. With a total of 45.20 and no tip, 4520 cents goes to the customer's
// window, while a part payment of 2000 does not, nor does an order that already has a tip. Missing
// terminal settings fall back to the defaults of PosTerminalSetting.
bool CardTender::handsOverToCustomerWindow(qint64 amountCents, const Order& order) {
  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  return setting.deviceSetting.secondDisplaySignature && SecondaryScreenService::doPaymentOnSecondaryScreen() &&
         DoubleExtension::toCents(order.tipsAmount) == 0 && amountCents == DoubleExtension::toCents(order.totalAmount);
}

QCoro::Task<int> CardTender::sendKeptApprovalsOf(QString orderId) {
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const int before = co_await _cardPendingOf(payments, orderId);
  if (before == 0) {
    // Nothing of this order waits; the others' go with the sale's own resend.
    co_return 0;
  }
  try {
    // This sends the kept approvals of all orders, not just this one. A failure is logged and not
    // passed on, since some may have gone through before it.
    co_await payments->sendUnrecordedApprovals();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card tender: unrecorded approvals not sent:" << e.what();
  }
  // The count is taken from the journal again instead of from the send: 2 waiting before and 1
  // after means 1 was recorded, and the order is then read again for its new balance.
  const int recorded = before - co_await _cardPendingOf(payments, orderId);
  if (recorded > 0) {
    try {
      co_await TakingOrder::read()->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card tender: the order was not read again:" << e.what();
    }
  }
  // An approval journaled between the two counts could make the difference negative, which callers
  // should see as nothing recorded.
  co_return std::max(recorded, 0);
}

QString CardTender::outcomeText(const CardSale::Result& result) {
  switch (result.outcome) {
    case CardSale::Outcome::approvedRecorded:
      return QString();
    case CardSale::Outcome::approvedNotRecorded: {
      const std::shared_ptr<PaymentService> payments = PaymentService::read();
      const std::optional<CreditCardTransaction>& transaction = payments->creditCardTransaction();
      // An approval the journal could not keep will not be sent again, so its details must reach
      // the staff in this text. They come from the transaction PaymentService holds at the time of
      // the call, not from result.
      if (!payments->approvalKept() && transaction) return notRecordedText(*transaction, false);
      return i18n(CardSale::kNotRecordedKey);
    }
    case CardSale::Outcome::unconfirmed:
      return i18n(CardSale::kUnconfirmedKey);
    case CardSale::Outcome::declined:
    case CardSale::Outcome::notStarted:
      break;
  }
  // Declined and not-started sales arrive here; a sale that gave no reason falls back to the
  // general declined text.
  return i18n(result.reasonKey.isEmpty() ? CardSale::kDeclinedKey : result.reasonKey);
}

void CardTender::takeOrder(const CardSale::Result& result, quint64 ticket) {
  if (!result.order) return;
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr shown = taking->state();
  // The cashier may have opened another order while the terminal was busy, and a result for the
  // old one must not replace it. The ticket is the one drawn before the charge.
  if (shown && shown->id == result.order->id) taking->updateState(result.order, false, ticket);
}

QCoro::Task<> CardTender::reconnectReader(QPointer<QWidget> context) {
  // Stays false when no reader is stored or the connection throws, and the dialog then reports
  // that the reader is not back.
  bool reconnected = false;
  if (const std::optional<Json> stored = LocalStorage::magtekDevice()) {
    try {
      reconnected = co_await MagtekService::connect(MagtekDevice::fromJson(*stored));
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card tender: the card reader did not reconnect:" << e.what();
    }
  }
  co_await Clock::instance().sleep(2000);
  // The overlay is kept up through the wait and cleared before the dialog opens, so that it does
  // not cover it.
  _cardOverlay(nullptr);
  if (context)
    if (Navigator* nav = Navigator::of(context))
      co_await nav->showDialog(new MagtekDisconnectAlert(reconnected),
                               DialogOptions().dismissible(false).named("MagtekDisconnectAlert"));
}

// Runs one credit sale along one of three roads: handed to the customer's window, pushed as a
// customer page on this screen, or charged directly at the terminal. The checks before the choice
// apply to all three.
QCoro::Task<bool> CardTender::_doCreditPayment(double amount) {
  const QPointer<QWidget> context = _context;
  const RetryTrigger retry = _retry;
  // Whether this run is the pane's retry, as the pane said when it started it.
  const bool retrying = retry.isSet && retry.isSet();
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) {
    LoadingWidget::dismiss();
    co_return false;
  }
  const QString orderId = order->id;
  // This order's approvals still waiting for the store server go first. When one of them was
  // recorded the balance is not what the cashier saw: no new sale starts.
  if (co_await sendKeptApprovalsOf(orderId) > 0) {
    LoadingWidget::dismiss();
    if (context) co_await InfoAlert::show(context, kEarlierRecorded);
    co_return true;
  }
  if (!co_await _cardSettledFirst(context, orderId)) co_return false;
  const qint64 amountCents = DoubleExtension::toCents(amount);
  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  const std::shared_ptr<SecondaryScreenService> secondary = SecondaryScreenService::read();

  // The whole order, tip and signature taken at the customer's window.
  const Order::Ptr current = TakingOrder::read()->state();
  // The settlement may have taken a while; if another order is on screen now, the amount no longer
  // belongs to what the cashier sees.
  if (!current || current->id != orderId) co_return false;
  if (handsOverToCustomerWindow(amountCents, *current)) {
    if (!CustomerFacingDisplayRelay::isCustomerWindowOpen()) {
      if (context) co_await InfoAlert::show(context, kNoCustomerWindow);
      co_return false;
    }
    co_await secondary->showSecondaryScreenOrderPage(current);
    // The error text is carried out of the handler because co_await is not allowed inside a catch
    // block. Testing for null instead of empty means that an exception with an empty message still
    // counts as a failure.
    QString undelivered;
    try {
      CustomerFacingDisplayRelay::initCCPaymentOnSecondDisplay(*current);
    } catch (const std::exception& e) {
      undelivered = QString::fromUtf8(e.what());
    }
    if (!undelivered.isNull()) {
      if (context) co_await FailedAlert::show(context, kNoCustomerWindow + u' ' + undelivered);
      co_return false;
    }
    // The customer's window answers the page ("payment_complete" or "cancel").
    co_return false;
  }
  co_await secondary->showSecondaryScreenReceiptPage();
  try {
    // Here the customer window only shows a prompt, so a failure is logged and the sale goes on,
    // unlike the handover above, which cannot work without that window.
    CustomerFacingDisplayRelay::showSwipeCardOnSecondDisplay();
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "card tender: the customer window did not take the card prompt:" << e.what();
  }

  const QString type = setting.paymentSetting.terminalType;
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  if ((type == QLatin1String("magtek") || type == QLatin1String("codepay")) &&
      setting.paymentSetting.magtekSetting == QLatin1String("Current Screen")) {
    // The customer's steps charge the card on the same card sale, which refuses a sale while
    // the order has a card payment in flight; the steps do not open for one that would be.
    const QList<Json> inFlight = co_await payments->inFlightFor(orderId);
    // Any entry blocks the page, including those with a "stage" that _cardPendingOf leaves out.
    if (!inFlight.isEmpty()) {
      if (context) co_await FailedAlert::show(context, i18n(TenderGate::kMoneyInFlightKey));
      co_return false;
    }
    QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
    if (!nav) co_return false;
    const QVariant answer = co_await nav->push(LandscapePosRouter::customerFacingRoute(amount));
    // A page closed without an answer took no payment.
    co_return answer.isValid() && answer.toBool();
  }

  // A MagTek sale shows the pop-up whose Cancel reaches the reader; other terminals take the
  // sale on their own screen.
  if (type == QLatin1String("magtek")) {
    // Cleared before the pop-up appears, so that a cancel left from an earlier sale is not taken
    // for one of this sale when the flag is read at the end.
    _cardCancelling(false);
    _cardOverlay(new PaymentProcessPopup);
  } else {
    _cardOverlay(BrelmIconWidget::completePaymentOnDevice());
  }
  // A retry follows a reader that was not ready, so it waits before asking again, with the pop-up
  // already showing.
  if (retrying) co_await Clock::instance().sleep(2000);

  CardSale::Ask ask;
  ask.orderId = orderId;
  // An amount of 25.00 is passed as 2500; zero or less leaves typedCents unset instead of sending
  // a zero charge.
  if (amountCents > 0) ask.typedCents = amountCents;
  ask.offlineWithoutTerminal = true;
  // Drawn before the charge starts, so that the ticket marks when this call began and not when its
  // answer came.
  const quint64 ticket = TakingOrder::read()->startCall();
  const CardSale::Result result = co_await payments->charge(ask);
  const bool readerNotReady = type == QLatin1String("magtek") && result.outcome == CardSale::Outcome::declined &&
                              result.terminalMessage == kReaderNotReady;
  if (readerNotReady) {
    // The pane runs the sale again a moment later; the pop-up stays up meanwhile.
    if (retry.set) retry.set();
    co_return false;
  }
  // While the trigger is set the overlay stays, so the pop-up does not flicker between two tries.
  if (!(retry.isSet && retry.isSet())) _cardOverlay(nullptr);
  // The reader's own states come back as a declined sale with a fixed message, so outcome and text
  // are both compared. They are handled before _tell, which would report them as an ordinary
  // decline.
  if (result.outcome == CardSale::Outcome::declined && result.terminalMessage == kDisconnected) {
    // The sale is not started again after the reconnect; false leaves that to the cashier.
    co_await reconnectReader(context);
    co_return false;
  }
  if (result.outcome == CardSale::Outcome::declined && result.terminalMessage == kCanceled) {
    if (context) co_await InfoAlert::show(context, kCanceled);
    co_return false;
  }
  const bool recorded = co_await _tell(result, ticket);
  // Cancel was pressed but the approval came through all the same, so the cashier is told that the
  // payment stands. The check follows _tell because it matters only for a recorded payment.
  if (recorded && type == QLatin1String("magtek") && _cardIsCancelling() && context)
    co_await InfoAlert::show(context, kCancelRefused);
  co_return recorded;
}

QCoro::Task<bool> CardTender::_tell(CardSale::Result result, quint64 ticket) {
  const QPointer<QWidget> context = _context;
  // Done for every outcome and before the alert, so the order behind the message is already up to
  // date. A result without an order changes nothing.
  takeOrder(result, ticket);
  if (result.outcome == CardSale::Outcome::approvedRecorded) co_return true;
  if (context) co_await FailedAlert::show(context, outcomeText(result));
  co_return false;
}

QString CardTender::notRecordedText(const CreditCardTransaction& transaction, bool kept) {
  if (kept) return i18n(CardSale::kNotRecordedKey);
  QStringList details;
  // The amount is fixed to two decimals, so 45.5 reads "amount 45.50". The parts after it are
  // added only when they have text, and of the card number only the last four digits are shown.
  details << QStringLiteral("amount %1").arg(transaction.totalAmount, 0, 'f', 2);
  if (const QString card = transaction.cardNum.value_or(QString()); !card.isEmpty())
    details << QStringLiteral("card ending %1").arg(CardApprovalJournal::lastFour(card));
  if (const QString auth = transaction.authCode.value_or(QString()); !auth.isEmpty())
    details << QStringLiteral("authorization %1").arg(auth);
  if (const QString ref = transaction.refNum.value_or(transaction.transactionNumber.value_or(QString())); !ref.isEmpty())
    details << QStringLiteral("transaction %1").arg(ref);
  if (const QString ecr = transaction.ecrRefNum.value_or(QString()); !ecr.isEmpty())
    details << QStringLiteral("reference %1").arg(ecr);
  return kNotKept + u' ' + details.join(QStringLiteral(", ")) + u'.';
}

// Captures the hold on the order. It goes through the same resend and settlement steps as a sale,
// then clears the authorization once the capture is recorded.
QCoro::Task<bool> CardTender::_doAuthPayment(double amount) {
  const QPointer<QWidget> context = _context;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) {
    LoadingWidget::dismiss();
    co_return false;
  }
  const QString orderId = order->id;
  if (co_await sendKeptApprovalsOf(orderId) > 0) {
    LoadingWidget::dismiss();
    if (context) co_await InfoAlert::show(context, kEarlierRecorded);
    co_return true;
  }
  if (!co_await _cardSettledFirst(context, orderId)) co_return false;
  // The capture of the hold the order holds, on the card sale's road: a capture the terminal
  // did not answer is not confirmed and holds the order until it is settled.
  CardSale::Ask ask;
  ask.orderId = orderId;
  ask.kind = CardSale::Ask::Kind::capture;
  if (const qint64 cents = DoubleExtension::toCents(amount); cents > 0) ask.typedCents = cents;
  LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black);
  const quint64 ticket = TakingOrder::read()->startCall();
  const CardSale::Result result = co_await PaymentService::read()->charge(ask);
  LoadingWidget::dismiss();
  // A capture that is not recorded ends here, before clearAuth, so the authorization stays on the
  // order.
  if (!co_await _tell(result, ticket)) co_return false;
  // The hold is spent: the order no longer offers it for a capture.
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  const Order::Ptr now = taking->state();
  // The clearing is left out for an order that is already paid or is no longer the one on screen.
  if (now && now->id == orderId && now->orderStatus != QLatin1String("paid")) {
    // The second try runs only if the first one throws. After two failures the answer is still
    // true, because the captured payment itself is recorded.
    for (int attempt = 0; attempt < 2; ++attempt) {
      try {
        co_await taking->clearAuth();
        break;
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "card tender: the captured authorization stays on the order:" << e.what();
      }
    }
  }
  co_return true;
}

QCoro::Task<bool> CardTender::_doEbtPayment(QString ebtType, double amount) {
  const QPointer<QWidget> context = _context;
  const Order::Ptr order = TakingOrder::read()->state();
  // The amount must be positive because typedCents is always set below, while the other two
  // tenders leave it out for zero.
  if (!order || DoubleExtension::toCents(amount) <= 0) co_return false;
  const QString orderId = order->id;
  if (co_await sendKeptApprovalsOf(orderId) > 0) {
    if (context) co_await InfoAlert::show(context, kEarlierRecorded);
    co_return false;
  }
  if (!co_await _cardSettledFirst(context, orderId)) co_return false;
  CardSale::Ask ask;
  ask.orderId = orderId;
  ask.kind = CardSale::Ask::Kind::ebt;
  ask.ebtType = ebtType;
  ask.typedCents = DoubleExtension::toCents(amount);
  // Put up only after the checks, whose dialogs it would otherwise cover, and cleared again before
  // _tell may open an alert.
  _cardOverlay(BrelmIconWidget::completePaymentOnDevice());
  const quint64 ticket = TakingOrder::read()->startCall();
  const CardSale::Result result = co_await PaymentService::read()->charge(ask);
  _cardOverlay(nullptr);
  co_return co_await _tell(result, ticket);
}

}  // namespace landscape
