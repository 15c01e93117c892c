#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/order/order_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_seat.h"
#include "models/order/order_surcharge.h"
#include "models/order/order_tax.h"
#include "models/payment/payment_detail.h"
#include "utils/date_time.h"
#include "utils/record.h"

// One check as the store server returns it. The server owns the order and answers every
// change with the whole order; the terminal reads it, shows it and passes its JSON on to
// printing and the customer's screens. An identity record, shared as Order::Ptr.
struct Order {
  QString id;
  std::optional<qint64> sequenceNumber;
  QString orderNumber;
  qint64 numOfGuest = 0;
  QString orderType;    // "delivery", "pickup", "to go", "bar", "stay", "sale"
  QString orderStatus;  // "open", "paid", "void", "combined", "deposit", "closed"
  QString serverName;
  QString terminal;
  bool isTaxExempt = false;
  qint64 printCount = 0;
  bool isReprint = false;
  std::optional<QString> originPlatform;
  std::optional<QString> originOrderNumber;
  std::optional<QString> completedBy;
  std::optional<QString> tableName;
  std::optional<QString> taxExemptID;
  std::optional<QString> voidedByName;
  std::optional<QString> authorizedVoidName;
  std::optional<QString> voidReason;
  QString note;
  std::optional<QString> combinedFromTables;
  double serviceChargeRate = 0;
  double gratuityRate = 0;
  double depositAmount = 0;
  double orderDiscountAmount = 0;
  double paidAmount = 0;
  double tipsAmount = 0;
  double gratutityAmount = 0;  // spelt as the store server spells it
  double totalAmount = 0;
  double subtotalAmount = 0;
  double deliveryFee = 0;
  double changeAmount = 0;
  double serviceChargeAmount = 0;
  double balanceAmount = 0;
  double totalCost = 0;
  double totalTaxAmount = 0;
  double totalDiscountAmount = 0;
  std::optional<double> totalSurchargeAmount;
  QList<OrderTax> taxList;
  QList<OrderDiscount> discountList;
  QList<OrderSurcharge> surchargeList;
  std::optional<DateTime> created;
  std::optional<DateTime> lastModified;
  std::optional<QString> orderGroupID;
  std::optional<QString> orderGroupParent;
  std::optional<qint64> orderGroupSequenceNumber;
  std::optional<DateTime> timeDue;
  std::optional<QString> originPayment;
  std::optional<QString> originStatus;
  std::optional<QString> origin;
  QList<QString> originMetaData;
  std::optional<QString> combinedTables;
  std::optional<QString> combinedOrders;
  std::optional<QString> promotionCode;
  std::optional<bool> isCustom;
  std::optional<QString> customerEmail;
  std::optional<QString> customerID;
  std::optional<QString> customerName;
  std::optional<QString> customerPhone;
  std::optional<QString> customerAddress;
  std::optional<QString> customerRewardLvId;
  QList<OrderSeat::Ptr> seatList;
  QList<PaymentDetail> paymentList;
  QList<OrderPromotionDetail> promotionList;
  std::optional<QString> trackingNumber;
  double authorizedAmount = 0;
  std::optional<QString> authorizedCardNum;
  std::optional<QString> authorizedCardType;
  std::optional<QString> ecrRefNum;
  std::optional<QString> transactionNum;
  std::optional<QString> terminalIp;  // read from "terminalIp", else "terminalIP"
  std::optional<QString> terminalPort;
  double itemDiscountAmount = 0;
  double preDiscountSubtotalAmount = 0;
  double remainingSubtotalAmount = 0;
  double membershipPriceDiscountAmount = 0;

  // Display texts.
  QString getPaymentString() const;
  QString getOrderNumber() const;
  QString getOrderType() const;  // "dinein" for "stay" at a table, "retail" for "sale"
  QString getAuthorizedString() const;
  QString getCreatedString() const;
  QString getDueTimeString() const;

  // Tests.
  bool areItemsSent() const;
  bool hasPayment(const QString& paymentType) const;
  bool isThirdPartyOnlineOrderPlatform() const;
  bool isBrelmPOSOnlineOrderPlatform() const;
  bool isTableOrder() const;
  bool isDineIn() const;
  bool hasDetails() const;
  bool containsPaymentType() const;  // any cash payment
  bool hasCreditCardPayment(const QString& posReferenceNumber) const;

  // Item lines, seat after seat.
  QList<OrderDetail::Ptr> detailList() const;
  class Details;
  Details getDetails() const;
  OrderDetail::Ptr getDetail(const QString& detailId) const;

  // Payments of a customer.
  std::optional<PaymentDetail> getHouseAccountPayment(const QString& customerId) const;
  std::optional<PaymentDetail> getMembershipPayment(const QString& customerId) const;

  // Amounts, in dollars, not rounded unless said.
  double getTotalWithoutPostPaymentModifiers() const;
  double tipSuggestionBaseAmount() const;
  double getGratuityRemaining() const;
  double getTipsRemaining() const;
  double getChargeAmount() const;
  double getItemSurchargeAmount() const;
  double getNonMemberItemDiscountAmount() const;
  double getMemberPriceDiscountAmount() const;
  double getItemPromotionAmount() const;
  double getItemSubtotalAmount() const;

  POS_IDENTITY_RECORD(Order)
};

// The item lines of an order walked on demand, seat after seat, without building a list.
class Order::Details {
 public:
  class iterator {
   public:
    using value_type = OrderDetail::Ptr;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    iterator(const QList<OrderSeat::Ptr>* seats, qsizetype seat, qsizetype line);
    const OrderDetail::Ptr& operator*() const;
    iterator& operator++();
    iterator operator++(int) {
      iterator copy = *this;
      ++*this;
      return copy;
    }
    bool operator==(const iterator& other) const {
      return _seat == other._seat && _line == other._line;
    }

   private:
    void _skipEmpty();
    const QList<OrderSeat::Ptr>* _seats = nullptr;
    qsizetype _seat = 0;
    qsizetype _line = 0;
  };

  explicit Details(const Order& order) : _seats(&order.seatList) {}
  iterator begin() const { return iterator(_seats, 0, 0); }
  iterator end() const { return iterator(_seats, _seats->size(), 0); }

 private:
  const QList<OrderSeat::Ptr>* _seats;
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::shared_ptr<Order>);
