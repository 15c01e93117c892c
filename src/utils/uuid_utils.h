#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

class UuidUtils {
 public:
  // Short reference: the version-5 UUID (DNS namespace) of the present time in
  // microseconds followed by the stored "terminalName", without dashes, first 16 characters.
  static QString genUuid();
  // The same from a given time, for callers that hold one (and for tests).
  static QString genUuid(qint64 microsSinceEpoch, const QString& terminalName);

  // RFC 4122 version 5 (SHA-1) of the name (UTF-8) in the namespace, 36-character lower-case form.
  static QString uuid5(const QString& namespaceUuid, const QString& name);

  // Random RFC 4122 version 4 from the system's secure generator, 36-character lower-case form.
  static QString uuid4();

  static inline const QString dnsNamespace = QStringLiteral("6ba7b810-9dad-11d1-80b4-00c04fd430c8");

 private:
  static QString _text(const QByteArray& bytes16);
};
