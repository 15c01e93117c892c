#pragma once

#include <QString>
#include <memory>
#include <optional>

#include "utils/record.h"


// One tender button of the branch ("paymentTypesBranch" of the store data). The payment
// pages sort the list by `index` in place, so it is an identity record.
struct PaymentTypeSort {
  std::optional<QString> branchID;
  std::optional<QString> companyID;
  QString name;
  std::optional<QString> icon;
  QString unicode = QStringLiteral("0030");  // code point of the glyph in the icon font, in hex
  qint64 typeID = 0;
  qint64 index = 0;

  POS_IDENTITY_RECORD(PaymentTypeSort)
};

// One custom tender of the store ("paymentTypesCustom").
struct CustomPaymentType {
  std::optional<QString> name;  // offered as "N/A" without one
  std::optional<QString> icon;
  std::optional<QString> unicode;
  std::optional<qint64> index;

  POS_RECORD(CustomPaymentType)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<CustomPaymentType>);
POS_FIELD_KIND(QList<std::shared_ptr<PaymentTypeSort>>);
