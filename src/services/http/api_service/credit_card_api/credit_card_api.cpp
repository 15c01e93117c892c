/*
 * Sends the hand-held reader's three requests and returns the responses unread, leaving the caller
 * to check the status. The root path ends in a slash, so the paths appended to it must not begin
 * with one.
 */
#include "services/http/api_service/credit_card_api/credit_card_api.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "utils/json.h"

CreditCardApi::CreditCardApi() : _client(HttpClient::create(HttpOptions{})) {}

QCoro::Task<HttpResponse> CreditCardApi::getUnbatchedTransactions() const {
  return _client->send(
      HttpRequest::make("GET", kRoot + "transactions/unbatched", {{"terminal_ip", LocalStorage::deviceId()}}));
}

QCoro::Task<HttpResponse> CreditCardApi::voidTransaction(const QString& transactionId) const {
  // The device stands in for a staff name: device id A1 is sent as sunmi-A1.
  return _client->send(HttpRequest::makeJson(
      "POST", kRoot + "void",
      Json{{"transactionID", ApiJson::text(transactionId)},
           {"staff", ApiJson::text(QStringLiteral("sunmi-") + LocalStorage::deviceId())}}));
}

QCoro::Task<HttpResponse> CreditCardApi::batchTransaction(const QString& transactionId) const {
  return _client->send(HttpRequest::makeJson(
      "POST", kRoot + "batch/reference",
      Json{{"transactionID", ApiJson::text(transactionId)}, {"markTipsCaptured", true}}));
}
