#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "utils/json.h"
#include "utils/record.h"


// One order of the sales summary of a period, with the orders split from it. Every field may
// be null. Compared by identity.
struct SummaryOrder {
  std::optional<QString> orderNumber;
  std::optional<QString> server;
  std::optional<QString> orderType;    // "stay", "bar", "to go", "pickup", "delivery" …
  std::optional<QString> orderStatus;  // "open", "paid", "void", "combined" …
  std::optional<QList<QString>> payments;  // payment kinds: "cash", "credit", "gift card" …
  std::optional<QString> tableName;
  std::optional<QString> terminal;
  std::optional<DateTime> orderTime;
  std::optional<double> subtotal;
  std::optional<double> tax;
  std::optional<double> tip;
  std::optional<double> discount;
  std::optional<double> surcharge;
  std::optional<double> total;
  std::optional<double> paid;
  std::optional<double> amountDue;
  // The orders split from this one; with two or more, they count as that many orders.
  std::optional<QList<std::shared_ptr<SummaryOrder>>> orders;
  std::optional<qint64> guestNum;
  std::optional<QString> id;
  std::optional<QString> platform;
  // Amount paid per payment kind, every value a number.
  std::optional<Json> paymentsDic;

  // The "cash" entry of `paymentsDic`; 0 without one.
  double getCashTotal() const;
  // What was paid by card: the "credit" entry of `paymentsDic`, the card part of a split tender
  // included; without that entry, the total of an order paid by card alone, else 0.
  double getCreditTotal() const;

  POS_IDENTITY_RECORD(SummaryOrder)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(std::optional<QList<std::shared_ptr<SummaryOrder>>>);
