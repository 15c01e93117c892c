// The cloud service's settings and its calls on the shared client: the reads of customers, gift
// cards, house accounts and rewards, and the batch writes of their transactions.
#include "services/cloud_service/cloud_service.h"
#include "utils/json_text.h"

#include <QDebug>
#include <QUrl>

#include "local_storage/local_storage.h"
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
  static std::shared_ptr<HttpClient> client;
  const QString base = CloudService::baseUrl();
  if (!client || client->options().baseUrl != base) {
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

std::optional<Json> _objectOrNull(const HttpResponse& response) {
  Json body = parseJsonTextOrDiscarded(response.body.constData(), response.body.constData() + response.body.size());
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

// "data" of a 200 answer when it is there and not null (absent otherwise). A 200 answer that
// is not JSON fails with ApiBodyError (from response.document()).
JsonView _dataViewOn200(const HttpResponse& response, const JsonDocument& doc) {
  if (response.status != 200) return {};
  const JsonView data = doc.root()["data"];
  return data.isMissing() ? JsonView() : data;
}

template <class R>
std::optional<ApiResult::Element<R>> _readOnData(const HttpResponse& response) {
  if (response.status != 200) return std::nullopt;
  const JsonDocument doc = response.document();
  const JsonView data = _dataViewOn200(response, doc);
  if (data.isAbsent()) return std::nullopt;
  return ApiResult::readRecord<R>(data, response);
}

template <class R>
QList<ApiResult::Element<R>> _listOnData(const HttpResponse& response) {
  QList<ApiResult::Element<R>> out;
  if (response.status != 200) return out;
  const JsonDocument doc = response.document();
  const JsonView data = _dataViewOn200(response, doc);
  if (data.isAbsent()) return out;
  if (!data.isArray())
    throw ApiBodyError(QStringLiteral("The answer to %1 %2 has no list").arg(QString::fromLatin1(response.method), response.path));
  data.forEachElement([&](const JsonView& entry) { out.append(ApiResult::readRecord<R>(entry, response)); });
  return out;
}

// "code" is the number 0 or the text "0".
bool _codeTextIsZero(const Json& body) {
  if (!body.contains("code")) return false;
  const Json& code = body["code"];
  if (code.is_string()) return code.get<std::string>() == "0";
  return (code.is_number_integer() || code.is_number_unsigned()) && code.get<qint64>() == 0;
}

template <class T>
Json _jsonArray(const QList<T>& list) {
  Json out = Json::array();
  for (const T& entry : list) {
    if constexpr (requires { entry->toJson(); }) {
      out.push_back(entry ? entry->toJson() : Json());
    } else {
      out.push_back(entry.toJson());
    }
  }
  return out;
}

// The local midnight of the moment's day, "2024-05-01T00:00:00.000".
DateTime _midnight(const DateTime& moment) {
  const DateTime local = moment.isUtc() ? moment.toLocal() : moment;
  return DateTime::fromFields(local.year(), local.month(), local.day());
}
}  // namespace

// ---------------------------------------------------------------------------
// Settings and process-wide values
// ---------------------------------------------------------------------------

QString CloudService::host() {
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
  return _client->send(_sharedRequest("GET", path, std::move(query)));
}

QCoro::Task<HttpResponse> CloudService::POST(const QString& path, const Json& list) const {
  return _client->send(_sharedRequest("POST", path).json(list));
}

QCoro::Task<HttpResponse> CloudService::PUT(const QString& path, const Json& list) const {
  return _client->send(_sharedRequest("PUT", path).json(list));
}

QCoro::Task<Customer::Ptr> CloudService::getLoyaltyMember(const QString& searchTerm) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/reward-customer/find", {{"searchTerm", searchTerm}, {"withPhone", true}});
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<Customer>(r).value_or(nullptr);
}

QCoro::Task<Customer::Ptr> CloudService::getCustomer(const QString& customerId) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/customers/" + pathSegment(customerId));
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<Customer>(r).value_or(nullptr);
}

QCoro::Task<Customer::Ptr> CloudService::findCustomer(const QString& searchTerm) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/customers/find", {{"searchTerm", searchTerm}});
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<Customer>(r).value_or(nullptr);
}

