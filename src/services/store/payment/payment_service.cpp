#include "services/store/payment/payment_service.h"

#include <algorithm>
#include <atomic>

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QPointer>
#include <QUuid>
#include <stdexcept>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/store/payment/card_order_approvals.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/alert_sink.h"
#include "utils/json.h"
#include "utils/math_utils.h"
#include "utils/translation_hook.h"

Q_LOGGING_CATEGORY(lcPosPayment, "pos.payment")

namespace {

double cents(double dollars) { return DoubleExtension::roundToPrecision(dollars); }

void reportCrash(const QString& text) { spawn(FirebaseCrashlyticsUtils::recordError(text), nullptr); }

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The cashier's word for a sale the terminal approved after the page gave up on it.
QString lateApprovalText(const PaymentResponse& answer) {
  QString card = answer.cardType.value_or(QString()).trimmed();
  const QString last = answer.cardNum.value_or(QString()).right(4);
  if (!last.isEmpty()) card += (card.isEmpty() ? QString() : QStringLiteral(" ")) + last;
  QString text = TranslationHook::tr(QStringLiteral("payment.lateApproval"));
  text.replace(QStringLiteral("{amount}"), MathUtils::currencyFormat(answer.totalAmount));
  text.replace(QStringLiteral("{card}"), card.isEmpty() ? QStringLiteral("-") : card);
  return text;
}

}  // namespace

PaymentService::PaymentService(std::shared_ptr<PaymentOrderHost> host, std::shared_ptr<PaymentPrinter> printer,
                               CardApprovalJournal journal, QObject* parent)
    : StateHolder(parent),
      _host(host ? std::move(host) : PaymentOrderHost::installed()),
      _printer(printer ? std::move(printer) : PaymentPrinter::installed()),
      _journal(std::move(journal)),
      _claimOwner(QString::number(QCoreApplication::applicationPid()) + u'-' +
                  QUuid::createUuid().toString(QUuid::WithoutBraces)) {}

void PaymentService::defineProvider() {
  // A terminal's late answer to a sale it did not confirm goes to that sale's open entry.
  setLateSaleAnswerSink([](const QString& terminalType, const QString& reference, const PaymentResponse& answer) {
    Json kept = Json::object();
    kept["terminalType"] = terminalType.toStdString();
    kept["transactionNumber"] = answer.transactionNumber.value_or(QString()).toStdString();
    kept["authCode"] = answer.authCode.value_or(QString()).toStdString();
    kept["cardNum"] = answer.cardNum.value_or(QString()).toStdString();
    kept["cardType"] = answer.cardType.value_or(QString()).toStdString();
    kept["totalAmount"] = answer.totalAmount;
    kept["tipAmount"] = answer.tipAmount;
    CardApprovalJournal().later([reference, kept](CardApprovalJournal& journal) {
      return journal.noteLateAnswer(reference, kept);
    });
    // The cashier hears of it at once: the card is charged, the payment goes onto its order by
    // itself, and the order is not to be charged again. The resend that records it starts now
    // (it asks the store first whether it holds the sale already).
    AlertSink::info(lateApprovalText(answer));
    if (Providers::exists(providerName)) {
      const std::shared_ptr<PaymentService> service = read();
      spawn(service->sendUnrecordedApprovals(), service.get());
    }
  });
  Providers::define(providerName, [] {
    auto service = std::make_shared<PaymentService>();
    spawn(service->sendUnrecordedApprovals(), service.get());
    // The card orders' approvals a closed or killed program left unrecorded.
    spawn(CardOrderApprovals::resendAll(CardApprovalJournal()), service.get());
    return service;
  });
}

std::shared_ptr<PaymentService> PaymentService::read() { return Providers::read<PaymentService>(providerName); }

namespace {
std::atomic<bool> g_testModeAllowed{false};
}  // namespace

void PaymentService::allowTestMode(bool allowed) { g_testModeAllowed = allowed; }
bool PaymentService::testModeAllowed() { return g_testModeAllowed; }
bool PaymentService::testModeOn() { return testModeAllowed() && LocalStorage::creditCardTestMode(); }

void PaymentService::setCardResponse(PaymentResponse::Ptr response) {
  _cardResponse = std::move(response);
  emit cardResponseChanged();
}

// --- surcharge -----------------------------------------------------------------------

double PaymentService::surchargeOf(const Order& order, const TipsSetting& setting) {
  if (setting.paymentAdjustmentType != 0) return 0;
  if (setting.ccSurchargeFlag != 0) return cents(setting.ccSurchargeValue);
  return cents((order.getChargeAmount() - order.getTipsRemaining()) * setting.ccSurchargeValue / 100);
}

