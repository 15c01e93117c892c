/*
 * Gives back the money on an order in a fixed sequence, with one PaymentsGivenBack filled in as it
 * goes: cards, then the hold, then house accounts, and the order itself last. Each step awaits the
 * one before, and a failed step ends the run through the `stop` lambda, which notes where it ended
 * and what is still charged. Exceptions from the terminal, store and cloud calls are logged and
 * treated as a failed step. The caller hears of single cards and the hold through the hooks while
 * the run goes on, and summary() turns the result into text for staff afterwards.
 */
#include "providers/order_provider/order_payments_reversal.h"

#include <exception>

#include "models/customer/house_account.h"
#include "providers/order_provider/taking_order.h"
#include "services/cloud_service/cloud_service.h"
#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/credit_card_service.h"
#include "utils/log_categories.h"
#include "utils/math_utils.h"
#include "utils/translation_hook.h"

namespace {

// The words of the account of a void, in the language on screen: the translation of `key` with
// its `{name}` parts filled in, or the English given where no table is loaded.
QString _say(const char* key, const char* english, const QList<std::pair<const char*, QString>>& parts = {}) {
  const QString name = QString::fromLatin1(key);
  QString text = TranslationHook::tr(name);
  // A key that comes back unchanged counts as untranslated, just like an empty text, so staff read
  // the English instead of a raw key.
  if (text.isEmpty() || text == name) text = QString::fromUtf8(english);
  for (const auto& part : parts) text.replace(QLatin1Char('{') + QString::fromLatin1(part.first) + QLatin1Char('}'), part.second);
  return text;
}

// Shows at most the last four characters: a number ending in 1234 gives "card 1234", a shorter one
// is shown whole, and an empty one gives "a card".
QString _card(const QString& number) {
  const QString last = number.right(4);
  return last.isEmpty() ? _say("voidReversal.aCard", "a card") : _say("voidReversal.card", "card {last}", {{"last", last}});
}

// An empty list still yields a word, so the summary has no blank after "Given back:" or "Not given
// back:".
QString _listed(const QStringList& parts) {
  if (parts.isEmpty()) return _say("voidReversal.nothing", "nothing");
  return parts.join(QStringLiteral(", "));
}

QString _cardHold() { return _say("voidReversal.cardHold", "the card hold"); }

double _houseAccountTotal(const Order& order) {
  double total = 0;
  for (const PaymentDetail& payment : order.paymentList)
    if (payment.paymentType == u"house account") total += payment.paidAmount;
  return total;
}

}  // namespace

QString PaymentsGivenBack::summary() const {
  if (complete()) return {};
  QStringList given;
  for (const QString& card : cards) {
    // A card the store did not record is still listed as given back, since its terminal did
    // reverse it; the added note tells staff that the two differ.
    given.append(cardsUnrecorded.contains(card)
                     ? _say("voidReversal.notRecorded", "{card} (not recorded by the store)", {{"card", _card(card)}})
                     : _card(card));
  }
  if (hold) given.append(_cardHold());
  if (houseAccounts) given.append(_say("voidReversal.houseAccounts", "the house account payments"));
  QString text = _say("voidReversal.summary", "The void stopped at {step}. Given back: {given}. Not given back: {kept}.",
                      {{"step", stoppedAt.isEmpty() ? _say("voidReversal.theOrder", "the order") : stoppedAt},
                       {"given", _listed(given)},
                       {"kept", _listed(stillCharged)}});
  // `orderDone` is set only by the last step of run(), so a stop at a card, the hold or the house
  // accounts adds this sentence too.
  if (!orderDone) text += QLatin1Char(' ') + _say("voidReversal.orderUnchanged", "The order was not changed.");
  return text;
}

