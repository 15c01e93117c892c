#pragma once

#include "utils/record.h"


// A category that sales are reported under.
struct SalesCategory {
  std::optional<qint64> id;
  std::optional<QString> branchID;
  std::optional<QString> companyID;
  std::optional<QString> name;
  std::optional<bool> isDeleted;
  std::optional<bool> isParent;
  std::optional<qint64> parentId;
  POS_RECORD(SalesCategory)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<SalesCategory>);
