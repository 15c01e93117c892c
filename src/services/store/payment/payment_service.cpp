#include "services/store/payment/payment_service.h"

#include <atomic>

#include <QLoggingCategory>
#include <QPointer>
#include <stdexcept>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/api_service/api_service.h"
#include "services/http/log/log_service.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/card_order_approvals.h"
#include "models/store/data/data.h"
#include "services/store/data/data_service.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/translation_hook.h"

Q_LOGGING_CATEGORY(lcPosPayment, "pos.payment")

namespace {

double cents(double dollars) { return DoubleExtension::roundToPrecision(dollars); }

void reportCrash(const QString& text) { spawn(FirebaseCrashlyticsUtils::recordError(text), nullptr); }

QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

}  // namespace

PaymentService::PaymentService(std::shared_ptr<PaymentOrderHost> host, std::shared_ptr<PaymentPrinter> printer,
                               CardApprovalJournal journal, QObject* parent)
    : StateHolder(parent),
      _host(host ? std::move(host) : PaymentOrderHost::installed()),
      _printer(printer ? std::move(printer) : PaymentPrinter::installed()),
      _journal(std::move(journal)) {}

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

QCoro::Task<PaymentProcessResult> PaymentService::makeTabletCreditCardPayment(std::optional<double> tip) {
  const double given = tip.value_or(0.0);
  co_return co_await makeCreditCardPayment(given);
}

QCoro::Task<PaymentProcessResult> PaymentService::makeCreditCardPayment(std::optional<double> tip) {
  const Order::Ptr order = _host->currentOrder();
  const QString reference = order ? order->id.left(16) : QString();
  try {
    PaymentProcessResult result = co_await _charge(tip);
    co_return result;
  } catch (const std::exception& error) {
    reportCrash(QStringLiteral("Make Credit Card Payment Failed - orderId: ") + reference);
    LogService::info(QStringLiteral("payment API exception ") + reference + QStringLiteral(" : ") +
                     QString::fromUtf8(error.what()));
  }
  PaymentProcessResult failed;
  failed.message = TranslationHook::tr(kSomethingWrongKey);
  co_return failed;
}

QCoro::Task<PaymentProcessResult> PaymentService::_charge(std::optional<double> tip) {
  QPointer<PaymentService> self(this);
  // Approvals still waiting for the store server go first, so a sale never hides one.
  co_await sendUnrecordedApprovals();
  if (!self) throw std::runtime_error("payment service gone");

  const Order::Ptr order = _host->currentOrder();
  if (!order) throw std::runtime_error("no current order");
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  const QString terminalType = setting ? setting->paymentSetting.terminalType : QString();
  const bool testMode = testModeOn();

  const double surcharge = co_await getSurcharge();
  if (!self) throw std::runtime_error("payment service gone");
  const double tipAmount = tip.value_or(order->tipsAmount);

  const QString reference = order->id.left(terminalType == QLatin1String("adyenTerminal") ? 10 : 16);
  const double amount = cents(order->subtotalAmount + order->totalTaxAmount + surcharge + order->gratutityAmount +
                              order->serviceChargeAmount);
  // On disk before the terminal is asked anything; refused while the order has a card payment
  // in flight.
  const QString saleTerminal = testMode ? QStringLiteral("test") : terminalType;
  const CardSale sale = co_await openCardSale(*order, reference, amount, tipAmount, saleTerminal);
  if (!self) throw std::runtime_error("payment service gone");
  if (!sale.started()) {
    PaymentProcessResult refused;
    refused.message = sale.refusal;
    co_return refused;
  }

  PaymentResponse::Ptr response;
  if (testMode) {
    co_await Clock::instance().sleep(kTestModeDelayMs);
    if (!self) throw std::runtime_error("payment service gone");
    response = std::make_shared<PaymentResponse>();
    response->statusID = PaymentResponse::kApproved;
    response->additionalInfo = QString();
    response->nameOnCard = QStringLiteral("Brelmpos");
    response->saleAmount = cents(order->subtotalAmount + order->totalTaxAmount + surcharge);
    response->totalAmount = cents(order->subtotalAmount + order->totalTaxAmount + surcharge +
                                  order->gratutityAmount + order->serviceChargeAmount);
    response->tipAmount = tipAmount;
    response->authCode = QStringLiteral("000000");
    response->cardNum = QStringLiteral("1234");
    response->ecrRefNum = order->id.left(16);
    response->terminalIP = QStringLiteral("0.0.0.0");
    response->terminalPort = terminalType == QLatin1String("pax") ? QStringLiteral("10009") : QStringLiteral("8443");
    response->transactionNumber = QString::number(order->sequenceNumber.value_or(0));
    response->expDate = QStringLiteral("12/25");
    response->cardType = QStringLiteral("VISA");
    co_await _journalApproval(*order, response, surcharge, sale.localReference);
    if (!self) throw std::runtime_error("payment service gone");
    setCardResponse(response);
    _cardSaleReference = sale.localReference;
  } else {
    if (!setting) {
      const PaymentResult none = PaymentResult::failure(QStringLiteral("no payment setting"));
      co_await closeCardSale(sale, none);
      throw std::runtime_error("no payment setting stored");
    }
    const QString relayType = terminalType == QLatin1String("adyenTerminal") ? QStringLiteral("adyen") : terminalType;
    const PaymentTerminalApi api(relayType);
    PaymentResult result;
    try {
      result = co_await api.payCC(reference, false, amount, tipAmount);
    } catch (const HttpError& error) {
      // A timeout or a dropped connection after the sale went out: the outcome is unknown; a
      // terminal that could not be reached charged nothing.
      if (saleMayHaveReachedTerminal(error)) {
        result = PaymentResult::notConfirmed();
      } else {
        result = PaymentResult::failure(error.message());
      }
    } catch (const std::exception& error) {
      result = PaymentResult::notConfirmed();
      LogService::error(QStringLiteral("card sale ended without an answer: ") + QString::fromUtf8(error.what()));
    }
    if (!self) throw std::runtime_error("payment service gone");
    if (!(result.isSuccess && result.response && result.response->isApproved())) {
      // An answer that is no approval (a duplicate) settles the sale like a decline.
      const PaymentResult answer = result.isSuccess && result.response ? PaymentResult::failure(QString()) : result;
      co_await closeCardSale(sale, answer);
      if (!self) throw std::runtime_error("payment service gone");
    }
    if (result.unconfirmed) {
      // The card may have been charged: kept as an open sale, reported as not confirmed.
      PaymentProcessResult unknown;
      unknown.message = result.message;
      co_return unknown;
    }
    if (!result.isSuccess && !result.message.isEmpty()) {
      PaymentProcessResult refused;
      refused.message = result.message;
      co_return refused;
    }
    if (!result.response) {
      PaymentProcessResult refused;
      refused.message = TranslationHook::tr(kSomethingWrongKey);
      co_return refused;
    }
    response = result.response;
    // Kept on disk before anything else runs: from here on a crash, a sign-out or a missing
    // setting cannot lose the approval.
    if (response->isApproved()) {
      co_await _journalApproval(*order, response, surcharge, sale.localReference);
      if (!self) throw std::runtime_error("payment service gone");
    }
    setCardResponse(response);
    _cardSaleReference = sale.localReference;
  }

  PaymentProcessResult answer;
  if (response->isApproved()) {
    LogService::info(QStringLiteral("credit card payment go through, go to signature page"));
    answer.isSuccess = true;
    co_return answer;
  }
  LogService::info(QStringLiteral("credit card payment got duplicate transaction, go to signature page"));
  LogService::info(response->toString());  // the masked text form
  answer.message = response->message.value_or(QString());
  co_return answer;
}

