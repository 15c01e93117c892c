#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/card_order/card_order.h"
#include "models/store/payment/payment_response.h"
#include "utils/date_time.h"

// Card orders (gift cards, certificates, house accounts, memberships): each operation is one
// call of the store server's card-order resource on a client of its own, answered as that
// resource answers.
class CardOrderService {
 public:
  static inline const QString kGiftCard = QStringLiteral("gift card");
  static inline const QString kCertificate = QStringLiteral("certificate");
  static inline const QString kHouseAccount = QStringLiteral("house account");
  static inline const QString kMembership = QStringLiteral("membership");

  static QCoro::Task<CardOrder::Ptr> createGiftCardOrder(qint64 staffId);
  static QCoro::Task<CardOrder::Ptr> createCertificateOrder(qint64 staffId);
  static QCoro::Task<CardOrder::Ptr> createHouseAccountOrder(qint64 staffId, QString customerId, QString customerName,
                                                             QString customerPhone);
  static QCoro::Task<CardOrder::Ptr> createMembershipOrder(qint64 staffId, QString customerId, QString customerName,
                                                           QString customerPhone);
  static QCoro::Task<CardOrder::Ptr> createGiftCardDetail(QString cardNumber, double reloadAmount);
  static QCoro::Task<CardOrder::Ptr> createCertificateDetail(qint64 certificateId);
  static QCoro::Task<CardOrder::Ptr> createHouseAccountDetail(double balance, double reloadAmount, double creditLimit);
  static QCoro::Task<CardOrder::Ptr> createMembershipDetail(double balance, double reloadAmount);
  static QCoro::Task<CardOrder::Ptr> setCardDetailQuantity(QString detailId, qint64 quantity);
  static QCoro::Task<CardOrder::Ptr> setCardDetailPriceOverride(QString detailId, double amount);
  static QCoro::Task<CardOrder::Ptr> removeExtraneousGiftCardDetails();
  static QCoro::Task<CardOrder::Ptr> getOrder();
  static QCoro::Task<CardOrder::Ptr> lockOrder(QString cardOrderId);
  static QCoro::Task<bool> unlockOrder();
  static QCoro::Task<bool> voidCardOrder(QString voidBy, QString reason);
  static QCoro::Task<QList<CardOrder::Ptr>> getGiftCardOrders(DateTime start);
  static QCoro::Task<bool> setCardOrderTips(double tips);
  static QCoro::Task<bool> setCardOrderCashTips(double tips);
  static QCoro::Task<CardOrder::Ptr> payCardOrderCash(double amount);
  static QCoro::Task<CardOrder::Ptr> payCardOrderCitcon(double amount);
  static QCoro::Task<CardOrder::Ptr> payCardOrderGiftCard(QString cardNumber, double amount);
  static QCoro::Task<CardOrder::Ptr> payCardOrderHouseComp(QString reason, double amount);
  static QCoro::Task<CardOrder::Ptr> payCardOrder3rdParty(QString accountName, double amount);
  static QCoro::Task<CardOrder::Ptr> payCardOrderMembership(qint64 staffId, QString customerId, double amount);
  static QCoro::Task<CardOrder::Ptr> payCardOrderCreditCard(PaymentResponse response);
  // Coupon type "percent" when `isPercent`, else "amount".
  static QCoro::Task<CardOrder::Ptr> PayCardOrderCoupon(bool isPercent, double value);
};
