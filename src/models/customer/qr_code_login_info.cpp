#include "models/customer/qr_code_login_info.h"

#include "utils/record_kit.h"
#include <openssl/rand.h>

#include <stdexcept>

POS_RECORD_FIELDS(QRCodeLoginInfo,
  POS_FIELD(sessionId).required(), POS_FIELD(customerId), POS_FIELD(branchId).required(),
  POS_FIELD(tableName).required(), POS_FIELD(createTime).required(),
  POS_FIELD(expiredTime).required())

QString QRCodeLoginInfo::newSessionId() {
  QByteArray bytes(16, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), int(bytes.size())) != 1)
    throw std::runtime_error("No random bytes available for a sign-in session");
  return QString::fromLatin1(bytes.toHex());
}

QRCodeLoginInfo QRCodeLoginInfo::create(const QString& branchId, const QString& tableName,
                                        const DateTime& now) {
  const DateTime created = now.toUtc();
  return QRCodeLoginInfo{
      .sessionId = newSessionId(),
      .branchId = branchId,
      .tableName = tableName,
      .createTime = created,
      .expiredTime = created.addSeconds(kValidSeconds),
  };
}

bool QRCodeLoginInfo::isExpiredAt(const DateTime& now) const { return expiredTime.isBefore(now); }
