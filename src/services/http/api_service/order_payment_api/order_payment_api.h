#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/order/order.h"
#include "models/payment/credit_card_transaction.h"
#include "services/http/http_client.h"
#include "utils/json.h"

// Tenders of the order this terminal holds locked; the store server finds the order by the
// "pos_id" header. Every call answers with the whole updated order. Amounts are dollars.
//
// Results: the calls marked "null unless 200" give no order for any other answer; the others
// read the order of a 2xx answer and raise RefusedError, carrying the store server's
// message, for a 4xx answer, so that a refused tender never replaces the order on screen.
// A missing answer, a time-out and 5xx raise HttpError; a body that is not an order raises
// ApiBodyError. Nothing is retried.
class OrderPaymentApi {
 public:
  static inline const QString kRoot = QStringLiteral("/v2/payment");
  static constexpr qint64 kTimeoutMs = 15000;

  OrderPaymentApi();  // on the class's shared client (store-server rule, 15-s time-out, HttpInterceptor)
  explicit OrderPaymentApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  QCoro::Task<Order::Ptr> cash(double amount) const;
  QCoro::Task<Order::Ptr> citcon(double amount) const;
  QCoro::Task<Order::Ptr> cashTip(double tips) const;
  // null unless 200. With addToPrevious a card that paid on the order before adds this amount to
  // that payment; otherwise this payment replaces it.
  QCoro::Task<Order::Ptr> giftCard(const QString& cardNumber, double amount, bool addToPrevious = false) const;
  QCoro::Task<Order::Ptr> houseAccount(const QString& customerId, qint64 staffId, double amount) const;  // null unless 200
  QCoro::Task<Order::Ptr> membership(const QString& customerId, qint64 staffId, double amount) const;
  QCoro::Task<Order::Ptr> account(const QString& accountName, double amount) const;
  QCoro::Task<Order::Ptr> houseComp(const QString& reason, double amount) const;
  // One id per unit tendered: two units of certificate 7 are {7, 7}. `staff`: the nickname.
  QCoro::Task<Order::Ptr> certificate(const QList<qint64>& certificateIds, const QString& staff) const;
  QCoro::Task<Order::Ptr> coupon(const QString& couponType, double value) const;
  QCoro::Task<Order::Ptr> voucher(const QString& code) const;
  QCoro::Task<Order::Ptr> removeVoucher(const QString& code) const;
  // `body`: the card result the caller built, sent as it is. Null unless 200.
  QCoro::Task<Order::Ptr> payCreditCard(const Json& body) const;
  // Records a card transaction: its JSON form with "POSReferenceNumber" and "RefNum" added.
  // With `disableInterceptor` it goes through a copy of the client without interceptors (no
  // request line, alert or error log); the shared client keeps its interceptor.
  QCoro::Task<Order::Ptr> creditCard(const CreditCardTransaction& transaction, bool disableInterceptor = false) const;
  // The same for a body made earlier by creditCardBody (a recording sent again).
  QCoro::Task<Order::Ptr> creditCardBodySent(const Json& body, bool disableInterceptor = false) const;

  // The body of `creditCard`.
  static Json creditCardBody(const CreditCardTransaction& transaction);

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
