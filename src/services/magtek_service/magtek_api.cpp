/*
 * Sends card transactions to the payment gateway and turns each reply into a PaymentResult. The
 * public operations log the request, then give _run a path, a JSON body and a deadline; _run posts
 * through _post and reads the reply. A result takes one of three forms: success, failure with a
 * text, or, for a sale whose fate is unknown, not confirmed. That third form must stay apart from
 * failure, because a sale taken for failed could be charged again.
 */
#include "services/magtek_service/magtek_api.h"

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/http/log/log_service.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/magtek_utils/magtek_utils.h"
#include "utils/number_text.h"
#include "utils/sp_utils.h"
#include "utils/json_text.h"

namespace {

const QString kMagtekPath = QStringLiteral("/payments/magensa/v1/");

// A stored value of zero or less counts as not set, so a bad setting cannot leave a request
// without time to finish.
qint64 _magtekDeadline(const QString& key, qint64 fallback) {
  const qint64 ms = SpUtil::getInt(key, fallback);
  return ms > 0 ? ms : fallback;
}

// Trailing slashes are cut because kMagtekPath begins with one; "host//" becomes "host" and the
// joined address has a single slash.
QString _base() {
  QString base = FlavorUtils::getCorvaneBaseUrl();
  while (base.endsWith(u'/')) base.chop(1);
  return base;
}

// For log lines only: a missing amount reads "null", so it can be told from a real 0.
QString _amount(const std::optional<double>& value) {
  return value ? NumberText::shortest(*value) : QStringLiteral("null");
}

QString _magtekBodyText(const HttpResponse& response) {
  if (const std::optional<QString> text = response.bodyText()) return *text;
  return QString::fromUtf8(response.body);
}

// What a log line may say of a reply: its message fields, never the whole body.
QString _magtekLogged(const QString& replyText) {
  try {
    const QByteArray bytes = replyText.toUtf8();
    const Json reply = parseJsonText(bytes.constData(), bytes.constData() + bytes.size());
    if (reply.is_object()) {
      // The keys are tried in order, so "transactionMessage" wins over "message". A field that is
      // not a string is passed over, and an object with neither yields a fixed text, so none of
      // its other fields reach the log.
      for (const char* key : {"transactionMessage", "message"}) {
        const auto it = reply.find(key);
        if (it != reply.end() && it->is_string()) return LogService::redact(QString::fromStdString(it->get<std::string>()));
      }
      return QStringLiteral("(no message)");
    }
  } catch (const std::exception&) {
  }
  // Reached when the reply is not JSON or is JSON but not an object, such as an HTML error page:
  // the first 200 characters are logged, masked.
  return LogService::redact(replyText.left(200));
}

}  // namespace

QString MagtekApi::gatewayUrl() { return _base() + kMagtekPath; }

// Gives true with the body on status 200, else false with a text for the caller. `unconfirmed` is
// null for operations that do not need the third outcome, and is written only when that outcome
// occurs.
QCoro::Task<std::pair<bool, QString>> MagtekApi::_post(QString path, Json body, qint64 deadlineMs,
                                                       bool* unconfirmed) {
  const auto client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = _base()});
  HttpRequest request = HttpRequest::makeJson("POST", kMagtekPath + path, body);
  // The header is left out when no branch is stored or the branch has no id.
  if (const std::optional<Branch> branch = LocalStorage::branch(); branch && branch->id)
    request.header("branchID", branch->id->toUtf8());
  request.timeouts(0, deadlineMs);
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    const QString text = _magtekBodyText(response);
    // Only 200 counts as success; an answer of 204, say, comes back as a failure with its body
    // text.
    if (response.status == 200) co_return std::pair<bool, QString>{true, QString::fromUtf8(response.body)};
    LogService::error(QStringLiteral("Magtek payment error: HTTP %1 %2").arg(response.status).arg(_magtekLogged(text)));
    co_return std::pair<bool, QString>{false, text};
  } catch (const HttpError& e) {
    // Tested before the error is turned into a message: if the sale may have arrived, its outcome
    // is open and must not be returned as an ordinary failure. With a null pointer the same error
    // takes the failure path below.
    if (saleMayHaveReachedTerminal(e) && unconfirmed) {
      LogService::error(QStringLiteral("Magtek payment not confirmed within its deadline"));
      *unconfirmed = true;
      co_return std::pair<bool, QString>{false, PaymentResult::kNotConfirmed};
    }
    // The caller gets the gateway's full text if it answered, else the error's own message; the
    // log gets only the part picked by _magtekLogged.
    const QString message = e.response() ? _magtekBodyText(*e.response()) : e.message();
    LogService::error(QStringLiteral("Magtek payment exception: %1")
                          .arg(e.response() ? QStringLiteral("HTTP %1 %2").arg(e.status()).arg(_magtekLogged(message)) : message));
    co_return std::pair<bool, QString>{false, message};
  }
}

