// The payment service's card sale: the one road from a tap to the terminal and to the store
// server's record of the payment.
#include "services/store/payment/payment_service.h"

#include <QLoggingCategory>
#include <QPointer>
#include <exception>
#include <stdexcept>
#include <variant>

#include "local_storage/local_storage.h"
#include "models/store/data/data.h"
#include "services/http/log/log_service.h"
#include "services/http/api_service/order_api/order_api.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/data/data_service.h"
#include "services/store/payment/kept_writes.h"
#include "services/store/payment/tender_gate.h"
#include "utils/async/clock.h"
#include "utils/async/signal_wait.h"

Q_DECLARE_LOGGING_CATEGORY(lcPosPayment)

namespace {

CardSale::Result notStarted(CardSale::Result result, const QString& key) {
  result.outcome = CardSale::Outcome::notStarted;
  result.reasonKey = key;
  LogService::info(QStringLiteral("card sale not started: ") + key);
  return result;
}

bool paidOrClosed(const Order& order) {
  return order.orderStatus == QLatin1String("paid") || order.orderStatus == QLatin1String("closed");
}

// The made-up approval of the card test mode, for the amounts of the charge.
PaymentResponse::Ptr testApproval(const QString& reference, const QString& transactionNumber,
                                  const QString& terminalType, double sale, double tip) {
  auto response = std::make_shared<PaymentResponse>();
  response->statusID = PaymentResponse::kApproved;
  response->additionalInfo = QString();
  response->nameOnCard = QStringLiteral("Brelmpos");
  response->saleAmount = sale;
  response->totalAmount = sale + tip;
  response->tipAmount = tip;
  response->authCode = QStringLiteral("000000");
  response->cardNum = QStringLiteral("1234");
  response->ecrRefNum = reference;
  response->terminalIP = QStringLiteral("0.0.0.0");
  response->terminalPort = terminalType == QLatin1String("pax") ? QStringLiteral("10009") : QStringLiteral("8443");
  response->transactionNumber = transactionNumber;
  response->expDate = QStringLiteral("12/25");
  response->cardType = QStringLiteral("VISA");
  return response;
}

// The approval of a card taken on a machine of the staff's own, with no terminal to ask.
PaymentResponse::Ptr offlineApproval(double sale, double tip) {
  auto response = std::make_shared<PaymentResponse>();
  response->statusID = PaymentResponse::kApproved;
  response->transactionTime = Clock::instance().now().toText();
  response->cardType = QStringLiteral("Offline Payment");
  response->saleAmount = sale;
  response->tipAmount = tip;
  response->totalAmount = sale + tip;
  return response;
}

// What a terminal's failure says of the sale: a terminal that was not reached charged nothing;
// one that may have taken the sale, or a driver that failed on its own, leaves the outcome open.
PaymentResult answerOfFailedAsk(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const HttpError& error) {
    return saleMayHaveReachedTerminal(error)
               ? PaymentResult::notConfirmed()
               : PaymentResult::failure(error.message(), {}, PaymentResult::DeclineKind::notReached);
  } catch (const std::exception& error) {
    LogService::error(QStringLiteral("card sale ended without an answer: ") + QString::fromUtf8(error.what()));
  }
  return PaymentResult::notConfirmed();
}

}  // namespace

QCoro::Task<PaymentResult> PaymentService::askTerminalForSale(TerminalSale sale) {
  const double amount = CardSale::dollarsOf(sale.charged.saleCents());
  const double tip = CardSale::dollarsOf(sale.charged.tipCents);
  if (sale.testMode) {
    co_await Clock::instance().sleep(kTestModeDelayMs);
    co_return PaymentResult::success(
        testApproval(sale.reference, sale.testTransactionNumber, sale.terminalType, amount, tip));
  }
  if (sale.offline) co_return PaymentResult::success(offlineApproval(amount, tip));
  const QString relayType =
      sale.terminalType == QLatin1String("adyenTerminal") ? QStringLiteral("adyen") : sale.terminalType;
  PaymentResult answer;
  try {
    const PaymentTerminalApi api(relayType);
    answer = co_await api.payCC(sale.reference, sale.terminalAsks, amount, tip, sale.invoiceNumber);
  } catch (const std::exception&) {
    answer = answerOfFailedAsk(std::current_exception());
  }
  co_return answer;
}

