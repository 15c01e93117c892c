#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Fernet tokens as the published Fernet format defines them: the version byte 0x80, the time in
// seconds (64-bit big-endian), a random 16-byte IV, the AES-128-CBC ciphertext with PKCS7
// padding, and the HMAC-SHA256 of all of that. Of the 32-byte key the first 16 bytes sign and
// the last 16 encipher. A token's text is the URL-safe Base64 of its bytes, with padding.
namespace Fernet {

// The token text of `plain` under the 32 raw key bytes, stamped `unixSeconds`; empty, with why
// in `problem`, when the key is not 32 bytes or the cipher is not available.
QString encrypt(const QByteArray& key, const QByteArray& plain, qint64 unixSeconds, QString* problem = nullptr);
// The plain bytes of a token text under the 32 raw key bytes; none, with why in `problem`, for a
// token that is malformed, of another version, signed with another key or badly padded, and
// when the cipher is not available.
std::optional<QByteArray> decrypt(const QByteArray& key, const QString& token, QString* problem = nullptr);

}  // namespace Fernet
