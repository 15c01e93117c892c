#include "providers/cc_transaction_provider/cc_transaction.h"

#include <QLoggingCategory>
#include <QPointer>
#include <algorithm>
#include <utility>
#include <vector>

#include "extensions/double_extension.h"
#include "models/vesk/payment/cardconnect_request.h"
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

namespace {

double cents(double dollars) { return DoubleExtension::roundToPrecision(dollars); }

std::optional<Staff> signedIn() { return StaffService::read()->state(); }

QString nickName() {
  const std::optional<Staff> staff = signedIn();
  return staff ? staff->nickName : QString();
}

bool mayViewAll() {
  const std::optional<Staff> staff = signedIn();
  if (!staff || staff->permissionsList.isEmpty()) return false;
  const std::optional<StaffType>& type = staff->permissionsList.first().staffType;
  return type && type->viewAllTransactions;
}

template <class Key>
QList<std::pair<QString, QList<CcTransactionResponse>>> groupBy(const QList<CcTransactionResponse>& list, Key key) {
  QList<std::pair<QString, QList<CcTransactionResponse>>> groups;
  for (const CcTransactionResponse& t : list) {
    const QString k = key(t);
    auto it = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == k; });
    if (it == groups.end()) {
      groups.append({k, {t}});
    } else {
      it->second.append(t);
    }
  }
  return groups;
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

void CcTransaction::_publish(QList<CcTransactionResponse> list) {
  _state = std::move(list);
  emit changed();
}

QCoro::Task<QList<CcTransactionResponse>> CcTransaction::getTransactions(std::optional<DateTime> day) {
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
  if (!self) co_return fetched;
  if (!_viewAll) {
    const QString me = nickName();
    QList<CcTransactionResponse> mine;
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
  if (self && refresh) setTransaction(updated);
}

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
  summary.details = BatchSummary::rowsByCardType(_state);
  const DateTime now = Clock::instance().now();
  if (_openBatch) {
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
    summary.endTime = midnight.addSeconds(30 * 3600);
    summary.startTime = summary.endTime.addSeconds(-24 * 3600);
  }
  summary.isBatchClose = false;
  return summary;
}

// --- tip adjustments -------------------------------------------------------------------

QCoro::Task<int> CcTransaction::tipAdjust() { co_return co_await _pushTipAdjustments(false); }

QCoro::Task<int> CcTransaction::handleTipAdjustBeforeBatchClose() { co_return co_await _pushTipAdjustments(true); }

QCoro::Task<int> CcTransaction::_pushTipAdjustments(bool beforeBatchClose) {
  QPointer<CcTransaction> self(this);
  const std::optional<CcTransactionResponse> chosen = selected();
  if (chosen && chosen->status != CcTransactionStatus::kVoid &&
      !(beforeBatchClose && chosen->status == CcTransactionStatus::kPendingAdjust) && chosen->tipAmount > 0) {
    co_await setTipAmount(chosen->tipAmount);
    if (!self) co_return 0;
  }
  if (!beforeBatchClose) showLoading(kWaiting);
  int failed = 0;
  try {
    const QList<CcTransactionResponse> unbatched = co_await CcTransactionApi().getUnbatched();
    const auto groups = groupBy(unbatched, [](const CcTransactionResponse& t) { return t.terminalIP.value_or(QString()); });
    for (const auto& group : groups) {
      if (group.first.isEmpty()) continue;
      for (const CcTransactionResponse& transaction : group.second) {
        const QString message = co_await _processingAdjustTip(transaction);
        co_await Clock::instance().sleep(kTipAdjustPauseMs);
        if (!message.isEmpty()) ++failed;
      }
    }
  } catch (...) {
    if (!beforeBatchClose) dismissLoading();
    throw;
  }
  if (!beforeBatchClose) {
    dismissLoading();
    if (self) spawn(reloadTransactions(), this);
  }
  co_return failed;
}

