/*
 * Converts the map state to and from JSON, its position optional.
 */
#include "models/customer/customer_address_map_dto.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CustomerAddressMapDto, POS_FIELD(toggleMap), POS_FIELD(lng), POS_FIELD(lat))
