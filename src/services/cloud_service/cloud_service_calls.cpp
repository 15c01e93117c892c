// The cloud service's calls on a client of their own: the customer writes and look-ups, the
// floor plan, the certificates, and the sign-ins of the self-order kiosk and the mobile app.
#include "services/cloud_service/cloud_service.h"
#include "utils/json_text.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "services/http/interceptor/http_interceptor.h"
#include "utils/alert_sink.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
const QString kSomethingWrong = QStringLiteral("Sorry, something wrong");
constexpr const char* kJsonUtf8 = "application/json; charset=UTF-8";

std::optional<Json>& _loginData() {
  static std::optional<Json> data;
  return data;
}

QString& _deviceName() {
  static QString name = QStringLiteral("Windows");
  return name;
}

// A client for one call: only 2xx are answers.
std::shared_ptr<HttpClient> _perCallClient(bool intercepted) {
  auto client = HttpClient::create(
      HttpOptions{.storeServerHeaders = false, .acceptance = StatusRule::successOnly, .baseUrl = CloudService::baseUrl()});
  if (intercepted) client->addInterceptor(std::make_shared<HttpInterceptor>());
  return client;
}

// A plain request: no interceptor, and every status is handed back.
QCoro::Task<HttpResponse> _plain(HttpRequest request) {
  auto client = _perCallClient(false);
  try {
    co_return co_await client->send(std::move(request));
  } catch (const HttpError& e) {
    if (e.kind() != HttpError::Kind::status || !e.response()) throw;
    co_return *e.response();
  }
}

// "content-type" and "device_type" of the customer writes.
HttpRequest& _customerHeaders(HttpRequest& r) {
  return r.header("content-type", "application/json").header("device_type", "pos");
}

// The stored branch's company id; ApiError when no branch (or none with a company) is stored.
QByteArray _branchCompanyId() {
  const std::optional<Branch> branch = LocalStorage::branch();
  const QString id = branch ? branch->companyID.value_or(QString()) : QString();
  if (id.isEmpty()) throw ApiError(QStringLiteral("No branch is stored"));
  return id.toUtf8();
}

std::optional<Json> _bodyObject(const HttpResponse& response) {
  Json body = parseJsonTextOrDiscarded(response.body.constData(), response.body.constData() + response.body.size());
  if (body.is_discarded() || !body.is_object()) return std::nullopt;
  return body;
}

bool _isNumberZero(const Json& value) { return value.is_number() && value.get<double>() == 0.0; }

// Status 200 and "code" the number 0.
bool _codeZero(const HttpResponse& response, const std::optional<Json>& body) {
  return response.status == 200 && body && body->contains("code") && _isNumberZero((*body)["code"]);
}

QString _message(const std::optional<Json>& body) {
  if (!body || !body->contains("message") || !(*body)["message"].is_string()) return {};
  return QString::fromStdString((*body)["message"].get<std::string>());
}

Json _credentials(const QString& userName, const QString& passcode) {
  return Json{{"UserName", userName.toStdString()}, {"Passcode", passcode.toStdString()}};
}
}  // namespace

std::optional<Json> CloudService::selfOrderLoginData() { return _loginData(); }
void CloudService::setSelfOrderLoginData(std::optional<Json> data) { _loginData() = std::move(data); }
QString CloudService::deviceName() { return _deviceName(); }
void CloudService::setDeviceName(const QString& name) { _deviceName() = name; }

// ---------------------------------------------------------------------------
// Per-call clients
// ---------------------------------------------------------------------------

QCoro::Task<CustomResponse> CloudService::createCustomer(const Customer& customer) const {
  HttpRequest request = HttpRequest::makeJson("POST", "/api/v1/customers", customer.toJson());
  _customerHeaders(request);
  const HttpResponse r = co_await _perCallClient(true)->send(std::move(request));
  const std::optional<Json> body = _bodyObject(r);
  if (_codeZero(r, body)) {
    std::optional<Json> data;
    if (body->contains("data") && (*body)["data"].is_object()) data = (*body)["data"];
    co_return CustomResponse{.code = 200, .data = data};
  }
  co_return CustomResponse{.code = 500, .message = _message(body)};
}

