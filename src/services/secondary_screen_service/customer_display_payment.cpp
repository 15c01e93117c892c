#include "services/secondary_screen_service/customer_display_payment.h"

#include <QPointer>

#include <exception>

#include "services/http/api_service/api_service.h"
#include "services/http/log/log_service.h"
#include "services/secondary_screen_service/customer_facing_display_relay.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "utils/async/clock.h"
#include "utils/log_categories.h"
#include "utils/translation_hook.h"

namespace {

double _byIndex(std::optional<qint64> index, double first, double second, double third, double fourth) {
  switch (index.value_or(1)) {
    case 2: return second;
    case 3: return third;
    case 4: return fourth;
    default: return first;
  }
}

// The amount of a percentage suggestion; the default tip is worked out the same way.
double _percentOf(double percentage, double base) { return percentage / 100 * base; }

}  // namespace

QString CustomerDisplayPayment::stepName(Step step) {
  switch (step) {
    case Step::tips: return QStringLiteral("tips");
    case Step::signature: return QStringLiteral("signature");
    case Step::thankyou: return QStringLiteral("thankyou");
    case Step::swipecard: return QStringLiteral("swipecard");
  }
  return {};
}

double CustomerDisplayPayment::tipBase(const Order& order, const TipsSetting& tips) {
  return order.subtotalAmount + (tips.isTipBeforeTax ? 0 : order.totalTaxAmount);
}

double CustomerDisplayPayment::defaultTip(const Order& order, const TipsSetting& tips) {
  const double base = tipBase(order, tips);
  if (base < tips.tipsThreshold)
    return _byIndex(tips.defaultTipAmtIndex, tips.tip1Amt, tips.tip2Amt, tips.tip3Amt, tips.tip4Amt);
  return _percentOf(_byIndex(tips.defaultTipPercIndex, tips.tip1Perc, tips.tip2Perc, tips.tip3Perc, tips.tip4Perc),
                    base);
}

QList<CustomerDisplayTip> CustomerDisplayPayment::suggestions(const Order& order, const TipsSetting& tips) {
  QList<CustomerDisplayTip> out;
  if (order.subtotalAmount > tips.tipsThreshold) {
    const double base = tipBase(order, tips);
    for (const double percentage : {tips.tip1Perc, tips.tip2Perc, tips.tip3Perc, tips.tip4Perc})
      if (percentage > 0) out.append({percentage, _percentOf(percentage, base)});
    return out;
  }
  for (const double amount : {tips.tip1Amt, tips.tip2Amt, tips.tip3Amt, tips.tip4Amt}) out.append({std::nullopt, amount});
  return out;
}

QString CustomerDisplayPayment::referenceAt(qint64 msSinceEpoch) {
  const QString digits = QString::number(msSinceEpoch).left(13).right(12);
  bool ok = false;
  const qint64 value = digits.toLongLong(&ok);
  return QString::number(ok ? value : 0, 16);
}

Json CustomerDisplayPayment::recordBody(const PaymentResponse& response, double surcharge, const QString& terminalType,
                                        const std::optional<QString>& signature) {
  Json body = response.toJson();
  const Json reference = body.value("ecrRefNum", Json());
  const Json number = body.value("transactionNumber", Json());
  body.erase("signature");
  body["POSReferenceNumber"] = reference;
  body["refNum"] = number;
  body["creditCardSurchargeCharge"] = surcharge;
  body["creditTerminalType"] = terminalType.toStdString();
  body["signature"] = signature ? Json(signature->toStdString()) : Json();
  return body;
}

CustomerDisplayPayment::CustomerDisplayPayment(Order order, std::optional<TipsSetting> tips, PosTerminalSetting setting,
                                               CardApprovalJournal journal, QObject* parent)
    : QObject(parent),
      _order(std::move(order)),
      _tips(std::move(tips)),
      _setting(std::move(setting)),
      _journal(std::move(journal)) {
  if (_tips) _tip = defaultTip(_order, *_tips);
  _surcharge = CardSale::dollarsOf(chargeOf(_order, _tips, _tip).surchargeCents);
  if (!_setting.paymentSetting.requestTip) _step = Step::swipecard;
  _send = [](const QString& message) {
    try {
      CustomerFacingDisplayRelay::sendMessageToPOS(message);
    } catch (const std::exception& e) {
      qCWarning(lcServices) << "customer window: the main window did not get" << message << e.what();
    }
  };
}

void CustomerDisplayPayment::setOrder(Order order) { _order = std::move(order); }

void CustomerDisplayPayment::setStep(Step step) {
  if (_step == step) return;
  _step = step;
  emit stepChanged();
}

