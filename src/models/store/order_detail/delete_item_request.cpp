#include "models/store/order_detail/delete_item_request.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(DeleteItemRequest, POS_FIELD(detailIDs), POS_FIELD(deletedBy), POS_FIELD(deleteReason))

POS_REQUEST_FIELDS(DeleteLineRequest, POS_FIELD(itemID), POS_FIELD(itemType), POS_FIELD(deletedBy),
                   POS_FIELD(deleteReason))
