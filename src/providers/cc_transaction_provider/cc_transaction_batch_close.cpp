// The card transactions holder's batch close (tips pushed first, each terminal's batch, the
// captures), the void of one transaction and the batch marks.
#include "providers/cc_transaction_provider/cc_transaction.h"

#include <QLoggingCategory>
#include <QPointer>

#include "models/store/payment/cardconnect_request.h"
#include "providers/cc_transaction_provider/cc_transaction_calls.h"
#include "services/http/api_service/api_service.h"
#include "services/magtek_service/magtek_api.h"
#include "services/payment_terminal/cardconnect_terminal_api.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/store/payment/kept_writes.h"
#include "utils/alert_sink.h"
#include "utils/async/clock.h"
#include "utils/async/spawn.h"
#include "utils/translation_hook.h"

Q_DECLARE_LOGGING_CATEGORY(lcPosCcTransaction)

// --- batch close -----------------------------------------------------------------------

QCoro::Task<std::optional<BatchSummary>> CcTransaction::batchClose(bool skipTerminalBatch,
                                                                   std::optional<QString> staffName) {
  // Every resumed await below may find the holder destroyed, so `self` is checked before a member
  // is touched or the close goes on. The steps run in a fixed order: captures, the terminals'
  // batches, a second look at failed terminals, the store server's record, then the summary.
  QPointer<CcTransaction> self(this);
  const QString recordedBy = staffName.value_or(cc_transaction_calls::nickName());
  // This list serves the whole close: the grouping, the type lookup for failed terminals and the
  // summary all read it. A transaction made after this point is therefore not in the returned
  // figures.
  const QList<CcTransactionResponse> unbatched = co_await CcTransactionApi().getUnbatched();
  if (!self) co_return std::nullopt;

  // Captures come before any terminal is asked, and a single failure ends the close here, with no
  // terminal batched and nothing sent to the store server's batch.
  const int captureFailures = co_await _captureMagtek();
  if (!self) co_return std::nullopt;
  if (captureFailures > 0) {
    AlertSink::toast(QString::number(captureFailures) + kCaptureFailed);
    co_return std::nullopt;
  }
  co_await Clock::instance().sleep(kCapturePauseMs);
  if (!self) co_return std::nullopt;

  // Every (type, address) pair closes at the same time; tasks start when made.
  std::vector<QCoro::Task<BatchCloseResponse>> running;
  // Grouping by type and then by address makes one task per pair. Transactions on pax/A, pax/B,
  // dejavoo/C and pax/A again give three tasks, so terminal A is asked once. A missing type or
  // address groups under the empty text.
  const auto byType = cc_transaction_calls::groupBy(unbatched, [](const CcTransactionResponse& t) { return t.creditTerminalType.value_or(QString()); });
  for (const auto& typeGroup : byType) {
    const auto byAddress = cc_transaction_calls::groupBy(typeGroup.second, [](const CcTransactionResponse& t) { return t.terminalIP.value_or(QString()); });
    for (const auto& pair : byAddress) {
      // The first transaction speaks for its whole pair. `first()` has something to return because
      // groupBy creates a group together with its first transaction.
      const QString additionalInfo = pair.second.first().additionalInfo.value_or(QString());
      running.push_back(_processingBatchClose(typeGroup.first, pair.first, additionalInfo, skipTerminalBatch));
    }
  }
  QList<BatchCloseResponse> outcomes;
  // The tasks are awaited in the order they were made, so `outcomes` keeps that order whichever
  // terminal finishes first. Each one is awaited before `self` is checked, so a holder released
  // meanwhile does not cut the collecting short.
  for (auto& task : running) {
    BatchCloseResponse outcome = co_await std::move(task);
    outcomes.append(std::move(outcome));
  }
  if (!self) co_return std::nullopt;
  _lastBatch = outcomes;

  QList<QString> closed;
  QList<QString> failed;
  for (const BatchCloseResponse& outcome : outcomes) {
    if (outcome.isSuccessful) {
      // Two types can share an address, and the store server gets each address once.
      if (!closed.contains(outcome.terminalIP)) closed.append(outcome.terminalIP);
    } else {
      failed.append(outcome.terminalIP);
    }
  }
  // A failed outcome is not final: the terminal may have closed its batch although the request
  // failed. Each failed address is therefore asked for its report before it is listed as open.
  QList<QString> stillOpen;
  for (const QString& address : failed) {
    QString type;
    // The outcome carries only the address, so the driver type is looked up from the first
    // unbatched transaction with that address.
    for (const CcTransactionResponse& t : unbatched) {
      if (t.terminalIP.value_or(QString()) == address) {
        type = t.creditTerminalType.value_or(QString());
        break;
      }
    }
    std::optional<CreditCardSummary> report;
    // A terminal that throws here leaves `report` empty, which counts as still open, and the loop
    // goes on with the next address.
    try {
      const PaymentTerminalApi api(type);
      report = co_await api.getSummary(address);
    } catch (const std::exception& error) {
      qCWarning(lcPosCcTransaction) << "no report from terminal" << address << error.what();
    }
    if (!self) co_return std::nullopt;
    // A count of 0 means the terminal holds no more transactions, so it joins the closed ones. A
    // count of 3, or no report, keeps it in `stillOpen`.
    if (report && report->count < 1) {
      if (!closed.contains(address)) closed.append(address);
    } else {
      stillOpen.append(address);
    }
  }
  // The alert does not end the close. With A closed and B still open, the user sees B's message
  // and A is still recorded below.
  if (!stillOpen.isEmpty()) {
    QStringList lines;
    for (const BatchCloseResponse& outcome : outcomes)
      if (stillOpen.contains(outcome.terminalIP)) lines.append(outcome.message);
    AlertSink::failed(lines.join(u'\n'));
  }

  // Only the closed addresses are sent, so transactions of a terminal that is still open are not
  // reported as batched.
  const bool recorded = co_await CcTransactionApi().batchClose(closed, recordedBy);
  if (!self) co_return std::nullopt;
  // The terminals may already have closed by now. The caller gets no summary, while `_lastBatch`
  // still holds what each terminal answered.
  if (!recorded) {
    AlertSink::toast(kUpdateFailed);
    co_return std::nullopt;
  }
  QList<CcTransactionResponse> closedTransactions;
  // The summary covers just the transactions whose address was closed. One without an address
  // matches when the empty address is in `closed`, as happens for a type that has no batch
  // request.
  for (const CcTransactionResponse& t : unbatched)
    if (closed.contains(t.terminalIP.value_or(QString()))) closedTransactions.append(t);
  const QString lastCloseOut = co_await ReportApi().lastCloseOutTime();
  if (!self) co_return std::nullopt;
  BatchSummary summary;
  summary.details = BatchSummary::rowsByCardType(closedTransactions);
  summary.endTime = Clock::instance().now();
  // The period starts at the last close-out. When that text cannot be parsed, start and end are
  // the same moment.
  summary.startTime = DateTime::tryParse(lastCloseOut).value_or(summary.endTime);
  summary.isBatchClose = true;
  co_return summary;
}