// --- completing ----------------------------------------------------------------------

QCoro::Task<bool> PaymentService::completeCreditCardPayment(std::optional<QString> signature) {
  try {
    const bool paid = co_await _complete(signature);
    co_return paid;
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "card payment not completed:" << error.what();
  }
  reportCrash(QStringLiteral("Complete Credit Card Payment Failed"));
  co_return false;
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
    FirebaseAnalyticsUtils::logPurchase(order->toJson());
    const QString mode = LocalStorage::posMode();
    if (mode == QLatin1String("tablet_order")) {
      LogService::info(QStringLiteral("before send to kitchen"));
      co_await _host->sendNew();
      if (!self) co_return paid;
      LogService::info(QStringLiteral("after send to kitchen"));
      if (LocalStorage::tabletOrderSetting().mode == QLatin1String("staffOrder")) {
        co_await _host->clearTableOfOrder(order->id);
        if (!self) co_return paid;
      }
    } else if (mode == QLatin1String("kiosk")) {
      LogService::info(QStringLiteral("before send to kitchen"));
      co_await _host->sendAll();
      if (!self) co_return paid;
      LogService::info(QStringLiteral("after send to kitchen"));
    }
  }
  spawn(_host->unlockOrder(), this);
  LogService::info(QStringLiteral("unlock order"));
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

QCoro::Task<bool> PaymentService::kioskMakeCashPayment(bool directSend, QString orderId) {
  const CounterCash cash = co_await makeCounterCashPayment(directSend, std::move(orderId));
  co_return cash.taken;
}

QCoro::Task<PaymentService::CounterCash> PaymentService::makeCounterCashPayment(bool directSend, QString orderId) {
  QPointer<PaymentService> self(this);
  LogService::info(QStringLiteral("kioskMakeCashPayment - orderId ") + orderId + QStringLiteral(", directSend - ") +
                   boolText(directSend));
  CounterCash cash;
  if (directSend) {
    cash.taken = co_await _host->sendAll();
  } else {
    cash.taken = co_await _host->holdOrder();
  }
  if (!self || !cash.taken) co_return cash;
  const Order::Ptr order = co_await _host->getOrderById(orderId);
  if (!self) co_return cash;
  if (!order) throw std::runtime_error("the paid order did not come back");
  _host->setCurrentOrder(order);
  emit changed();
  cash.printed = co_await _printer->printOrder(order);
  if (!self) co_return cash;
  cash.unlocked = co_await _host->unlockOrder();
  co_return cash;
}
