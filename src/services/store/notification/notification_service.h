#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/notification/pos_notification.h"
#include "utils/json.h"

// The store's staff notifications, and the tablet's call for service to chosen POS terminals.
class NotificationService {
 public:
  static constexpr int kPort = 5000;
  static inline const QString kPath = QStringLiteral("/v2/notification");

  static QCoro::Task<QList<PosNotification::Ptr>> getNotifications(bool readNotification = false);
  static QCoro::Task<bool> markNotificationRead(QString notificationId);

  // The notification a call for service sends: title "Table <name>", the text, no order, a
  // sound, the terminals of LocalStorage::notifierPOSs.
  static Json serviceCall(const QString& description, const QString& tableName);
  // Sends it to the store server; the new notification's id, or "" when the server refused it
  // (its answer is toasted). Any other failure is toasted and thrown.
  static QCoro::Task<QString> sendNotificationToPOS(QString description, QString tableName);
};
