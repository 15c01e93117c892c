#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/notification/pos_notification.h"
#include "services/http/http_client.h"

// The store's notifications for the terminal.
class NotificationApi {
 public:
  static inline const QString kRoot = QStringLiteral("/v2/notification");

  explicit NotificationApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // Empty unless 200.
  QCoro::Task<QList<PosNotification::Ptr>> getNotifications(bool isRead = false) const;
  QCoro::Task<bool> markRead(const QString& notificationId) const;

 private:
  std::shared_ptr<HttpClient> _client;
};
