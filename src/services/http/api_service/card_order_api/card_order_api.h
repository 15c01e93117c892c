#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/card_order/card_order.h"
#include "models/store/payment/payment_response.h"
#include "services/http/http_client.h"
#include "utils/date_time.h"
#include "utils/json.h"

// Card orders (sales of gift cards, certificates, house-account credit and membership
// balance) on the store server. Like food orders, a card order is held locked by one
// terminal; the line, tip and payment calls act on the card order that this terminal holds,
// which the store server finds by the "pos_id" header. Amounts are dollars.
//
// The card-order calls give the card order of a 200 answer and null for every other answer;
// a 200 answer that is not a card order (no id) raises ApiBodyError. The flags are true
// exactly on 200. A missing answer and 5xx raise HttpError.
class CardOrderApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/cardorder");
  static inline const QString kV2 = QStringLiteral("/v2/cardorder");

  explicit CardOrderApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // --- the card order and its lock -------------------------------------------

  // `cardOrderType`: "gift card", "certificate", "house account" or "membership".
  QCoro::Task<CardOrder::Ptr> createOrder(qint64 staffId, const QString& cardOrderType,
                                          const std::optional<QString>& customerID = std::nullopt,
                                          const std::optional<QString>& customerName = std::nullopt,
                                          const std::optional<QString>& customerPhone = std::nullopt) const;
  QCoro::Task<CardOrder::Ptr> getOrder() const;  // the card order this terminal holds
  QCoro::Task<CardOrder::Ptr> lockOrder(const QString& cardOrderId) const;
  QCoro::Task<bool> unlockOrder() const;
  QCoro::Task<bool> voidCardOrder(const QString& voidBy, const QString& reason) const;
  // The gift-card orders of the 24 hours from `start` (the callers pass midnight).
  QCoro::Task<QList<CardOrder::Ptr>> getGiftCardOrders(const DateTime& start) const;

  // --- lines ----------------------------------------------------------------

  QCoro::Task<CardOrder::Ptr> createGiftCardDetail(const QString& cardNumber, double reloadAmount) const;
  QCoro::Task<CardOrder::Ptr> createCertificateDetail(qint64 certificateId) const;
  QCoro::Task<CardOrder::Ptr> createHouseAccountDetail(double balance, double reloadAmount, double creditLimit) const;
  QCoro::Task<CardOrder::Ptr> createMembershipDetail(double balance, double reloadAmount) const;
  QCoro::Task<CardOrder::Ptr> setCardDetailQuantity(const QString& detailId, qint64 quantity) const;
  QCoro::Task<CardOrder::Ptr> setCardDetailPriceOverride(const QString& detailId, double amount) const;
  QCoro::Task<CardOrder::Ptr> removeExtraneousGiftCardDetails() const;

  // --- tips and payments ------------------------------------------------------

  QCoro::Task<bool> setCardOrderTips(double tips) const;
  QCoro::Task<bool> setCardOrderCashTips(double tips) const;
  QCoro::Task<CardOrder::Ptr> payCardOrderCash(double amount) const;
  QCoro::Task<CardOrder::Ptr> payCardOrderCitcon(double amount) const;
  QCoro::Task<CardOrder::Ptr> payCardOrder3rdParty(const QString& accountName, double amount) const;
  QCoro::Task<CardOrder::Ptr> payCardOrderHouseComp(const QString& reason, double amount) const;
  QCoro::Task<CardOrder::Ptr> payCardOrderCoupon(const QString& couponType, double value) const;
  QCoro::Task<CardOrder::Ptr> payCardOrderGiftCard(const QString& cardNumber, double amount) const;
  QCoro::Task<CardOrder::Ptr> payCardOrderMembership(qint64 staffId, const QString& customerId, double amount) const;
  // Records an approved card payment. Needs the stored terminal setting (its terminal type
  // goes with the payment): without one it raises ApiError before anything is sent.
  QCoro::Task<CardOrder::Ptr> payCardOrderCreditCard(const PaymentResponse& response) const;

  // The body of payCardOrderCreditCard: the response's thirty keys, then "POSReferenceNumber"
  // (its ecrRefNum), "RefNum" (its transactionNumber), "creditTerminalType" and "status".
  static Json creditCardBody(const PaymentResponse& response, const QString& terminalType);

  // "start" and "end" of a day of orders: ISO-8601 local time with milliseconds, no zone.
  static QString dayBound(const DateTime& value);

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
