#include "utils/uuid_utils.h"

#include <chrono>
#include <stdexcept>

#include "utils/crypto/crypto.h"
#include "utils/sp_utils.h"

QString UuidUtils::genUuid() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  const qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(now).count();
  return genUuid(micros, SpUtil::getString(QStringLiteral("terminalName")));
}

QString UuidUtils::genUuid(qint64 microsSinceEpoch, const QString& terminalName) {
  QString id = uuid5(dnsNamespace, QString::number(microsSinceEpoch) + terminalName);
  id.remove(u'-');
  return id.left(16);
}

QString UuidUtils::uuid5(const QString& namespaceUuid, const QString& name) {
  QString hex = namespaceUuid;
  hex.remove(u'-');
  const QByteArray ns = QByteArray::fromHex(hex.toLatin1());
  if (ns.size() != 16) throw std::invalid_argument("Not a UUID: " + namespaceUuid.toStdString());
  QByteArray bytes = Crypto::sha1(ns + name.toUtf8()).left(16);
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x50);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  return _text(bytes);
}

QString UuidUtils::uuid4() {
  QByteArray bytes = Crypto::randomBytes(16);
  bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
  bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
  return _text(bytes);
}

QString UuidUtils::_text(const QByteArray& bytes16) {
  const QString hex = QString::fromLatin1(bytes16.toHex());
  return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20);
}