QCoro::Task<double> PaymentService::getSurcharge() {
  const std::shared_ptr<const Data> data = DataService::storeData();
  if (!data) throw std::runtime_error("no store data");
  const Order::Ptr order = _host->currentOrder();
  if (!order) throw std::runtime_error("no current order");
  // A store without a tips setting has set no surcharge either.
  if (!data->tipsSetting) co_return 0.0;
  const double surcharge = surchargeOf(*order, *data->tipsSetting);
  co_return surcharge;
}

// --- charging ------------------------------------------------------------------------

// --- completing ----------------------------------------------------------------------

QCoro::Task<bool> PaymentService::completeCreditCardPayment(std::optional<QString> signature) {
  QPointer<PaymentService> self(this);
  bool paid = false;
  bool failed = false;
  try {
    paid = co_await _complete(signature);
  } catch (const std::exception& error) {
    failed = true;
    qCWarning(lcPosPayment) << "card payment not completed:" << error.what();
  }
  // The completion ran: whatever steps it left are the replay's from now on.
  if (self) _completionOpen = false;
  if (failed) reportCrash(QStringLiteral("Complete Credit Card Payment Failed"));
  co_return paid;
}

QCoro::Task<bool> PaymentService::_complete(std::optional<QString> signature) {
  QPointer<PaymentService> self(this);
  bool recorded = co_await createCreditCardTransaction(signature);
  if (!self) co_return false;
  if (!recorded) {
    LogService::info(QStringLiteral("createCreditCardTransaction retry"));
    co_await Clock::instance().sleep(kRetryDelayMs);
    if (!self) co_return false;
    recorded = co_await createCreditCardTransaction(signature);
    if (!self) co_return false;
    if (!recorded) throw std::runtime_error("the card transaction was not recorded");
  }
  const Order::Ptr order = _lastRecordedOrder;
  const bool paid = order && (order->orderStatus == QLatin1String("paid") || order->orderStatus == QLatin1String("closed"));
  LogService::info(QStringLiteral("complete credit card payment ") + boolText(paid));
  if (paid) {
    // The paid order's kitchen send, its table and its lock are the caller's to finish
    // (OrderSession::completeCardSale): the kitchen hears of it by the one send road.
    FirebaseAnalyticsUtils::logPurchase(order->toJson());
  } else {
    spawn(_host->unlockOrder(), this);
    LogService::info(QStringLiteral("unlock order"));
  }
  setCardResponse(nullptr);
  co_return paid;
}

// --- cash ------------------------------------------------------------------------------

QCoro::Task<> PaymentService::adjustTip(double amount) {
  QPointer<PaymentService> self(this);
  const Order::Ptr order = co_await OrderPaymentApi().cashTip(amount);
  if (!self) co_return;
  _host->setCurrentOrder(order);
  emit changed();
}

QCoro::Task<PaymentService::CounterCash> PaymentService::makeCounterCashPayment(bool directSend, QString orderId,
                                                                             KitchenSendStep kitchenSend) {
  QPointer<PaymentService> self(this);
  LogService::info(QStringLiteral("kioskMakeCashPayment - orderId ") + orderId + QStringLiteral(", directSend - ") +
                   boolText(directSend));
  CounterCash cash;
  if (directSend) {
    // The kitchen hears of the order by the caller's send (the one send road, above this layer).
    cash.taken = kitchenSend ? co_await kitchenSend() : false;
  } else {
    cash.taken = co_await _host->holdOrder();
  }
  if (!self || !cash.taken) co_return cash;
  // The store has the order now: whatever follows is finished, here or in the background, and
  // never turns the checkout into a failure (the guest would check out again and the order
  // would go to the kitchen, or be held, twice).
  Order::Ptr order;
  try {
    order = co_await _host->getOrderById(orderId);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "the counter's cash order was not read back:" << error.what();
  }
  if (!self) co_return cash;
  if (order) {
    _host->setCurrentOrder(order);
    emit changed();
    try {
      cash.printed = co_await _printer->printOrder(order);
    } catch (const std::exception& error) {
      qCWarning(lcPosPayment) << "the counter's cash receipt was not printed:" << error.what();
    }
    if (!self) co_return cash;
  }
  try {
    cash.unlocked = co_await _host->unlockOrder();
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "the counter's cash order was not let go:" << error.what();
  }
  if (!self) co_return cash;
  if (!order || !cash.unlocked) {
    cash.finishing = true;
    LogService::info(QStringLiteral("kioskMakeCashPayment - finishing in the background, orderId ") + orderId);
    finishCounterCash({.orderId = orderId, .print = !order, .unlock = !cash.unlocked});
  }
  co_return cash;
}

