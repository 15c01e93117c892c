/*
 * Sends the card-transaction requests and turns each answer into records, a flag or an error.
 * Methods build a request, pass it through _send and hand the pending reply to a reader that fixes
 * how the status is judged: ApiResult for empty lists and flags, _transaction for a 2xx record,
 * _anyList for lists under other statuses. Most methods are plain functions returning the reader's
 * task, so their reference parameters are used up before the first suspension. Default-constructed
 * objects share one intercepted client; the other constructor uses the client it is given.
 */
#include "services/http/api_service/cc_transaction_api/cc_transaction_api.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "services/http/api_service/refused_answer.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {

// Both ends count: 200 and 299 pass, 199 and 300 do not.
bool _isSuccess(int status) { return status >= 200 && status <= 299; }

[[noreturn]] void _refuse(const HttpResponse& response) { RefusedAnswer::refuse(response); }

// One transaction from a 2xx answer; any other answer is a refusal, so that a 4xx body never
// becomes a transaction of defaults.
QCoro::Task<CcTransactionResponse> _transaction(QCoro::Task<HttpResponse> reply) {
  // The reply is a by-value parameter, so the coroutine's frame owns it while it waits.
  const HttpResponse response = co_await std::move(reply);
  if (!_isSuccess(response.status)) _refuse(response);
  const JsonDocument doc = response.objectDocument();
  co_return ApiResult::readRecord<CcTransactionResponse>(doc.root(), response);
}

// A list whatever the status; an answer that is no list is a refusal carrying the server's text.
QCoro::Task<QList<CcTransactionResponse>> _anyList(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  // A 404 with the body [] gives an empty list, while a 404 with an object or plain text is
  // refused. On 200 this check is skipped and readList alone judges the body.
  if (response.status != 200) {
    const JsonDocument doc = JsonDocument::tryParse(response.body);
    if (!doc.ok() || !doc.root().isArray()) _refuse(response);
  }
  co_return ApiResult::readList<CcTransactionResponse>(response);
}

// Turns an early failure into a failed task. The co_return is never reached but makes this a
// coroutine, so the exception is kept in the task and appears when the caller awaits it, as a
// failed request would, instead of being thrown at the call.
template <class T>
QCoro::Task<T> _failed(QString message) {
  throw ApiError(message);
  co_return T{};
}

// Awaits the reply for its log line only. Exceptions derived from std::exception end here, so
// awaiting the task does not report a failed send. The id is taken by value because it is still
// needed after the wait, when the caller's string may be gone.
QCoro::Task<> _reportStatus(QCoro::Task<HttpResponse> reply, QString transactionId) {
  try {
    const HttpResponse response = co_await std::move(reply);
    qCDebug(lcHttp).noquote() << "card signature of" << transactionId << "answered" << response.status;
  } catch (const std::exception& e) {
    qCDebug(lcHttp).noquote() << "card signature of" << transactionId << "failed:" << e.what();
  }
}

}  // namespace

