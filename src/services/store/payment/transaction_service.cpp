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
#include "utils/uuid_utils.h"

namespace {

QCoro::Task<> ignore(QCoro::Task<HttpResponse> task) { co_await std::move(task); }

void logError(const QString& text) { spawn(ApiService().log().error(text), nullptr); }

}  // namespace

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

void TransactionService::batchTransaction(const QString& transactionId) {
  spawn(ignore(CreditCardApi().batchTransaction(transactionId)), this);
}

void TransactionService::voidTransaction(const QString& transactionId) {
  spawn(ignore(CreditCardApi().voidTransaction(transactionId)), this);
}

QCoro::Task<> TransactionService::batchTransactions(QList<TransactionResponse> transactions) {
  for (const TransactionResponse& transaction : transactions) {
    const QString reference = transaction.posReferenceNumber.value_or(QString());
    const QString status = transaction.status.value_or(QString());
    if (status == QLatin1String("Void")) {
      batchTransaction(reference);
      continue;
    }
    if (status == QLatin1String("Pending Void")) continue;
    if (!transaction.isPendingCapture) throw std::invalid_argument("a transaction without its pending-capture flag");
    if (!*transaction.isPendingCapture) continue;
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
        batchTransaction(reference);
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
  }
}
