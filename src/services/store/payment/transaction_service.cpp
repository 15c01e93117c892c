#include "services/store/payment/transaction_service.h"

#include <cmath>
#include <stdexcept>

#include "local_storage/local_storage.h"
#include "platform/firebase_analytics_utils.h"
#include "services/http/api_service/api_service.h"
#include "sunmi_card_reader/sunmi_card_reader.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/log_categories.h"
#include "utils/sp_utils.h"
#include "utils/uuid_utils.h"

namespace {

void logError(const QString& text) { spawn(ApiService().log().error(text), nullptr); }

}  // namespace

TransactionService::TransactionService() {
  // A kept batch record names a transaction the reader has captured: it is never captured again.
  const std::string text = SpUtil::getString(LocalStorage::Keys::unrecordedCardRecords).toStdString();
  const Json kept = parseJsonTextOrDiscarded(text.data(), text.data() + text.size());
  if (!kept.is_array()) {
    if (!text.empty()) qCWarning(lcServices) << "card records: the kept records are unreadable and left out";
    return;
  }
  for (const Json& entry : kept) {
    if (!entry.is_string()) continue;
    const QString record = QString::fromStdString(entry.get<std::string>());
    const qsizetype colon = record.indexOf(u':');
    const QString kind = record.left(colon);
    if (colon <= 0 || (kind != QLatin1String("void") && kind != QLatin1String("batch")) || _unrecorded.contains(record))
      continue;
    _unrecorded.append(record);
    if (kind == QLatin1String("batch")) _captured.insert(record.mid(colon + 1));
  }
}

void TransactionService::_keep() {
  Json list = Json::array();
  for (const QString& record : std::as_const(_unrecorded)) list.push_back(record.toStdString());
  if (!SpUtil::putString(LocalStorage::Keys::unrecordedCardRecords, QString::fromStdString(list.dump())))
    logError(QStringLiteral("card records not kept on disk - ") + _unrecorded.join(u','));
}

void TransactionService::defineProvider() {
  Providers::define(providerName, [] { return std::make_shared<TransactionService>(); });
}

std::shared_ptr<TransactionService> TransactionService::read() {
  return Providers::read<TransactionService>(providerName);
}

qint64 TransactionService::tipCents(const TransactionResponse& transaction) {
  return qint64(std::llround(transaction.tipAmount.value_or(0.0) * 100));
}

QCoro::Task<QList<TransactionResponse>> TransactionService::getUnbatchedTransactions() {
  QList<TransactionResponse> result;
  try {
    const HttpResponse response = co_await CreditCardApi().getUnbatchedTransactions();
    const Json list = response.jsonArray();
    for (const Json& entry : list) result.append(TransactionResponse::fromJson(entry));
  } catch (const std::exception&) {
    spawn(FirebaseCrashlyticsUtils::recordError(QStringLiteral("Get Unbatched Transactions Failed - deviceId: ") +
                                                LocalStorage::deviceId()),
          nullptr);
    result.clear();
  }
  co_return result;
}

QCoro::Task<bool> TransactionService::_record(QString kind, QString transactionId) {
  bool taken = false;
  try {
    // The client and its call are named values that live across the wait.
    const CreditCardApi api;
    QCoro::Task<HttpResponse> call =
        kind == QLatin1String("void") ? api.voidTransaction(transactionId) : api.batchTransaction(transactionId);
    const HttpResponse response = co_await std::move(call);
    taken = response.status >= 200 && response.status < 300;
  } catch (const std::exception&) {
    taken = false;
  }
  const QString entry = kind + u':' + transactionId;
  if (taken) {
    if (_unrecorded.removeAll(entry) > 0) _keep();
    if (kind == QLatin1String("batch")) _captured.remove(transactionId);
  } else if (!_unrecorded.contains(entry)) {
    _unrecorded.append(entry);
    _keep();
    logError(QStringLiteral("card record not taken by the store server, kept to send again - ") + entry);
  }
  co_return taken;
}

QCoro::Task<bool> TransactionService::voidTransaction(QString transactionId) {
  co_return co_await _record(QStringLiteral("void"), std::move(transactionId));
}

QCoro::Task<bool> TransactionService::batchTransaction(QString transactionId) {
  co_return co_await _record(QStringLiteral("batch"), std::move(transactionId));
}

QCoro::Task<> TransactionService::_resendUnrecorded() {
  const QStringList kept = _unrecorded;
  for (const QString& entry : kept) {
    const qsizetype colon = entry.indexOf(u':');
    co_await _record(entry.left(colon), entry.mid(colon + 1));
  }
}

QCoro::Task<bool> TransactionService::settle() {
  if (_settling) co_return false;
  _settling = true;
  struct Done {
    bool* flag;
    ~Done() { *flag = false; }
  } done{&_settling};
  co_await _resendUnrecorded();
  QList<TransactionResponse> transactions = co_await getUnbatchedTransactions();
  if (!transactions.isEmpty()) co_await batchTransactions(std::move(transactions));
  co_return true;
}

QCoro::Task<> TransactionService::batchTransactions(QList<TransactionResponse> transactions) {
  for (const TransactionResponse& transaction : transactions) {
    const QString reference = transaction.posReferenceNumber.value_or(QString());
    const QString status = transaction.status.value_or(QString());
    if (status == QLatin1String("Pending Void")) continue;
    if (status != QLatin1String("Void")) {
      if (!transaction.isPendingCapture) throw std::invalid_argument("a transaction without its pending-capture flag");
      if (!*transaction.isPendingCapture) continue;
    }
    // Another run works this one now (a second settle, or the same list handed in twice).
    if (_inFlight.contains(reference)) continue;
    _inFlight.insert(reference);
    struct Release {
      QSet<QString>* set;
      QString reference;
      ~Release() { set->remove(reference); }
    } release{&_inFlight, reference};
    if (status == QLatin1String("Void")) {
      co_await batchTransaction(reference);
      continue;
    }
    if (_captured.contains(reference)) {
      // Captured by an earlier run; only the store's record of it is missing.
      co_await batchTransaction(reference);
      continue;
    }
    try {
      if (!transaction.refNum) throw std::invalid_argument("no reference number");
      const QString uuid = UuidUtils::genUuid();
      const QString refNum = *transaction.refNum;
      const qint64 tip = tipCents(transaction);
      const QString reply = co_await SunmiCardReaderPlatform::instance().captureOrder(uuid, refNum, tip);
      const QByteArray bytes = reply.toUtf8();
      const Json answer = parseJsonText(bytes.constData(), bytes.constData() + bytes.size());
      if (!answer.is_object()) throw std::invalid_argument("the reader's answer is not an object");
      const auto code = answer.find("responseCode");
      const QString responseCode =
          code != answer.end() && code->is_string() ? QString::fromStdString(code->get<std::string>()) : QString();
      if (responseCode == QLatin1String("000")) {
        _captured.insert(reference);
      } else {
        const auto msg = answer.find("msg");
        const QString message =
            msg != answer.end() && msg->is_string() ? QString::fromStdString(msg->get<std::string>()) : QString();
        logError(QStringLiteral("batch failed - posReferenceNumber: ") + reference + QStringLiteral(", responseCode: ") +
                 responseCode + QStringLiteral(", ") + message);
      }
    } catch (const std::exception&) {
      logError(QStringLiteral("batch failed - posReferenceNumber: ") + reference);
    }
    if (_captured.contains(reference)) co_await batchTransaction(reference);
  }
}
