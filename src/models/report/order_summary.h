#pragma once

#include <QString>

#include "utils/record.h"


// Kept apart from the summary slip's row of the same name.
namespace closeout {

// One row of an order-summary group (the close-out row, not the summary slip's).
struct OrderSummaryDetail {
  QString name;
  qint64 count = 0;
  double discount = 0;
  double deliveryFee = 0;
  double serviceCharge = 0;
  double subtotal = 0;
  double tax = 0;
  double tips = 0;
  double total = 0;
  POS_RECORD(OrderSummaryDetail)
};

}  // namespace closeout

// A group of orders or payments: a payment kind, an order type or an order channel.
struct OrderSummary {
  QString name;
  qint64 count = 0;
  double discount = 0;
  double deliveryFee = 0;
  double serviceCharge = 0;
  double subtotal = 0;
  double tax = 0;
  double tips = 0;
  double total = 0;
  ReadOnlyList<closeout::OrderSummaryDetail> details;

  // The group is the dine-in ("stay") order type; exact, case-sensitive.
  bool isStay() const;

  POS_RECORD(OrderSummary)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(OrderSummary);
POS_FIELD_KIND(ReadOnlyList<OrderSummary>);
POS_FIELD_KIND(ReadOnlyList<closeout::OrderSummaryDetail>);
