/*
 * Holds the notification's field table and a factory that uses one string as both title and type.
 */
#include "models/store/notification/create_custom_notification_request.h"

#include "utils/record_kit.h"

POS_RECORD_FIELDS(CreateCustomNotificationRequest, POS_FIELD(title), POS_FIELD(description),
                  POS_FIELD(playSound), POS_FIELD(orderId), POS_FIELD(posIDs), POS_FIELD(notificationType))

CreateCustomNotificationRequest CreateCustomNotificationRequest::ofType(const QString& type,
                                                                        std::optional<QList<QString>> posIds) {
  CreateCustomNotificationRequest request{.title = type, .notificationType = type};
  // An empty list still sets the field, which keeps it distinct from null.
  if (posIds) request.posIDs = ReadOnlyList<QString>(*posIds);
  return request;
}
