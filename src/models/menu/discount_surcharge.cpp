#include "models/menu/discount_surcharge.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(DiscountSurcharge, POS_FIELD(type).noRead(), POS_FIELD(rate).noRead(),
                  POS_FIELD(name).noRead())