void CustomerDisplayPayment::setTip(double tip) {
  _tip = tip < 0 ? 0 : tip;
  emit tipChanged();
}

void CustomerDisplayPayment::_tell(const QString& message) {
  if (_send) _send(message);
}

void CustomerDisplayPayment::cancel() { _tell(QStringLiteral("cancel")); }

CardCharge CustomerDisplayPayment::chargeOf(const Order& order, const std::optional<TipsSetting>& tips, double tip) {
  return CardSale::chargeOf(order, std::nullopt, CardSale::centsOf(tip < 0 ? 0 : tip), tips);
}

QCoro::Task<std::optional<QString>> CustomerDisplayPayment::charge() {
  if (_response) co_return std::nullopt;  // approved already: it is recorded, never charged again
  if (_charging) co_return TranslationHook::tr(TenderGate::kTenderRunningKey);
  QPointer<CustomerDisplayPayment> self(this);
  _charging = true;
  const std::optional<QString> refusal = co_await _charge();
  if (self) _charging = false;
  co_return refusal;
}

QCoro::Task<std::optional<QString>> CustomerDisplayPayment::_charge() {
  QPointer<CustomerDisplayPayment> self(this);
  const auto told = [](const QString& key) { return std::optional<QString>(TranslationHook::tr(key)); };
  // The order as the store server holds it now (the main window, or another terminal, may have
  // taken a payment since it was handed over): the card pays its balance, never its total again.
  Order::Ptr now;
  try {
    now = co_await OrderApi().getOrder();
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "customer window: the order was not read again before the card sale:" << e.what();
  }
  if (!self) co_return told(CardSale::kOrderNotReadKey);
  if (!now || now->id != _order.id) co_return told(CardSale::kOrderNotReadKey);
  if (now->orderStatus == QLatin1String("paid") || now->orderStatus == QLatin1String("closed"))
    co_return told(CardSale::kOrderPaidKey);
  _order = *now;
  const CardCharge charged = chargeOf(_order, _tips, _tip);
  _surcharge = CardSale::dollarsOf(charged.surchargeCents);
  if (charged.baseCents < 0 || charged.amountCents() <= 0) co_return told(CardSale::kNothingDueKey);
  const QString reference = referenceAt(Clock::instance().nowMicrosUtc() / 1000);
  const double amount = CardSale::dollarsOf(charged.saleCents());
  const double tip = CardSale::dollarsOf(charged.tipCents);
  const QString terminalType = _setting.paymentSetting.terminalType;
  const bool testMode = PaymentService::testModeOn();
  // The sale's intent is on disk before the terminal is asked anything (the main window reads
  // the same journal); no sale starts while the order has a card payment in flight.
  const QString local = CardApprovalJournal::newReference();
  const Json intent = CardApprovalJournal::intent(_order.id, reference, amount, tip,
                                                  testMode ? QStringLiteral("test") : terminalType,
                                                  Clock::instance().now().toText());
  const qint64 nowMicros = Clock::instance().nowMicrosUtc();
  auto opened = _journal.later(
      [local, intent, nowMicros](CardApprovalJournal& journal) { return journal.openSale(local, intent, nowMicros); });
  const CardApprovalJournal::Opening opening = co_await opened;
  if (!self) co_return told(CardSale::kUnconfirmedKey);
  if (opening != CardApprovalJournal::Opening::started)
    co_return told(opening == CardApprovalJournal::Opening::inFlight ? TenderGate::kMoneyInFlightKey
                                                                     : CardSale::kJournalUnavailableKey);
  // The one terminal step of every card sale; the guest's own tip, the terminal asks nothing.
  PaymentService::TerminalSale sale;
  sale.reference = reference;
  sale.charged = charged;
  sale.terminalType = terminalType;
  sale.testMode = testMode;
  sale.testTransactionNumber = QString::number(_order.sequenceNumber.value_or(0));
  const PaymentResult result = co_await PaymentService::askTerminalForSale(std::move(sale));
  if (!self) co_return told(CardSale::kUnconfirmedKey);
  if (result.isSuccess && result.response && result.response->isApproved()) {
    _response = result.response;
    _recorded = false;
    _localReference = local;
    // On disk before anything else: the main window records it should this window fail.
    Json journalBody = recordBody(*_response, _surcharge, terminalType, std::nullopt);
    journalBody["invoiceId"] = _order.id.toStdString();
    auto approvalKept =
        _journal.later([journalBody, local](CardApprovalJournal& journal) { return journal.add(journalBody, local); });
    const bool kept = co_await approvalKept;
    if (!self) co_return std::nullopt;
    if (!kept) qCWarning(lcServices) << "customer window: card approval not journaled";
    // Names the sale only: no card number, holder, expiry, authorisation or signature.
    LogService::info(QStringLiteral("customer window: card approved for order ") + _order.id +
                     QStringLiteral(", reference ") + _response->ecrRefNum.value_or(reference) +
                     QStringLiteral(", total ") + QString::number(_response->totalAmount, 'f', 2));
    co_return std::nullopt;
  }
  const CardSale::Result outcome = CardSale::notApproved(result);
  if (outcome.outcome == CardSale::Outcome::unconfirmed) {
    Json answer = Json::object();
    answer["message"] = result.message.toStdString();
    auto unknownKept =
        _journal.later([local, answer](CardApprovalJournal& journal) { return journal.markUnknown(local, answer); });
    const bool kept = co_await unknownKept;
    if (!kept) qCWarning(lcServices) << "customer window: an unconfirmed sale was not marked in the journal";
    LogService::error(QStringLiteral("customer window: card sale not confirmed by the terminal in time - orderId: ") +
                      _order.id + QStringLiteral(", reference: ") + reference);
  } else {
    auto declined = _journal.later([local](CardApprovalJournal& journal) { return journal.settleOpen(local, "declined"); });
    co_await declined;
  }
  co_return told(outcome.reasonKey);
}

