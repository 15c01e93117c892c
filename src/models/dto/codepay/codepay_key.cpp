#include "models/dto/codepay/codepay_key.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include "utils/crypto/crypto.h"
#include "utils/data_file.h"
#include "utils/sp_utils.h"

struct CodepayKey::Key {
  EVP_PKEY* pkey = nullptr;
  ~Key() { EVP_PKEY_free(pkey); }
};

namespace {

[[noreturn]] void _fail(const QString& message) { throw CodepayKeyError(message.toStdString()); }

// Asked for a key's passphrase, the library would prompt on the program's terminal and wait there
// for good: none is given, and the key is refused.
int _codepayNoPassphrase(char*, int, int, void* asked) {
  *static_cast<bool*>(asked) = true;
  return -1;
}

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

  auto key = std::make_shared<Key>();
  bool askedForPassphrase = false;
  BIO* bio = BIO_new_mem_buf(pem.constData(), int(pem.size()));
  if (bio) {
    key->pkey = PEM_read_bio_PrivateKey(bio, nullptr, _codepayNoPassphrase, &askedForPassphrase);
    BIO_free(bio);
  }
  Crypto::wipe(pem);
  if (!key->pkey && askedForPassphrase)
    _fail(QStringLiteral("The CodePay key in %1 is protected by a passphrase; the terminal reads only a key "
                         "without one (mode 600 protects it)")
              .arg(path));
  if (!key->pkey) _fail(QStringLiteral("The CodePay key file %1 holds no private key").arg(path));
  if (EVP_PKEY_get_base_id(key->pkey) != EVP_PKEY_RSA)
    _fail(QStringLiteral("The CodePay key in %1 is not an RSA key").arg(path));
  return CodepayKey(std::move(key));
}

QByteArray CodepayKey::sign(const QByteArray& data) const {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  if (!ctx) _fail(QStringLiteral("CodePay signing failed"));
  QByteArray signature;
  size_t length = 0;
  bool ok = EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, _key->pkey) == 1 &&
            EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                           size_t(data.size())) == 1;
  if (ok) {
    signature.resize(qsizetype(length));
    ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length,
                        reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
    signature.resize(qsizetype(length));
  }
  EVP_MD_CTX_free(ctx);
  if (!ok) _fail(QStringLiteral("CodePay signing failed"));
  return signature;
}
