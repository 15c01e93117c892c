/*
 * Registers the fields of special request prefixes and of their names per language. A prefix
 * carries its names as a nested list, so the name list needs a field kind of its own below.
 */
#include "models/menu/special_request_prefix.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(SpecialRequestPrefixName, POS_FIELD(id), POS_FIELD(specialRequestPrefixID),
                  POS_FIELD(languageID), POS_FIELD(localName), POS_FIELD(onlineName),
                  POS_FIELD(shortName), POS_FIELD(orderIndex))

POS_RECORD_FIELDS(SpecialRequestPrefix, POS_FIELD(id), POS_FIELD(companyID), POS_FIELD(branchID),
                  POS_FIELD(type), POS_FIELD(enabled), POS_FIELD(orderIndex), POS_FIELD(nameList))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<SpecialRequestPrefix>);
POS_FIELD_KIND_DEFINE(ReadOnlyList<SpecialRequestPrefixName>);
