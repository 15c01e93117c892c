#include "utils/crypto/crypto.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <cstring>
#include <vector>

namespace Crypto {

QByteArray sha1(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha1); }

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data) {
  return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

QByteArray randomBytes(qsizetype count) {
  if (count <= 0) return {};
  // The generator hands out whole 32-bit words.
  std::vector<quint32> words(size_t((count + 3) / 4));
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  QByteArray out(count, Qt::Uninitialized);
  std::memcpy(out.data(), words.data(), size_t(count));
  return out;
}

bool equalInConstantTime(QByteArrayView a, QByteArrayView b) {
  if (a.size() != b.size()) return false;
  // Every byte is read, whatever the ones before it were: the reads and the sum go through
  // volatile, so the compiler can neither stop at the first difference nor compare otherwise.
  const auto* x = reinterpret_cast<const volatile unsigned char*>(a.data());
  const auto* y = reinterpret_cast<const volatile unsigned char*>(b.data());
  volatile unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i) difference = difference | (x[i] ^ y[i]);
  return difference == 0;
}

void wipe(QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  explicit_bzero(bytes.data(), size_t(bytes.size()));
}

}  // namespace Crypto