std::shared_ptr<HttpClient> CcTransactionApi::classClient() {
  // Built on the first call and kept for the life of the process; initialisation of a local static
  // is thread-safe.
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

CcTransactionApi::CcTransactionApi() : _client(classClient()) {}

QCoro::Task<QList<CcTransactionResponse>> CcTransactionApi::getOrderCreditCardTransactions() const {
  return ApiResult::listIf200<CcTransactionResponse>(_send(HttpRequest::make("GET", kApi + "/transactions/order")));
}

QCoro::Task<QList<CcTransactionResponse>> CcTransactionApi::heldOrderCreditCardTransactions() const {
  const HttpResponse response = co_await _send(HttpRequest::make("GET", kApi + "/transactions/order"));
  // Unlike getOrderCreditCardTransactions, which sends the same request, this must not turn a
  // non-200 answer into an empty list.
  if (response.status != 200) RefusedAnswer::refuse(response);
  co_return ApiResult::readList<CcTransactionResponse>(response);
}

QCoro::Task<QList<CcTransactionResponse>> CcTransactionApi::getCurrentCardOrderCreditCardTransactions() const {
  return ApiResult::listIf200<CcTransactionResponse>(_send(HttpRequest::make("GET", kApi + "/transactions/card-order")));
}

QCoro::Task<QList<CcTransactionResponse>> CcTransactionApi::getCardOrderCreditCardTransactions(
    const QString& cardOrderId) const {
  // The id becomes part of the path here, so it goes through pathSegment first.
  return ApiResult::listIf200<CcTransactionResponse>(
      _send(HttpRequest::make("GET", kApi + "/transactions/card-order/" + pathSegment(cardOrderId))));
}

QCoro::Task<QList<CcTransactionResponse>> CcTransactionApi::getTransactions(const DateTime& date) const {
  // The next calendar day at 06:00, not 24 hours later: a daylight-saving change would move
  // the end to 05:00 or 07:00.
  const DateTime start = DateTime::fromFields(date.year(), date.month(), date.day(), 6);
  // Only the calendar day of the argument counts. The 9th at 15:30 gives the 9th 06:00 to the 10th
  // 06:00, and so does the 9th at 02:00, although that hour lies before the range.
  const DateTime end = start.addDays(1);
  return _anyList(_send(HttpRequest::make("GET", kApi + "/transactions/date",
                                          {{"start", start.toText()}, {"end", end.toText()}})));
}

QCoro::Task<QList<CcTransactionResponse>> CcTransactionApi::getUnbatched() const {
  return _anyList(_send(HttpRequest::make("GET", kV2 + "/transactions/unbatched")));
}

QCoro::Task<CcTransactionResponse> CcTransactionApi::tipAdjust(const QString& transactionId, double tip) const {
  // The signature key is sent as an explicit null. The tip goes out as passed, with no range check
  // here.
  return _transaction(_send(HttpRequest::makeJson(
      "POST", kV2 + "/tip/adjust",
      Json{{"transactionID", ApiJson::text(transactionId)}, {"tip", tip}, {"signature", nullptr}})));
}

QCoro::Task<CcTransactionResponse> CcTransactionApi::deleteTransaction(const QString& staff,
                                                                       const QString& transactionId) const {
  return _transaction(_send(HttpRequest::makeJson(
      "POST", kV2 + "/void", Json{{"staff", ApiJson::text(staff)}, {"transactionID", ApiJson::text(transactionId)}})));
}

// Not a coroutine itself, so both early exits go through _failed to deliver their error by the
// task. The setting is read first, since nothing may be sent without its terminal type.
QCoro::Task<CcTransactionResponse> CcTransactionApi::refund(const QString& staff, const PaymentResponse& response) const {
  std::optional<PosTerminalSetting> setting;
  try {
    setting = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    return _failed<CcTransactionResponse>(QStringLiteral("The terminal setting cannot be read: %1").arg(e.what()));
  }
  if (!setting) return _failed<CcTransactionResponse>(QStringLiteral("No terminal setting is stored for the refund"));
  Json body = response.toJson();
  // Both values are copied out before keys are added to the body, so the additions cannot disturb
  // them. An ecrRefNum of 12 is then sent twice, under its own key and as POSReferenceNumber.
  const Json ecrRefNum = body["ecrRefNum"];
  const Json transactionNumber = body["transactionNumber"];
  body["POSReferenceNumber"] = ecrRefNum;
  body["creditTerminalType"] = ApiJson::text(setting->paymentSetting.terminalType);
  body["RefNum"] = transactionNumber;
  // The body carries card data; the log line shows the masked text form only.
  qCDebug(lcHttp).noquote() << "card refund by" << staff << ":" << response.toString();
  return _transaction(_send(HttpRequest::makeJson("POST", kApi + "/refund", body, {{"staff", staff}})));
}

QCoro::Task<bool> CcTransactionApi::markTipAdjusted(const QString& transactionId) const {
  return ApiResult::flag(
      _send(HttpRequest::make("POST", kApi + "/tip/mark-adjusted", {{"transaction_id", transactionId}})));
}

QCoro::Task<bool> CcTransactionApi::batchClose(const QList<QString>& terminalIPs, const QString& staff) const {
  // The terminal list is the whole JSON body, so the staff name travels in the query.
  return ApiResult::flag(
      _send(HttpRequest::makeJson("POST", kApi + "/batch", ApiJson::texts(terminalIPs), {{"staff", staff}})));
}

QCoro::Task<bool> CcTransactionApi::markBatched(const QString& transactionId) const {
  return ApiResult::flag(_send(HttpRequest::make("POST", kApi + "/batch/" + pathSegment(transactionId))));
}

QCoro::Task<> CcTransactionApi::signature(const QString& transactionId, const QString& signature) const {
  return _reportStatus(
      _send(HttpRequest::makeJson("POST", kV2 + "/signature",
                                  Json{{"transactionID", ApiJson::text(transactionId)},
                                       {"signature", ApiJson::text(signature)}})),
      transactionId);
}

namespace {
// Builds the same path and body as signature() does inline; a change to one must be made in the
// other.
HttpRequest _signatureRequest(const QString& transactionId, const QString& signature) {
  return HttpRequest::makeJson("POST", CcTransactionApi::kV2 + "/signature",
                               Json{{"transactionID", ApiJson::text(transactionId)}, {"signature", ApiJson::text(signature)}});
}
}  // namespace

QCoro::Task<bool> CcTransactionApi::storeSignature(const QString& transactionId, const QString& signature) const {
  HttpRequest request = _signatureRequest(transactionId, signature);
  // The string references were used up in building the request, so nothing of the caller's is read
  // after this wait.
  const HttpResponse response = co_await _send(std::move(request));
  // Wider than the flag calls: a 201 is true here but false there.
  co_return response.status >= 200 && response.status < 300;
}
