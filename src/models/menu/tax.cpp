/*
 * Registers the fields of taxes, of the order types excluded from them and of the tax section. A
 * tax carries its exclusions as a nested list, and each exclusion can name its order type by id,
 * by a full record or by both, as either may be absent.
 */
#include "models/menu/tax.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(TaxOrderType, POS_FIELD(taxId), POS_FIELD(orderTypeId), POS_FIELD(parentTaxId),
                  POS_FIELD(parentOrderTypeId), POS_FIELD(orderType))

POS_RECORD_FIELDS(Tax, POS_FIELD(id), POS_FIELD(taxSectionId), POS_FIELD(name),
                  POS_FIELD(description), POS_FIELD(taxNumber), POS_FIELD(branchId),
                  POS_FIELD(companyId), POS_FIELD(rate), POS_FIELD(isParent), POS_FIELD(parentId),
                  POS_FIELD(isEnabled), POS_FIELD(orderIndex), POS_FIELD(inclusiveTax),
                  POS_FIELD(excludedOrderTypes))

POS_RECORD_FIELDS(TaxSection, POS_FIELD(id), POS_FIELD(serviceTaxPerc))

// The conversions of the field kinds its header names.
POS_FIELD_KIND_DEFINE(QList<Tax>);
// Serves `excludedOrderTypes` inside a tax.
POS_FIELD_KIND_DEFINE(ReadOnlyList<TaxOrderType>);
POS_FIELD_KIND_DEFINE(std::optional<Tax>);
POS_FIELD_KIND_DEFINE(std::optional<TaxSection>);
