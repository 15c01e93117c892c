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
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/secondary_screen_service/secondary_screen_service.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/payment_service.h"
#include "ui/front_ends/landscape/landscape_pos_router.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/magtek_sale_views.h"
#include "ui/front_ends/landscape/widgets/brelm_icon_widget.h"
#include "ui/runtime/loading_widget.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/status_alert.h"
#include "ui/runtime/translations.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/log_categories.h"

namespace landscape {

namespace {

double _cardDollars(qint64 cents) { return double(cents) / 100.0; }

std::optional<TipsSetting> _cardTips() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  return data ? data->tipsSetting : std::nullopt;
}

void _cardOverlay(QWidget* view) {
  try {
    const auto overlay = Providers::read<Overlay>(Overlay::kProviderName);
    if (view) {
      overlay->show(view);
    } else {
      // A view nobody drew (no page frame holds the overlay) is ours to delete.
      QPointer<QWidget> shown = overlay->view();
      overlay->build();
      if (shown && !shown->parentWidget()) shown->deleteLater();
    }
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card tender: no overlay holder:" << e.what();
    delete view;
  }
}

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

// The charge with a surcharge of `surcharge` (already in cents) on `amountCents`.
CardCharge _cardChargeOf(qint64 amountCents, qint64 tipCents, qint64 surcharge) {
  return {.amountCents = amountCents + surcharge - tipCents, .tipCents = tipCents, .surchargeCents = surcharge};
}

// The part of the charge a percentage surcharge is taken on: what is charged beside the tip
// part and the gratuity still due, never below zero.
qint64 _cardSurchargeBase(qint64 amountCents, qint64 tipCents, const Order& order) {
  const qint64 beside = std::max<qint64>(amountCents - tipCents, 0);
  const qint64 gratuity = std::clamp<qint64>(DoubleExtension::toCents(order.getGratuityRemaining()), 0, beside);
  return beside - gratuity;
}

}  // namespace

CardTender::CardTender(QWidget* context, RetryTrigger retry) : _context(context), _retry(std::move(retry)) {}

void CardTender::showOverlay(QWidget* view) { _cardOverlay(view); }

namespace {
// The card charge of a sale or a capture: the tip still due (never more than the amount) and the
// store's surcharge, which a store that only shows it does not charge. A percentage is taken on
// the amount actually charged; the sale truncates it to the cent, the capture rounds it.
CardCharge _cardChargeWithSurcharge(qint64 amountCents, const Order& order, const std::optional<TipsSetting>& tips,
                                    bool roundPercentage) {
  const qint64 tip = std::clamp<qint64>(DoubleExtension::toCents(order.getTipsRemaining()), 0, std::max<qint64>(amountCents, 0));
  qint64 surcharge = 0;
  if (tips && tips->paymentAdjustmentType == 0 && !tips->ccSurchargeDisplayOnly) {
    if (tips->ccSurchargeFlag != 0) {
      surcharge = DoubleExtension::toCents(tips->ccSurchargeValue);
    } else {
      const double base = _cardDollars(_cardSurchargeBase(amountCents, tip, order));
      const double percentage = base * tips->ccSurchargeValue / 100.0;
      surcharge = DoubleExtension::toCents(roundPercentage ? DoubleExtension::roundToPrecision(percentage)
                                             : DoubleExtension::truncateToPrecision(percentage));
    }
  }
  return _cardChargeOf(amountCents, tip, std::max<qint64>(surcharge, 0));
}
}  // namespace

CardCharge CardTender::saleCharge(qint64 amountCents, const Order& order, const std::optional<TipsSetting>& tips) {
  return _cardChargeWithSurcharge(amountCents, order, tips, false);
}

CardCharge CardTender::captureCharge(qint64 amountCents, const Order& order, const std::optional<TipsSetting>& tips) {
  return _cardChargeWithSurcharge(amountCents, order, tips, true);
}

bool CardTender::chargeable(qint64 saleCents, qint64 tipCents) { return saleCents >= 0 && saleCents + tipCents > 0; }

bool CardTender::handsOverToCustomerWindow(qint64 amountCents, const Order& order) {
  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  return setting.deviceSetting.secondDisplaySignature && SecondaryScreenService::doPaymentOnSecondaryScreen() &&
         DoubleExtension::toCents(order.tipsAmount) == 0 && amountCents == DoubleExtension::toCents(order.totalAmount);
}

