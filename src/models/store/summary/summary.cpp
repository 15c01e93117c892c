#include "models/store/summary/summary.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(Summary,
  POS_FIELD(allOrderCount).noRead(), POS_FIELD(closeOrderCount).noRead(),
  POS_FIELD(openOrderCount).noRead(), POS_FIELD(voidOrderCount).noRead(),
  POS_FIELD(stayOrderCount).noRead(), POS_FIELD(dineInOrderCount).noRead(),
  POS_FIELD(barOrderCount).noRead(), POS_FIELD(togoOrderCount).noRead(),
  POS_FIELD(pickupOrderCount).noRead(), POS_FIELD(deliveryOrderCount).noRead(),
  POS_FIELD(numberOfGuests).noRead(), POS_FIELD(orderTotals).noRead(),
  POS_FIELD(paidAmount).noRead(), POS_FIELD(tipsAmount).noRead(),
  POS_FIELD(unpaidAmount).noRead(), POS_FIELD(voidAmount).noRead(),
  POS_FIELD(surchargeAmount).noRead())
