#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The program's cryptography. Digests, message authentication and random bytes come from
// QtCore, which every start loads anyway.
namespace Crypto {

// The SHA-1 digest of `data` (20 bytes).
QByteArray sha1(const QByteArray& data);
// The HMAC-SHA256 of `data` under `key` (32 bytes).
QByteArray hmacSha256(const QByteArray& key, const QByteArray& data);

// `count` bytes from the operating system's cryptographic source.
QByteArray randomBytes(qsizetype count);

// Whether two byte strings are equal, in a time that depends on their length only, never on
// where they first differ (for signatures and other secrets). Strings of different lengths are
// unequal at once: the length is no secret.
bool equalInConstantTime(QByteArrayView a, QByteArrayView b);

// Overwrites the bytes with zeros in a way the compiler may not leave out (for keys read into
// memory), keeping the size.
void wipe(QByteArray& bytes);

}  // namespace Crypto
