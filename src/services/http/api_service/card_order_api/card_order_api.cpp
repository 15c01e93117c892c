#include "services/http/api_service/card_order_api/card_order_api.h"

#include "local_storage/local_storage.h"
#include "services/http/api_service/api_result.h"
#include "utils/json.h"

using namespace ApiResult;

namespace {
constexpr qint64 kDaySeconds = 24 * 60 * 60;

HttpRequest _post(const QString& path, QueryParams query = {}) {
  return HttpRequest::make("POST", path, std::move(query));
}

CardOrder::Ptr _readCardOrder(const HttpResponse& response) {
  CardOrder::Ptr order = readRecord<CardOrder>(response.objectDocument().root(), response);
  if (!order || !order->id || order->id->isEmpty()) {
    throw ApiBodyError(QStringLiteral("The answer to %1 %2 is not a card order")
                           .arg(QString::fromLatin1(response.method), response.path));
  }
  return order;
}

QCoro::Task<CardOrder::Ptr> _cardOrderIf200(QCoro::Task<HttpResponse> reply) {
  const HttpResponse response = co_await std::move(reply);
  if (response.status != 200) co_return CardOrder::Ptr();
  co_return _readCardOrder(response);
}
// A card payment needs the terminal type of the stored terminal setting.
QCoro::Task<CardOrder::Ptr> _refuse(QString message) {
  throw ApiError(message);
  co_return CardOrder::Ptr();
}
}  // namespace

// --- the card order and its lock ----------------------------------------------