QCoro::Task<QString> CcTransaction::_processingAdjustTip(CcTransactionResponse transaction) {
  if (transaction.status != CcTransactionStatus::kPendingAdjust) co_return QString();
  bool adjusted = false;
  if (transaction.creditTerminalType.value_or(QString()) == QLatin1String("cardconnect")) {
    const CardconnectRequest request = CardconnectRequest::capture(transaction.totalAmount, transaction.refNum);
    adjusted = co_await CardconnectTerminalApi().capture(request);
  } else {
    const PaymentTerminalApi api(transaction.creditTerminalType.value_or(QString()));
    adjusted = co_await api.tipAdjustCC(transaction.terminalIP.value_or(QString()), transaction.posReferenceNumber,
                                        transaction.refNum.value_or(QString()), cents(transaction.tipAmount),
                                        cents(transaction.totalAmount));
  }
  if (!adjusted) co_return kTipNotAdjusted;
  const bool saved = co_await CcTransactionApi().markTipAdjusted(transaction.posReferenceNumber);
  if (!saved) co_return kTipNotSaved;
  co_return QString();
}

// --- batch close -----------------------------------------------------------------------

QCoro::Task<std::optional<BatchSummary>> CcTransaction::batchClose(bool skipTerminalBatch,
                                                                   std::optional<QString> staffName) {
  QPointer<CcTransaction> self(this);
  const QString recordedBy = staffName.value_or(nickName());
  const QList<CcTransactionResponse> unbatched = co_await CcTransactionApi().getUnbatched();
  if (!self) co_return std::nullopt;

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
  const auto byType = groupBy(unbatched, [](const CcTransactionResponse& t) { return t.creditTerminalType.value_or(QString()); });
  for (const auto& typeGroup : byType) {
    const auto byAddress = groupBy(typeGroup.second, [](const CcTransactionResponse& t) { return t.terminalIP.value_or(QString()); });
    for (const auto& pair : byAddress) {
      const QString additionalInfo = pair.second.first().additionalInfo.value_or(QString());
      running.push_back(_processingBatchClose(typeGroup.first, pair.first, additionalInfo, skipTerminalBatch));
    }
  }
  QList<BatchCloseResponse> outcomes;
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
      if (!closed.contains(outcome.terminalIP)) closed.append(outcome.terminalIP);
    } else {
      failed.append(outcome.terminalIP);
    }
  }
  QList<QString> stillOpen;
  for (const QString& address : failed) {
    QString type;
    for (const CcTransactionResponse& t : unbatched) {
      if (t.terminalIP.value_or(QString()) == address) {
        type = t.creditTerminalType.value_or(QString());
        break;
      }
    }
    std::optional<CreditCardSummary> report;
    try {
      const PaymentTerminalApi api(type);
      report = co_await api.getSummary(address);
    } catch (const std::exception& error) {
      qCWarning(lcPosCcTransaction) << "no report from terminal" << address << error.what();
    }
    if (!self) co_return std::nullopt;
    if (report && report->count < 1) {
      if (!closed.contains(address)) closed.append(address);
    } else {
      stillOpen.append(address);
    }
  }
  if (!stillOpen.isEmpty()) {
    QStringList lines;
    for (const BatchCloseResponse& outcome : outcomes)
      if (stillOpen.contains(outcome.terminalIP)) lines.append(outcome.message);
    AlertSink::failed(lines.join(u'\n'));
  }

  const bool recorded = co_await CcTransactionApi().batchClose(closed, recordedBy);
  if (!self) co_return std::nullopt;
  if (!recorded) {
    AlertSink::toast(kUpdateFailed);
    co_return std::nullopt;
  }
  QList<CcTransactionResponse> closedTransactions;
  for (const CcTransactionResponse& t : unbatched)
    if (closed.contains(t.terminalIP.value_or(QString()))) closedTransactions.append(t);
  const QString lastCloseOut = co_await ReportApi().lastCloseOutTime();
  if (!self) co_return std::nullopt;
  BatchSummary summary;
  summary.details = BatchSummary::rowsByCardType(closedTransactions);
  summary.endTime = Clock::instance().now();
  summary.startTime = DateTime::tryParse(lastCloseOut).value_or(summary.endTime);
  summary.isBatchClose = true;
  co_return summary;
}