QCoro::Task<BatchCloseResponse> CcTransaction::_processingBatchClose(QString type, QString address,
                                                                     QString additionalInfo, bool skip) {
  BatchCloseResponse outcome;
  outcome.terminalIP = address;
  // With `skip` no terminal is contacted and the pair counts as closed, so its address still goes
  // to the store server. The message stays empty.
  if (skip) {
    outcome.isSuccessful = true;
    co_return outcome;
  }
  static const QStringList kBatched = {QStringLiteral("pax"), QStringLiteral("dejavoo"), QStringLiteral("sunmi"),
                                       QStringLiteral("spin"), QStringLiteral("codepay")};
  // Types outside this list get no batch request and count as closed. Reporting them as failed
  // would send them through the report check and could leave their transactions unrecorded.
  if (!kBatched.contains(type)) {
    outcome.isSuccessful = true;
    co_return outcome;
  }
  bool ok = false;
  try {
    const PaymentTerminalApi api(type);
    ok = co_await api.doBatch(address, additionalInfo);
  } catch (const std::exception& error) {
    // A terminal that does not answer counts as not closed; the others still are recorded.
    qCWarning(lcPosCcTransaction) << "batch close failed on" << address << error.what();
    ok = false;
  }
  outcome.isSuccessful = ok;
  // The address ends the message because batchClose joins the messages of several open terminals
  // into one alert, a line for each.
  outcome.message = TranslationHook::tr(ok ? QStringLiteral("ccTransactionPage.batchSuccess")
                                           : QStringLiteral("ccTransactionPage.batchFailed")) +
                    u' ' + address;
  co_return outcome;
}

