#include "providers/udp_event_provider/store_event_cipher.h"

#include <mutex>

#include "utils/base64.h"
#include "utils/crypto/crypto.h"
#include "utils/sp_utils.h"

namespace {

// The decoded form of the stored key, kept while the stored text stays the same.
struct KeyCache {
  std::mutex lock;
  QString text;
  QByteArray raw;  // empty: the text is not a valid key
};

KeyCache& _cache() {
  static KeyCache cache;
  return cache;
}

QByteArray _decodeKey(const QString& text) {
  if (text.size() != 44) return {};
  for (const QChar c : text)
    if (c.unicode() >= 0x80) return {};
  const auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
  if (!decoded || decoded.decoded.size() != StoreEventCipher::kKeyBytes) return {};
  return *decoded;
}

QByteArray _storedRawKey() {
  const QString text = StoreEventCipher::storedKey();
  KeyCache& cache = _cache();
  std::lock_guard guard(cache.lock);
  if (text != cache.text || (cache.raw.isEmpty() && !text.isEmpty())) {
    Crypto::wipe(cache.raw);
    cache.text = text;
    cache.raw = _decodeKey(text);
  }
  return cache.raw;
}

// Without the cipher module nothing deciphers: said as such, never as a bad frame or key.
void _needEventCipher() {
  QString problem;
  if (!Crypto::moduleAvailable(&problem))
    throw StoreEventCipher::Unavailable("the cipher is not available: " + problem.toStdString());
}

}  // namespace

QString StoreEventCipher::storedKey() { return SpUtil::getString(kKeyPreference); }

bool StoreEventCipher::storeKey(const QString& base64Key) { return SpUtil::putString(kKeyPreference, base64Key); }

bool StoreEventCipher::isValidKey(const QString& base64Key) { return !_decodeKey(base64Key).isEmpty(); }

QByteArray StoreEventCipher::decipher(const QByteArray& frameText) {
  const QByteArray key = _storedRawKey();
  if (key.isEmpty()) {
    throw Error(storedKey().isEmpty() ? "no store event key is configured"
                                      : "the configured store event key is not 32 bytes of Base64");
  }
  return decipher(frameText, key);
}

QByteArray StoreEventCipher::decipher(const QByteArray& frameText, const QByteArray& rawKey) {
  if (rawKey.size() != kKeyBytes) throw Error("the store event key is not 32 bytes");
  _needEventCipher();
  const std::optional<QByteArray> decoded = decodeBase64(frameText.trimmed());
  if (!decoded) throw Error("the frame is not Base64");
  const QByteArray& bytes = *decoded;
  const qsizetype cipherBytes = bytes.size() - kIvBytes;
  if (cipherBytes < kIvBytes) throw Error("the frame is too short to hold a cipher block and its vector");
  if (cipherBytes % kIvBytes != 0) throw Error("the frame's ciphertext is not a whole number of blocks");
  const QByteArrayView all(bytes);
  std::optional<QByteArray> plain = Crypto::aesCbcDecrypt(rawKey, all.sliced(cipherBytes), all.first(cipherBytes));
  if (!plain) throw Error("the frame does not decipher under the store event key");
  return *std::move(plain);
}

QByteArray StoreEventCipher::encipher(const QByteArray& plain, const QByteArray& rawKey, const QByteArray& iv) {
  if (rawKey.size() != kKeyBytes) throw Error("the store event key is not 32 bytes");
  if (iv.size() != kIvBytes) throw Error("the vector is not 16 bytes");
  _needEventCipher();
  std::optional<QByteArray> out = Crypto::aesCbcEncrypt(rawKey, iv, plain);
  if (!out) throw Error("the frame could not be enciphered");
  out->append(iv);
  return out->toBase64();
}
