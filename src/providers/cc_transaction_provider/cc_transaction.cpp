/*
 * Keeps the list of card transactions that the screens show, for the open batch or for one day,
 * and sends tip adjustments to the payment terminals. A load fetches the list, narrows it to the
 * signed-in staff member unless they may view all, and keeps it twice: _visible as the base for
 * searches and _state as what is published. Tip runs save the selected transaction's tip first,
 * then fetch the unbatched list and work through it one transaction at a time. Since the holder
 * can be destroyed while a call is awaited, the coroutines check a QPointer before they touch its
 * members again.
 */
#include "providers/cc_transaction_provider/cc_transaction.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "extensions/double_extension.h"
#include "providers/cc_transaction_provider/cc_transaction_calls.h"
#include "models/store/payment/cardconnect_request.h"
#include "services/http/api_service/api_service.h"
#include "services/magtek_service/magtek_api.h"
#include "services/payment_terminal/cardconnect_terminal_api.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/staff_service/staff_service.h"
#include "utils/alert_sink.h"
#include "utils/async/clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/translation_hook.h"

Q_LOGGING_CATEGORY(lcPosCcTransaction, "pos.cctransaction")

double cc_transaction_calls::cents(double dollars) { return DoubleExtension::roundToPrecision(dollars); }

QString cc_transaction_calls::nickName() {
  const std::optional<Staff> staff = StaffService::read()->state();
  return staff ? staff->nickName : QString();
}

namespace {

std::optional<Staff> signedIn() { return StaffService::read()->state(); }

// Only the first entry of the permissions list counts. Nobody signed in, an empty list or an entry
// without a staff type all mean no.
bool mayViewAll() {
  const std::optional<Staff> staff = signedIn();
  if (!staff || staff->permissionsList.isEmpty()) return false;
  const std::optional<StaffType>& type = staff->permissionsList.first().staffType;
  return type && type->viewAllTransactions;
}

void showLoading(const QString& message) {
  if (AlertSink* sink = AlertSink::installed()) sink->showLoading(message);
}

void dismissLoading() {
  if (AlertSink* sink = AlertSink::installed()) sink->dismissLoading();
}

}  // namespace

// --- selection -------------------------------------------------------------------------

void SelectedCcTransaction::defineProvider() {
  Providers::define(
      providerName, [] { return std::make_shared<SelectedCcTransaction>(); }, ProviderLifetime::autoDispose);
}

std::shared_ptr<SelectedCcTransaction> SelectedCcTransaction::read() {
  return Providers::read<SelectedCcTransaction>(providerName);
}

namespace {

std::optional<CcTransactionResponse> selected() {
  // Asks whether the selection holder exists before reading it, so without one the answer is none
  // and read is not called.
  if (!Providers::exists(SelectedCcTransaction::providerName)) return std::nullopt;
  return SelectedCcTransaction::read()->state();
}

}  // namespace

// --- the holder ------------------------------------------------------------------------

CcTransaction::CcTransaction(std::shared_ptr<PaymentPrinter> printer, QObject* parent)
    : StateHolder(parent),
      _printer(printer ? std::move(printer) : PaymentPrinter::installed()),
      _day(Clock::instance().now()) {}

void CcTransaction::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<CcTransaction>(); });
}

std::shared_ptr<CcTransaction> CcTransaction::read() { return Providers::read<CcTransaction>(providerName); }

// Loads, searches and single-row updates all publish through here. The state is replaced before
// the signal goes out, so a directly connected slot already reads the new list.
void CcTransaction::_publish(QList<CcTransactionResponse> list) {
  _state = std::move(list);
  emit changed();
}

QCoro::Task<QList<CcTransactionResponse>> CcTransaction::getTransactions(std::optional<DateTime> day) {
  // No day means the open batch; _day then keeps its earlier value, which getSummary does not use
  // in that mode. The mode, the day and the viewing right are set here and reused by each
  // reloadTransactions.
  _openBatch = !day.has_value();
  if (day) _day = *day;
  _viewAll = mayViewAll();
  co_return co_await reloadTransactions();
}