QCoro::Task<BatchCloseResponse> CcTransaction::_processingBatchClose(QString type, QString address,
                                                                     QString additionalInfo, bool skip) {
  BatchCloseResponse outcome;
  outcome.terminalIP = address;
  if (skip) {
    outcome.isSuccessful = true;
    co_return outcome;
  }
  static const QStringList kBatched = {QStringLiteral("pax"), QStringLiteral("dejavoo"), QStringLiteral("sunmi"),
                                       QStringLiteral("spin"), QStringLiteral("codepay")};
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
  outcome.message = TranslationHook::tr(ok ? QStringLiteral("ccTransactionPage.batchSuccess")
                                           : QStringLiteral("ccTransactionPage.batchFailed")) +
                    u' ' + address;
  co_return outcome;
}

QCoro::Task<int> CcTransaction::_captureMagtek() {
  const QList<CcTransactionResponse> unbatched = co_await CcTransactionApi().getUnbatched();
  QList<CcTransactionResponse> pending;
  for (const CcTransactionResponse& t : unbatched) {
    if (t.creditTerminalType.value_or(QString()) != QLatin1String("magtek")) continue;
    if (t.status == CcTransactionStatus::kVoid || t.status == CcTransactionStatus::kRefund) continue;
    pending.append(t);
  }
  int failures = 0;
  for (qsizetype start = 0; start < pending.size(); start += kCaptureSlice) {
    std::vector<QCoro::Task<bool>> slice;
    for (qsizetype i = start; i < std::min(start + kCaptureSlice, pending.size()); ++i) slice.push_back(_capture(pending[i]));
    for (auto& task : slice) {
      const bool captured = co_await std::move(task);
      if (!captured) ++failures;
    }
  }
  co_return failures;
}

QCoro::Task<bool> CcTransaction::_capture(CcTransactionResponse transaction) {
  MagtekReferenceTransactionRequest request;
  request.referenceMagTranID = transaction.refNum;
  request.amount = cents(transaction.totalAmount);
  bool captured = false;
  try {
    const PaymentResult result = co_await MagtekApi().capture(request);
    captured = result.isSuccess;
  } catch (const std::exception& error) {
    qCWarning(lcPosCcTransaction) << "capture failed:" << error.what();
  }
  if (captured) {
    auto mark = [](QString reference) -> QCoro::Task<> { co_await CcTransactionApi().markBatched(reference); };
    spawn(mark(transaction.posReferenceNumber), this);
  }
  co_return captured;
}

// --- void ------------------------------------------------------------------------------

QCoro::Task<> CcTransaction::deleteTransaction(CcTransactionResponse transaction, std::optional<QString> staffName) {
  QPointer<CcTransaction> self(this);
  const QString recordedBy = staffName.value_or(nickName());
  bool voided = false;
  if (transaction.creditTerminalType.value_or(QString()) == QLatin1String("cardconnect")) {
    const CardconnectRequest request = CardconnectRequest::voidOf(transaction.posReferenceNumber);
    voided = co_await CardconnectTerminalApi().deleteTransaction(request);
  } else {
    const PaymentTerminalApi api(transaction.creditTerminalType.value_or(QString()));
    voided = co_await api.voidCC(transaction.terminalIP.value_or(QString()), transaction.posReferenceNumber,
                                 transaction.refNum.value_or(QString()), transaction.totalAmount);
  }
  if (!self || !voided) co_return;
  // The store server voids the transaction the terminal voided, whatever is selected now.
  const CcTransactionResponse stored =
      co_await CcTransactionApi().deleteTransaction(recordedBy, transaction.posReferenceNumber);
  if (!self) co_return;
  co_await _printer->printCreditCardTransaction(stored);
  if (!self) co_return;
  setTransaction(stored);
}

QList<QString> CcTransaction::unbatchedTerminals(const QList<CcTransactionResponse>& transactions) {
  QList<QString> terminals;
  for (const CcTransactionResponse& t : transactions) {
    const QString ip = t.terminalIP.value_or(QString());
    if (!ip.isEmpty() && !terminals.contains(ip)) terminals.append(ip);
  }
  return terminals;
}

QCoro::Task<bool> CcTransaction::markAllBatched(QString staffName) {
  // No temporaries in the awaited expressions: GCC may destroy them twice.
  const CcTransactionApi api;
  const QList<CcTransactionResponse> unbatched = co_await api.getUnbatched();
  const QList<QString> terminals = unbatchedTerminals(unbatched);
  const bool done = co_await api.batchClose(terminals, staffName);
  co_return done;
}
