#include "models/customer_screens/secondary_screen_service/secondary_screen_data.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(SecondaryScreenData, POS_FIELD(currentRouterName), POS_FIELD(hasSecondaryScreen),
                  POS_FIELD(adImageUrls), POS_FIELD(order), POS_FIELD(themeColor),
                  POS_FIELD(requestCancelPayment), POS_FIELD(displayDiscountBeforeSubtotal))
