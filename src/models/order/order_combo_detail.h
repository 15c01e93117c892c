#pragma once

#include <QString>
#include <optional>

#include "models/order/order_modifier_detail.h"
#include "models/order/order_special_request.h"
#include "models/order/order_tax.h"
#include "utils/date_time.h"
#include "utils/record.h"

// The item chosen for one section of a combo line. Built blank it has no tax list (the
// reader always gives one) and stands for "nothing chosen".
struct OrderComboDetail {
  std::optional<QString> id;
  qint64 menuItemID = 0;
  std::optional<QString> orderDetailsID;
  std::optional<QString> comboSectionID;
  std::optional<QString> orderType;
  std::optional<qint64> seat;
  std::optional<qint64> addedBy;  // staff ids are integers here, text on an order line
  std::optional<qint64> canceledBy;
  std::optional<qint64> modifiedBy;
  std::optional<QString> deletedReason;
  std::optional<double> priceOverride;
  std::optional<double> itemCost;
  std::optional<bool> isOpenItem;
  std::optional<DateTime> addedTime;
  std::optional<double> taxAmt;
  std::optional<double> totalDiscountAmt;
  std::optional<bool> isCakeOrder;
  std::optional<bool> isUsingDesignFee;
  std::optional<double> designFee;
  std::optional<qint64> menuGroupId;
  std::optional<double> weight;  // pounds
  std::optional<QString> sendStatus;
  std::optional<QString> deletedBy;
  std::optional<ReadOnlyList<OrderTax>> taxList;
  ReadOnlyList<OrderModifierDetail> modifierList;
  ReadOnlyList<OrderSpecialRequest> specialRequestList;
  std::optional<bool> isNotOriginalOrderType;
  qint64 quantity = 0;
  double price = 0;
  std::optional<QString> note;
  double notePrice = 0;
  double subtotalAmount = 0;  // for the whole quantity
  std::optional<double> totalAmount;
  std::optional<qint64> orderIndex;
  std::optional<bool> breakLine;
  std::optional<QString> menuItemName;
  std::optional<qint64> menuCategoryId;
  std::optional<QString> menuCategoryName;
  std::optional<qint64> salesCategoryId;
  std::optional<QString> salesCategoryName;
  std::optional<qint64> variantID;
  std::optional<QString> variantName;
  std::optional<QString> displayName;

  // Item name, " (variant)" when a variant is chosen, " (1.25lb)" when weighed.
  QString getName(std::optional<qint64> language = std::nullopt) const;
  // The name, " ($2.50)" for one unit when priced, " x4" when more than one.
  QString getDetailString(std::optional<qint64> language = std::nullopt) const;
  // The note ("" without one), " (+$2.00)" when the note carries a price.
  QString getNoteString() const;

  POS_RECORD(OrderComboDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderComboDetail>);
