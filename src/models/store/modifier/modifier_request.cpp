/*
 * Lists the fields each of the two requests carries, the second with a quantity in place of the
 * price.
 */
#include "models/store/modifier/modifier_request.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(ModifierRequest, POS_FIELD(detailId), POS_FIELD(modifierId), POS_FIELD(isCombo),
                   POS_FIELD(price))

POS_REQUEST_FIELDS(ModifierQuantityRequest, POS_FIELD(detailId), POS_FIELD(modifierId),
                   POS_FIELD(isCombo), POS_FIELD(quantity))