// Both arguments are taken by value so that they live in the coroutine's frame: `order` and the
// `stop` lambda refer to `request` across every co_await, and a reference to a caller's temporary
// could dangle there.
QCoro::Task<PaymentsGivenBack> OrderPaymentsReversal::run(Request request, Hooks hooks) {
  PaymentsGivenBack out;
  const Order& order = request.order;
  const QString holdReference = order.ecrRefNum.value_or(QString());
  const bool hasHold = !holdReference.isEmpty();
  const bool hasHouseAccounts = PaymentDetail::anyOfType(order.paymentList, QStringLiteral("house account"));
  const QString houseAccountText =
      _say("voidReversal.houseAccountsAmount", "the house account payments ({amount})",
           {{"amount", MathUtils::currencyFormat(_houseAccountTotal(order))}});
  // What stays charged from a step on, when the run stops there.
  const auto stop = [&](const QString& at, QStringList charged) {
    out.stoppedAt = at;
    // The hold counts as charged only when voiding, because a reopened order keeps it on purpose.
    // The flags are read when `stop` is called, so a stop at a card lists the hold and the house
    // accounts as well, their steps not having run yet.
    if (hasHold && !out.hold && request.ending == Ending::voidOrder) charged.append(_cardHold());
    if (hasHouseAccounts && !out.houseAccounts) charged.append(houseAccountText);
    out.stillCharged = charged;
  };

  // 1. The card payments.
  QList<CcTransactionResponse> held;
  try {
    // Read strictly: a list that does not load is not taken for an order without card payments.
    const CcTransactionApi api;
    // The call names no order: it answers for the order this terminal holds locked, so
    // `request.order` must be that order when the run starts.
    held = co_await api.heldOrderCreditCardTransactions();
  } catch (const std::exception& e) {
    qCWarning(lcProviders) << "void: the card payments did not load:" << e.what();
    stop(_say("voidReversal.readingCards", "reading the card payments"), {_say("voidReversal.anyCard", "any card payment")});
    co_return out;
  }
  // A card given back already (voided by an earlier run of this void, or refunded) is not asked
  // of the terminal again: the rest still are.
  QList<CcTransactionResponse> cards;
  for (const CcTransactionResponse& card : std::as_const(held)) {
    if (card.isVoid() || card.isRefund() || card.isReturned.value_or(false)) continue;
    cards.append(card);
  }
  // One card at a time, in list order, so that at a failure everything before `i` is reversed and
  // everything after it is untouched.
  for (qsizetype i = 0; i < cards.size(); ++i) {
    const CcTransactionResponse& card = cards[i];
    bool reversed = false;
    try {
      reversed = co_await PaymentTerminalService::voidCC(card.creditTerminalType.value_or(QString()),
                                                        card.terminalIP.value_or(QString()), card.posReferenceNumber,
                                                        card.refNum.value_or(QString()), card.totalAmount);
    } catch (const std::exception& e) {
      qCWarning(lcProviders) << "void: the terminal did not reverse a card:" << e.what();
    }
    // A terminal that answers no and a call that throws end up here alike. With cards A, B and C
    // and B refused, `out.cards` holds A and the charged list starts at `i`, giving B and C.
    if (!reversed) {
      if (hooks.cardRefused) hooks.cardRefused(card);
      QStringList charged;
      for (qsizetype j = i; j < cards.size(); ++j) charged.append(_card(cards[j].cardNum));
      stop(_card(card.cardNum), charged);
      co_return out;
    }
    // Noted before the store is asked to record it, so the result names the card even if that
    // record fails.
    out.cards.append(card.cardNum);
    std::optional<CcTransactionResponse> recorded;
    try {
      const CcTransactionResponse answer = co_await CreditCardService::voidCC(request.recordedBy, card.posReferenceNumber);
      // An answer that is not a record leaves `recorded` empty, which is handled below just like a
      // thrown error.
      if (CreditCardService::isRecord(answer)) recorded = answer;
    } catch (const std::exception& e) {
      qCWarning(lcProviders) << "void: the store server did not record a card void:" << e.what();
    }
    // Called before the check on `recorded`, so the caller learns of the reversal even when the
    // store has no record of it.
    if (hooks.cardReversed) hooks.cardReversed(card, recorded);
    if (!recorded) {
      // The money went back on the card, but the store still shows it charged: stopped here,
      // so that the order is not voided over a payment the store holds as taken.
      out.cardsUnrecorded.append(card.cardNum);
      QStringList charged;
      // Starts at `i + 1`, unlike the refused case above: this card's money has already gone back.
      for (qsizetype j = i + 1; j < cards.size(); ++j) charged.append(_card(cards[j].cardNum));
      stop(_say("voidReversal.recordOfVoid", "the store's record of the void of {card}", {{"card", _card(card.cardNum)}}), charged);
      co_return out;
    }
  }

  // 2. The bar-tab hold (a reopened order keeps it).
  if (hasHold && request.ending == Ending::voidOrder) {
    bool reversed = false;
    try {
      reversed = co_await PaymentTerminalService::voidCC(QStringLiteral("pax"), order.terminalIp.value_or(QString()),
                                                        holdReference, order.transactionNum.value_or(QString()), 0);
    } catch (const std::exception& e) {
      qCWarning(lcProviders) << "void: the hold was not reversed:" << e.what();
    }
    if (!reversed) {
      stop(_cardHold(), {});
      co_return out;
    }
    Order::Ptr cleared;
    try {
      cleared = co_await TakingOrder::read()->clearAuth();
    } catch (const std::exception& e) {
      qCWarning(lcProviders) << "void: the hold was reversed but not cleared from the order:" << e.what();
    }
    // Clearing counts as done only when the store answers an order whose hold reference is gone; a
    // null answer or a reference still present stops the run before the order is voided.
    if (!cleared || !cleared->ecrRefNum.value_or(QString()).isEmpty()) {
      stop(_say("voidReversal.clearingHold", "clearing the card hold from the order (it was reversed at the terminal)"), {});
      co_return out;
    }
    out.hold = true;
    if (hooks.holdReleased) hooks.holdReleased(order.authorizedCardNum.value_or(QString()));
  }

  // 3. The house-account payments.
  if (hasHouseAccounts) {
    QList<HouseAccountTransaction::Ptr> refunds;
    for (const PaymentDetail& payment : order.paymentList) {
      if (payment.paymentType != u"house account") continue;
      const QString customer = payment.customerID.value_or(QString());
      if (customer.isEmpty()) continue;
      refunds.append(HouseAccountTransaction::refundTransaction(customer, order.id, order.getOrderNumber(),
                                                                payment.paidAmount));
    }
    bool refunded = refunds.isEmpty();
    if (!refunded) {
      try {
        const CloudService cloud;  // lives as long as the call
        // One id for this order's refund: a retry after a lost answer is applied once.
        refunded = co_await cloud.newHouseAccountHistory(refunds, QStringLiteral("order/%1/house-account-refund").arg(order.id));
      } catch (const std::exception& e) {
        qCWarning(lcProviders) << "void: the house account refund failed:" << e.what();
      }
    }
    if (!refunded) {
      // No card is passed on because all of them were reversed by now; `stop` adds the
      // house-account text itself, as `out.houseAccounts` is still false.
      stop(_say("voidReversal.houseAccountRefund", "the house account refund"), {});
      co_return out;
    }
    out.houseAccounts = true;
  }

  // 4. The order itself.
  Order::Ptr after;
  // Comes last so that an order is not voided or reopened while an earlier step has failed. An
  // exception leaves `after` null, which counts as not done.
  try {
    if (request.ending == Ending::voidOrder)
      after = co_await TakingOrder::read()->voidOrder(request.reason, request.approvedBy, request.printVoid);
    else
      after = co_await TakingOrder::read()->reopenOrder();
  } catch (const std::exception& e) {
    qCWarning(lcProviders) << "void: the store server did not change the order:" << e.what();
  }
  // A void must come back with the status "void", while for a reopening any order answered is
  // enough.
  out.orderDone = after && (request.ending == Ending::reopen || after->orderStatus == QStringLiteral("void"));
  if (!out.orderDone) {
    // Set directly, without `stop`, so `stillCharged` stays empty. A void failing here after one
    // card reads: "The void stopped at the order void. Given back: card 1234. Not given back:
    // nothing. The order was not changed."
    out.stoppedAt = request.ending == Ending::voidOrder ? _say("voidReversal.orderVoid", "the order void")
                                                        : _say("voidReversal.reopening", "reopening the order");
  }
  co_return out;
}