QString CardTender::chargeReference(qint64 microsSinceEpoch) {
  return QString::number(microsSinceEpoch, 16).mid(1, 12);
}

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
  // Approvals still waiting for the store server go first, so a sale never hides one. When
  // one of them was recorded the balance is not what the cashier saw: no new sale starts.
  // The journal is at hand before the terminal is asked anything.
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  int resent = 0;
  try {
    resent = co_await payments->sendUnrecordedApprovals();
  } catch (const std::exception& e) {
    qCWarning(lcUi) << "card tender: unrecorded approvals not sent:" << e.what();
  }
  if (resent > 0) {
    // The order as the store server holds it now, with the payment that was recorded.
    try {
      co_await TakingOrder::read()->getOrderFromVesk();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card tender: the order was not read again:" << e.what();
    }
    LoadingWidget::dismiss();
    if (context) co_await InfoAlert::show(context, kEarlierRecorded);
    co_return true;
  }
  const qint64 amountCents = DoubleExtension::toCents(amount);
  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  const std::shared_ptr<SecondaryScreenService> secondary = SecondaryScreenService::read();

  // The whole order, tip and signature taken at the customer's window.
  if (handsOverToCustomerWindow(amountCents, *order)) {
    if (!CustomerFacingDisplayRelay::isCustomerWindowOpen()) {
      LoadingWidget::dismiss();
      if (context) co_await InfoAlert::show(context, kNoCustomerWindow);
      co_return false;
    }
    co_await secondary->showSecondaryScreenOrderPage(order);
    QString undelivered;
    try {
      CustomerFacingDisplayRelay::initCCPaymentOnSecondDisplay(*order);
    } catch (const std::exception& e) {
      undelivered = QString::fromUtf8(e.what());
    }
    if (!undelivered.isNull()) {
      LoadingWidget::dismiss();
      if (context) co_await FailedAlert::show(context, kNoCustomerWindow + u' ' + undelivered);
      co_return false;
    }
    // The customer's window answers the page ("payment_complete" or "cancel").
    co_return false;
  }
  co_await secondary->showSecondaryScreenReceiptPage();
  try {
    CustomerFacingDisplayRelay::showSwipeCardOnSecondDisplay();
  } catch (const std::exception& e) {
    qCInfo(lcUi) << "card tender: the customer window did not take the card prompt:" << e.what();
  }

  const QString type = setting.paymentSetting.terminalType;
  if ((type == QLatin1String("magtek") || type == QLatin1String("codepay")) &&
      setting.paymentSetting.magtekSetting == QLatin1String("Current Screen")) {
    // The customer's steps charge the card themselves: no sale starts there either while the
    // order has a card payment in flight.
    const QList<Json> inFlight = co_await payments->inFlightFor(order->id);
    if (!inFlight.isEmpty()) {
      LoadingWidget::dismiss();
      if (context) co_await FailedAlert::show(context, PaymentService::kApprovalInFlight);
      co_return false;
    }
    LoadingWidget::dismiss();
    QPointer<Navigator> nav(context ? Navigator::of(context) : nullptr);
    if (!nav) co_return false;
    const QVariant answer = co_await nav->push(LandscapePosRouter::customerFacingRoute(amount));
    // A page closed without an answer took no payment.
    co_return answer.isValid() && answer.toBool();
  }

  LoadingWidget::dismiss();
  // A MagTek sale shows the pop-up whose Cancel reaches the reader; other terminals take the
  // sale on their own screen.
  if (type == QLatin1String("magtek")) {
    _cardCancelling(false);
    _cardOverlay(new PaymentProcessPopup);
  } else {
    _cardOverlay(BrelmIconWidget::completePaymentOnDevice());
  }
  if (retrying) co_await Clock::instance().sleep(2000);

  const Approval approval = co_await _getCCPayment(amount);
  const std::optional<CreditCardTransaction>& transaction = approval.transaction;
  // The approval is journaled before anything else, then recorded; its answer is the newest
  // word on the order.
  const quint64 ticket = TakingOrder::read()->startCall();
  Order::Ptr recorded;
  if (transaction) recorded = co_await payments->recordApproval(*order, *transaction, approval.localReference);
  if (!(retry.isSet && retry.isSet())) _cardOverlay(nullptr);
  if (!transaction) co_return false;
  if (!recorded) {
    if (context) co_await FailedAlert::show(context, notRecordedText(*transaction, payments->approvalKept()));
    co_return false;
  }
  TakingOrder::read()->updateState(recorded, false, ticket);
  if (type == QLatin1String("magtek") && _cardIsCancelling() && context) co_await InfoAlert::show(context, kCancelRefused);
  co_return true;
}

