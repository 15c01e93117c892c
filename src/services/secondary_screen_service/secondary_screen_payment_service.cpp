/*
 * Takes a card payment on the presentation display and gets it recorded by the store server, with
 * a journal on disk as the link between the two. makeCreditCardPayment writes the sale's intent,
 * asks the terminal and journals an approval. completeCreditCardPayment then has
 * createCreditCardTransaction post the approval, with one retry, and tells the POS to fetch the
 * order again. The local reference ties the two stages together, so both calls must be given the
 * same one. The journal is shared with the main window's resend, and claims in it keep both sides
 * from posting the same approval at once.
 */
#include "services/secondary_screen_service/secondary_screen_payment_service.h"

#include <QCoreApplication>
#include <QDebug>
#include <QUuid>

#include <algorithm>
#include <stdexcept>

#include "extensions/double_extension.h"
#include "models/store/notification/create_custom_notification_request.h"
#include "models/store/payment/card_text_mask.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/order_payment_api/order_payment_api.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "services/http/http_client.h"
#include "services/secondary_screen_service/secondary_screen_dejavoo_service.h"
#include "services/secondary_screen_service/secondary_screen_log_service.h"
#include "services/secondary_screen_service/secondary_screen_pax_service.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/log_categories.h"
#include "utils/translation_hook.h"

namespace {
// The first 16 characters of the order id: a 36-character id gives its first 16, a shorter one is
// used whole. The same text goes to the terminal, the journal intent and the log. Without an order
// it is empty.
QString _reference(const SecondaryScreenPaymentData& data) { return data.order ? data.order->id.left(16) : QString(); }

PaymentProcessResult _failure(const QString& message) {
  PaymentProcessResult result;
  result.message = message;
  return result;
}

// Who this display is to the journal's claims: the main window's resend never posts what this
// display is posting.
const QString& _claimOwner() {
  // Made once and kept for the life of the process, because releaseClaim is given the same owner
  // that claimToSend was. The UUID keeps owners apart even when the system uses a process id
  // again.
  static const QString owner = QStringLiteral("presentation-") + QString::number(QCoreApplication::applicationPid()) +
                               u'-' + QUuid::createUuid().toString(QUuid::WithoutBraces);
  return owner;
}

QString _scalarText(const Json& value) {
  if (value.is_null()) return QStringLiteral("null");
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  // Nested objects go back through mapText. Arrays, numbers and booleans take the JSON form from
  // dump below.
  if (value.is_object()) return SecondaryScreenPaymentService::mapText(value);
  return QString::fromStdString(value.dump());
}
}  // namespace

// Writes a JSON object without quotes, for the log only: an amount of 12.5 and a null tip give
// {amount: 12.5, tip: null}. The result cannot be read back as JSON.
QString SecondaryScreenPaymentService::mapText(const Json& map) {
  // _scalarText calls back only for objects, so a value of another kind does not send the two
  // functions round in a circle.
  if (!map.is_object()) return _scalarText(map);
  QStringList parts;
  for (auto it = map.begin(); it != map.end(); ++it)
    parts.append(QString::fromStdString(it.key()) + QStringLiteral(": ") + _scalarText(it.value()));
  return u'{' + parts.join(QStringLiteral(", ")) + u'}';
}

QString SecondaryScreenPaymentService::loggedText(const CreditCardTransaction& transaction) {
  // Masking works on a copy; the caller's transaction is still to be posted with its real values.
  CreditCardTransaction shown = transaction;
  CardTextMask::hide(shown.authCode);
  CardTextMask::hide(shown.additionalInfo);  // the terminal's extra data may carry the signature or track data
  return shown.toString();                   // masks the number, holder, expiry and signature
}

QString SecondaryScreenPaymentService::loggedText(const PaymentResponse& response) {
  // A copy again, since the response is journaled and returned to the page after it has been
  // logged.
  PaymentResponse shown = response;
  CardTextMask::hide(shown.authCode);
  CardTextMask::hide(shown.additionalInfo);
  return shown.toString();
}

void SecondaryScreenPaymentService::logInfo(const SecondaryScreenPaymentData& data, const QString& text) {
  SecondaryScreenLogService::info(data, text);
}

