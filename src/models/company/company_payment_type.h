#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// A payment type enabled for the company; carried with the store payload and written back.
struct CompanyPaymentType {
  std::optional<QString> companyID;
  std::optional<qint64> paymentTypeID;
  std::optional<bool> isEnabled;
  POS_RECORD(CompanyPaymentType)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<CompanyPaymentType>);
