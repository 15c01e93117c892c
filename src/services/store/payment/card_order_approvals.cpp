/*
 * Carries a card order's approval from the terminal to the store server, with the journal as the
 * state shared between steps. A sale passes through open before the terminal is asked; its answer
 * then goes to close or, for an approval, to record. Both record and the resend methods end in
 * _post, which moves an entry through its sent and recorded marks. The server calls in _post name
 * no card order, so the right one must already be held by this terminal; resendAll takes that lock
 * itself.
 */
#include "services/store/payment/card_order_approvals.h"

#include <QLoggingCategory>
#include <QSet>
#include <QStringList>

#include "services/http/api_service/api_service.h"
#include "services/http/log/log_service.h"
#include "utils/async/clock.h"

Q_DECLARE_LOGGING_CATEGORY(lcPosPayment)

namespace {

// A missing key and a value of another type both give a null string, so an odd entry is filtered
// out instead of throwing. Qt treats null and empty strings as equal, so an empty id would match
// such an entry; resendAll tests for that.
QString textOf(const Json& body, const char* key) {
  const auto it = body.find(key);
  return it != body.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

CardOrderApi _approvalsApi() { return ApiService().cardOrder(); }

}  // namespace

// The type is tested before get, which would throw on a non-boolean. A mark stored as 1 or "true"
// does not count.
bool CardOrderApprovals::isCardOrderEntry(const Json& body) {
  const auto it = body.find(kCardOrderMark.toStdString());
  return it != body.end() && it->is_boolean() && it->get<bool>();
}

// The keys are set after toJson, so they replace whatever it wrote under the same names. An absent
// reference becomes an empty string, never a JSON null.
Json CardOrderApprovals::bodyOf(const QString& cardOrderId, const PaymentResponse& response) {
  Json body = response.toJson();
  // pendingFor, openFor and resendAll find entries by this key, so a change of name must be made
  // there too.
  body["invoiceId"] = cardOrderId.toStdString();
  body["POSReferenceNumber"] = response.ecrRefNum.value_or(QString()).toStdString();
  body["RefNum"] = response.transactionNumber.value_or(QString()).toStdString();
  body[kCardOrderMark.toStdString()] = true;
  return CardApprovalJournal::withLastFour(std::move(body));
}

// Only credit payments are compared. An approval without a reference answers false at once, as an
// empty one could otherwise match a payment that has none.
bool CardOrderApprovals::holds(const CardOrder& cardOrder, const Json& body) {
  const QString reference = CardApprovalJournal::referenceOf(body);
  if (reference.isEmpty()) return false;
  for (const PaymentDetail& payment : cardOrder.paymentList) {
    if (payment.paymentType == QLatin1String("credit") && payment.posReferenceNumber == reference) return true;
  }
  return false;
}

// The amount is always present and the other details only when filled. An amount of 12.5 with
// authorization A1 and nothing else ends in "amount 12.50, authorization A1."
QString CardOrderApprovals::notKeptText(const PaymentResponse& response) {
  QStringList details;
  details << QStringLiteral("amount %1").arg(response.totalAmount, 0, 'f', 2);
  if (const QString card = response.cardNum.value_or(QString()); !card.isEmpty())
    details << QStringLiteral("card ending %1").arg(CardApprovalJournal::lastFour(card));
  if (const QString auth = response.authCode.value_or(QString()); !auth.isEmpty())
    details << QStringLiteral("authorization %1").arg(auth);
  if (const QString number = response.transactionNumber.value_or(QString()); !number.isEmpty())
    details << QStringLiteral("transaction %1").arg(number);
  if (const QString ecr = response.ecrRefNum.value_or(QString()); !ecr.isEmpty())
    details << QStringLiteral("reference %1").arg(ecr);
  return kNotKept + u' ' + details.join(QStringLiteral(", ")) + u'.';
}

// Sale::started looks at the refusal alone, so each opening that must stop the sale has to set
// that text. A new case without one would pass as started, with an empty local reference.
QCoro::Task<CardOrderApprovals::Sale> CardOrderApprovals::open(QString cardOrderId, QString terminalReference,
                                                              double amount, double tip, QString terminalType,
                                                              Journal journal) {
  const QString local = CardApprovalJournal::newReference();
  Json intent = CardApprovalJournal::intent(cardOrderId, terminalReference, amount, tip, terminalType,
                                            Clock::instance().now().toText());
  // openFor skips entries without this mark, so the intent needs it as much as the approval does.
  intent[kCardOrderMark.toStdString()] = true;
  const qint64 now = Clock::instance().nowMicrosUtc();
  auto opened = journal.later(
      [local, intent, now](CardApprovalJournal& file) { return file.openSale(local, intent, now); });
  const CardApprovalJournal::Opening opening = co_await opened;
  Sale sale;
  sale.cardOrderId = cardOrderId;
  switch (opening) {
    case CardApprovalJournal::Opening::started:
      sale.localReference = local;
      break;
    case CardApprovalJournal::Opening::inFlight:
      LogService::info(QStringLiteral("card sale refused: the card order has a card payment in flight - cardOrderId: ") +
                       cardOrderId);
      sale.refusal = QStringLiteral(
          "This card order has a card payment that is not settled yet: an approval the store server has not "
          "recorded, or a sale the terminal did not confirm. No new card sale starts until it is recorded or a "
          "manager resolves it.");
      break;
    // No intent on disk means no sale: an approval could otherwise be lost without a trace.
    case CardApprovalJournal::Opening::notWritten:
      LogService::error(
          QStringLiteral("card sale refused: the card-approval journal cannot be written - cardOrderId: ") + cardOrderId);
      sale.refusal = QStringLiteral(
          "The card sale did not start: this terminal cannot write its record of card payments (the disk may be full "
          "or not writable).");
      break;
  }
  co_return sale;
}

// The tests run in order: a refused sale has nothing to close, an approval is left to record, an
// unconfirmed answer is marked, and what remains is settled as declined.
QCoro::Task<> CardOrderApprovals::close(Sale sale, PaymentResult result, Journal journal) {
  if (!sale.started()) co_return;
  const QString local = sale.localReference;
  if (result.isSuccess && result.response) co_return;
  // This must come before the settling below. The card may have been charged, and a settled entry
  // would no longer hold back a second sale.
  if (result.unconfirmed) {
    Json answer = Json::object();
    answer["message"] = result.message.toStdString();
    auto unknownKept =
        journal.later([local, answer](CardApprovalJournal& file) { return file.markUnknown(local, answer); });
    if (!co_await unknownKept) qCWarning(lcPosPayment) << "a card-order sale the terminal did not confirm was not marked";
    LogService::error(QStringLiteral("card-order sale not confirmed by the terminal in time - cardOrderId: ") +
                      sale.cardOrderId);
    co_return;
  }
  auto settled = journal.later([local](CardApprovalJournal& file) { return file.settleOpen(local, "declined"); });
  co_await settled;
}

// A failed journal write does not stop the recording, since the card is already approved and the
// store server can still take it. A null order with kept false means neither place confirmed it,
// the case notKeptText words for staff.
QCoro::Task<CardOrderApprovals::Recorded> CardOrderApprovals::record(QString cardOrderId, PaymentResponse response,
                                                                    QString localReference, Journal journal) {
  const Json body = bodyOf(cardOrderId, response);
  const QString key = CardApprovalJournal::keyOf(body, localReference);
  // On disk before the store server is asked anything.
  auto added =
      journal.later([body, localReference](CardApprovalJournal& file) { return file.addAgain(body, localReference); });
  const CardApprovalJournal::Added kept = co_await added;
  Recorded out;
  out.kept = kept.written;
  if (!kept.written) qCWarning(lcPosPayment) << "card-order approval not journaled; recording it now";
  try {
    // sentBefore decides whether the card order is read first, so a first recording skips that
    // extra request.
    out.order = co_await _post(key, body, kept.sentBefore, journal);
  } catch (const std::exception& error) {
    qCWarning(lcPosPayment) << "card-order approval not recorded; it stays in the journal:" << error.what();
  }
  co_return out;
}

// Null comes back when the card order could not be read or the post was not answered with one. In
// both cases the recorded mark is not set.
QCoro::Task<CardOrder::Ptr> CardOrderApprovals::_post(QString key, Json body, bool checkFirst, Journal journal) {
  if (checkFirst) {
    // An earlier post may have been recorded with its answer lost: the card order says. No
    // answer leaves the question open, and nothing is posted on a guess.
    const CardOrder::Ptr now = co_await _approvalsApi().getOrder();
    if (!now) co_return CardOrder::Ptr();
    if (holds(*now, body)) {
      auto recordedMark = journal.later([key](CardApprovalJournal& file) { return file.markRecorded(key); });
      co_await recordedMark;
      co_return now;
    }
  }
  // Set before the post, so a stop between the two leaves a trace that the server may have the
  // approval. Marking afterwards would leave a gap where that is unknown.
  auto sentMark = journal.later([key](CardApprovalJournal& file) { return file.markSent(key); });
  if (!co_await sentMark) qCWarning(lcPosPayment) << "the journal did not take the mark that a recording is on its way";
  const PaymentResponse response = *PaymentResponse::fromJson(body);
  CardOrder::Ptr order = co_await _approvalsApi().payCardOrderCreditCard(response);
  if (order) {
    auto recordedMark = journal.later([key](CardApprovalJournal& file) { return file.markRecorded(key); });
    co_await recordedMark;
  }
  co_return order;
}

// The id alone is not enough: the mark keeps out entries that belong to ordinary orders.
QCoro::Task<QList<CardApprovalJournal::Pending>> CardOrderApprovals::pendingFor(QString cardOrderId, Journal journal) {
  auto read = journal.later([](CardApprovalJournal& file) { return file.pendingEntries(); });
  const QList<CardApprovalJournal::Pending> all = co_await read;
  QList<CardApprovalJournal::Pending> mine;
  for (const CardApprovalJournal::Pending& entry : all) {
    if (isCardOrderEntry(entry.body) && textOf(entry.body, "invoiceId") == cardOrderId) mine.append(entry);
  }
  co_return mine;
}

QCoro::Task<QList<Json>> CardOrderApprovals::openFor(QString cardOrderId, Journal journal) {
  auto read = journal.later([](CardApprovalJournal& file) { return file.open(); });
  const QList<Json> all = co_await read;
  QList<Json> mine;
  for (const Json& entry : all) {
    if (isCardOrderEntry(entry) && textOf(entry, "invoiceId") == cardOrderId) mine.append(entry);
  }
  co_return mine;
}

// The first failure ends the run, while a null answer only moves on to the next entry. With three
// pending, if the first is answered and the second throws, the first's card order is returned and
// the third is not tried.
QCoro::Task<CardOrder::Ptr> CardOrderApprovals::resend(QString cardOrderId, Journal journal) {
  const QList<CardApprovalJournal::Pending> pending = co_await pendingFor(cardOrderId, journal);
  CardOrder::Ptr last;
  for (const CardApprovalJournal::Pending& entry : pending) {
    CardOrder::Ptr order;
    try {
      // Whatever was marked sent may be recorded already: looked for first.
      order = co_await _post(entry.key, entry.body, true, journal);
    } catch (const std::exception& error) {
      qCWarning(lcPosPayment) << "an unrecorded card-order approval waits for the store server:" << error.what();
      co_return last;
    }
    if (order) last = order;
  }
  co_return last;
}

QCoro::Task<int> CardOrderApprovals::resendAll(Journal journal) {
  auto read = journal.later([](CardApprovalJournal& file) { return file.pendingEntries(); });
  const QList<CardApprovalJournal::Pending> all = co_await read;
  QStringList cardOrders;
  for (const CardApprovalJournal::Pending& entry : all) {
    const QString id = textOf(entry.body, "invoiceId");
    // Two approvals of one card order give one id here, hence one lock and one resend.
    if (isCardOrderEntry(entry.body) && !id.isEmpty() && !cardOrders.contains(id)) cardOrders.append(id);
  }
  int recorded = 0;
  for (const QString& id : cardOrders) {
    bool locked = false;
    bool reached = true;
    try {
      // The lock comes first because the calls in _post act on the held card order. A null answer
      // skips this card order and the loop goes on.
      const CardOrder::Ptr held = co_await _approvalsApi().lockOrder(id);
      locked = bool(held);
      if (locked) {
        const QList<CardApprovalJournal::Pending> before = co_await pendingFor(id, journal);
        const CardOrder::Ptr answered = co_await resend(id, journal);
        Q_UNUSED(answered);
        const QList<CardApprovalJournal::Pending> after = co_await pendingFor(id, journal);
        // resend returns only the last card order, so the count comes from the journal: 3 entries
        // before and 1 after add 2.
        recorded += int(before.size() - after.size());
      }
    } catch (const std::exception& error) {
      qCWarning(lcPosPayment) << "unrecorded card-order approvals wait for the store server:" << error.what();
      // Failures of single posts are caught inside resend; what arrives here, such as a failed
      // lock request, ends the whole run once the lock is returned.
      reached = false;
    }
    // The lock is given back on every road out.
    if (locked) {
      try {
        co_await _approvalsApi().unlockOrder();
      } catch (const std::exception& error) {
        qCWarning(lcPosPayment) << "card order lock not given back after resending approvals:" << error.what();
      }
    }
    if (!reached) break;
  }
  if (recorded > 0) LogService::info(QStringLiteral("card-order approvals recorded again: ") + QString::number(recorded));
  co_return recorded;
}