// A fee present in the route data counts only when requireCCSurcharge is set; a required fee
// without a value is zero.
double SecondaryScreenPaymentService::surchargeOf(const SecondaryScreenPaymentData& data) {
  return data.requireCCSurcharge ? data.ccSurcharge.value_or(0) : 0;
}

// Works in whole cents. A tip given by the page replaces the tips still due on the order, and a
// negative one counts as zero: 2.50 gives 250 cents, -1 gives 0. Without an order the charge is a
// default one.
CardCharge SecondaryScreenPaymentService::chargeOf(const SecondaryScreenPaymentData& data, std::optional<double> tip) {
  if (!data.order) return {};
  // The one card-sale formula on the order's balance (earlier payments and discounts taken off,
  // its tips still due riding as the tip unless the page gives one); the card fee is the one
  // the POS terminal worked out for this payment.
  const std::optional<qint64> tipCents =
      tip ? std::optional<qint64>(CardSale::centsOf(std::max(0.0, *tip))) : std::nullopt;
  CardCharge charge = CardSale::chargeOf(*data.order, std::nullopt, tipCents, std::nullopt);
  // The fee goes on only when there is a base amount to pay, so a charge that consists of a tip
  // alone carries no fee. A negative fee is raised to zero.
  if (charge.baseCents > 0) charge.surchargeCents = std::max<qint64>(0, CardSale::centsOf(surchargeOf(data)));
  return charge;
}

// Worked out with no tip from the page, through the same chargeOf that requestOf uses, so the
// amount shown and the amount charged follow one formula.
double SecondaryScreenPaymentService::saleAmountOf(const SecondaryScreenPaymentData& data) {
  return CardSale::dollarsOf(chargeOf(data, std::nullopt).saleCents());
}

// Amount and tip are separate figures in the request; makeCreditCardPayment adds them up to see
// whether anything is due.
PaymentTerminalRequest SecondaryScreenPaymentService::requestOf(const SecondaryScreenPaymentData& data,
                                                               std::optional<double> tip) {
  const CardCharge charge = chargeOf(data, tip);
  PaymentTerminalRequest request;
  request.hsn = data.hardwareSerialNumber;
  request.tip = data.order ? std::optional<double>(CardSale::dollarsOf(charge.tipCents)) : std::nullopt;
  request.amount = CardSale::dollarsOf(charge.saleCents());
  request.ecrRefNum = _reference(data);
  // The terminal is told to ask for neither: the tip reaches this class as an argument, and the
  // signature comes later with createCreditCardTransaction.
  request.requestTip = false;
  request.requestSignature = false;
  return request;
}

