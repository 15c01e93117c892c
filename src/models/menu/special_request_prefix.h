#pragma once

#include "utils/record.h"


struct SpecialRequestPrefixName {
  std::optional<qint64> id;
  std::optional<qint64> specialRequestPrefixID;
  std::optional<qint64> languageID;  // no default: a missing language matches none
  std::optional<QString> localName;
  std::optional<QString> onlineName;
  std::optional<QString> shortName;
  std::optional<qint64> orderIndex;
  POS_RECORD(SpecialRequestPrefixName)
};

// A prefix put in front of a ready-made special request; order lines record it by `type`.
struct SpecialRequestPrefix {
  std::optional<qint64> id;
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<QString> type;
  std::optional<bool> enabled;
  std::optional<qint64> orderIndex;
  ReadOnlyList<SpecialRequestPrefixName> nameList;
  POS_RECORD(SpecialRequestPrefix)
};

// Field kinds holding these records, converted once in their source.
POS_FIELD_KIND(QList<SpecialRequestPrefix>);
POS_FIELD_KIND(ReadOnlyList<SpecialRequestPrefixName>);
