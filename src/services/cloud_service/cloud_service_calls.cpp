// The cloud service's calls on a client of their own: the floor plan, the certificates, and the
// sign-ins of the self-order kiosk and the mobile app (the customer writes and look-ups are in
// cloud_service_customers.cpp).
#include "services/cloud_service/cloud_service.h"
#include "utils/json_text.h"

#include "local_storage/local_storage.h"
#include "services/cloud_service/cloud_service_requests.h"
#include "services/http/api_service/api_result.h"
#include "services/http/interceptor/http_interceptor.h"
#include "utils/alert_sink.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
constexpr const char* kJsonUtf8 = "application/json; charset=UTF-8";

std::optional<Json>& _loginData() {
  static std::optional<Json> data;
  return data;
}

QString& _deviceName() {
  static QString name = QStringLiteral("Windows");
  return name;
}

// A plain request: no interceptor, and every status is handed back.
QCoro::Task<HttpResponse> _plain(HttpRequest request) {
  auto client = cloud_service_requests::perCallClient(false);
  try {
    co_return co_await client->send(std::move(request));
  } catch (const HttpError& e) {
    if (e.kind() != HttpError::Kind::status || !e.response()) throw;
    co_return *e.response();
  }
}

bool _isNumberZero(const Json& value) { return value.is_number() && value.get<double>() == 0.0; }

Json _credentials(const QString& userName, const QString& passcode) {
  return Json{{"UserName", userName.toStdString()}, {"Passcode", passcode.toStdString()}};
}
}  // namespace

std::shared_ptr<HttpClient> cloud_service_requests::perCallClient(bool intercepted) {
  auto client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = CloudService::baseUrl()});
  if (intercepted) client->addInterceptor(std::make_shared<HttpInterceptor>());
  return client;
}

HttpRequest& cloud_service_requests::customerHeaders(HttpRequest& r) {
  return r.header("content-type", "application/json").header("device_type", "pos");
}

QByteArray cloud_service_requests::branchCompanyId() {
  const std::optional<Branch> branch = LocalStorage::branch();
  const QString id = branch ? branch->companyID.value_or(QString()) : QString();
  if (id.isEmpty()) throw ApiError(QStringLiteral("No branch is stored"));
  return id.toUtf8();
}

bool cloud_service_requests::codeZero(const HttpResponse& response, const std::optional<Json>& body) {
  return response.status == 200 && body && body->contains("code") && _isNumberZero((*body)["code"]);
}

QString cloud_service_requests::message(const std::optional<Json>& body) {
  if (!body || !body->contains("message") || !(*body)["message"].is_string()) return {};
  return QString::fromStdString((*body)["message"].get<std::string>());
}

std::optional<Json> CloudService::selfOrderLoginData() { return _loginData(); }
void CloudService::setSelfOrderLoginData(std::optional<Json> data) { _loginData() = std::move(data); }
QString CloudService::deviceName() { return _deviceName(); }
void CloudService::setDeviceName(const QString& name) { _deviceName() = name; }

// ---------------------------------------------------------------------------
// Per-call clients
// ---------------------------------------------------------------------------

QCoro::Task<bool> CloudService::saveFloorPlan(const FloorSection& section) const {
  const QString id = section.id.value_or(QString());
  if (id.isEmpty()) throw ApiError(QStringLiteral("The floor section has no id"));
  HttpRequest request = HttpRequest::makeJson("PUT", "/api/v1/floor-section/" + pathSegment(id), section.toJson());
  cloud_service_requests::customerHeaders(request);
  const HttpResponse r = co_await cloud_service_requests::perCallClient(true)->send(std::move(request));
  co_return r.status == 200;
}

QCoro::Task<QList<Json>> CloudService::getCertificates() const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/certificates");
  request.header("content-type", "application/json").header("company_id", cloud_service_requests::branchCompanyId());
  const HttpResponse r = co_await cloud_service_requests::perCallClient(true)->send(std::move(request));
  const Json body = r.jsonObject();
  QList<Json> out;
  if (!body.contains("data") || body["data"].is_null()) co_return out;
  if (!body["data"].is_array())
    throw ApiBodyError(QStringLiteral("The answer to GET /api/v1/certificates has no certificate list"));
  for (const Json& entry : body["data"]) out.append(entry);
  co_return out;
}

// ---------------------------------------------------------------------------
// Sign-in
// ---------------------------------------------------------------------------

QCoro::Task<std::optional<Json>> CloudService::mobileLogin(const QString& userName, const QString& passcode) {
  HttpRequest request = HttpRequest::makeJson("POST", "/api/v1/mobile/login", _credentials(userName, passcode));
  request.header("Content-Type", kJsonUtf8);
  const HttpResponse r = co_await _plain(std::move(request));
  if (r.status != 200) co_return std::nullopt;
  co_return r.jsonObject();
}

QCoro::Task<bool> CloudService::kioskPreLogin(const QString& userName, const QString& passcode) {
  HttpRequest request = HttpRequest::makeJson("POST", "/api/v1/login/self-order/pre", _credentials(userName, passcode));
  request.header("device_type", "SelfOrder")
      .header("device_id", LocalStorage::deviceId().toUtf8())
      .header("device_name", "Windows")
      .header("Content-Type", kJsonUtf8);
  const HttpResponse r = co_await _plain(std::move(request));
  if (r.status != 200) co_return false;
  const std::optional<Json> body = cloud_service_requests::bodyObject(r);
  if (cloud_service_requests::codeZero(r, body) && body->contains("data") && !(*body)["data"].is_null()) {
    _loginData() = (*body)["data"];
    co_return true;
  }
  AlertSink::toast(cloud_service_requests::message(body));
  co_return false;
}

QCoro::Task<std::optional<Json>> CloudService::kioskPostLogin(const QString& companyId, const QString& branchId) {
  HttpRequest request = HttpRequest::make("POST", "/api/v1/login/self-order/post");
  request.header("company_id", companyId.toUtf8())
      .header("branch_id", branchId.toUtf8())
      .header("device_id", LocalStorage::deviceId().toUtf8())
      .header("device_name", _deviceName().toUtf8());
  // Without a token (after a mobile login, or before any login) no Authorization is sent.
  const std::optional<Json>& data = _loginData();
  if (data && data->is_object() && data->contains("token") && (*data)["token"].is_string()) {
    const std::string token = (*data)["token"].get<std::string>();
    if (!token.empty()) request.header("Authorization", "Bearer " + QByteArray::fromStdString(token));
  }
  const HttpResponse r = co_await _plain(std::move(request));
  if (r.status != 200) co_return std::nullopt;
  co_return r.jsonObject();
}
