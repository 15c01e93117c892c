/*
 * Registers the fields of variant groups, their variants and the names of both. Groups and
 * variants use the identity form of the macro, while the name records use the plain one; the
 * matching declarations in the header have to be of the same form. Data nests from group to
 * variants to names.
 */
#include "models/menu/variant_group.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(VariantGroupName, POS_FIELD(id), POS_FIELD(variantGroupID), POS_FIELD(languageID),
                  POS_FIELD(fullName), POS_FIELD(shortName), POS_FIELD(orderIndex))

POS_RECORD_FIELDS(VariantItemName, POS_FIELD(id), POS_FIELD(variantID), POS_FIELD(languageID),
                  POS_FIELD(fullName), POS_FIELD(shortName), POS_FIELD(orderIndex))

POS_IDENTITY_RECORD_FIELDS(VariantItem, POS_FIELD(id), POS_FIELD(isParent), POS_FIELD(parentId),
                           POS_FIELD(branchId), POS_FIELD(variantGroupID), POS_FIELD(isEnabled),
                           POS_FIELD(companyID), POS_FIELD(isDeleted), POS_FIELD(orderIndex),
                           POS_FIELD(nameList))

POS_IDENTITY_RECORD_FIELDS(VariantGroup, POS_FIELD(id), POS_FIELD(parentId), POS_FIELD(branchId),
                           POS_FIELD(companyID), POS_FIELD(isDeleted), POS_FIELD(icon),
                           POS_FIELD(unicode), POS_FIELD(isParent), POS_FIELD(isActive),
                           POS_FIELD(orderIndex), POS_FIELD(variantList), POS_FIELD(nameList))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<VariantGroupName>);
POS_FIELD_KIND_DEFINE(QList<VariantItemName>);
// Lists of groups and of variants hold shared pointers, so these kinds are separate from those of
// the name lists, which hold values.
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<VariantGroup>>);
POS_FIELD_KIND_DEFINE(QList<std::shared_ptr<VariantItem>>);
POS_FIELD_KIND_DEFINE(std::shared_ptr<VariantGroup>);
