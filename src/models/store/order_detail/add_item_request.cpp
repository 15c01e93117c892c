#include "models/store/order_detail/add_item_request.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(AddItemRequest, POS_FIELD(staffName), POS_FIELD(menuId), POS_FIELD(menuItemId),
                   POS_FIELD(openFoodPrice), POS_FIELD(seatNumber), POS_FIELD(ignoreGrouping),
                   POS_FIELD(name), POS_FIELD(quantity), POS_FIELD(weight), POS_FIELD(index))