QString CardTender::notRecordedText(const CreditCardTransaction& transaction, bool kept) {
  if (kept) return kNotRecorded;
  QStringList details;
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

QCoro::Task<CardTender::Approval> CardTender::_getCCPayment(double amount) {
  const QPointer<QWidget> context = _context;
  const RetryTrigger retry = _retry;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) co_return Approval{};
  const PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
  const QString type = setting.paymentSetting.terminalType;
  const qint64 amountCents = DoubleExtension::toCents(amount);
  const CardCharge charge = saleCharge(amountCents, *order, _cardTips());
  const QString reference = chargeReference(Clock::instance().nowMicrosUtc());

  const bool offline = type == QLatin1String("none");
  // Refused before any intent is written: a total of zero, or a sale part below zero.
  if (!offline && !chargeable(charge.amountCents, charge.tipCents)) {
    if (context) co_await FailedAlert::show(context, kNothingToCharge);
    co_return Approval{};
  }
  const double saleAmount = offline ? amount : _cardDollars(charge.amountCents);
  const double tip = _cardDollars(charge.tipCents);
  // The sale's intent is on disk before the terminal is asked anything; no sale starts while
  // the order has a card payment in flight.
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const PaymentService::CardSale sale = co_await payments->openCardSale(*order, reference, saleAmount, tip, type);
  if (!sale.started()) {
    if (context) co_await FailedAlert::show(context, sale.refusal);
    co_return Approval{};
  }

  if (offline) {
    // No terminal: an offline payment of the amount with its tip part, no surcharge.
    PaymentResponse response;
    response.transactionTime = QDateTime::currentDateTime().toString(Qt::ISODateWithMs);
    response.cardType = QStringLiteral("Offline Payment");
    response.saleAmount = amount;
    response.tipAmount = _cardDollars(charge.tipCents);
    response.totalAmount = amount;
    co_return Approval{CreditCardTransaction::fromPaymentResponse(response, 0), sale.localReference};
  }

  PaymentResult result;
  try {
    result = co_await PaymentTerminalService::payCC(reference, saleAmount, tip, order->getOrderType() != QLatin1String("dinein"));
  } catch (const std::exception& e) {
    result = PaymentResult::failure(QString::fromUtf8(e.what()));
  }
  if (result.isSuccess && result.response)
    co_return Approval{CreditCardTransaction::fromPaymentResponse(*result.response, _cardDollars(charge.surchargeCents)),
                       sale.localReference};
  co_await payments->closeCardSale(sale, result);

  if (result.unconfirmed) {
    // The card may have been charged: the sale's entry stays open for whoever settles it.
    if (context) co_await FailedAlert::show(context, result.message);
  } else if (result.isSuccess || result.message.isEmpty()) {
    if (context) co_await FailedAlert::show(context, kUnknownError);
  } else if (type == QLatin1String("magtek") && result.message == kReaderNotReady) {
    if (retry.set) retry.set();
  } else if (result.message == kDisconnected) {
    if (const std::optional<Json> stored = LocalStorage::magtekDevice()) {
      try {
        co_await MagtekService::connect(MagtekDevice::fromJson(*stored));
      } catch (const std::exception& e) {
        qCWarning(lcUi) << "card tender: the card reader did not reconnect:" << e.what();
      }
    }
    co_await Clock::instance().sleep(2000);
    // The reader is connected again: the cashier is told so and tries the payment again.
    _cardOverlay(nullptr);
    if (context)
      if (Navigator* nav = Navigator::of(context))
        co_await nav->showDialog(new MagtekDisconnectAlert,
                                 DialogOptions().dismissible(false).named("MagtekDisconnectAlert"));
  } else if (result.message == kCanceled) {
    _cardOverlay(nullptr);
    if (context) co_await InfoAlert::show(context, result.message);
  } else {
    if (context) co_await FailedAlert::show(context, result.message);
  }
  co_return Approval{};
}

