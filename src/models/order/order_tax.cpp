/*
 * Converts tax records and builds the label of a tax line.
 */
#include "models/order/order_tax.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderTax,
  POS_FIELD(taxID),
  POS_FIELD(name),
  POS_FIELD(taxRate),
  POS_FIELD(amount),
  POS_FIELD(inclusiveTax))

QString OrderTax::getName() const {
  // Only an absent name becomes "Tax"; a present but empty one stays empty.
  QString text = name.value_or(QStringLiteral("Tax"));
  if (inclusiveTax) text += QLatin1Char('*');
  return text;
}

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<OrderTax>);
POS_FIELD_KIND_DEFINE(std::optional<ReadOnlyList<OrderTax>>);
