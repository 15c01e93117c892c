#include "services/http/api_service/order_api/order_api.h"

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
  return order(_send(_req("GET", kApi + "/lock/" + pathSegment(id))));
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

// --- order changes ----------------------------------------------------------

QCoro::Task<Order::Ptr> OrderApi::setOrderType(const QString& orderType, const std::optional<QString>& tableName) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/order-type",
                           {{"orderType", ApiJson::text(orderType)}, {"tableName", ApiJson::text(tableName)}})));
}

QCoro::Task<Order::Ptr> OrderApi::setTips(double tips) const {
  return order(_send(_req("POST", kApi + "/tips", {{"tips", tips}})));
}

QCoro::Task<Order::Ptr> OrderApi::setDiscount(const OrderDiscountRequest& request) const {
  return order(_send(_req("POST", kApi + "/discount",
                          {{"staff", request.staff},
                           {"discount_name", request.discountName},
                           {"discount_type", request.discountType},
                           {"value", request.value}})));
}

QCoro::Task<Order::Ptr> OrderApi::setComp(const QString& staff) const {
  return order(_send(_req("POST", kApi + "/discount/comp", {{"staff", staff}, {"comp_name", "Comp Order"}})));
}

QCoro::Task<Order::Ptr> OrderApi::setNote(const QString& note) const {
  return order(_send(_req("POST", kApi + "/note", {{"note", note}})));
}

QCoro::Task<Order::Ptr> OrderApi::setGuestNumber(qint64 guests) const {
  return order(_send(_req("POST", kApi + "/guests", {{"guests", guests}})));
}

QCoro::Task<Order::Ptr> OrderApi::setTaxExempt(const std::optional<QString>& taxId) const {
  return order(_send(_req("POST", kApi + "/tax-exempt", {{"tax_id", taxId}})));
}

QCoro::Task<Order::Ptr> OrderApi::setCustomerDetails(const OrderCustomerRequest& request) const {
  return order(_send(_req("POST", kApi + "/customer",
                          {{"customer_id", request.customerId},
                           {"name", request.name},
                           {"phone", request.phone},
                           {"address", request.address}})));
}

QCoro::Task<Order::Ptr> OrderApi::setDeliveryFee(double fee) const {
  return orderIf200(_send(_req("POST", kApi + "/delivery-fee", {{"delivery_fee", fee}})));
}

QCoro::Task<Order::Ptr> OrderApi::setDueTime(const DateTime& dueTime, qint64 prepMinutes) const {
  const DateTime minute =
      DateTime::fromFields(dueTime.year(), dueTime.month(), dueTime.day(), dueTime.hour(), dueTime.minute());
  return caught(orderIf200(_send(HttpRequest::makeJson("POST", kV2 + "/due-time",
                                       {{"dueTime", ApiJson::text(minute.toIso())}, {"prepMinutes", prepMinutes}}))),
                Order::Ptr());
}

QCoro::Task<bool> OrderApi::updateDueTime(const DateTime& dueTime, qint64 prepMinutes) const {
  return flag(_send(HttpRequest::makeJson("POST", kV2 + "/due-time",
                          {{"dueTime", ApiJson::text(dueTime.toIso())}, {"prepMinutes", prepMinutes}})));
}

QCoro::Task<std::optional<qint64>> OrderApi::getPrepTime() const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<std::optional<qint64>> {
    const HttpResponse response = co_await std::move(reply);
    if (response.status != 200) co_return std::nullopt;
    const Json body = response.jsonObject();
    if (!body.contains("value") || !body["value"].is_number_integer()) co_return std::nullopt;
    co_return body["value"].get<qint64>();
  };
  return caught(read(_send(_req("GET", kV2 + "/prep-time"))), std::optional<qint64>());
}

QCoro::Task<std::optional<DateTime>> OrderApi::getScheduleOrderTime(const QString& orderId) const {
  auto read = [](QCoro::Task<HttpResponse> reply) -> QCoro::Task<std::optional<DateTime>> {
    const HttpResponse response = co_await std::move(reply);
    if (response.status != 200) co_return std::nullopt;
    const Json body = response.jsonObject();
    const std::optional<QString> id =
        ApiJson::textAt(body, "orderId") ? ApiJson::textAt(body, "orderId") : ApiJson::textAt(body, "orderID");
    const std::optional<QString> sendTime = ApiJson::textAt(body, "sendTime");
    if (!id || !sendTime) throw ApiBodyError(QStringLiteral("The scheduled order answer lacks its id or send time"));
    const std::optional<DateTime> time = DateTime::tryParse(*sendTime);
    if (!time) throw ApiBodyError(QStringLiteral("The scheduled order's send time is not a date"));
    co_return time;
  };
  return read(_send(_req("GET", kApi + "/schedule", {{"order_id", orderId}})));
}

QCoro::Task<Order::Ptr> OrderApi::setSurcharge(const OrderSurchargeRequest& request) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/surcharge", request.toJson())));
}

QCoro::Task<Order::Ptr> OrderApi::setAuth(const OrderAuthRequest& request) const {
  const Json paymentResponse = request.payment.toJson();
  const std::optional<QString>& cardNum = request.cardNum;
  const std::optional<QString>& transactionNum = request.transactionNum;
  const QString& customerName = request.customerName;
  auto field = [&](const char* key) { return paymentResponse.is_object() && paymentResponse.contains(key) ? paymentResponse[key] : Json(); };
  const Json body = {
      {"authorizedAmount", field("totalAmount")},
      {"authorizedCardNum", cardNum ? ApiJson::text(cardNum) : field("cardNum")},
      {"authorizedCardType", field("cardType")},
      {"ecrRefNum", field("ecrRefNum")},
      {"transactionNum", transactionNum ? ApiJson::text(transactionNum) : field("transactionNumber")},
      {"terminalIp", field("terminalIP")},
      {"terminalPort", field("terminalPort")},
      {"customerName", ApiJson::text(customerName)},
  };
  return orderIf200(_send(HttpRequest::makeJson("POST", kV2 + "/bar-tab-auth", body)));
}

QCoro::Task<Order::Ptr> OrderApi::clearAuth() const {
  return orderIf200(_send(HttpRequest::makeJson("POST", kV2 + "/bar-tab-auth", Json::object())));
}

QCoro::Task<Order::Ptr> OrderApi::setSeats() const { return order(_send(_req("POST", kV2 + "/order-by-seat"))); }