QCoro::Task<CardSale::Result> PaymentService::charge(CardSale::Ask ask) {
  try {
    CardSale::Result result = co_await _chargeChecked(std::move(ask));
    co_return result;
  } catch (const std::exception& error) {
    // Only the steps before the terminal throw: nothing was charged.
    qCWarning(lcPosPayment) << "card sale not started:" << error.what();
  }
  co_return notStarted(CardSale::Result(), kSomethingWrongKey);
}

QCoro::Task<CardSale::Result> PaymentService::_chargeChecked(CardSale::Ask ask) {
  QPointer<PaymentService> self(this);
  CardSale::Result result;
  if (ask.orderId.isEmpty()) co_return notStarted(result, CardSale::kOrderNotReadKey);

  // Approvals still waiting for the store server go first, so a sale never hides one; a resend
  // already under way (the one a page starts as it opens) is waited for, so that the order read
  // below shows what it recorded.
  while (_replaying) {
    co_await waitForSignal(this, &PaymentService::resendEnded, -1);
    if (!self) throw std::runtime_error("payment service gone");
  }
  co_await sendUnrecordedApprovals();
  if (!self) throw std::runtime_error("payment service gone");

  auto entering = TenderGate::enter(ask.orderId, TenderGate::Tender::card, _journal);
  std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
  if (!self) throw std::runtime_error("payment service gone");
  if (const QString* refusal = std::get_if<QString>(&entered)) co_return notStarted(result, *refusal);
  const TenderGate::Pass pass = std::move(std::get<TenderGate::Pass>(entered));

  // The order as the store server holds it now (another terminal may have paid it), locked
  // again for this terminal, which the payment is recorded on.
  Order::Ptr order;
  try {
    order = co_await _host->getOrderById(ask.orderId);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "the order was not read again before a card sale:" << error.what();
  }
  if (!self) throw std::runtime_error("payment service gone");
  if (!order || order->id != ask.orderId) co_return notStarted(result, CardSale::kOrderNotReadKey);
  result.order = order;
  if (paidOrClosed(*order)) co_return notStarted(result, CardSale::kOrderPaidKey);
  if (order->orderStatus != QLatin1String("open") && order->orderStatus != QLatin1String("deposit"))
    co_return notStarted(result, CardSale::kNothingDueKey);
  if (CardSale::centsOf(order->getChargeAmount()) <= 0) co_return notStarted(result, CardSale::kNothingDueKey);
  using Kind = CardSale::Ask::Kind;
  // A capture takes the hold the order holds now, as the store server gave it.
  const QString holdReference = order->ecrRefNum.value_or(QString());
  const QString holdNumber = order->transactionNum.value_or(QString());
  if (ask.kind == Kind::capture && (holdReference.isEmpty() || holdNumber.isEmpty()))
    co_return notStarted(result, CardSale::kNoPreAuthKey);

  // What the record of an approval needs is there before the card is charged.
  if (!recordable()) co_return notStarted(result, CardSale::kNotSetUpKey);
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  const QString terminalType = setting ? setting->paymentSetting.terminalType : QString();
  const bool testMode = testModeOn();
  if (!testMode && !setting) co_return notStarted(result, CardSale::kNotSetUpKey);
  const bool offline = !testMode && ask.offlineWithoutTerminal && ask.kind == Kind::sale &&
                       ask.device == CardSale::Ask::Device::staff && terminalType == QLatin1String("none");

  const std::shared_ptr<const Data> data = DataService::storeData();
  const std::optional<TipsSetting> tips = data ? data->tipsSetting : std::nullopt;
  CardCharge charged;
  if (ask.kind == Kind::ebt) {
    // The benefits pay the typed part of the balance as it stands: no tip, no surcharge.
    charged.baseCents = std::min(std::max<qint64>(0, ask.typedCents.value_or(0)),
                                 std::max<qint64>(0, CardSale::centsOf(order->getChargeAmount())));
  } else {
    charged = CardSale::chargeOf(*order, ask.typedCents, ask.tipCents, offline ? std::nullopt : tips);
  }
  result.charged = charged;
  // A balance of tips alone is charged as the tip (no sale part); nothing at all never is.
  if (charged.baseCents < 0 || charged.amountCents() <= 0) co_return notStarted(result, CardSale::kNothingDueKey);
  const double amount = CardSale::dollarsOf(charged.saleCents());
  const double tip = CardSale::dollarsOf(charged.tipCents);
  const double surcharge = CardSale::dollarsOf(charged.surchargeCents);

  const QString reference = ask.kind == Kind::capture
                                ? holdReference
                                : order->id.left(terminalType == QLatin1String("adyenTerminal") ? 10 : 16);
  // On disk before the terminal is asked anything. (Every argument is named: a temporary made
  // inside a co_await's expression is destroyed twice by the compiler.)
  const QString saleTerminal = testMode ? QStringLiteral("test")
                               : ask.kind == Kind::capture ? PaymentTerminalService::preAuthTerminalType(holdNumber)
                                                           : terminalType;
  const OpenedSale sale = co_await openCardSale(*order, reference, amount, tip, saleTerminal);
  if (!self) throw std::runtime_error("payment service gone");
  if (!sale.started())
    co_return notStarted(result, sale.refusal == kApprovalInFlight ? TenderGate::kMoneyInFlightKey
                                                                   : CardSale::kJournalUnavailableKey);
  result.saleKey = sale.localReference;
  LogService::info(QStringLiteral("card sale asked of the terminal - orderId: ") + order->id +
                   QStringLiteral(", cents: ") + QString::number(charged.amountCents()));

  // From here on nothing throws: whatever happens, the sale ends as one of the outcomes.
  PaymentResult answer;
  if (ask.kind == Kind::sale || testMode) {
    TerminalSale terminalSale;
    terminalSale.reference = reference;
    terminalSale.charged = charged;
    terminalSale.terminalType = terminalType;
    terminalSale.testMode = testMode;
    terminalSale.offline = offline;
    terminalSale.terminalAsks =
        ask.device == CardSale::Ask::Device::staff && order->getOrderType() != QLatin1String("dinein");
    terminalSale.invoiceNumber = CardSale::invoiceNumberOf(*order);
    terminalSale.testTransactionNumber = QString::number(order->sequenceNumber.value_or(0));
    answer = co_await askTerminalForSale(std::move(terminalSale));
  } else {
    const QString relayType = terminalType == QLatin1String("adyenTerminal") ? QStringLiteral("adyen") : terminalType;
    try {
      if (ask.kind == Kind::capture) {
        // To the terminal that took the hold.
        const QString hold = holdNumber;
        const QString terminalIp = order->terminalIp.value_or(QString());
        answer = co_await PaymentTerminalService::postAuth(terminalIp, reference, hold, amount, tip);
      } else {
        const PaymentTerminalApi api(relayType);
        const QString ebtType = ask.ebtType;
        answer = co_await api.payEBT(reference, ebtType, amount);
      }
    } catch (const std::exception&) {
      answer = answerOfFailedAsk(std::current_exception());
    }
  }
  if (!self) {
    // The intent stays open in the journal: the card may have been charged.
    result.outcome = CardSale::Outcome::unconfirmed;
    result.reasonKey = CardSale::kUnconfirmedKey;
    co_return result;
  }

  const bool approved = answer.isSuccess && answer.response && answer.response->isApproved();
  if (!approved) {
    // An answer that is no approval (a duplicate) settles the sale like a decline.
    const PaymentResult closing = answer.isSuccess && answer.response ? PaymentResult::failure(QString()) : answer;
    co_await closeCardSale(sale, closing);
    const CardSale::Result told = CardSale::notApproved(answer);
    result.outcome = told.outcome;
    result.reasonKey = told.reasonKey;
    result.decline = told.decline;
    result.terminalMessage = told.terminalMessage;
    if (result.outcome == CardSale::Outcome::unconfirmed) co_return result;
    LogService::info(QStringLiteral("card sale declined - orderId: ") + order->id + QStringLiteral(": ") +
                     (answer.isSuccess && answer.response ? answer.response->message.value_or(QString()) : answer.message));
    co_return result;
  }

  // Kept on disk before anything else runs: from here on a crash, a sign-out or a missing
  // setting cannot lose the approval.
  const PaymentResponse::Ptr response = answer.response;
  const bool guestDevice = ask.device == CardSale::Ask::Device::selfOrder;
  if (ask.kind == Kind::ebt && response->transactionType.value_or(QString()).isEmpty())
    response->transactionType = QStringLiteral("ebt");
  co_await _journalApproval(*order, response, surcharge, sale.localReference, guestDevice);
  if (!self) {
    result.outcome = CardSale::Outcome::approvedNotRecorded;
    result.reasonKey = CardSale::kNotRecordedKey;
    co_return result;
  }
  setCardResponse(response);
  _cardSaleReference = sale.localReference;
  _cardSaleSurcharge = surcharge;
  _journaledResponse = _approvalKept ? response : nullptr;
  if (!ask.recordNow) {
    result.outcome = CardSale::Outcome::approvedNotRecorded;
    co_return result;
  }
  bool recorded = false;
  try {
    recorded = co_await createCreditCardTransaction(std::nullopt);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "card approval not recorded; the journal keeps it:" << error.what();
  }
  if (!self) {
    result.outcome = recorded ? CardSale::Outcome::approvedRecorded : CardSale::Outcome::approvedNotRecorded;
    result.reasonKey = recorded ? QString() : CardSale::kNotRecordedKey;
    co_return result;
  }
  if (recorded) {
    result.outcome = CardSale::Outcome::approvedRecorded;
    result.order = _lastRecordedOrder;
  } else {
    result.outcome = CardSale::Outcome::approvedNotRecorded;
    result.reasonKey = CardSale::kNotRecordedKey;
  }
  co_return result;
}