QCoro::Task<QList<CcTransactionResponse>> CcTransaction::reloadTransactions() {
  QPointer<CcTransaction> self(this);
  const bool openBatch = _openBatch;
  const DateTime day = _day;
  QList<CcTransactionResponse> fetched;
  if (openBatch) {
    fetched = co_await CcTransactionApi().getUnbatched();
  } else {
    fetched = co_await CcTransactionApi().getTransactions(day);
  }
  // If the holder went away during the fetch, no member may be read any more, so the caller gets
  // the list as fetched and nothing is published.
  if (!self) co_return fetched;
  if (!_viewAll) {
    const QString me = cc_transaction_calls::nickName();
    QList<CcTransactionResponse> mine;
    // Keeps the rows whose server name equals the signed-in nickname exactly, capitals included; a
    // row without a name is compared as an empty one.
    for (const CcTransactionResponse& t : fetched)
      if (t.serverName.value_or(QString()) == me) mine.append(t);
    fetched = mine;
  }
  _visible = fetched;
  _publish(fetched);
  co_return fetched;
}

void CcTransaction::searchByInvoiceNumber(const QString& query) {
  if (query.isEmpty()) {
    _publish(_visible);
    return;
  }
  // Searches _visible and not the published list, so a shorter query can bring rows back: after
  // "100", the query "10" looks through the whole load again. The match is a case-sensitive part
  // of the number, so "10" finds both 1001 and 210.
  QList<CcTransactionResponse> found;
  for (const CcTransactionResponse& t : _visible)
    if (t.invoiceNumber.contains(query, Qt::CaseSensitive)) found.append(t);
  _publish(found);
}

QCoro::Task<> CcTransaction::setTipAmount(double tip, bool refresh) {
  QPointer<CcTransaction> self(this);
  const std::optional<CcTransactionResponse> chosen = selected();
  const QString reference = chosen ? chosen->posReferenceNumber : QString();
  const CcTransactionResponse updated = co_await CcTransactionApi().tipAdjust(reference, tip);
  // The row is replaced with the server's answer, not with the tip passed in. If tipAdjust throws,
  // the list stays unchanged and the exception goes to the caller.
  if (self && refresh) setTransaction(updated);
}

// Replaces the first row with the same posReferenceNumber. If none matches, nothing is published
// and no signal is sent.
void CcTransaction::setTransaction(const CcTransactionResponse& transaction) {
  for (qsizetype i = 0; i < _state.size(); ++i) {
    if (_state[i].posReferenceNumber != transaction.posReferenceNumber) continue;
    QList<CcTransactionResponse> copy = _state;
    copy[i] = transaction;
    _publish(copy);
    return;
  }
}

BatchSummary CcTransaction::getSummary() const {
  BatchSummary summary;
  // Counts the published rows, so during a search the details cover only the rows found.
  summary.details = BatchSummary::rowsByCardType(_state);
  const DateTime now = Clock::instance().now();
  if (_openBatch) {
    // The open batch runs from its oldest transaction until now. Rows without a time are passed
    // over; if no row has one, start and end are both now.
    std::optional<DateTime> oldest;
    for (const CcTransactionResponse& t : _state) {
      if (!t.transactionTime) continue;
      const DateTime local = t.transactionTime->toLocal();
      if (!oldest || local.epochMicros() < oldest->epochMicros()) oldest = local;
    }
    summary.startTime = oldest.value_or(now);
    summary.endTime = now;
  } else {
    const DateTime midnight = DateTime::fromFields(_day.year(), _day.month(), _day.day());
    // The business day runs from 6:00 to 6:00. For 5 March, midnight plus 30 hours is 6 March
    // 6:00, and 24 hours back gives 5 March 6:00, on days without a clock change.
    summary.endTime = midnight.addSeconds(30 * 3600);
    summary.startTime = summary.endTime.addSeconds(-24 * 3600);
  }
  summary.isBatchClose = false;
  return summary;
}

// --- tip adjustments -------------------------------------------------------------------

QCoro::Task<int> CcTransaction::tipAdjust() { co_return co_await _pushTipAdjustments(false); }

