#pragma once

#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/order/order_detail.h"
#include "utils/date_time.h"
#include "utils/json.h"

// One seat of a check with the lines ordered on it. An identity record, shared as
// OrderSeat::Ptr. Its text form is the seat's label.
struct OrderSeat {
  using Ptr = std::shared_ptr<OrderSeat>;

  qint64 seat = 0;  // below 1: the shared seat
  std::optional<QString> name;
  std::optional<DateTime> updateTime;
  QList<OrderDetail::Ptr> detailsList;

  static Ptr fromJson(const Json& json);
  static Ptr fromJson(const JsonView& json);
  Json toJson() const;
  void appendJson(rec::TextOut& out) const;
  // "Shared", "Seat 2" or "Seat 2 - Window".
  QString toString() const;
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<std::shared_ptr<OrderSeat>>);
