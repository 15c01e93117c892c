#pragma once

#include <QString>
#include <optional>

#include "utils/record.h"


// A kind of gift certificate that the store sells at a fixed price.
struct Certificate {
  qint64 id = 0;
  std::optional<QString> companyID;
  QString name;
  double price = 0.0;  // dollars
  POS_RECORD(Certificate)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<Certificate>);
