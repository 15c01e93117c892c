/*
 * Maps the request's members to their keys, with key() naming those whose key differs from the
 * member name, and builds the text form from the same table, so a field added there reaches both.
 */
#include "models/store/order/create_order_request.h"

#include "utils/record_kit.h"

POS_REQUEST_FIELDS(CreateOrderRequest, POS_FIELD(staff), POS_FIELD(orderType).key("order_type"),
                   POS_FIELD(guests), POS_FIELD(terminal), POS_FIELD(tableName).key("table_name"),
                   POS_FIELD(customerId).key("customer_id"), POS_FIELD(customerName).key("customer_name"),
                   POS_FIELD(customerPhone).key("customer_phone"),
                   POS_FIELD(customerAddress).key("customer_address"),
                   POS_FIELD(deliveryFee).key("delivery_fee"))

QString CreateOrderRequest::toString() const {
  return rec::recordText(*this, "CreateOrderRequest", CreateOrderRequest_RecordTable::get());
}
