#pragma once

#include <QByteArray>
#include <QString>

// The Fernet format's published example: "hello" at 1985-10-26 08:20:00 UTC under the vector
// 00 01 … 0f, and the key it was made with (32 raw bytes).
inline QByteArray fernetExampleKey() {
  return QByteArray::fromBase64("cw_0x689RpI-jtRR7oE8h_eQsKImvJapLeSbXpwF4e4=", QByteArray::Base64UrlEncoding);
}
inline const QString kFernetExampleToken = QStringLiteral(
    "gAAAAAAdwJ6wAAECAwQFBgcICQoLDA0ODy021cpGVWKZ_eEwCGM4BLLF_5CV9dOPmrhuVUPgJobwOz7JcbmrR64jVmpU4IwqDA==");
