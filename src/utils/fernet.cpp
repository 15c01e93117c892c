/*
 * Seals bytes into a token and opens them again. Encryption comes first and the signature last,
 * over everything before it; opening runs the other way, checking length, version and signature
 * before deciphering. Failures return an empty result, with the reason in the optional problem
 * text.
 */
#include "utils/fernet.h"

#include "utils/crypto/crypto.h"

namespace Fernet {
namespace {

constexpr int kBlock = 16;
constexpr int kMac = 32;
// 25 bytes in total; the IV starts at offset 9, which decrypt relies on when slicing.
constexpr int kHeader = 1 + 8 + kBlock;  // version, time, IV

constexpr auto kUrlSafe = QByteArray::Base64UrlEncoding;

std::nullopt_t _fernetRefuse(QString* problem, const QString& why) {
  if (problem) *problem = why;
  return std::nullopt;
}

}  // namespace

QString encrypt(const QByteArray& key, const QByteArray& plain, qint64 unixSeconds, QString* problem) {
  if (key.size() != 32) {
    if (problem) *problem = QStringLiteral("a Fernet key is 32 bytes");
    return {};
  }
  const QByteArray iv = Crypto::randomBytes(kBlock);
  const std::optional<QByteArray> body = Crypto::aesCbcEncrypt(key.right(16), iv, plain, problem);
  if (!body) return {};
  QByteArray token;
  token.reserve(kHeader + body->size() + kMac);
  token.append(char(0x80));
  // Writes the most significant byte first; a time of 258 ends in the bytes 1 and 2.
  for (int shift = 56; shift >= 0; shift -= 8) token.append(char((quint64(unixSeconds) >> shift) & 0xFF));
  token.append(iv);
  token.append(*body);
  // Must be the last append, since the HMAC covers the token as built so far.
  token.append(Crypto::hmacSha256(key.left(16), token));
  return QString::fromLatin1(token.toBase64(kUrlSafe));
}

std::optional<QByteArray> decrypt(const QByteArray& key, const QString& token, QString* problem) {
  if (key.size() != 32) return _fernetRefuse(problem, QStringLiteral("a Fernet key is 32 bytes"));
  // Without the abort flag Qt skips invalid characters, and altered text could still decode.
  const auto decoded = QByteArray::fromBase64Encoding(token.toLatin1(), kUrlSafe | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return _fernetRefuse(problem, QStringLiteral("the token is not URL-safe Base64"));
  const QByteArray& raw = *decoded;
  // At least one block of ciphertext, and whole blocks.
  if (raw.size() < kHeader + kBlock + kMac || (raw.size() - kHeader - kMac) % kBlock != 0)
    return _fernetRefuse(problem, QStringLiteral("the token is not of a token's length"));
  // The length check above keeps this index and the later slices in range; the shortest accepted
  // token is 25 + 16 + 32 = 73 bytes.
  if (quint8(raw.at(0)) != 0x80) return _fernetRefuse(problem, QStringLiteral("the token is of another version"));
  const QByteArrayView signedPart = QByteArrayView(raw).first(raw.size() - kMac);
  // Checked before deciphering, so altered ciphertext does not reach the padding check. The
  // comparison's time does not reveal how many bytes matched.
  if (!Crypto::equalInConstantTime(Crypto::hmacSha256(key.left(16), signedPart.toByteArray()),
                                   QByteArrayView(raw).sliced(signedPart.size())))
    return _fernetRefuse(problem, QStringLiteral("the token is not signed with the key"));
  return Crypto::aesCbcDecrypt(key.right(16), QByteArrayView(raw).sliced(9, kBlock),
                               QByteArrayView(raw).sliced(kHeader, raw.size() - kHeader - kMac), problem);
}

}  // namespace Fernet
