#include "services/http/api_service/order_api/order_api.h"

#include "services/http/api_service/refused_answer.h"

#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"

using namespace ApiResult;

namespace {
HttpRequest _req(const char* method, const QString& path, QueryParams query = {}) {
  return HttpRequest::make(method, path, std::move(query));
}
}  // namespace

std::shared_ptr<HttpClient> OrderApi::classClient() {
  static const std::shared_ptr<HttpClient> client = ApiService::interceptedClient(HttpOptions{});
  return client;
}

OrderApi::OrderApi() : _client(classClient()) {}

// --- lifecycle and locking --------------------------------------------------

QCoro::Task<Order::Ptr> OrderApi::getOrder() const { return orderIf200(_send(_req("GET", kApi))); }

QCoro::Task<Order::Ptr> OrderApi::getOrderById(const QString& id) const {
  return orderIf200(_send(_req("GET", kApi + "/" + pathSegment(id))));
}

QCoro::Task<Order::Ptr> OrderApi::lockOrderById(const QString& id) const {
  return RefusedAnswer::orderUnlessRefused(_send(_req("GET", kApi + "/lock/" + pathSegment(id))));
}

QCoro::Task<bool> OrderApi::unlockOrder() const { return flag(_send(_req("GET", kApi + "/unlock"))); }

QCoro::Task<Order::Ptr> OrderApi::createOrder(const CreateOrderRequest& request) const {
  return order(_send(_req("POST", kApi, ApiJson::queryOf(request.toJson()))));
}

QCoro::Task<bool> OrderApi::holdOrder() const { return flag(_send(_req("GET", kApi + "/hold"))); }

QCoro::Task<Order::Ptr> OrderApi::reopenOrder() const { return order(_send(_req("POST", kApi + "/reopen"))); }

namespace {
HttpRequest _voidRequest(const DeleteOrderRequest& request, bool print) {
  return _req("POST", OrderApi::kApi + "/void",
              {{"order_id", request.orderId},
               {"void_by", request.voidBy},
               {"authorized_by", request.authorizedBy},
               {"void_reason", request.voidReason},
               {"print", print}});
}
}  // namespace

QCoro::Task<bool> OrderApi::voidOrder(const DeleteOrderRequest& request, bool print) const {
  return flag(_send(_voidRequest(request, print)));
}

QCoro::Task<bool> OrderApi::deleteOrder(const DeleteOrderRequest& request, bool print) const {
  HttpRequest r = _voidRequest(request, print);
  if (FlavorUtils::getMode() != QStringLiteral("kiosk")) return flag(_send(std::move(r)));
  // The kiosk resets its session without telling the guest: no alert, and a refusal is an error.
  auto client = HttpClient::create(HttpOptions{.acceptance = StatusRule::successOnly});
  auto answered = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<bool> {
    co_await std::move(reply);
    co_return true;
  };
  return answered(client->send(std::move(r)));
}

QCoro::Task<std::optional<OrderInvalidResponse>> OrderApi::isValid() const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<std::optional<OrderInvalidResponse>> {
    const HttpResponse response = co_await std::move(reply);
    if (response.status == 204) co_return OrderInvalidResponse{};
    if (response.status != 200) co_return std::nullopt;
    const JsonDocument doc = response.objectDocument();
    co_return readRecord<OrderInvalidResponse>(doc.root(), response);
  };
  return read(_send(_req("GET", kApi + "/is-valid")));
}

QCoro::Task<Order::Ptr> OrderApi::getSeqNumber() const { return order(_send(_req("GET", kV2 + "/sequence-number"))); }

QCoro::Task<bool> OrderApi::incrementPrintCount(const QString& orderId) const {
  return flag(_send(HttpRequest::makeJson("POST", kV2 + "/print", {{"orderID", ApiJson::text(orderId)}})));
}

QCoro::Task<bool> OrderApi::tracking(const QString& trackingNumber) const {
  return flag(_send(HttpRequest::makeJson("POST", kV2 + "/tracking", {{"trackingNumber", ApiJson::text(trackingNumber)}})));
}

QCoro::Task<bool> OrderApi::markPickupReady(const QString& orderId) const {
  return flag(_send(_req("PATCH", kV2 + "/pickup/ready/" + pathSegment(orderId))));
}

QCoro::Task<Order::Ptr> OrderApi::reorderByOrderId(const QString& orderId, bool remark, const QString& staff) const {
  return caught(orderIf200(_send(_req("GET", kApi + "/reorder/" + pathSegment(orderId),
                                      {{"staff", staff}, {"remark", remark}}))),
                Order::Ptr());
}

QCoro::Task<bool> OrderApi::setStaff(const QString& staff) const {
  return flag(_send(_req("POST", kApi + "/staff", {{"staff", staff}})));
}

QCoro::Task<SimpleOrder> OrderApi::getSimpleOrder(const QString& orderId) const {
  return record<SimpleOrder>(_send(_req("GET", kV2 + "/simple/" + pathSegment(orderId))));
}
