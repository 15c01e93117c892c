// The order client's changes to the order on screen: type, tips, discounts and surcharges, comps,
// notes, guests, tax exemption, customer, delivery, due and scheduled times, the bar tab's
// authorisation and the order by seat.
#include "services/http/api_service/order_api/order_api.h"

#include "models/store/payment/card_text_mask.h"
#include "services/http/api_service/api_result.h"
#include "utils/json.h"

using namespace ApiResult;

// --- order changes ----------------------------------------------------------

QCoro::Task<Order::Ptr> OrderApi::setOrderType(const QString& orderType, const std::optional<QString>& tableName) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/order-type",
                           {{"orderType", ApiJson::text(orderType)}, {"tableName", ApiJson::text(tableName)}})));
}

QCoro::Task<Order::Ptr> OrderApi::setTips(double tips) const {
  return order(_send(HttpRequest::make("POST", kApi + "/tips", {{"tips", tips}})));
}

QCoro::Task<Order::Ptr> OrderApi::setDiscount(const OrderDiscountRequest& request) const {
  return order(_send(HttpRequest::make("POST", kApi + "/discount",
                          {{"staff", request.staff},
                           {"discount_name", request.discountName},
                           {"discount_type", request.discountType},
                           {"value", request.value}})));
}

QCoro::Task<Order::Ptr> OrderApi::setComp(const QString& staff) const {
  return order(_send(HttpRequest::make("POST", kApi + "/discount/comp", {{"staff", staff}, {"comp_name", "Comp Order"}})));
}

QCoro::Task<Order::Ptr> OrderApi::setNote(const QString& note) const {
  return order(_send(HttpRequest::make("POST", kApi + "/note", {{"note", note}})));
}

QCoro::Task<Order::Ptr> OrderApi::setGuestNumber(qint64 guests) const {
  return order(_send(HttpRequest::make("POST", kApi + "/guests", {{"guests", guests}})));
}

QCoro::Task<Order::Ptr> OrderApi::setTaxExempt(const std::optional<QString>& taxId) const {
  return order(_send(HttpRequest::make("POST", kApi + "/tax-exempt", {{"tax_id", taxId}})));
}

QCoro::Task<Order::Ptr> OrderApi::setCustomerDetails(const OrderCustomerRequest& request) const {
  return order(_send(HttpRequest::make("POST", kApi + "/customer",
                          {{"customer_id", request.customerId},
                           {"name", request.name},
                           {"phone", request.phone},
                           {"address", request.address}})));
}

QCoro::Task<Order::Ptr> OrderApi::setDeliveryFee(double fee) const {
  return orderIf200(_send(HttpRequest::make("POST", kApi + "/delivery-fee", {{"delivery_fee", fee}})));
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
  return caught(read(_send(HttpRequest::make("GET", kV2 + "/prep-time"))), std::optional<qint64>());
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
  return read(_send(HttpRequest::make("GET", kApi + "/schedule", {{"order_id", orderId}})));
}

QCoro::Task<Order::Ptr> OrderApi::setSurcharge(const OrderSurchargeRequest& request) const {
  return order(_send(HttpRequest::makeJson("POST", kV2 + "/surcharge", request.toJson())));
}

OrderAuthRequest OrderAuthRequest::forOrder(const Order& current, PaymentResponse payment) {
  OrderAuthRequest request;
  request.customerName = current.customerName && !current.customerName->isEmpty() ? *current.customerName
                                                                                  : payment.nameOnCard.value_or(QString());
  if (current.authorizedCardNum && !current.authorizedCardNum->isEmpty()) request.cardNum = current.authorizedCardNum;
  if (current.transactionNum && !current.transactionNum->isEmpty()) request.transactionNum = current.transactionNum;
  request.payment = std::move(payment);
  return request;
}

QCoro::Task<Order::Ptr> OrderApi::setAuth(const OrderAuthRequest& request) const {
  const Json paymentResponse = request.payment.toJson();
  const std::optional<QString>& cardNum = request.cardNum;
  const std::optional<QString>& transactionNum = request.transactionNum;
  const QString& customerName = request.customerName;
  auto field = [&](const char* key) { return paymentResponse.is_object() && paymentResponse.contains(key) ? paymentResponse[key] : Json(); };
  // The store keeps the last four digits of the card, whatever the terminal answered.
  Json heldCard = cardNum ? ApiJson::text(cardNum) : field("cardNum");
  if (heldCard.is_string()) heldCard = CardTextMask::lastFour(QString::fromStdString(heldCard.get<std::string>())).toStdString();
  const Json body = {
      {"authorizedAmount", field("totalAmount")},
      {"authorizedCardNum", heldCard},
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

QCoro::Task<Order::Ptr> OrderApi::setSeats() const { return order(_send(HttpRequest::make("POST", kV2 + "/order-by-seat"))); }