// The order of steps matters: checks that need no terminal, the intent in the journal, the sale,
// then the journal again with its outcome. Each way out after the intent is written leaves the
// journal with an approval, an unknown mark or a settled decline, provided its writes succeed.
QCoro::Task<PaymentProcessResult> SecondaryScreenPaymentService::makeCreditCardPayment(SecondaryScreenPaymentData data,
                                                                                     std::optional<double> tip,
                                                                                     QString localReference,
                                                                                     CardApprovalJournal journal) {
  if (!data.order) co_return _failure(TranslationHook::tr(CardSale::kOrderNotReadKey));
  const PaymentTerminalRequest request = requestOf(data, tip);
  // Compared in cents to keep floating-point remainders out. A zero amount with a tip of 3.00
  // gives 300 and goes ahead; zero for both is refused.
  if (CardSale::centsOf(request.amount) + CardSale::centsOf(request.tip.value_or(0)) <= 0)
    co_return _failure(TranslationHook::tr(CardSale::kNothingDueKey));
  // Tested before the journal is opened, so an unsupported terminal type leaves no intent behind.
  // The branch further down relies on it: whatever is not "dejavoo" there is "pax".
  if (data.terminalType != u"dejavoo" && data.terminalType != u"pax") co_return _failure(kNotSetUp);

  // On disk before the terminal is asked anything; no sale starts while the order has card money
  // in flight (an approval not recorded, a sale not confirmed).
  const QString local = localReference.isEmpty() ? CardApprovalJournal::newReference() : localReference;
  const Json intent = CardApprovalJournal::intent(data.order->id, _reference(data), request.amount,
                                                  request.tip.value_or(0), data.terminalType,
                                                  Clock::instance().now().toText());
  const qint64 nowMicros = Clock::instance().nowMicrosUtc();
  // The lambda captures copies, so the work handed to the journal does not depend on this
  // coroutine's variables.
  auto opening = journal.later(
      [local, intent, nowMicros](CardApprovalJournal& kept) { return kept.openSale(local, intent, nowMicros); });
  const CardApprovalJournal::Opening opened = co_await opening;
  if (opened == CardApprovalJournal::Opening::inFlight) {
    logInfo(data, QStringLiteral("card sale refused: the order has a card payment in flight"));
    co_return _failure(TranslationHook::tr(TenderGate::kMoneyInFlightKey));
  }
  // Without an intent on disk no sale is sent, because an approval could then be lost with this
  // process.
  if (opened != CardApprovalJournal::Opening::started) {
    SecondaryScreenLogService::error(data, QStringLiteral("card sale refused: the card-approval journal cannot be written"));
    co_return _failure(TranslationHook::tr(CardSale::kJournalUnavailableKey));
  }
  logInfo(data, QStringLiteral("payment data: ") + mapText(request.toJson()));

  PaymentResult result;
  try {
    if (data.terminalType == u"dejavoo") {
      result = co_await SecondaryScreenDejavooService::pay(data, request);
    } else {
      result = co_await SecondaryScreenPaxService::pay(data, request);
    }
  } catch (const HttpError& e) {
    // A terminal that was not reached charged nothing; one that may have taken the sale leaves
    // its outcome open.
    result = saleMayHaveReachedTerminal(e)
                 ? PaymentResult::notConfirmed()
                 : PaymentResult::failure(e.message(), {}, PaymentResult::DeclineKind::notReached);
    // Logged for both outcomes above; whether the card may have been charged is carried by result,
    // not by this line.
    logInfo(data, QStringLiteral("payment API exception ") + _reference(data) + QStringLiteral(" : ") + e.message());
  } catch (const std::exception& e) {
    // The request left: the card may have been charged.
    result = PaymentResult::notConfirmed();
    logInfo(data, QStringLiteral("payment API exception ") + _reference(data) + QStringLiteral(" : ") +
                      QString::fromUtf8(e.what()));
  }

  // An approval goes into the journal over the sale's intent before anything else: from here on
  // the main window's resend records it should this display go.
  const auto journaled = [&data, &local, &journal](const PaymentResponse::Ptr& response) -> QCoro::Task<bool> {
    // The captures are references into the frame of makeCreditCardPayment. Each call must
    // therefore be awaited on the spot, as the two uses below are; a detached run could outlive
    // what it refers to.
    const Json body = journalBodyOf(data, *response, std::nullopt, local);
    // The approval is stored under the local reference that the intent was opened with, still
    // without a signature from the page.
    auto adding = journal.later([body, local](CardApprovalJournal& kept) { return kept.add(body, local); });
    const bool kept = co_await adding;
    // A failed write is logged but does not undo the sale: the terminal has approved it, so both
    // callers go on and report success.
    if (!kept) SecondaryScreenLogService::error(data, QStringLiteral("card approval not journaled at the terminal's answer"));
    co_return kept;
  };
  if (result.isSuccess && result.response) {
    if (result.response->statusID == PaymentResponse::kApproved) {
      // Awaited before anything is returned, so the page does not move on to the signature while
      // the approval is still unwritten.
      co_await journaled(result.response);
      logInfo(data, QStringLiteral("credit card payment go through, go to signature page"));
      PaymentProcessResult approved;
      approved.isSuccess = true;
      approved.data = result.response;
      co_return approved;
    }
    // Both terminal services mark a duplicate by changing the status, so the cases that reach this
    // point are the ones not reported as newly approved.
    logInfo(data, QStringLiteral("credit card payment got duplicate transaction, go to signature page"));
    logInfo(data, loggedText(*result.response));
    // A duplicate with neither an authorisation code nor a transaction number proves no payment.
    // It falls through and is told like a sale that was not approved.
    if (namesAnApprovedSale(*result.response)) {
      // The terminal approved this sale before and its first answer was lost: that approval is
      // the payment. It is marked as a duplicate, so that recording it looks first.
      result.response->statusID = SecondaryScreenPaymentService::kDuplicateStatus;
      co_await journaled(result.response);
      PaymentProcessResult approved;
      approved.isSuccess = true;
      approved.data = result.response;
      co_return approved;
    }
  }
  // Told as every card sale tells it: not confirmed (never a decline), or declined with its kind.
  const CardSale::Result told = CardSale::notApproved(result);
  if (told.outcome == CardSale::Outcome::unconfirmed) {
    Json answer = Json::object();
    answer["message"] = result.message.toStdString();
    // The entry is marked unknown rather than settled: the card may have been charged, and closing
    // it as declined would hide that.
    auto marking = journal.later([local, answer](CardApprovalJournal& kept) { return kept.markUnknown(local, answer); });
    co_await marking;
    SecondaryScreenLogService::error(data, QStringLiteral("card sale not confirmed by the terminal - orderId: ") +
                                               data.order->id + QStringLiteral(", reference: ") + _reference(data));
  } else {
    // A known decline closes the intent. Left open, it would count as card money in flight and
    // block the next attempt on this order.
    auto settling = journal.later([local](CardApprovalJournal& kept) { return kept.settleOpen(local, "declined"); });
    co_await settling;
  }
  PaymentProcessResult refused = _failure(TranslationHook::tr(told.reasonKey));
  // Lets the page tell "not confirmed" from a decline, since both come back as a refusal with a
  // message.
  refused.unconfirmed = told.outcome == CardSale::Outcome::unconfirmed;
  co_return refused;
}