QCoro::Task<std::optional<GiftCard>> CloudService::getGiftCard(const QString& cardNumber) const {
  QCoro::Task<HttpResponse> reply =
      GET("/api/v1/gift-cards/" + pathSegment(LocalStorage::companyId()) + "/" + pathSegment(cardNumber));
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<GiftCard>(r);
}

QCoro::Task<QList<GiftCardTransactionHistory>> CloudService::getGiftCardTransactionHistory(
    const QString& cardNumber) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/gift-cards/" + pathSegment(LocalStorage::companyId()) + "/" +
                                          pathSegment(cardNumber) + "/tran-history",
                                      {{"page", 1}, {"limit", 100}});
  const HttpResponse r = co_await std::move(reply);
  co_return _listOnData<GiftCardTransactionHistory>(r);
}

QCoro::Task<std::optional<HouseAccountDTO>> CloudService::getHouseAccount(const QString& searchTerm) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/house-account/pos", {{"searchTerm", searchTerm}});
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<HouseAccountDTO>(r);
}

QCoro::Task<QList<HouseAccountHistory>> CloudService::getHouseAccountHistory(const QString& searchTerm,
                                                                              const DateTime& firstDay,
                                                                              const DateTime& lastDay) const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/house-account/pos/transactions",
                                      {{"SearchTerm", searchTerm},
                                       {"SDate", _midnight(firstDay).toIso()},
                                       {"EDate", _midnight(lastDay).toIso()}});
  const HttpResponse r = co_await std::move(reply);
  co_return _listOnData<HouseAccountHistory>(r);
}

QCoro::Task<RewardSetting> CloudService::getRewardSetting() const {
  QCoro::Task<HttpResponse> reply = GET("/api/v1/reward-setting");
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<RewardSetting>(r).value_or(RewardSetting{});
}

QCoro::Task<RewardTransactionHistory> CloudService::getLoyaltyMemberHistory(const QString& customerId, qint64 sortBy,
                                                                            bool ascending,
                                                                            std::optional<DateTime> day) const {
  QueryParams query{{"customer_id", customerId}, {"sortBy", sortBy}, {"ascending", ascending}, {"limit", 50}};
  if (day) {
    const DateTime start = _midnight(*day);
    query.append({"filterStartDate", start.toIso()});
    query.append({"filterendDate", start.addDays(1).toIso()});
  }
  QCoro::Task<HttpResponse> reply = GET("/api/v1/reward-transaction", std::move(query));
  const HttpResponse r = co_await std::move(reply);
  co_return _readOnData<RewardTransactionHistory>(r).value_or(RewardTransactionHistory{});
}

namespace {
QCoro::Task<bool> _batch(QCoro::Task<HttpResponse> reply, bool accept204) {
  const HttpResponse r = co_await std::move(reply);
  if (r.status != 200 && !(accept204 && r.status == 204)) co_return false;
  const std::optional<Json> body = _objectOrNull(r);
  co_return body && _codeTextIsZero(*body);
}
}  // namespace

QCoro::Task<bool> CloudService::createGiftCard(const QList<GiftCardTransaction>& transactions) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await _batch(POST("/api/v1/gift-cards/purchase-multi", _jsonArray(transactions)), false);
}

QCoro::Task<bool> CloudService::adjustGiftCard(const QList<GiftCardTransaction>& transactions) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await _batch(PUT("/api/v1/gift-cards/adjust-multi", _jsonArray(transactions)), false);
}

QCoro::Task<bool> CloudService::newHouseAccountHistory(const QList<HouseAccountTransaction::Ptr>& transactions) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await _batch(POST("/api/v1/house-account/pos/transactions", _jsonArray(transactions)), false);
}

QCoro::Task<bool> CloudService::newLoyaltyMemberHistory(const QList<RewardTransaction::Ptr>& transactions) const {
  if (transactions.isEmpty()) co_return true;
  co_return co_await _batch(POST("/api/v1/reward-transaction/multi", _jsonArray(transactions)), true);
}
