#include "models/customer_screens/secondary_screen_service/secondary_screen_route_data.h"

#include "models/customer/any_json_field.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(SecondaryScreenRouteData, POS_FIELD(routeName).required(),
                  POS_FIELD(data).custom(&any_json::read, &any_json::write))