// Runs quietly: no loading message and no reload afterwards. It also does not save the selected
// tip again when that transaction is already pending adjustment.
QCoro::Task<int> CcTransaction::handleTipAdjustBeforeBatchClose() { co_return co_await _pushTipAdjustments(true); }

QCoro::Task<int> CcTransaction::_pushTipAdjustments(bool beforeBatchClose) {
  QPointer<CcTransaction> self(this);
  const std::optional<CcTransactionResponse> chosen = selected();
  // The selected tip is saved only if it is above zero and the transaction is not void. A pending
  // one with a tip of 5.00 is saved again by tipAdjust but skipped before a batch close.
  if (chosen && chosen->status != CcTransactionStatus::kVoid &&
      !(beforeBatchClose && chosen->status == CcTransactionStatus::kPendingAdjust) && chosen->tipAmount > 0) {
    co_await setTipAmount(chosen->tipAmount);
    if (!self) co_return 0;
  }
  // Shown only after the selected tip is saved, so an exception from that step leaves no loading
  // message behind.
  if (!beforeBatchClose) showLoading(kWaiting);
  int failed = 0;
  try {
    const QList<CcTransactionResponse> unbatched = co_await CcTransactionApi().getUnbatched();
    const auto groups = cc_transaction_calls::groupBy(unbatched, [](const CcTransactionResponse& t) { return t.terminalIP.value_or(QString()); });
    for (const auto& group : groups) {
      // Transactions without a terminal address share the empty key; they are skipped and do not
      // count as failed.
      if (group.first.isEmpty()) continue;
      for (const CcTransactionResponse& transaction : group.second) {
        const QString message = co_await _processingAdjustTip(transaction);
        // The pause follows each transaction, even one that needed no adjustment, and the next
        // starts only after it.
        co_await Clock::instance().sleep(kTipAdjustPauseMs);
        if (!message.isEmpty()) ++failed;
      }
    }
  } catch (...) {
    // An exception stops the whole run: the loading message is taken down, the exception goes on
    // to the caller and the count so far is lost. A transaction that merely fails gives a message
    // instead and the loop carries on.
    if (!beforeBatchClose) dismissLoading();
    throw;
  }
  if (!beforeBatchClose) {
    dismissLoading();
    // The reload is spawned, so the failure count is returned without waiting for the new list.
    if (self) spawn(reloadTransactions(), this);
  }
  co_return failed;
}

// Gives an empty string on success or when nothing is pending, otherwise the message for the step
// that failed. The transaction is taken by value, so the coroutine has its own copy across the
// awaits.
QCoro::Task<QString> CcTransaction::_processingAdjustTip(CcTransactionResponse transaction) {
  if (transaction.status != CcTransactionStatus::kPendingAdjust) co_return QString();
  bool adjusted = false;
  if (transaction.creditTerminalType.value_or(QString()) == QLatin1String("cardconnect")) {
    // For cardconnect the tip is not sent separately: the capture carries the total amount and the
    // reference number. Other terminal types get tip and total as two rounded amounts.
    const CardconnectRequest request = CardconnectRequest::capture(transaction.totalAmount, transaction.refNum);
    adjusted = co_await CardconnectTerminalApi().capture(request);
  } else {
    const PaymentTerminalApi api(transaction.creditTerminalType.value_or(QString()));
    adjusted = co_await api.tipAdjustCC(transaction.terminalIP.value_or(QString()), transaction.posReferenceNumber,
                                        transaction.refNum.value_or(QString()), cc_transaction_calls::cents(transaction.tipAmount),
                                        cc_transaction_calls::cents(transaction.totalAmount));
  }
  if (!adjusted) co_return kTipNotAdjusted;
  // Marked only after the terminal has accepted, so a refused adjustment is not recorded as done.
  // If the marking fails, the terminal already has the new amount, which is why this case has its
  // own message.
  const bool saved = co_await CcTransactionApi().markTipAdjusted(transaction.posReferenceNumber);
  if (!saved) co_return kTipNotSaved;
  co_return QString();
}