bool PaymentService::holdWaiting(const QString& orderId) {
  return !orderId.isEmpty() && KeptWrites(kKeptHoldsFile).contains(orderId);
}

QCoro::Task<CardSale::Result> PaymentService::hold(QString orderId, qint64 cents) {
  try {
    CardSale::Result result = co_await _holdChecked(std::move(orderId), cents);
    co_return result;
  } catch (const std::exception& error) {
    // Only the steps before the terminal throw: nothing is held.
    qCWarning(lcPosPayment) << "card hold not started:" << error.what();
  }
  co_return notStarted(CardSale::Result(), kSomethingWrongKey);
}

QCoro::Task<CardSale::Result> PaymentService::_holdChecked(QString orderId, qint64 cents) {
  QPointer<PaymentService> self(this);
  CardSale::Result result;
  if (orderId.isEmpty()) co_return notStarted(result, CardSale::kOrderNotReadKey);

  // A hold the terminal gave that the order did not keep: kept on the order now, and the card
  // is not asked for a second one.
  if (const std::optional<Json> kept = KeptWrites(kKeptHoldsFile).get(orderId)) {
    const Json& held = *kept;
    const auto local = held.find("localReference");
    const QString localReference =
        local != held.end() && local->is_string() ? QString::fromStdString(local->get<std::string>()) : QString();
    const PaymentResponse response = *PaymentResponse::fromJson(held);
    CardSale::Result stored = co_await _storeHold(orderId, response, localReference);
    co_return stored;
  }

  auto entering = TenderGate::enter(orderId, TenderGate::Tender::card, _journal);
  std::variant<TenderGate::Pass, QString> entered = co_await std::move(entering);
  if (!self) throw std::runtime_error("payment service gone");
  if (const QString* refusal = std::get_if<QString>(&entered)) co_return notStarted(result, *refusal);
  const TenderGate::Pass pass = std::move(std::get<TenderGate::Pass>(entered));

  // The order as the store server holds it now. Only read: the page that asks holds it locked
  // and goes on with its send (its selection and seat) once the hold is kept.
  Order::Ptr order;
  try {
    order = co_await OrderApi().getOrderById(orderId);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "the order was not read again before a card hold:" << error.what();
  }
  if (!self) throw std::runtime_error("payment service gone");
  if (!order || order->id != orderId) co_return notStarted(result, CardSale::kOrderNotReadKey);
  result.order = order;
  if (paidOrClosed(*order)) co_return notStarted(result, CardSale::kOrderPaidKey);
  if (order->orderStatus != QLatin1String("open") || cents <= 0) co_return notStarted(result, CardSale::kNothingDueKey);
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  if (!setting) co_return notStarted(result, CardSale::kNotSetUpKey);

  // The raise goes to the terminal that took the hold, under the hold's own references.
  const QString holdNumber = order->transactionNum.value_or(QString());
  const bool raise = order->authorizedAmount != 0 && !holdNumber.isEmpty();
  const QString reference = raise ? order->ecrRefNum.value_or(QString())
                                  : CardSale::holdReference(Clock::instance().nowMicrosUtc());
  const QString terminalType =
      raise ? PaymentTerminalService::preAuthTerminalType(holdNumber) : setting->paymentSetting.terminalType;
  const double amount = CardSale::dollarsOf(cents);
  result.charged.baseCents = cents;
  const OpenedSale sale = co_await openCardSale(*order, reference, amount, 0.0, terminalType, true);
  if (!self) throw std::runtime_error("payment service gone");
  if (!sale.started())
    co_return notStarted(result, sale.refusal == kApprovalInFlight ? TenderGate::kMoneyInFlightKey
                                                                   : CardSale::kJournalUnavailableKey);
  result.saleKey = sale.localReference;
  LogService::info(QStringLiteral("card hold asked of the terminal - orderId: ") + orderId +
                   QStringLiteral(", cents: ") + QString::number(cents) + (raise ? QStringLiteral(" (raise)") : QString()));

  // From here on nothing throws: the hold ends as one of the outcomes.
  PaymentResult answer;
  try {
    if (raise) {
      const QString terminalIp = order->terminalIp.value_or(QString());
      answer = co_await PaymentTerminalService::incrementalAuth(terminalIp, reference, holdNumber, amount);
    } else {
      answer = co_await PaymentTerminalService::auth(reference, amount);
    }
  } catch (const std::exception&) {
    answer = answerOfFailedAsk(std::current_exception());
  }
  if (!self) {
    // The intent stays open in the journal: the card may hold it.
    result.outcome = CardSale::Outcome::unconfirmed;
    result.reasonKey = CardSale::kUnconfirmedKey;
    co_return result;
  }
  if (!answer.isSuccess || !answer.response) {
    co_await closeCardSale(sale, answer);
    const CardSale::Result told = CardSale::notApproved(answer);
    result.outcome = told.outcome;
    result.reasonKey = told.reasonKey;
    result.decline = told.decline;
    result.terminalMessage = told.terminalMessage;
    if (result.outcome == CardSale::Outcome::declined)
      LogService::info(QStringLiteral("card hold declined - orderId: ") + orderId + QStringLiteral(": ") + answer.message);
    co_return result;
  }

  // The hold waits on disk until the order keeps it, and only then is its intent settled: a
  // crash in between leaves one or the other, never nothing.
  const PaymentResponse response = *answer.response;
  Json held = response.toJson();
  held["localReference"] = sale.localReference.toStdString();
  co_await closeCardSale(sale, answer);
  const QString local = sale.localReference;
  if (KeptWrites(kKeptHoldsFile).put(orderId, held)) {
    auto settled = _journal.later([local](CardApprovalJournal& journal) { return journal.settleOpen(local, "held"); });
    co_await settled;
  } else {
    // Nowhere else keeps it: the open entry keeps the terminal's answer for the manager.
    qCWarning(lcPosPayment) << "a card hold was not kept on disk; its open entry keeps it";
    Json said = Json::object();
    for (const char* key : {"ecrRefNum", "transactionNumber", "authCode", "totalAmount"})
      if (held.contains(key)) said[key] = held[key];
    auto marked = _journal.later([local, said](CardApprovalJournal& journal) { return journal.markUnknown(local, said); });
    co_await marked;
  }
  if (!self) {
    result.outcome = CardSale::Outcome::approvedNotRecorded;
    result.reasonKey = CardSale::kNotRecordedKey;
    co_return result;
  }
  CardSale::Result stored = co_await _storeHold(orderId, response, QString());
  stored.saleKey = sale.localReference;
  stored.charged = result.charged;
  co_return stored;
}

