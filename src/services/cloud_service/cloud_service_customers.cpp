// The cloud service's customer calls on a client of their own: the customer writes and the
// look-ups by id, phone and search term.
#include "services/cloud_service/cloud_service.h"

#include "services/cloud_service/cloud_service_requests.h"
#include "services/http/api_service/api_result.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
const QString kCustomerSomethingWrong = QStringLiteral("Sorry, something wrong");
}  // namespace

QCoro::Task<CustomResponse> CloudService::createCustomer(const Customer& customer) const {
  HttpRequest request = HttpRequest::makeJson("POST", "/api/v1/customers", customer.toJson());
  cloud_service_requests::customerHeaders(request);
  const HttpResponse r = co_await cloud_service_requests::perCallClient(true)->send(std::move(request));
  const std::optional<Json> body = cloud_service_requests::bodyObject(r);
  if (cloud_service_requests::codeZero(r, body)) {
    std::optional<Json> data;
    if (body->contains("data") && (*body)["data"].is_object()) data = (*body)["data"];
    co_return CustomResponse{.code = 200, .data = data};
  }
  co_return CustomResponse{.code = 500, .message = cloud_service_requests::message(body)};
}

QCoro::Task<CustomResponse> CloudService::updateCustomer(const Customer& customer) const {
  try {
    const QString id = customer.id.value_or(QString());
    if (id.isEmpty()) throw ApiError(QStringLiteral("The customer has no id"));
    QueryParams query;
    if (customer.houseAccountStatus.value_or(false)) query.append({"update_houseaccount", true});
    HttpRequest request = HttpRequest::makeJson("PUT", "/api/v1/customers/" + pathSegment(id), customer.toJson(),
                                                std::move(query));
    cloud_service_requests::customerHeaders(request);
    const HttpResponse r = co_await cloud_service_requests::perCallClient(true)->send(std::move(request));
    const std::optional<Json> body = cloud_service_requests::bodyObject(r);
    if (cloud_service_requests::codeZero(r, body)) co_return CustomResponse{.code = 200};
    const QString message = cloud_service_requests::message(body);
    co_return CustomResponse{.code = 500, .message = message.isEmpty() ? kCustomerSomethingWrong : message};
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "customer update failed:" << e.what();
  }
  co_return CustomResponse{.code = 500, .message = kCustomerSomethingWrong};
}

QCoro::Task<Customer::Ptr> CloudService::getCustomerById(const QString& customerId) const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/customers/" + pathSegment(customerId));
  cloud_service_requests::customerHeaders(request);
  const HttpResponse r = co_await cloud_service_requests::perCallClient(false)->send(std::move(request));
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
  request.header("content-type", "application/json").header("company_id", cloud_service_requests::branchCompanyId());
  const HttpResponse r = co_await cloud_service_requests::perCallClient(true)->send(std::move(request));
  const Json body = r.jsonObject();
  if (!body.contains("data") || !body["data"].is_array())
    throw ApiBodyError(QStringLiteral("The answer to GET /api/v1/customers/pos has no customer list"));
  QList<Customer::Ptr> out;
  for (const Json& entry : body["data"]) out.append(ApiResult::readRecord<Customer>(entry, r));
  co_return out;
}

QCoro::Task<QString> CloudService::findCustomerByPhoneNumber(const QString& phone) const {
  HttpRequest request = HttpRequest::make("GET", "/api/v1/customers/pos/phone", {{"phone", phone}});
  request.header("company_id", cloud_service_requests::branchCompanyId());
  const HttpResponse r = co_await cloud_service_requests::perCallClient(false)->send(std::move(request));
  if (r.status != 200) co_return QString();
  const Json body = r.jsonObject();
  if (!body.contains("data") || !body["data"].is_array())
    throw ApiBodyError(QStringLiteral("The answer to GET /api/v1/customers/pos/phone has no customer list"));
  const Json& data = body["data"];
  if (data.empty() || !data[0].is_object() || !data[0].contains("id") || !data[0]["id"].is_string()) co_return QString();
  co_return QString::fromStdString(data[0]["id"].get<std::string>());
}
