#include "models/dto/codepay/codepay_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "utils/crypto/crypto.h"
#include "utils/data_file.h"
#include "utils/sp_utils.h"

struct CodepayKey::Key {
  Crypto::RsaPrivateKey rsa;
};

namespace {

[[noreturn]] void _fail(const QString& message) { throw CodepayKeyError(message.toStdString()); }

}  // namespace

QString CodepayKey::keyFilePath() {
  const QString configured = SpUtil::getString(kPathPreference);
  if (!configured.isEmpty()) return configured;
  return QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(kDefaultFileName);
}

CodepayKey CodepayKey::fromSettings() { return fromFile(keyFilePath()); }

CodepayKey CodepayKey::fromFile(const QString& path) {
  QFile file(path);
  if (!file.exists()) _fail(QStringLiteral("The CodePay key file %1 does not exist").arg(path));
#ifdef Q_OS_UNIX
  const QFileDevice::Permissions open = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
  if (file.permissions() & open)
    _fail(QStringLiteral("The CodePay key file %1 may be read by others; allow its owner only (mode 600)").arg(path));
#endif
  // A FIFO or a device at the key's path would hold the caller for good: never opened.
  if (const QString problem = DataFile::problemWith(path, DataFile::kSmallFileLimit); !problem.isEmpty())
    _fail(QStringLiteral("The CodePay key file %1 %2").arg(path, problem));
  if (!file.open(QIODevice::ReadOnly)) _fail(QStringLiteral("The CodePay key file %1 cannot be read").arg(path));
  QByteArray pem = file.readAll();
  file.close();

  Crypto::RsaPrivateKey::Problem why = Crypto::RsaPrivateKey::Problem::none;
  QString problem;
  std::optional<Crypto::RsaPrivateKey> rsa = Crypto::RsaPrivateKey::fromPem(pem, &why, &problem);
  Crypto::wipe(pem);
  if (!rsa) {
    switch (why) {
      case Crypto::RsaPrivateKey::Problem::moduleMissing:
        _fail(QStringLiteral("The CodePay key file %1 cannot be used: %2").arg(path, problem));
      case Crypto::RsaPrivateKey::Problem::notRsa:
        _fail(QStringLiteral("The CodePay key in %1 is not an RSA key").arg(path));
      case Crypto::RsaPrivateKey::Problem::needsPassphrase:
        _fail(QStringLiteral("The CodePay key in %1 is protected by a passphrase; the terminal reads only a key "
                             "without one (mode 600 protects it)")
                  .arg(path));
      default:
        _fail(QStringLiteral("The CodePay key file %1 holds no private key").arg(path));
    }
  }
  return CodepayKey(std::make_shared<Key>(Key{*std::move(rsa)}));
}

QByteArray CodepayKey::sign(const QByteArray& data) const {
  QString problem;
  const std::optional<QByteArray> signature = _key->rsa.signSha256(data, &problem);
  if (!signature) _fail(QStringLiteral("CodePay signing failed: %1").arg(problem));
  return *signature;
}
