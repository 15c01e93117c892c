/*
 * Gives the order requests and replies their field tables, which tie members to keys. The
 * scheduled order reply differs from the rest: its order id has an alternative key, and both of
 * its fields are marked as required.
 */
#include "models/store/order/order_requests.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(DeleteOrderRequest, POS_FIELD(orderId), POS_FIELD(voidBy), POS_FIELD(authorizedBy),
                   POS_FIELD(voidReason))

POS_REQUEST_FIELDS(OrderSurchargeRequest, POS_FIELD(staff), POS_FIELD(surchargeName),
                   POS_FIELD(surchargeType), POS_FIELD(value))

POS_REQUEST_FIELDS(OrderTransferDetailRequest, POS_FIELD(transferOrderID), POS_FIELD(transferedItems),
                   POS_FIELD(receivedItems))

POS_REQUEST_FIELDS(SplitItemRequest, POS_FIELD(id), POS_FIELD(splits))

POS_REPLY_FIELDS(OrderInvalidResponse, POS_FIELD(detailID), POS_FIELD(reason))

POS_REPLY_FIELDS(ScheduledOrderResponse, POS_FIELD(orderId).alt("orderID").required(),
                 POS_FIELD(sendTime).required())