// Used both at the approval and again with the signature, so the journal and the store server get
// bodies of the same shape carrying the same local reference.
Json SecondaryScreenPaymentService::journalBodyOf(const SecondaryScreenPaymentData& data, const PaymentResponse& response,
                                                 const std::optional<QString>& signature, const QString& localReference) {
  Json body = OrderPaymentApi::creditCardBody(transactionOf(data, response, signature));
  CardApprovalJournal::giveReference(body, localReference);
  return body;
}

// Joins what the terminal answered (card, amounts, numbers) with what the route data knows
// (company, staff, order, terminal name). Without an order the invoice, table, guest and tax
// fields keep their defaults.
CreditCardTransaction SecondaryScreenPaymentService::transactionOf(const SecondaryScreenPaymentData& data,
                                                                  const PaymentResponse& response,
                                                                  const std::optional<QString>& signature) {
  CreditCardTransaction t;
  t.companyID = data.companyId;
  t.branchID = data.branchId;
  if (data.order) {
    t.invoiceId = data.order->id;
    t.tableName = data.order->tableName;
    t.guestNum = data.order->numOfGuest;
    t.taxAmount = data.order->totalTaxAmount;
  }
  t.staffId = data.staffId;
  t.serverID = data.staffId;
  t.saleAmount = response.saleAmount;
  t.totalAmount = response.totalAmount;
  t.authCode = response.authCode;
  t.cardNum = response.cardNum;
  t.cardType = response.cardType;
  t.ecrRefNum = response.ecrRefNum;
  t.expDate = response.expDate;
  t.isBatchClosed = false;
  t.nameOnCard = response.nameOnCard;
  t.refNum = response.transactionNumber;
  t.status = QStringLiteral("Approved");
  // Written as approved whatever status the response carries. A duplicate also stands for an
  // approved sale here, and its changed status only steers the lookup in
  // createCreditCardTransaction.
  t.statusID = PaymentResponse::kApproved;
  t.tipAmount = response.tipAmount;
  // The time of this call, not of the approval: the body built again with the signature carries a
  // later time than the first one.
  t.transactionTime = Clock::instance().now();
  // A signature that is passed in wins, even an empty one; the terminal's is used only when none
  // is passed.
  t.signature = signature ? signature : response.signature;
  t.additionalInfo = response.additionalInfo;
  t.creditTerminalType = data.terminalType;
  t.posName = data.terminalName;
  const QString ip = response.terminalIP.value_or(QString());
  // A response without a terminal address gets the all-zero placeholder, so the field is not sent
  // empty.
  t.terminalIP = ip.isEmpty() ? QStringLiteral("0.0.0.0") : ip;
  t.terminalPort = response.terminalPort;
  // The fee comes from the route data, as in chargeOf, and not from the terminal's answer.
  t.creditCardSurchargeCharge = surchargeOf(data);
  t.transactionNumber = response.transactionNumber;
  t.transactionType = response.transactionType;
  return t;
}

