// The cloud service's settings and its calls on the shared client: the reads of customers and
// rewards and the batch write of reward transactions (gift cards and house accounts are in
// cloud_service_cards.cpp).
#include "services/cloud_service/cloud_service.h"
#include "utils/json_text.h"

#include <QDebug>
#include <QUrl>

#include "local_storage/local_storage.h"
#include "services/cloud_service/cloud_service_requests.h"
#include "services/http/api_service/api_result.h"
#include "services/http/interceptor/company_header_interceptor.h"
#include "services/http/interceptor/http_interceptor.h"
#include "utils/alert_sink.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
// The shared client: made on the first construction. It is made again only when the host
// changes, which happens in tests alone (the build flavour fixes it for a run).
std::shared_ptr<HttpClient> _sharedClient() {
  // Services hold this client through a shared pointer, so one that is replaced here lives on
  // until the last service using it is gone.
  static std::shared_ptr<HttpClient> client;
  const QString base = CloudService::baseUrl();
  if (!client || client->options().baseUrl != base) {
    // Under this status rule a reply such as 404 comes back as an answer instead of raising, so
    // the callers below have to check the status themselves.
    client = HttpClient::create(HttpOptions{
        .storeServerHeaders = false, .acceptance = StatusRule::storeServer, .baseUrl = base});
    client->addInterceptor(std::make_shared<HttpInterceptor>());
    client->addInterceptor(std::make_shared<CompanyHeaderInterceptor>());
  }
  return client;
}

HttpRequest _sharedRequest(QByteArray method, QString path, QueryParams query = {}) {
  HttpRequest r = HttpRequest::make(std::move(method), std::move(path), std::move(query));
  r.header("content-type", "application/json").header("device_type", "POS");
  return r;
}

// "code" is the number 0 or the text "0".
bool _codeTextIsZero(const Json& body) {
  // A reply without "code" counts as a failure. The check must come first, since reading a missing
  // key of a constant object is not allowed.
  if (!body.contains("code")) return false;
  const Json& code = body["code"];
  if (code.is_string()) return code.get<std::string>() == "0";
  // Only whole numbers count: 0 passes, while 0.0, true and null do not. The text must be exactly
  // "0", so "00" fails as well.
  return (code.is_number_integer() || code.is_number_unsigned()) && code.get<qint64>() == 0;
}

}  // namespace

// Malformed text, an empty body and valid JSON that is not an object, such as a list, all give
// nullopt, so callers need only one check before they look up keys.
std::optional<Json> cloud_service_requests::bodyObject(const HttpResponse& response) {
  Json body = parseJsonTextOrDiscarded(response.body.constData(), response.body.constData() + response.body.size());
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

// Only status 200 counts here; another success status such as 204 gives the empty view, just as an
// absent "data" does.
JsonView cloud_service_requests::dataViewOn200(const HttpResponse& response, const JsonDocument& doc) {
  if (response.status != 200) return {};
  const JsonView data = doc.root()["data"];
  return data.isMissing() ? JsonView() : data;
}

// The status alone does not make a success: a 200 whose "code" is 5, or whose body is no JSON
// object, gives false.
QCoro::Task<bool> cloud_service_requests::batch(QCoro::Task<HttpResponse> reply, bool accept204) {
  const HttpResponse r = co_await std::move(reply);
  if (r.status != 200 && !(accept204 && r.status == 204)) co_return false;
  const std::optional<Json> body = bodyObject(r);
  co_return body && _codeTextIsZero(*body);
}

// A UTC moment is turned into local time first, because its calendar day may differ. At five hours
// behind UTC, 02:00 UTC on 5 March is still 21:00 on 4 March, so the result is the midnight that
// opens 4 March.
DateTime cloud_service_requests::midnight(const DateTime& moment) {
  const DateTime local = moment.isUtc() ? moment.toLocal() : moment;
  return DateTime::fromFields(local.year(), local.month(), local.day());
}

// ---------------------------------------------------------------------------
// Settings and process-wide values
// ---------------------------------------------------------------------------

QString CloudService::host() {
  // Read anew on each call; a variable that is set but empty counts as unset.
  const QString fromEnv = qEnvironmentVariable("POS_CLOUD_HOST");
  if (!fromEnv.isEmpty()) return fromEnv;
  if (FlavorUtils::isUAT()) return QUrl(FlavorUtils::getOstrelBaseUrl()).authority();
  return kProductionHost;
}

QString CloudService::baseUrl() { return QStringLiteral("https://") + host(); }

CloudService::CloudService() : _client(_sharedClient()) {}

// ---------------------------------------------------------------------------
// Shared client
// ---------------------------------------------------------------------------

QCoro::Task<HttpResponse> CloudService::GET(const QString& path, QueryParams query) const {
  // This is no coroutine: the request takes its own copy of `path` before the function returns, so
  // the caller's text need not outlive the call.
  return _client->send(_sharedRequest("GET", path, std::move(query)));
}

namespace {
HttpRequest _withWriteId(HttpRequest request, const std::optional<QString>& writeId) {
  // An empty id is treated like none, so the header is never sent without a value.
  if (writeId && !writeId->isEmpty()) request.header(CloudService::kWriteIdHeader, writeId->toUtf8());
  return request;
}
}  // namespace

QCoro::Task<HttpResponse> CloudService::POST(const QString& path, const Json& list,
                                             const std::optional<QString>& writeId) const {
  return _client->send(_withWriteId(_sharedRequest("POST", path).json(list), writeId));
}

QCoro::Task<HttpResponse> CloudService::PUT(const QString& path, const Json& list,
                                            const std::optional<QString>& writeId) const {
  return _client->send(_withWriteId(_sharedRequest("PUT", path).json(list), writeId));
}

QCoro::Task<Customer::Ptr> CloudService::getLoyaltyMember(const QString& searchTerm) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/reward-customer/find", {{"searchTerm", searchTerm}, {"withPhone", true}});
  const HttpResponse r = co_await std::move(reply);
  // An absent result becomes a null pointer, so callers have to test the customer before using it.
  // A refused status such as 404 ends up here too.
  co_return cloud_service_requests::readOnData<Customer>(r).value_or(nullptr);
}

