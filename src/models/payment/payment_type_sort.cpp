/*
 * Lists the stored fields of the tender buttons, both the branch's own and the custom ones, and
 * defines the conversions for lists of them.
 */
#include "models/payment/payment_type_sort.h"

#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(PaymentTypeSort,
  POS_FIELD(branchID),
  POS_FIELD(companyID),
  POS_FIELD(name),
  POS_FIELD(icon),
  POS_FIELD(unicode),
  POS_FIELD(typeID),
  POS_FIELD(index))

POS_RECORD_FIELDS(CustomPaymentType,
  POS_FIELD(name),
  POS_FIELD(icon),
  POS_FIELD(unicode),
  POS_FIELD(index))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<CustomPaymentType>);
// Buttons are held by shared pointer, in line with their being identity records.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<PaymentTypeSort>>);
