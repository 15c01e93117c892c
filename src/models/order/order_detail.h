#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/order/order_combo_detail.h"
#include "models/order/order_discount.h"
#include "models/order/order_modifier_detail.h"
#include "models/order/order_promotion_detail.h"
#include "models/order/order_special_request.h"
#include "models/order/order_surcharge.h"
#include "models/order/order_tax.h"
#include "utils/date_time.h"
#include "utils/record.h"

// One order line: an item with its quantity, prices, kitchen send state and the sub-lines
// chosen with it. An identity record, shared as OrderDetail::Ptr.
struct OrderDetail {
  std::optional<QString> id;
  std::optional<QString> orderType;
  std::optional<qint64> menuID;
  qint64 menuItemID = 0;
  std::optional<QString> menuCategory;
  std::optional<QString> salesCategory;
  std::optional<qint64> variantID;
  qint64 quantity = 0;  // below 1: deleted
  qint64 splitCount = 0;
  double weight = 0;
  std::optional<QString> note;
  bool breakLine = false;
  std::optional<QString> menuName;
  std::optional<QString> variantName;
  std::optional<QString> menuItemName;
  double price = 0;
  double notePrice = 0;
  std::optional<double> priceOverride;
  std::optional<double> originalPrice;
  bool usingMembershipPrice = false;
  std::optional<QString> rewardLvId;
  double subtotalAmount = 0;
  std::optional<double> taxAmount;
  std::optional<double> totalAmount;
  std::optional<QString> addedBy;
  std::optional<double> itemCost;
  std::optional<double> totalDiscountAmount;
  std::optional<DateTime> addedTime;
  // "new", "modified", "sent", "hold" or "no print".
  std::optional<QString> sendStatus;
  // When the line was sent; on a "new" line, when its delayed send is due.
  std::optional<DateTime> sendTime;
  QList<OrderComboDetail> comboDetailsList;
  QList<OrderTax> taxList;
  QList<OrderDiscount> discountList;
  QList<OrderSurcharge> surchargeList;
  QList<OrderSpecialRequest> specialRequestList;
  QList<OrderPromotionDetail> promotionList;
  QList<OrderModifierDetail> modifierList;
  std::optional<QString> deletedReason;
  std::optional<QString> deletedBy;
  std::optional<double> splitRatio;
  std::optional<DateTime> updateTime;
  std::optional<DateTime> lastAddedTime;
  std::optional<QString> displayName;
  qint64 index = 0;

  // The line's name in the order lists: "[translated type] " when the holding order's type
  // differs from the line's, the item name, " (variant)", " (1.5lb)" for a weighed line.
  QString getName(std::optional<qint64> language = std::nullopt,
                  std::optional<QString> ordersType = std::nullopt) const;
  // The kitchen send-state text: "Hold", "Sent 2:05 PM", "2:05 PM (in 5 mins)" or "".
  QString GetDelaySendString() const;
  // The note ("" without one), " (+$1.50)" when the note carries a price.
  QString getNoteString() const;
  // Saving of the member price on this line, in dollars; 0 when the member price is not used.
  double membershipDiscountAmount() const;
  bool isDeleted() const;
  // The first combo entry with this id.
  std::optional<OrderComboDetail> getCombo(const QString& comboId) const;
  double modifiersTotal() const;
  double specialRequestTotal() const;
  double comboTotal() const;
  // originalPrice plus the option totals.
  double originalPriceWithOptions() const;

  POS_IDENTITY_RECORD(OrderDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<OrderDetail>>);
