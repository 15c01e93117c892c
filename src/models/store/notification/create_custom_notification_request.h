#pragma once

#include <QList>
#include <QString>
#include <optional>

#include "utils/record.h"


// A message to other terminals, handed on by the store server as a store event whose update
// type is `notificationType`.
struct CreateCustomNotificationRequest {
  QString title;
  std::optional<QString> description;
  bool playSound = false;
  std::optional<QString> orderId;
  std::optional<ReadOnlyList<QString>> posIDs;  // null: no terminal named
  std::optional<QString> notificationType;

  // The notification of `type`, titled with it, for the terminals `posIds` (null for none).
  static CreateCustomNotificationRequest ofType(const QString& type,
                                                std::optional<QList<QString>> posIds = std::nullopt);

  POS_RECORD(CreateCustomNotificationRequest)
};