QCoro::Task<int> CcTransaction::_captureMagtek() {
  const QList<CcTransactionResponse> unbatched = co_await CcTransactionApi().getUnbatched();
  QList<CcTransactionResponse> pending;
  for (const CcTransactionResponse& t : unbatched) {
    // Voided and refunded transactions are left out along with the other terminal types, so no
    // capture is requested for them.
    if (t.creditTerminalType.value_or(QString()) != QLatin1String("magtek")) continue;
    if (t.status == CcTransactionStatus::kVoid || t.status == CcTransactionStatus::kRefund) continue;
    pending.append(t);
  }
  int failures = 0;
  // The tasks of a slice run together, and the next slice starts once all of them have answered.
  // Twelve pending transactions go as 5, 5 and 2.
  for (qsizetype start = 0; start < pending.size(); start += kCaptureSlice) {
    std::vector<QCoro::Task<bool>> slice;
    for (qsizetype i = start; i < std::min(start + kCaptureSlice, pending.size()); ++i) slice.push_back(_capture(pending[i]));
    for (auto& task : slice) {
      // A failed capture is counted and the rest still run, so the caller can show the full
      // number.
      const bool captured = co_await std::move(task);
      if (!captured) ++failures;
    }
  }
  co_return failures;
}

QCoro::Task<bool> CcTransaction::_capture(CcTransactionResponse transaction) {
  MagtekReferenceTransactionRequest request;
  request.referenceMagTranID = transaction.refNum;
  // The total is rounded to the cent before it is sent as the capture amount.
  request.amount = cc_transaction_calls::cents(transaction.totalAmount);
  bool captured = false;
  // An exception counts as not captured, which keeps one failing request from ending the whole
  // slice.
  try {
    const PaymentResult result = co_await MagtekApi().capture(request);
    captured = result.isSuccess;
  } catch (const std::exception& error) {
    qCWarning(lcPosCcTransaction) << "capture failed:" << error.what();
  }
  if (captured) {
    // The mark runs on its own and is not awaited, so its failure does not turn a successful
    // capture into a failed one. The reference is passed as a parameter because the coroutine
    // keeps its parameters, while the lambda itself is gone after this block.
    auto mark = [](QString reference) -> QCoro::Task<> { co_await CcTransactionApi().markBatched(reference); };
    spawn(mark(transaction.posReferenceNumber), this);
  }
  co_return captured;
}

// --- void ------------------------------------------------------------------------------

QCoro::Task<bool> CcTransaction::deleteTransaction(CcTransactionResponse transaction, std::optional<QString> staffName) {
  const VoidOutcome outcome = co_await voidTransaction(std::move(transaction), std::move(staffName));
  co_return outcome != VoidOutcome::refused;
}

bool CcTransaction::voidKept(const QString& posReferenceNumber) {
  // A transaction without a reference is never found as kept, so voidTransaction asks its
  // terminal.
  return !posReferenceNumber.isEmpty() && KeptWrites(kKeptVoidsFile).contains(posReferenceNumber);
}