QCoro::Task<Order::Ptr> CustomerDisplayPayment::_recordOnce(Json body, Json journalBody, bool askFirst) {
  const QString key = CardApprovalJournal::keyOf(journalBody, _localReference);
  // Its own copy: the steps go on safely should this window go meanwhile.
  CardApprovalJournal file = _journal;
  if (askFirst) {
    // An earlier try may have reached the store server: what it holds under this approval's own
    // reference and numbers is taken as recorded. Without an answer nothing is posted on a guess.
    const QList<CcTransactionResponse> held = co_await CcTransactionApi().heldOrderCreditCardTransactions();
    for (const CcTransactionResponse& transaction : held) {
      if (!PaymentService::heldMatches(transaction, journalBody)) continue;
      Order::Ptr order = co_await OrderApi().getOrder();
      if (order) {
        auto marked = file.later([key](CardApprovalJournal& journal) { return journal.markRecorded(key); });
        co_await marked;
      }
      co_return order;
    }
  }
  // The journal's steps run off the UI thread: the other window may hold its lock.
  auto sent = file.later([key](CardApprovalJournal& journal) { return journal.markSent(key); });
  co_await sent;
  Order::Ptr order = co_await OrderPaymentApi().payCreditCard(body);
  if (order) {
    auto marked = file.later([key](CardApprovalJournal& journal) { return journal.markRecorded(key); });
    co_await marked;
  }
  co_return order;
}

QCoro::Task<bool> CustomerDisplayPayment::record(std::optional<QString> signature) {
  if (!_response || _recording) co_return false;
  if (_recorded) co_return true;
  QPointer<CustomerDisplayPayment> self(this);
  _recording = true;
  const Json body = recordBody(*_response, _surcharge, _setting.paymentSetting.terminalType, signature);
  Json journalBody = body;
  journalBody["invoiceId"] = _order.id.toStdString();
  // With the signature from now on, under the same key; an approval the main window's resend
  // recorded meanwhile is not written again (it would read as pending once more).
  const QString key = CardApprovalJournal::keyOf(journalBody, _localReference);
  const QString local = _localReference;
  auto rewritten = _journal.later([key, journalBody, local](CardApprovalJournal& journal) {
    return !journal.isPending(key) || journal.add(journalBody, local);
  });
  const bool kept = co_await rewritten;
  if (!self) co_return false;
  if (!kept) qCWarning(lcServices) << "customer window: card approval not journaled";
  Order::Ptr recorded;
  for (int attempt = 0; attempt < kRecordAttempts && !recorded; ++attempt) {
    if (attempt > 0) {
      co_await Clock::instance().sleep(kRecordRetryMs);
      if (!self) co_return false;
    }
    try {
      // The store is asked first every time: the main window's resend may have recorded this
      // approval from the journal while this window was on its way.
      recorded = co_await _recordOnce(body, journalBody, true);
    } catch (const std::exception& e) {
      qCWarning(lcServices) << "customer window: the card payment was not recorded:" << e.what();
    }
    if (!self) co_return false;
  }
  _recording = false;
  if (!recorded) {
    LogService::error(QStringLiteral("customer window: card payment not recorded for order ") + _order.id +
                      QStringLiteral(", reference ") + _response->ecrRefNum.value_or(QString()) +
                      QStringLiteral("; it stays in the card-approval journal"));
    _tell(kNotRecordedMessage);
    co_return false;
  }
  _recorded = true;
  _tell(QStringLiteral("payment_complete"));
  setStep(Step::thankyou);
  co_return true;
}