QCoro::Task<CardSale::Result> PaymentService::_storeHold(QString orderId, PaymentResponse response,
                                                         QString localReference) {
  QPointer<PaymentService> self(this);
  CardSale::Result result;
  result.saleKey = localReference;
  result.charged.baseCents = CardSale::centsOf(response.totalAmount);
  Order::Ptr stored;
  try {
    const Order::Ptr current = _host->currentOrder();
    if (!current || current->id != orderId) {
      const Order::Ptr opened = co_await _host->getOrderById(orderId);
      if (!opened || opened->id != orderId) throw std::runtime_error("the order was not opened");
    }
    if (!self) throw std::runtime_error("payment service gone");
    stored = co_await _host->storeHold(response);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "a card hold was not kept on its order; it waits on disk:" << error.what();
  }
  if (!self || !stored) {
    result.outcome = CardSale::Outcome::approvedNotRecorded;
    result.reasonKey = CardSale::kNotRecordedKey;
    co_return result;
  }
  if (!KeptWrites(kKeptHoldsFile).remove(orderId))
    qCWarning(lcPosPayment) << "a card hold kept on its order is still on disk";
  if (!localReference.isEmpty()) {
    // The intent of a hold kept before a crash could settle it.
    auto settled =
        _journal.later([localReference](CardApprovalJournal& journal) { return journal.settleOpen(localReference, "held"); });
    co_await settled;
  }
  LogService::info(QStringLiteral("card hold kept on the order - orderId: ") + orderId);
  result.outcome = CardSale::Outcome::approvedRecorded;
  result.order = stored;
  co_return result;
}