QCoro::Task<CardOrder::Ptr> CardOrderApi::createOrder(qint64 staffId, const QString& cardOrderType,
                                                      const std::optional<QString>& customerID,
                                                      const std::optional<QString>& customerName,
                                                      const std::optional<QString>& customerPhone) const {
  return _cardOrderIf200(_send(HttpRequest::makeJson("POST", kApi,
                                                     {{"staff", staffId},
                                                      {"cardOrderType", ApiJson::text(cardOrderType)},
                                                      {"customerId", ApiJson::text(customerID)},
                                                      {"customerName", ApiJson::text(customerName)},
                                                      {"customerPhone", ApiJson::text(customerPhone)}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::getOrder() const {
  return _cardOrderIf200(_send(HttpRequest::make("GET", kApi)));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::lockOrder(const QString& cardOrderId) const {
  return _cardOrderIf200(_send(HttpRequest::make("GET", kApi + "/lock/" + pathSegment(cardOrderId))));
}

QCoro::Task<bool> CardOrderApi::unlockOrder() const { return flag(_send(_post(kApi + "/unlock"))); }

QCoro::Task<bool> CardOrderApi::voidCardOrder(const QString& voidBy, const QString& reason) const {
  return flag(_send(_post(kApi + "/void", {{"void_by", voidBy}, {"void_reason", reason}})));
}

QString CardOrderApi::dayBound(const DateTime& value) {
  const DateTime local = value.isUtc() ? value.toLocal() : value;
  // Milliseconds only: drop the microseconds below them.
  return local.addMicroseconds(-local.microsecond()).toIso();
}

QCoro::Task<QList<CardOrder::Ptr>> CardOrderApi::getGiftCardOrders(const DateTime& start) const {
  return listIf200<CardOrder>(_send(HttpRequest::make(
      "GET", kApi + "/gift-card/orders",
      {{"start", dayBound(start)}, {"end", dayBound(start.addSeconds(kDaySeconds))}})));
}

// --- lines --------------------------------------------------------------------

QCoro::Task<CardOrder::Ptr> CardOrderApi::createGiftCardDetail(const QString& cardNumber, double reloadAmount) const {
  return _cardOrderIf200(
      _send(_post(kV2 + "/detail/gift-card", {{"card_number", cardNumber}, {"reload_amount", reloadAmount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::createCertificateDetail(qint64 certificateId) const {
  return _cardOrderIf200(_send(_post(kApi + "/detail/certificate", {{"certificate_id", certificateId}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::createHouseAccountDetail(double balance, double reloadAmount,
                                                                   double creditLimit) const {
  return _cardOrderIf200(_send(_post(
      kApi + "/detail/house-account",
      {{"balance", balance}, {"reload_amount", reloadAmount}, {"credit_limit", creditLimit}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::createMembershipDetail(double balance, double reloadAmount) const {
  return _cardOrderIf200(
      _send(_post(kApi + "/detail/membership", {{"balance", balance}, {"reload_amount", reloadAmount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::setCardDetailQuantity(const QString& detailId, qint64 quantity) const {
  return _cardOrderIf200(
      _send(_post(kApi + "/detail/quantity", {{"detail_id", detailId}, {"quantity", quantity}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::setCardDetailPriceOverride(const QString& detailId, double amount) const {
  return _cardOrderIf200(
      _send(_post(kApi + "/detail/reload_amount", {{"detail_id", detailId}, {"amount", amount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::removeExtraneousGiftCardDetails() const {
  return _cardOrderIf200(_send(HttpRequest::make("DELETE", kApi + "/detail/extraneous")));
}

// --- tips and payments --------------------------------------------------------

QCoro::Task<bool> CardOrderApi::setCardOrderTips(double tips) const {
  return flag(_send(_post(kApi + "/tips", {{"tips", tips}})));
}

QCoro::Task<bool> CardOrderApi::setCardOrderCashTips(double tips) const {
  return flag(_send(_post(kApi + "/adjust/cash-tips", {{"tips", tips}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderCash(double amount) const {
  return _cardOrderIf200(_send(_post(kApi + "/payment/cash", {{"paid_amount", amount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderCitcon(double amount) const {
  return _cardOrderIf200(_send(_post(kApi + "/payment/citcon", {{"paid_amount", amount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrder3rdParty(const QString& accountName, double amount) const {
  return _cardOrderIf200(_send(
      _post(kApi + "/payment/third-party-account", {{"account_name", accountName}, {"paid_amount", amount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderHouseComp(const QString& reason, double amount) const {
  return _cardOrderIf200(
      _send(_post(kApi + "/payment/house-comp", {{"paid_amount", amount}, {"comp_reason", reason}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderCoupon(const QString& couponType, double value) const {
  return _cardOrderIf200(
      _send(_post(kApi + "/payment/coupon", {{"coupon_type", couponType}, {"value", value}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderGiftCard(const QString& cardNumber, double amount) const {
  return _cardOrderIf200(_send(HttpRequest::makeJson(
      "POST", kV2 + "/payment/gift-card", {{"giftCardNumber", ApiJson::text(cardNumber)}, {"paidAmount", amount}})));
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderMembership(qint64 staffId, const QString& customerId,
                                                                 double amount) const {
  return _cardOrderIf200(_send(HttpRequest::makeJson(
      "POST", kV2 + "/payment/membership",
      {{"staffId", staffId}, {"customerId", ApiJson::text(customerId)}, {"paidAmount", amount}})));
}

Json CardOrderApi::creditCardBody(const PaymentResponse& response, const QString& terminalType) {
  Json body = response.toJson();
  const Json ecrRefNum = body["ecrRefNum"];
  const Json transactionNumber = body["transactionNumber"];
  body["POSReferenceNumber"] = ecrRefNum;
  body["RefNum"] = transactionNumber;
  body["creditTerminalType"] = ApiJson::text(terminalType);
  body["status"] = "Approved";
  return body;
}

QCoro::Task<CardOrder::Ptr> CardOrderApi::payCardOrderCreditCard(const PaymentResponse& response) const {
  // A stored setting that does not read fails this task like any other refusal, never
  // the caller that only starts it.
  std::optional<PosTerminalSetting> setting;
  try {
    setting = LocalStorage::posTerminalSetting();
  } catch (const std::exception& e) {
    return _refuse(QStringLiteral("The terminal setting cannot be read: %1").arg(QString::fromUtf8(e.what())));
  }
  if (!setting) return _refuse(QStringLiteral("No payment terminal is set up on this terminal"));
  return _cardOrderIf200(_send(HttpRequest::makeJson(
      "POST", kApi + "/payment/credit-card", creditCardBody(response, setting->paymentSetting.terminalType),
      {{"staffId", 0}})));
}