void PaymentService::finishCounterCash(CounterCashFinish finish) {
  if (!finish.print && !finish.unlock) return;
  if (finish.tries >= kCounterCashTries) {
    LogService::info(QStringLiteral("kioskMakeCashPayment - not finished, orderId ") + finish.orderId +
                     QStringLiteral(", printed - ") + boolText(!finish.print) + QStringLiteral(", unlocked - ") +
                     boolText(!finish.unlock));
    return;
  }
  const QPointer<PaymentService> self(this);
  Clock::instance().singleShot(finish.waitMs, this, [self, finish] {
    if (self) spawn(self->_counterCashTry(finish), self);
  });
}

QCoro::Task<> PaymentService::_counterCashTry(CounterCashFinish finish) {
  QPointer<PaymentService> self(this);
  const QString orderId = finish.orderId;
  if (finish.print) {
    Order::Ptr order;
    try {
      order = co_await OrderApi().getOrderById(orderId);
    } catch (const std::exception& error) {
      qCWarning(lcPosPayment) << "the counter's cash order is still not read back:" << error.what();
    }
    if (!self) co_return;
    if (order && order->id == orderId) {
      bool printed = false;
      try {
        printed = co_await _printer->printOrder(order);
      } catch (const std::exception& error) {
        qCWarning(lcPosPayment) << "the counter's cash receipt was not printed:" << error.what();
      }
      if (!self) co_return;
      if (!printed) qCWarning(lcPosPayment) << "the counter's cash receipt was refused by the printer";
      finish.print = false;
    }
  }
  if (finish.unlock) {
    // Another order opened here since holds this terminal's lock now: nothing to give back.
    const Order::Ptr current = _host->currentOrder();
    if (current && current->id != orderId) {
      finish.unlock = false;
    } else {
      try {
        finish.unlock = !co_await _host->unlockOrder();
      } catch (const std::exception& error) {
        qCWarning(lcPosPayment) << "the counter's cash order is still not let go:" << error.what();
      }
      if (!self) co_return;
    }
  }
  ++finish.tries;
  finish.waitMs *= 2;
  finishCounterCash(std::move(finish));
}

// --- the retry of unrecorded approvals ---------------------------------------------------

void PaymentService::_armResendRetry() {
  if (_resendRetry.isActive()) return;
  const QPointer<PaymentService> self(this);
  _resendRetry = Clock::instance().singleShot(_resendRetryMs, this, [self] {
    if (!self) return;
    self->_resendRetry = TimerHandle();
    spawn(self->_resendRetryDue(), self.data());
  });
}

QCoro::Task<> PaymentService::_resendRetryDue() {
  QPointer<PaymentService> self(this);
  // A resend under way looks again when it ends.
  if (_replaying) co_return;
  // A sale at its terminal records its own approval, and so does a completion whose page has
  // not asked the store server yet (the guest still signing): wait for them.
  bool waitForSale = saleUnderWay();
  if (!waitForSale && _completionOpen && !_cardSaleKey.isEmpty()) {
    auto pendingRead = _journal.later([](CardApprovalJournal& journal) { return journal.pendingEntries(); });
    const QList<CardApprovalJournal::Pending> pending = co_await pendingRead;
    if (!self) co_return;
    for (const CardApprovalJournal::Pending& entry : pending)
      if (entry.key == _cardSaleKey && !entry.sent) waitForSale = true;
  }
  if (waitForSale) {
    _armResendRetry();
    co_return;
  }
  _resendRetryMs = std::min(_resendRetryMs * 2, kResendRetryMaxMs);
  co_await sendUnrecordedApprovals();
}

QCoro::Task<> PaymentService::_afterResend() {
  QPointer<PaymentService> self(this);
  auto pendingRead = _journal.later([](CardApprovalJournal& journal) { return journal.pendingEntries(); });
  const QList<CardApprovalJournal::Pending> pending = co_await pendingRead;
  if (!self) co_return;
  bool left = false;
  // A card order's approvals go by the card orders' own resend.
  for (const CardApprovalJournal::Pending& entry : pending) left = left || !CardOrderApprovals::isCardOrderEntry(entry.body);
  if (!left) {
    // A receipt no printer took yet is tried again too.
    auto followUpsRead = _journal.later([](CardApprovalJournal& journal) { return journal.followUps(); });
    const QList<CardApprovalJournal::FollowUp> followUps = co_await followUpsRead;
    if (!self) co_return;
    for (const CardApprovalJournal::FollowUp& followUp : followUps)
      left = left || followUp.has(CardApprovalJournal::kStepReceipt);
  }
  if (left) {
    _armResendRetry();
  } else {
    _resendRetry.cancel();
    _resendRetryMs = kResendRetryMs;
  }
}
