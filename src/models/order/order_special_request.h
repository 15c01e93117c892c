#pragma once

#include <QString>
#include <optional>

#include "models/order/special_request_fields.h"
#include "utils/record.h"

// A special request on an order line or on a combo entry.
struct OrderSpecialRequest : SpecialRequestFields {
  std::optional<QString> orderDetailsID;
  std::optional<double> totalAmount;

  POS_RECORD(OrderSpecialRequest)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderSpecialRequest>);
POS_FIELD_KIND(ReadOnlyList<OrderSpecialRequest>);
