#include "models/store/order_history/order_history.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(OrderHistory,
  POS_FIELD(id), POS_FIELD(orderGroupID), POS_FIELD(orderGroupParent),
  POS_FIELD(orderGroupSequenceNumber), POS_FIELD(orderStatus), POS_FIELD(orderType),
  POS_FIELD(sequenceNumber), POS_FIELD(orderNumber), POS_FIELD(created),
  POS_FIELD(createdTimeForDisplay), POS_FIELD(serverName), POS_FIELD(customerID),
  POS_FIELD(customerName), POS_FIELD(customerPhone), POS_FIELD(customerAddress),
  POS_FIELD(totalAmount), POS_FIELD(paidAmount), POS_FIELD(origin), POS_FIELD(originPlatform),
  POS_FIELD(tableName), POS_FIELD(timeDue))
