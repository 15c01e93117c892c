#pragma once

#include <QString>

#include <optional>

#include "utils/record.h"


// One member sign-in by QR code at a table-side tablet.
struct QRCodeLoginInfo {
  QString sessionId;  // the key the cloud answers the sign-in for
  std::optional<QString> customerId;  // set by the cloud once a guest has signed in
  QString branchId;
  QString tableName;
  DateTime createTime;
  DateTime expiredTime;

  // How long a sign-in code stays valid.
  static constexpr qint64 kValidSeconds = 180;

  // A new sign-in for the branch and table, made at `now` (UTC) and valid for kValidSeconds.
  // The session id is 128 random bits as 32 lower-case hexadecimal digits (the form of a UUID
  // without dashes): it is what the cloud grants the sign-in to, so it must not be guessable.
  static QRCodeLoginInfo create(const QString& branchId, const QString& tableName,
                                const DateTime& now);
  static QString newSessionId();
  // The code has stopped being valid at `now`.
  bool isExpiredAt(const DateTime& now) const;

  POS_RECORD(QRCodeLoginInfo)
};
