#pragma once

#include <QString>
#include <optional>

#include "models/order/special_request_fields.h"
#include "utils/record.h"

// A special request attached to a chosen modifier.
struct OrderModifierSpecialRequest : SpecialRequestFields {
  std::optional<qint64> modifierID;
  std::optional<double> totalAmt;

  POS_RECORD(OrderModifierSpecialRequest)
};

// One modifier chosen on a line or on a combo entry. Built blank, it stands for "nothing chosen".
struct OrderModifierDetail {
  std::optional<QString> id;
  std::optional<QString> name;
  std::optional<QString> orderDetailsID;  // JSON key "detailsID"
  qint64 modifierItemID = 0;
  qint64 modifierGroupID = 0;
  std::optional<qint64> menuItemQty;
  qint64 quantity = 0;
  std::optional<QString> note;
  double subtotalAmount = 0;
  double notePrice = 0;
  double totalAmount = 0;
  std::optional<qint64> orderIndex;
  ReadOnlyList<OrderModifierSpecialRequest> specialRequestList;
  std::optional<QString> displayName;

  QString getName(std::optional<qint64> language = std::nullopt) const;
  // The name, " ($1.50)" when the subtotal is above 0, " x3" when more than one.
  QString getDetailString(std::optional<qint64> language = std::nullopt) const;
  // The note ("" without one), " (+$2.00)" when the note carries a price.
  QString getNoteString() const;

  POS_RECORD(OrderModifierDetail)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<OrderModifierDetail>);
POS_FIELD_KIND(ReadOnlyList<OrderModifierDetail>);
POS_FIELD_KIND(ReadOnlyList<OrderModifierSpecialRequest>);
