/*
 * Registers the fields of a notification as an identity record; only `time` is marked required.
 */
#include "models/notification/pos_notification.h"

#include "utils/record_kit.h"

POS_IDENTITY_RECORD_FIELDS(PosNotification,
  POS_FIELD(id),
  POS_FIELD(title),
  POS_FIELD(description),
  POS_FIELD(time).required(),
  POS_FIELD(isRead),
  POS_FIELD(notificationType),
  POS_FIELD(orderID))