QCoro::Task<bool> CardTender::_doAuthPayment(double amount) {
  const QPointer<QWidget> context = _context;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order) co_return false;
  const QString terminalIp = order->terminalIp.value_or(QString());
  const QString reference = order->ecrRefNum.value_or(QString());
  const QString transactionNum = order->transactionNum.value_or(QString());
  if (reference.isEmpty() || transactionNum.isEmpty()) {
    LoadingWidget::dismiss();
    if (context) co_await FailedAlert::show(context, kNoPreAuth);
    co_return false;
  }
  const qint64 amountCents = DoubleExtension::toCents(amount);
  const CardCharge charge = captureCharge(amountCents, *order, _cardTips());
  if (!chargeable(charge.amountCents, charge.tipCents)) {
    LoadingWidget::dismiss();
    if (context) co_await FailedAlert::show(context, kNothingToCharge);
    co_return false;
  }
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  LoadingWidget::showLoading(i18n("pleaseWait"), LoadingWidget::MaskType::black);
  PaymentResult result;
  try {
    result = co_await PaymentTerminalService::postAuth(terminalIp, reference, transactionNum,
                                                       _cardDollars(charge.amountCents), _cardDollars(charge.tipCents));
  } catch (const std::exception& e) {
    result = PaymentResult::failure(QString::fromUtf8(e.what()));
  }
  const quint64 ticket = TakingOrder::read()->startCall();
  Order::Ptr recorded;
  if (result.isSuccess && result.response)
    recorded = co_await payments->recordApproval(
        *order, CreditCardTransaction::fromPaymentResponse(*result.response, _cardDollars(charge.surchargeCents)));
  LoadingWidget::dismiss();
  if (!result.isSuccess || !result.response) {
    if (context) co_await FailedAlert::show(context, result.message.isEmpty() ? kUnknownError : result.message);
    co_return false;
  }
  if (!recorded) {
    if (context) co_await FailedAlert::show(context, kNotRecorded);
    co_return false;
  }
  const std::shared_ptr<TakingOrder> taking = TakingOrder::read();
  taking->updateState(recorded, false, ticket);
  if (recorded->orderStatus != QLatin1String("paid")) {
    try {
      co_await taking->clearAuth();
    } catch (const std::exception& e) {
      qCWarning(lcUi) << "card tender: the captured authorization stays on the order:" << e.what();
    }
  }
  co_return true;
}

QCoro::Task<bool> CardTender::_doEbtPayment(QString ebtType, double amount) {
  const QPointer<QWidget> context = _context;
  const Order::Ptr order = TakingOrder::read()->state();
  if (!order || DoubleExtension::toCents(amount) <= 0) co_return false;
  const std::shared_ptr<PaymentService> payments = PaymentService::read();
  const QString type = PaymentTerminalService::storedTerminalType();
  const QString reference = chargeReference(Clock::instance().nowMicrosUtc());
  const PaymentService::CardSale sale = co_await payments->openCardSale(*order, reference, amount, 0, type);
  if (!sale.started()) {
    if (context) co_await FailedAlert::show(context, sale.refusal);
    co_return false;
  }
  _cardOverlay(BrelmIconWidget::completePaymentOnDevice());
  PaymentResult result;
  try {
    result = co_await PaymentTerminalService::payEBT(reference, ebtType, amount);
  } catch (const std::exception& e) {
    result = PaymentResult::failure(QString::fromUtf8(e.what()));
  }
  const quint64 ticket = TakingOrder::read()->startCall();
  Order::Ptr recorded;
  std::optional<CreditCardTransaction> transaction;
  if (result.isSuccess && result.response) {
    transaction = CreditCardTransaction::fromPaymentResponse(*result.response, 0);
    if (transaction->transactionType.value_or(QString()).isEmpty()) transaction->transactionType = QStringLiteral("ebt");
    recorded = co_await payments->recordApproval(*order, *transaction, sale.localReference);
  } else {
    co_await payments->closeCardSale(sale, result);
  }
  _cardOverlay(nullptr);
  if (!result.isSuccess || !result.response) {
    if (context) co_await FailedAlert::show(context, result.message.isEmpty() ? kUnknownError : result.message);
    co_return false;
  }
  if (!recorded) {
    if (context) co_await FailedAlert::show(context, notRecordedText(*transaction, payments->approvalKept()));
    co_return false;
  }
  TakingOrder::read()->updateState(recorded, false, ticket);
  co_return true;
}

}  // namespace landscape