QCoro::Task<PaymentResult> MagtekApi::_run(QString path, Json body, qint64 deadlineMs, QString responseLog,
                                           bool sale) {
  bool unconfirmed = false;
  // The flag lives in this coroutine's frame, so the pointer stays valid while _post is suspended.
  const auto [ok, text] = co_await _post(path, std::move(body), deadlineMs, sale ? &unconfirmed : nullptr);
  // Has to come before the `ok` test: an unconfirmed sale also has ok == false and would otherwise
  // end as a plain failure.
  if (unconfirmed) co_return PaymentResult::notConfirmed();
  if (!ok) co_return PaymentResult::failure(text);
  PaymentResponse::Ptr response = MagtekUtils::parsePaymentResponse(text);
  // Status 200 does not mean approved: a message in the parsed reply marks a decline. The parsed
  // response goes along with the failure, so the caller can still read its other fields.
  if (!response->message.value_or(QString()).isEmpty()) {
    LogService::info(QStringLiteral("[Magtek] %1 declined: %2").arg(path, *response->message));
    co_return PaymentResult::failure(*response->message, response);
  }
  LogService::info(responseLog + response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}

// The one operation that passes true for `sale`, and so the one that can end as not confirmed. It
// also has a deadline setting of its own; the others share kDeadlineKey. A missing amount is
// logged as 0, but the request itself is sent as given.
QCoro::Task<PaymentResult> MagtekApi::pay(MagtekTransactionRequest request) const {
  const double amount = request.transactionInput ? request.transactionInput->amount.value_or(0) : 0;
  LogService::info(QStringLiteral("[Magtek - %1] Payment requested: %2")
                       .arg(request.customerTransactionID.value_or(QString()), DoubleExtension::toMoney(amount)));
  co_return co_await _run(QStringLiteral("transaction/emv"), request.toJson(),
                          _magtekDeadline(kSaleDeadlineKey, kDefaultSaleDeadlineMs),
                          QStringLiteral("[Magtek] transaction response: "), true);
}

// This and the operations below act on an earlier transaction, named by referenceMagTranID; a
// missing id is logged as empty text and is not checked here.
QCoro::Task<PaymentResult> MagtekApi::voidTransaction(MagtekReferenceTransactionRequest request) const {
  LogService::info(QStringLiteral("[Magtek] Void requested: ") + request.referenceMagTranID.value_or(QString()));
  co_return co_await _run(QStringLiteral("referencetransaction/void"), request.toJson(),
                          _magtekDeadline(kDeadlineKey, kDefaultDeadlineMs), QStringLiteral("[Magtek] void response: "));
}

QCoro::Task<PaymentResult> MagtekApi::refund(MagtekReferenceTransactionRequest request) const {
  LogService::info(QStringLiteral("[Magtek - %1] Refund requested: %2")
                       .arg(request.referenceMagTranID.value_or(QString()), _amount(request.amount)));
  co_return co_await _run(QStringLiteral("referencetransaction/refund"), request.toJson(),
                          _magtekDeadline(kDeadlineKey, kDefaultDeadlineMs), QStringLiteral("[Magtek] refund response: "));
}

QCoro::Task<PaymentResult> MagtekApi::tipAdjust(MagtekReferenceTransactionRequest request) const {
  // Logs tipAmount, where refund, capture and incrementalAuth log amount.
  LogService::info(QStringLiteral("[Magtek - %1] Tip Adjust requested: %2")
                       .arg(request.referenceMagTranID.value_or(QString()), _amount(request.tipAmount)));
  co_return co_await _run(QStringLiteral("referencetransaction/tipadjust"), request.toJson(),
                          _magtekDeadline(kDeadlineKey, kDefaultDeadlineMs),
                          QStringLiteral("[Magtek] tip adjust response: "));
}

QCoro::Task<PaymentResult> MagtekApi::capture(MagtekReferenceTransactionRequest request) const {
  LogService::info(QStringLiteral("[Magtek - %1] Capture requested: %2")
                       .arg(request.referenceMagTranID.value_or(QString()), _amount(request.amount)));
  co_return co_await _run(QStringLiteral("referencetransaction/capture"), request.toJson(),
                          _magtekDeadline(kDeadlineKey, kDefaultDeadlineMs), QStringLiteral("[Magtek] capture response: "));
}

// Raises an existing authorization, so it posts to the reference transaction's "authorize" path
// and not to the sale path used by pay.
QCoro::Task<PaymentResult> MagtekApi::incrementalAuth(MagtekReferenceTransactionRequest request) const {
  LogService::info(QStringLiteral("[Magtek - %1] incremental auth amount requested: %2")
                       .arg(request.referenceMagTranID.value_or(QString()), _amount(request.amount)));
  co_return co_await _run(QStringLiteral("referencetransaction/authorize"), request.toJson(),
                          _magtekDeadline(kDeadlineKey, kDefaultDeadlineMs),
                          QStringLiteral("[Magtek] incremental auth response: "));
}