bool SecondaryScreenPaymentService::namesAnApprovedSale(const PaymentResponse& response) {
  // Either one is enough. Missing and empty values count the same.
  return !response.authCode.value_or(QString()).isEmpty() || !response.transactionNumber.value_or(QString()).isEmpty();
}

// Returns true only when the approval is known to be recorded: posted here, found at the store
// server, or gone from the journal when the claim was tried. False means not recorded as far as
// this call can tell, and calling again is allowed. The order is rewrite the journal, look the
// sale up if it may have been posted before, claim, post, mark.
QCoro::Task<bool> SecondaryScreenPaymentService::createCreditCardTransaction(SecondaryScreenPaymentData data,
                                                                           PaymentResponse::Ptr response,
                                                                           std::optional<QString> signature,
                                                                           QString localReference,
                                                                           CardApprovalJournal journal) {
  if (!response) co_return false;
  const CreditCardTransaction transaction = transactionOf(data, *response, signature);
  logInfo(data, QStringLiteral("credit card transaction ") + loggedText(transaction));
  const Json body = journalBodyOf(data, *response, signature, localReference);
  // The journal's key of the approval (the signature is no part of it).
  const QString key = CardApprovalJournal::keyOf(body, localReference);
  const QString local = localReference;
  // Written again with the signature while the journal keeps it; one it no longer keeps was
  // recorded meanwhile from the journal, or never kept.
  auto rewriting = journal.later([key, body, local](CardApprovalJournal& kept) -> std::pair<bool, bool> {
    // The check and the rewrite run in one journal step, so an entry finished by the main window
    // is not put back by the signature.
    if (!kept.isPending(key)) return {false, false};
    const CardApprovalJournal::Added added = kept.addAgain(body, local);
    return {true, added.sentBefore};
  });
  const auto [pending, sentBefore] = co_await rewriting;
  // A sale's approval the journal no longer keeps may have been recorded from it meanwhile.
  const bool lookFirst = (pending && sentBefore) || (!pending && !localReference.isEmpty()) ||
                         response->statusID == SecondaryScreenPaymentService::kDuplicateStatus;
  const QString owner = _claimOwner();
  bool claimed = false;
  try {
    auto client = SecondaryScreenLogService::storeClient(data.serverIp);
    // A new approval that is pending, never sent and not a duplicate skips the lookup and is
    // posted at once. One that the journal reports as sent before is looked up, as its earlier
    // post may have arrived without the answer coming back.
    if (lookFirst) {
      // Any answer but a list leaves the question open, and nothing is posted on a guess.
      HttpRequest lookup = HttpRequest::make("GET", kHeldTransactionsPath);
      lookup.header("pos_id", data.posId.toUtf8());
      const HttpResponse answer = co_await client->send(std::move(lookup));
      const QList<CcTransactionResponse> held = ApiResult::readList<CcTransactionResponse>(answer);
      for (const CcTransactionResponse& one : held) {
        if (!PaymentService::heldMatches(one, body)) continue;
        logInfo(data, QStringLiteral("credit card transaction already recorded"));
        // The store server already holds the sale, so the entry is closed instead of posted twice.
        // No claim has been taken yet, so there is none to release.
        auto marking = journal.later([key](CardApprovalJournal& kept) { return kept.markRecorded(key); });
        co_await marking;
        co_return true;
      }
    }
    // With no pending entry there is nothing to claim, and the post goes ahead without one.
    if (pending) {
      // The claim, under the journal's lock: the main window's resend does not post it meanwhile.
      const qint64 now = Clock::instance().nowMicrosUtc();
      auto claiming =
          journal.later([key, owner, now](CardApprovalJournal& kept) { return kept.claimToSend(key, owner, now); });
      const CardApprovalJournal::Claim claim = co_await claiming;
      // The other side is posting, so its result is not known yet. False lets
      // completeCreditCardPayment wait and try once more.
      if (claim == CardApprovalJournal::Claim::claimedElsewhere) {
        logInfo(data, QStringLiteral("credit card transaction being recorded by the main window; not posted here"));
        co_return false;
      }
      // The entry was pending a moment ago and is gone now, which means that it was recorded in
      // between.
      if (claim == CardApprovalJournal::Claim::notPending) {
        logInfo(data, QStringLiteral("credit card transaction recorded by the main window; not posted here"));
        co_return true;
      }
      // Remembered so that the release at the end gives back only a claim held by this call.
      claimed = claim == CardApprovalJournal::Claim::claimed;
    }
    HttpRequest request = HttpRequest::makeJson("POST", kCreditCardPath, body);
    request.header("pos_id", data.posId.toUtf8());
    co_await client->send(std::move(request));  // only 2xx answers come back
    // Marked only after the send has returned. Marking first would lose the approval if the post
    // then failed.
    auto marking = journal.later([key](CardApprovalJournal& kept) { return kept.markRecorded(key); });
    co_await marking;
    co_return true;
  } catch (const std::exception& e) {
    // Covers the address check, the lookup, the claim and the post alike. Failure is not decided
    // here; control goes on to the release below.
    qCWarning(lcHttp).noquote() << "card transaction not recorded by the store server:" << e.what();
  }
  // Placed after the handler because C++ does not allow co_await inside a catch block.
  if (claimed) {
    // Not recorded: the main window's resend may post it now (the store asked first).
    auto releasing = journal.later([key, owner](CardApprovalJournal& kept) { return kept.releaseClaim(key, owner); });
    co_await releasing;
  }
  co_return false;
}

