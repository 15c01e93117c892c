#include "services/http/api_service/notification_api/notification_api.h"

#include "services/http/api_service/api_result.h"

QCoro::Task<QList<PosNotification::Ptr>> NotificationApi::getNotifications(bool isRead) const {
  return ApiResult::listIf200<PosNotification>(_client->send(HttpRequest::make("GET", kRoot, {{"is_read", isRead}})));
}

QCoro::Task<bool> NotificationApi::markRead(const QString& notificationId) const {
  return ApiResult::flag(_client->send(HttpRequest::make("PATCH", kRoot + "/mark-read/" + pathSegment(notificationId))));
}