QCoro::Task<CustomResponse> CloudService::updateCustomer(const Customer& customer) const {
  try {
    const QString id = customer.id.value_or(QString());
    if (id.isEmpty()) throw ApiError(QStringLiteral("The customer has no id"));
    QueryParams query;
    if (customer.houseAccountStatus.value_or(false)) query.append({"update_houseaccount", true});
    HttpRequest request = HttpRequest::makeJson("PUT", "/api/v1/customers/" + pathSegment(id), customer.toJson(),
                                                std::move(query));
    _customerHeaders(request);
    const HttpResponse r = co_await _perCallClient(true)->send(std::move(request));
    const std::optional<Json> body = _bodyObject(r);
    if (_codeZero(r, body)) co_return CustomResponse{.code = 200};
    const QString message = _message(body);
    co_return CustomResponse{.code = 500, .message = message.isEmpty() ? kSomethingWrong : message};
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "customer update failed:" << e.what();
  }
  co_return CustomResponse{.code = 500, .message = kSomethingWrong};
}

QCoro::Task<bool> CloudService::saveFloorPlan(const FloorSection& section) const {
  const QString id = section.id.value_or(QString());
  if (id.isEmpty()) throw ApiError(QStringLiteral("The floor section has no id"));
  HttpRequest request = HttpRequest::makeJson("PUT", "/api/v1/floor-section/" + pathSegment(id), section.toJson());
  _customerHeaders(request);
  const HttpResponse r = co_await _perCallClient(true)->send(std::move(request));
  co_return r.status == 200;
}

QCoro::Task<Customer::Ptr> CloudService::getCustomerById(const QString& customerId) const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/customers/" + pathSegment(customerId));
  _customerHeaders(request);
  const HttpResponse r = co_await _perCallClient(false)->send(std::move(request));
  try {
    const Json body = r.jsonObject();
    if (!body.contains("data") || body["data"].is_null()) co_return Customer::Ptr();
    co_return Customer::fromJson(body["data"]);
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "customer does not read:" << e.what();
  }
  co_return Customer::Ptr();
}

QCoro::Task<QList<Customer::Ptr>> CloudService::getCustomersBySearchTerm(const QString& phone,
                                                                         std::optional<qint64> limit) const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/customers/pos", {{"phone", phone}});
  if (limit) request.query.append({"limit", *limit});
  request.header("content-type", "application/json").header("company_id", _branchCompanyId());
  const HttpResponse r = co_await _perCallClient(true)->send(std::move(request));
  const Json body = r.jsonObject();
  if (!body.contains("data") || !body["data"].is_array())
    throw ApiBodyError(QStringLiteral("The answer to GET /api/v1/customers/pos has no customer list"));
  QList<Customer::Ptr> out;
  for (const Json& entry : body["data"]) out.append(ApiResult::readRecord<Customer>(entry, r));
  co_return out;
}

QCoro::Task<QList<Json>> CloudService::getCertificates() const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/certificates");
  request.header("content-type", "application/json").header("company_id", _branchCompanyId());
  const HttpResponse r = co_await _perCallClient(true)->send(std::move(request));
  const Json body = r.jsonObject();
  QList<Json> out;
  if (!body.contains("data") || body["data"].is_null()) co_return out;
  if (!body["data"].is_array())
    throw ApiBodyError(QStringLiteral("The answer to GET /api/v1/certificates has no certificate list"));
  for (const Json& entry : body["data"]) out.append(entry);
  co_return out;
}

QCoro::Task<QString> CloudService::findCustomerByPhoneNumber(const QString& phone) const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/customers/pos/phone", {{"phone", phone}});
  request.header("company_id", _branchCompanyId());
  const HttpResponse r = co_await _perCallClient(false)->send(std::move(request));
  if (r.status != 200) co_return QString();
  const Json body = r.jsonObject();
  if (!body.contains("data") || !body["data"].is_array())
    throw ApiBodyError(QStringLiteral("The answer to GET /api/v1/customers/pos/phone has no customer list"));
  const Json& data = body["data"];
  if (data.empty() || !data[0].is_object() || !data[0].contains("id") || !data[0]["id"].is_string()) co_return QString();
  co_return QString::fromStdString(data[0]["id"].get<std::string>());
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
  const std::optional<Json> body = _bodyObject(r);
  if (_codeZero(r, body) && body->contains("data") && !(*body)["data"].is_null()) {
    _loginData() = (*body)["data"];
    co_return true;
  }
  AlertSink::toast(_message(body));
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
