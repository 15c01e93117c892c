#include "services/http/api_service/order_payment_api/order_payment_api.h"

#include "services/http/api_service/refused_answer.h"
#include "services/http/api_service/api_result.h"
#include "services/http/api_service/api_service.h"
#include "utils/json.h"

using namespace ApiResult;
using RefusedAnswer::orderUnlessRefused;

namespace {
HttpRequest _query(const QString& path, QueryParams query, const char* method = "POST") {
  return HttpRequest::make(method, OrderPaymentApi::kRoot + path, std::move(query));
}
HttpRequest _body(const QString& path, const Json& body) {
  return HttpRequest::makeJson("POST", OrderPaymentApi::kRoot + path, body);
}
}  // namespace

std::shared_ptr<HttpClient> OrderPaymentApi::classClient() {
  static const std::shared_ptr<HttpClient> client =
      ApiService::interceptedClient(HttpOptions{.transferTimeoutMs = kTimeoutMs});
  return client;
}

OrderPaymentApi::OrderPaymentApi() : _client(classClient()) {}

QCoro::Task<Order::Ptr> OrderPaymentApi::cash(double amount) const {
  return orderUnlessRefused(_send(_query("/cash", {{"paid_amount", amount}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::citcon(double amount) const {
  return orderUnlessRefused(_send(_query("/citcon", {{"paid_amount", amount}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::cashTip(double tips) const {
  return orderUnlessRefused(_send(_query("/adjust/cash-tips", {{"tips", tips}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::giftCard(const QString& cardNumber, double amount, bool addToPrevious) const {
  return orderIf200(_send(_body("/gift-card", {{"giftCardNumber", ApiJson::text(cardNumber)},
                                               {"paidAmount", amount},
                                               {"addPaidAmountIfGiftCardIsDuplicate", addToPrevious}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::houseAccount(const QString& customerId, qint64 staffId, double amount) const {
  return orderIf200(_send(_body(
      "/house-account", {{"customerId", ApiJson::text(customerId)}, {"paidAmount", amount}, {"staffId", staffId}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::membership(const QString& customerId, qint64 staffId, double amount) const {
  return orderUnlessRefused(_send(_body(
      "/membership", {{"customerId", ApiJson::text(customerId)}, {"paidAmount", amount}, {"staffId", staffId}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::account(const QString& accountName, double amount) const {
  return orderUnlessRefused(
      _send(_body("/third-party-account", {{"accountName", ApiJson::text(accountName)}, {"paidAmount", amount}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::houseComp(const QString& reason, double amount) const {
  return orderUnlessRefused(_send(_body("/house-comp", {{"reason", ApiJson::text(reason)}, {"paidAmount", amount}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::certificate(const QList<qint64>& certificateIds, const QString& staff) const {
  Json ids = Json::array();
  for (qint64 id : certificateIds) ids.push_back(id);
  return orderUnlessRefused(_send(_body("/certificate", {{"certificates", ids}, {"staff", ApiJson::text(staff)}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::coupon(const QString& couponType, double value) const {
  return orderUnlessRefused(_send(_body("/coupon", {{"couponType", ApiJson::text(couponType)}, {"value", value}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::voucher(const QString& code) const {
  return orderUnlessRefused(_send(_query("/voucher", {{"voucher", code}})));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::removeVoucher(const QString& code) const {
  return orderUnlessRefused(_send(_query("/voucher", {{"voucher", code}}, "DELETE")));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::payCreditCard(const Json& body) const {
  return orderIf200(_send(_body("/credit-card", body)));
}

Json OrderPaymentApi::creditCardBody(const CreditCardTransaction& transaction) {
  Json body = transaction.toJson();
  const Json ecrRefNum = body["ecrRefNum"];
  const Json transactionNumber = body["transactionNumber"];
  body["POSReferenceNumber"] = ecrRefNum;
  body["RefNum"] = transactionNumber;
  return body;
}

QCoro::Task<Order::Ptr> OrderPaymentApi::creditCard(const CreditCardTransaction& transaction,
                                                    bool disableInterceptor) const {
  const std::shared_ptr<HttpClient> client = disableInterceptor ? _client->withoutInterceptors() : _client;
  return orderUnlessRefused(client->send(_body("/credit-card", creditCardBody(transaction))));
}

QCoro::Task<Order::Ptr> OrderPaymentApi::creditCardBodySent(const Json& body, bool disableInterceptor) const {
  const std::shared_ptr<HttpClient> client = disableInterceptor ? _client->withoutInterceptors() : _client;
  return orderUnlessRefused(client->send(_body("/credit-card", body)));
}
