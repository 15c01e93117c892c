/*
 * Gives the program its digests, random bytes, AES-CBC and RSA signing. Hashing and random bytes
 * go straight to Qt, while ciphers and keys go through a table of functions obtained from a
 * separately loaded module. The table is fetched once and shared by all callers; when it is
 * absent, the functions that need it return nothing and pass on the stored reason. An RSA key can
 * only be made through that table, and signing relies on this.
 */
#include "utils/crypto/crypto.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>

#include <cstring>
#include <vector>

#include "utils/crypto/crypto_module.h"
#include "utils/log_categories.h"
#include "utils/program_module.h"

namespace Crypto {
namespace {

constexpr qsizetype kCryptoAesBlock = 16;

// A null `functions` is what callers test for; `problem` is then handed to them unchanged on each
// call.
struct LoadedCryptoModule {
  const CryptoModuleFunctions* functions = nullptr;
  QString problem;  // why there are no functions
};

// Accepts the module only if its entry point exists, returns a table and the table carries this
// program's version. The version is compared before the table is published, so no function of a
// mismatching table is ever called.
LoadedCryptoModule _loadCryptoModule() {
  LoadedCryptoModule module;
  const QString name = QLatin1String(kCryptoModuleName);
  const auto loaded = ProgramModule::load<CryptoModuleEntry>(kCryptoModuleName, "POS_CRYPTO_MODULE", kCryptoModuleEntry);
  const CryptoModuleEntry entry = loaded.entry;
  module.problem = loaded.problem;
  const CryptoModuleFunctions* functions = entry ? entry() : nullptr;
  if (entry && !functions) {
    module.problem = QStringLiteral("the %1 module gives no functions").arg(name);
  } else if (functions && functions->version != kCryptoModuleVersion) {
    module.problem = QStringLiteral("the %1 module is of another build (its version %2, this program's %3)")
                         .arg(name)
                         .arg(functions->version)
                         .arg(kCryptoModuleVersion);
  } else {
    // Also reached when there is no entry point: `functions` is then null and the loader's own
    // reason stays in `problem`.
    module.functions = functions;
  }
  if (!module.functions)
    qCWarning(lcFoundation).noquote() << "cryptography:" << module.problem
                                      << "- nothing can be enciphered, deciphered or signed";
  return module;
}

// Loaded once for the run by the first thread that asks (a worker deciphering an event, the UI
// thread signing a request …); the others wait for that load and share its outcome.
const LoadedCryptoModule& _cryptoModule() {
  // Initialisation of a function-local static is thread-safe in C++ and runs once, so a failed
  // load is neither tried again nor logged again.
  static const LoadedCryptoModule module = _loadCryptoModule();
  return module;
}

void _tellCryptoProblem(QString* problem, const QString& why) {
  if (problem) *problem = why;
}

const unsigned char* _cryptoBytes(QByteArrayView bytes) { return reinterpret_cast<const unsigned char*>(bytes.data()); }

// Shared by both directions. The module is checked first, so its absence is reported even when the
// key or vector also has a wrong size. The sizes are checked before the call because the vector is
// passed as a bare pointer without a length.
std::optional<QByteArray> _cryptoAesCbc(bool encrypt, QByteArrayView key, QByteArrayView iv, QByteArrayView in,
                                        QString* problem) {
  const LoadedCryptoModule& module = _cryptoModule();
  if (!module.functions) {
    _tellCryptoProblem(problem, module.problem);
    return std::nullopt;
  }
  if (key.size() != 16 && key.size() != 32) {
    _tellCryptoProblem(problem, QStringLiteral("an AES key is 16 or 32 bytes, not %1").arg(key.size()));
    return std::nullopt;
  }
  if (iv.size() != kCryptoAesBlock) {
    _tellCryptoProblem(problem, QStringLiteral("an AES-CBC vector is 16 bytes, not %1").arg(iv.size()));
    return std::nullopt;
  }
  // Padding always adds at least one byte, so even an empty plaintext enciphers to one block; an
  // empty or partial-block ciphertext cannot be valid.
  if (!encrypt && (in.isEmpty() || in.size() % kCryptoAesBlock != 0)) {
    _tellCryptoProblem(problem, QStringLiteral("the ciphertext is not a whole number of blocks"));
    return std::nullopt;
  }
  // One spare block leaves room for the padding of 1 to 16 bytes: 20 bytes of input encipher to 32
  // and fit in 36, and 16 bytes encipher to 32, filling the buffer exactly.
  QByteArray out(in.size() + kCryptoAesBlock, Qt::Uninitialized);
  std::size_t written = 0;
  const auto run = encrypt ? module.functions->aesCbcEncrypt : module.functions->aesCbcDecrypt;
  if (!run(_cryptoBytes(key), std::size_t(key.size()), _cryptoBytes(iv), _cryptoBytes(in), std::size_t(in.size()),
           reinterpret_cast<unsigned char*>(out.data()), &written)) {
    _tellCryptoProblem(problem, encrypt ? QStringLiteral("the data could not be enciphered")
                                        : QStringLiteral("the ciphertext does not decipher under the key "
                                                         "(its padding is wrong)"));
    return std::nullopt;
  }
  // The buffer was sized for the largest result, so it is cut to the bytes actually written.
  out.truncate(qsizetype(written));
  return out;
}

}  // namespace

QByteArray sha1(const QByteArray& data) { return QCryptographicHash::hash(data, QCryptographicHash::Sha1); }

QByteArray hmacSha256(const QByteArray& key, const QByteArray& data) {
  // Qt takes the message before the key, the reverse of this function's own parameter order.
  return QMessageAuthenticationCode::hash(data, key, QCryptographicHash::Sha256);
}

QByteArray randomBytes(qsizetype count) {
  if (count <= 0) return {};
  // The generator hands out whole 32-bit words.
  std::vector<quint32> words(size_t((count + 3) / 4));
  QRandomGenerator::system()->fillRange(words.data(), qsizetype(words.size()));
  QByteArray out(count, Qt::Uninitialized);
  // Copies only what was asked for: 5 bytes need 2 words, and the last 3 of their 8 bytes are
  // dropped.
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
  // Differing bits are gathered with OR, so a later equal byte cannot clear them: 0x41 against
  // 0x43 leaves 0x02 set to the end.
  for (qsizetype i = 0; i < a.size(); ++i) difference = difference | (x[i] ^ y[i]);
  return difference == 0;
}

void wipe(QByteArray& bytes) {
  if (bytes.isEmpty()) return;
  explicit_bzero(bytes.data(), size_t(bytes.size()));
}

bool moduleAvailable(QString* problem) {
  const LoadedCryptoModule& module = _cryptoModule();
  // `problem` is written only on failure; on success the caller's text is left untouched.
  if (!module.functions) _tellCryptoProblem(problem, module.problem);
  return module.functions != nullptr;
}

std::optional<QByteArray> aesCbcEncrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView plain, QString* problem) {
  return _cryptoAesCbc(true, key, iv, plain, problem);
}

