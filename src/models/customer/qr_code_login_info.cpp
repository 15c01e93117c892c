/*
 * Creates QR sign-in sessions, judges their expiry and converts them to and from JSON.
 */
#include "models/customer/qr_code_login_info.h"

#include "utils/crypto/crypto.h"
#include "utils/record_kit.h"

POS_RECORD_FIELDS(QRCodeLoginInfo,
  POS_FIELD(sessionId).required(), POS_FIELD(customerId), POS_FIELD(branchId).required(),
  POS_FIELD(tableName).required(), POS_FIELD(createTime).required(),
  POS_FIELD(expiredTime).required())

QString QRCodeLoginInfo::newSessionId() {
  return QString::fromLatin1(Crypto::randomBytes(16).toHex());
}

QRCodeLoginInfo QRCodeLoginInfo::create(const QString& branchId, const QString& tableName,
                                        const DateTime& now) {
  // Both times derive from this one UTC value, so they lie exactly kValidSeconds apart: 10:00:00
  // gives 10:03:00.
  const DateTime created = now.toUtc();
  return QRCodeLoginInfo{
      .sessionId = newSessionId(),
      .branchId = branchId,
      .tableName = tableName,
      .createTime = created,
      .expiredTime = created.addSeconds(kValidSeconds),
  };
}

// Uses the stored expiry, so changing kValidSeconds affects only sessions created afterwards.
bool QRCodeLoginInfo::isExpiredAt(const DateTime& now) const { return expiredTime.isBefore(now); }