QCoro::Task<CcTransaction::VoidOutcome> CcTransaction::voidTransaction(CcTransactionResponse transaction,
                                                                      std::optional<QString> staffName) {
  QPointer<CcTransaction> self(this);
  const QString recordedBy = staffName.value_or(cc_transaction_calls::nickName());
  const QString reference = transaction.posReferenceNumber;
  // Voided at the terminal before: the card is not voided twice, only the record goes again.
  if (!voidKept(reference)) {
    bool voided = false;
    // CardConnect voids by the reference alone, through its own API. The other types need the
    // terminal's address, the reference number and the total as well.
    if (transaction.creditTerminalType.value_or(QString()) == QLatin1String("cardconnect")) {
      const CardconnectRequest request = CardconnectRequest::voidOf(reference);
      voided = co_await CardconnectTerminalApi().deleteTransaction(request);
    } else {
      const PaymentTerminalApi api(transaction.creditTerminalType.value_or(QString()));
      voided = co_await api.voidCC(transaction.terminalIP.value_or(QString()), reference,
                                   transaction.refNum.value_or(QString()), transaction.totalAmount);
    }
    // A refusal ends here, before anything is kept or the store server is asked.
    if (!voided) co_return VoidOutcome::refused;
    // Kept before the store is asked: a terminal that dies meanwhile still knows the card is voided.
    if (!KeptWrites(kKeptVoidsFile).put(reference, Json{{"staff", recordedBy.toStdString()}}))
      qCWarning(lcPosCcTransaction) << "void: the void of" << reference << "could not be kept";
  }
  // This also runs for a void that was already kept, and then under the name given to this call.
  // sendKeptVoids uses the name stored with the entry instead.
  const bool recorded = co_await _recordVoid(recordedBy, reference);
  co_return recorded ? VoidOutcome::recorded : VoidOutcome::notRecorded;
}

QCoro::Task<bool> CcTransaction::_recordVoid(QString staff, QString posReferenceNumber) {
  QPointer<CcTransaction> self(this);
  CcTransactionResponse stored;
  try {
    // The store server voids the transaction the terminal voided, whatever is selected now.
    const CcTransactionApi api;
    stored = co_await api.deleteTransaction(staff, posReferenceNumber);
  } catch (const std::exception& e) {
    qCWarning(lcPosCcTransaction) << "void: the store did not record the void of" << posReferenceNumber << ":" << e.what();
    co_return false;
  }
  // The entry goes only after the store server took the void, and before printing, so a later
  // problem with the receipt cannot cause the record to be sent again.
  KeptWrites(kKeptVoidsFile).remove(posReferenceNumber);
  // The void is recorded even if the holder is gone, so the answer is true; only the receipt and
  // the selection are skipped.
  if (!self) co_return true;
  co_await _printer->printCreditCardTransaction(stored);
  if (!self) co_return true;
  setTransaction(stored);
  co_return true;
}

QCoro::Task<int> CcTransaction::sendKeptVoids() {
  QPointer<CcTransaction> self(this);
  // The entries are read once up front, because _recordVoid removes them from the file while this
  // loop runs.
  const QList<std::pair<QString, Json>> entries = KeptWrites(kKeptVoidsFile).entries();
  int left = 0;
  for (const auto& entry : entries) {
    const QString staff = QString::fromStdString(entry.second.value("staff", std::string()));
    const QString reference = entry.first;
    const bool recorded = co_await _recordVoid(staff, reference);
    // Without the holder the loop cannot go on, so the file itself tells how many are left,
    // including those not yet tried.
    if (!self) co_return int(KeptWrites(kKeptVoidsFile).entries().size());
    // A failed record does not stop the loop. Of three kept voids with the second not taken, the
    // result is 1.
    if (!recorded) ++left;
  }
  co_return left;
}

QList<QString> CcTransaction::unbatchedTerminals(const QList<CcTransactionResponse>& transactions) {
  QList<QString> terminals;
  for (const CcTransactionResponse& t : transactions) {
    const QString ip = t.terminalIP.value_or(QString());
    // Terminals A, none, B, A give A, B.
    if (!ip.isEmpty() && !terminals.contains(ip)) terminals.append(ip);
  }
  return terminals;
}

QCoro::Task<bool> CcTransaction::markAllBatched(QString staffName) {
  // No temporaries in the awaited expressions: GCC may destroy them twice.
  const CcTransactionApi api;
  const QList<CcTransactionResponse> unbatched = co_await api.getUnbatched();
  const QList<QString> terminals = unbatchedTerminals(unbatched);
  // The request is sent even when the list of terminals is empty.
  const bool done = co_await api.batchClose(terminals, staffName);
  co_return done;
}
