#include "utils/fernet.h"

#include <openssl/evp.h>

#include <memory>

#include "utils/crypto/crypto.h"

namespace Fernet {
namespace {

constexpr int kBlock = 16;
constexpr int kMac = 32;
constexpr int kHeader = 1 + 8 + kBlock;  // version, time, IV

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

const unsigned char* _bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

// One AES-128-CBC pass with PKCS7 padding; none when the cipher refuses (a bad padding).
std::optional<QByteArray> _cipher(bool encrypt, const QByteArray& key, const QByteArray& iv, const QByteArray& in) {
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx) return std::nullopt;
  QByteArray out(in.size() + kBlock, Qt::Uninitialized);
  int written = 0;
  int last = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  const bool ok =
      encrypt ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, _bytes(key), _bytes(iv)) == 1 &&
                    EVP_EncryptUpdate(ctx.get(), o, &written, _bytes(in), int(in.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx.get(), o + written, &last) == 1
              : EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, _bytes(key), _bytes(iv)) == 1 &&
                    EVP_DecryptUpdate(ctx.get(), o, &written, _bytes(in), int(in.size())) == 1 &&
                    EVP_DecryptFinal_ex(ctx.get(), o + written, &last) == 1;
  if (!ok) return std::nullopt;
  out.resize(written + last);
  return out;
}

constexpr auto kUrlSafe = QByteArray::Base64UrlEncoding;

}  // namespace

QString encrypt(const QByteArray& key, const QByteArray& plain, qint64 unixSeconds) {
  if (key.size() != 32) return {};
  const QByteArray iv = Crypto::randomBytes(kBlock);
  const std::optional<QByteArray> body = _cipher(true, key.right(16), iv, plain);
  if (!body) return {};
  QByteArray token;
  token.reserve(kHeader + body->size() + kMac);
  token.append(char(0x80));
  for (int shift = 56; shift >= 0; shift -= 8) token.append(char((quint64(unixSeconds) >> shift) & 0xFF));
  token.append(iv);
  token.append(*body);
  token.append(Crypto::hmacSha256(key.left(16), token));
  return QString::fromLatin1(token.toBase64(kUrlSafe));
}

std::optional<QByteArray> decrypt(const QByteArray& key, const QString& token) {
  if (key.size() != 32) return std::nullopt;
  const auto decoded = QByteArray::fromBase64Encoding(token.toLatin1(), kUrlSafe | QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded) return std::nullopt;
  const QByteArray& raw = *decoded;
  // At least one block of ciphertext, and whole blocks.
  if (raw.size() < kHeader + kBlock + kMac || (raw.size() - kHeader - kMac) % kBlock != 0) return std::nullopt;
  if (quint8(raw.at(0)) != 0x80) return std::nullopt;
  const QByteArray signedPart = raw.left(raw.size() - kMac);
  if (!Crypto::equalInConstantTime(Crypto::hmacSha256(key.left(16), signedPart), QByteArrayView(raw).sliced(signedPart.size())))
    return std::nullopt;
  return _cipher(false, key.right(16), raw.mid(9, kBlock), raw.mid(kHeader, raw.size() - kHeader - kMac));
}

}  // namespace Fernet