std::optional<QByteArray> aesCbcDecrypt(QByteArrayView key, QByteArrayView iv, QByteArrayView cipherText,
                                        QString* problem) {
  return _cryptoAesCbc(false, key, iv, cipherText, problem);
}

// `why` is set on every path, including Problem::none on success, whereas `problem` is written
// only when no key is returned.
std::optional<RsaPrivateKey> RsaPrivateKey::fromPem(QByteArrayView pem, Problem* why, QString* problem) {
  const auto fail = [&](Problem kind, const QString& text) -> std::optional<RsaPrivateKey> {
    if (why) *why = kind;
    _tellCryptoProblem(problem, text);
    return std::nullopt;
  };
  const LoadedCryptoModule& module = _cryptoModule();
  if (!module.functions) return fail(Problem::moduleMissing, module.problem);
  // Starts as noKey, so a null key for which the module reports no reason still ends in the
  // default case below.
  CryptoModuleKeyProblem read = CryptoModuleKeyProblem::noKey;
  CryptoModuleRsaKey* key = module.functions->rsaKeyFromPem(pem.data(), std::size_t(pem.size()), &read);
  if (!key) {
    switch (read) {
      case CryptoModuleKeyProblem::notRsa:
        return fail(Problem::notRsa, QStringLiteral("the private key is not an RSA key"));
      case CryptoModuleKeyProblem::needsPassphrase:
        return fail(Problem::needsPassphrase, QStringLiteral("the private key is protected by a passphrase"));
      default:
        return fail(Problem::noKey, QStringLiteral("the text holds no private key"));
    }
  }
  if (why) *why = Problem::none;
  const auto release = module.functions->rsaKeyFree;
  // The key is released by the module's own function once the last copy of the RsaPrivateKey is
  // gone; the deleter keeps the function pointer, so it needs no lookup then.
  return RsaPrivateKey(std::shared_ptr<CryptoModuleRsaKey>(key, [release](CryptoModuleRsaKey* k) { release(k); }));
}

std::optional<QByteArray> RsaPrivateKey::signSha256(QByteArrayView data, QString* problem) const {
  // A key exists only when the module is loaded, and the module stays loaded.
  const CryptoModuleFunctions& functions = *_cryptoModule().functions;
  QByteArray signature(qsizetype(functions.rsaSignatureSize(_key.get())), Qt::Uninitialized);
  std::size_t written = 0;
  // A reported size of 0 gives an empty buffer and fails here, before the module is asked to write
  // into it.
  if (signature.isEmpty() || !functions.rsaSignSha256(_key.get(), _cryptoBytes(data), std::size_t(data.size()),
                                                      reinterpret_cast<unsigned char*>(signature.data()), &written)) {
    _tellCryptoProblem(problem, QStringLiteral("the RSA signature could not be made"));
    return std::nullopt;
  }
  signature.truncate(qsizetype(written));
  return signature;
}

}  // namespace Crypto
