#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>

struct CryptoModuleRsaKey;

// The program's cryptography. Digests, message authentication and random bytes come from
// QtCore, which every start loads anyway; the ciphers and the signing come from the pos_crypto
// module (utils/crypto/crypto_module.h), loaded the first time one of them is used, from any
// thread, and kept for the run. Without the module each of those fails with the reason (the
// module's name and why), given to the caller in `problem`; the failed load is logged once.
// Everything here may be called from any thread.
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

// Whether the module is there (loading it the first time); why not in `problem`.
bool moduleAvailable(QString* problem = nullptr);

// AES-CBC with PKCS #7 padding under a 16-byte (AES-128) or 32-byte (AES-256) key and a 16-byte
// vector. None, with why in `problem`, for a key or vector of another size, without the module
// and, when deciphering, for a ciphertext that is empty, not whole blocks or badly padded.
std::optional<QByteArray> aesCbcEncrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView plain,
                                        QString* problem = nullptr);
std::optional<QByteArray> aesCbcDecrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView cipherText,
                                        QString* problem = nullptr);

// An RSA private key read from PEM text. Copies share the one key; it may sign on several
// threads at once.
class RsaPrivateKey {
 public:
  // Why a PEM text gave no key.
  enum class Problem { none, moduleMissing, noKey, notRsa, needsPassphrase };

  // The key of a PEM text (PKCS #8 or PKCS #1, not protected by a passphrase); none with why.
  // The text is never part of a reason.
  static std::optional<RsaPrivateKey> fromPem(QByteArrayView pem, Problem* why = nullptr, QString* problem = nullptr);

  // The RSA PKCS #1 v1.5 signature over the SHA-256 digest of `data` (as long as the modulus).
  std::optional<QByteArray> signSha256(QByteArrayView data, QString* problem = nullptr) const;

 private:
  explicit RsaPrivateKey(std::shared_ptr<CryptoModuleRsaKey> key) : _key(std::move(key)) {}
  std::shared_ptr<CryptoModuleRsaKey> _key;
};

}  // namespace Crypto
