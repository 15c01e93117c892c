#pragma once

#include <QByteArray>
#include <QString>
#include <memory>
#include <stdexcept>

// The CodePay private key could not be loaded or used. The message names the file, never the key.
class CodepayKeyError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The RSA private key that signs CodePay requests. It is a setting kept in a PEM file that only
// its owner may read: the preference "codepayPrivateKeyFile" names the file (by default
// "codepay_private_key.pem" beside the preferences store). The key is never compiled in and has
// no text form.
class CodepayKey {
 public:
  static inline const QString kPathPreference = QStringLiteral("codepayPrivateKeyFile");
  static inline const QString kDefaultFileName = QStringLiteral("codepay_private_key.pem");

  // The file the settings name.
  static QString keyFilePath();
  // The key of the file the settings name.
  static CodepayKey fromSettings();
  // Reads a PEM RSA private key. Refuses a missing file, a file that others than its owner may
  // read or write, and a file that holds no RSA private key.
  static CodepayKey fromFile(const QString& path);

  // RSA PKCS #1 v1.5 signature over the SHA-256 digest of `data`.
  QByteArray sign(const QByteArray& data) const;

 private:
  struct Key;
  explicit CodepayKey(std::shared_ptr<Key> key) : _key(std::move(key)) {}
  std::shared_ptr<Key> _key;
};