QCoro::Task<Customer::Ptr> CloudService::getCustomer(const QString& customerId) const {
  // Without the encoding, an id such as "a/b" would be read as two path segments.
  QCoro::Task<HttpResponse> reply = GET("/api/v1/customers/" + pathSegment(customerId));
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::readOnData<Customer>(r).value_or(nullptr);
}

QCoro::Task<Customer::Ptr> CloudService::findCustomer(const QString& searchTerm) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/customers/find", {{"searchTerm", searchTerm}});
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::readOnData<Customer>(r).value_or(nullptr);
}

QCoro::Task<RewardSetting> CloudService::getRewardSetting() const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/reward-setting");
  const HttpResponse r = co_await std::move(reply);
  // The fallback is a default-made setting and not a null, so callers can read it without a check
  // but cannot tell it from a failed read.
  co_return cloud_service_requests::readOnData<RewardSetting>(r).value_or(RewardSetting{});
}

QCoro::Task<RewardTransactionHistory> CloudService::getLoyaltyMemberHistory(const QString& customerId, qint64 sortBy,
                                                                            bool ascending,
                                                                            std::optional<DateTime> day) const {
  // Asks for at most 50 transactions; no further page is fetched here.
  QueryParams query{{"customer_id", customerId}, {"sortBy", sortBy}, {"ascending", ascending}, {"limit", 50}};
  if (day) {
    // The day runs from its local midnight to the next one: any moment of 4 March gives 4 March
    // 00:00 to 5 March 00:00. Both ends come from `start`, so the time of day in `day` has no
    // effect.
    const DateTime start = cloud_service_requests::midnight(*day);
    query.append({"filterStartDate", start.toIso()});
    query.append({"filterendDate", start.addDays(1).toIso()});
  }
  QCoro::Task<HttpResponse> reply = GET("/api/v1/reward-transaction", std::move(query));
  const HttpResponse r = co_await std::move(reply);
  co_return cloud_service_requests::readOnData<RewardTransactionHistory>(r).value_or(RewardTransactionHistory{});
}

QCoro::Task<bool> CloudService::newLoyaltyMemberHistory(const QList<RewardTransaction::Ptr>& transactions,
                                                        std::optional<QString> writeId) const {
  // Nothing to write counts as done, so no request is sent.
  if (transactions.isEmpty()) co_return true;
  // The final `true` lets status 204 through the status check. The id goes out as given and none
  // is made up here, so a caller that tries again must pass the same one.
  co_return co_await cloud_service_requests::batch(
      POST("/api/v1/reward-transaction/multi", cloud_service_requests::jsonArray(transactions), writeId), true);
}