// Makes at most two attempts to record the approval and returns whether one succeeded. Exceptions
// become false, so the page has a plain answer to act on.
QCoro::Task<bool> SecondaryScreenPaymentService::completeCreditCardPayment(SecondaryScreenPaymentData data,
                                                                         PaymentResponse::Ptr response,
                                                                         std::optional<QString> signature,
                                                                         QString localReference,
                                                                         CardApprovalJournal journal) {
  try {
    bool recorded = co_await createCreditCardTransaction(data, response, signature, localReference, journal);
    if (!recorded) {
      logInfo(data, QStringLiteral("createCreditCardTransaction retry"));
      co_await Clock::instance().sleep(kRetryDelayMs);
      // The second attempt starts from the journal again, so it notices when the main window has
      // recorded the sale during the pause, or when the first post was sent and must be looked up.
      recorded = co_await createCreditCardTransaction(data, response, signature, localReference, journal);
    }
    logInfo(data, QStringLiteral("complete credit card payment ") +
                      (recorded ? QStringLiteral("true") : QStringLiteral("false")));
    if (recorded) {
      // Started without waiting: the payment is recorded by now, and a slow or lost notification
      // must not hold back the result.
      spawn(completePayment(data), nullptr);
    } else {
      // An approved sale the store server does not hold: the journal keeps it for the main
      // window's resend, and the error log names it. The reference numbers are not card data.
      SecondaryScreenLogService::error(
          data, QStringLiteral("approved card sale not recorded - orderId: ") +
                    (data.order ? data.order->id : QString()) + QStringLiteral(", reference: ") +
                    (response ? response->ecrRefNum.value_or(QString()) : QString()) +
                    QStringLiteral(", transaction: ") +
                    (response ? response->transactionNumber.value_or(QString()) : QString()));
    }
    co_return recorded;
  } catch (const std::exception& e) {
    qCWarning(lcHttp).noquote() << "card payment not completed:" << e.what();
  }
  co_return false;
}

// Posts a notification of the given type addressed to the one POS named in the route data.
// Failures end in a debug line, so neither caller learns whether it arrived.
QCoro::Task<> SecondaryScreenPaymentService::_notify(SecondaryScreenPaymentData data, QString type) {
  try {
    auto client = SecondaryScreenLogService::storeClient(data.serverIp);
    const CreateCustomNotificationRequest notification =
        CreateCustomNotificationRequest::ofType(type, QList<QString>{data.posId});
    co_await client->send(HttpRequest::makeJson("POST", kNotificationPath, notification.toJson()));
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "second screen notification not delivered:" << e.what();
  }
}

// Hands back the task of _notify directly. data is this function's own copy, so it can be moved
// on.
QCoro::Task<> SecondaryScreenPaymentService::completePayment(SecondaryScreenPaymentData data) {
  return _notify(std::move(data), kRefetchOrder);
}

// Only sends the cancel notification; it leaves the journal and the terminal alone.
QCoro::Task<> SecondaryScreenPaymentService::cancelPayment(SecondaryScreenPaymentData data) {
  return _notify(std::move(data), kCancelPayment);
}
