// The pos_crypto module: the contract of utils/crypto/crypto_module.h over libcrypto.
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <climits>
#include <memory>

#include "utils/crypto/crypto_module.h"

struct CryptoModuleRsaKey {
  EVP_PKEY* pkey = nullptr;
  ~CryptoModuleRsaKey() { EVP_PKEY_free(pkey); }
};

namespace {

constexpr std::size_t kAesBlock = 16;

struct CipherContextFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// A context for one operation. Not one kept per thread: a thread-local object in a module that is
// loaded at run time lives in the threads' dynamic TLS, which the leak checker cannot read (it
// stopped the sanitizer runs at exit); a new context costs a microsecond.
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

// The ciphers are fetched from the provider once and kept for the process: a cipher named by
// EVP_aes_*_cbc() is looked up again at every init, which costs more than deciphering a store
// event. A fetched cipher may be shared by every thread. Should the fetch fail, the named cipher
// is used as before.
const EVP_CIPHER* _fetched(const char* name, const EVP_CIPHER* fallback) {
  const EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, name, nullptr);
  if (!cipher) ERR_clear_error();
  return cipher ? cipher : fallback;
}

const EVP_CIPHER* _aesCbc(std::size_t keySize) {
  if (keySize == 16) {
    static const EVP_CIPHER* const aes128 = _fetched("AES-128-CBC", EVP_aes_128_cbc());
    return aes128;
  }
  if (keySize == 32) {
    static const EVP_CIPHER* const aes256 = _fetched("AES-256-CBC", EVP_aes_256_cbc());
    return aes256;
  }
  return nullptr;
}

bool _aesCbc(bool encrypt, const unsigned char* key, std::size_t keySize, const unsigned char* iv,
             const unsigned char* in, std::size_t inSize, unsigned char* out, std::size_t* outSize) {
  const EVP_CIPHER* cipher = _aesCbc(keySize);
  if (!cipher || !key || !iv || !out || !outSize || (inSize > 0 && !in)) return false;
  static const unsigned char nothing = 0;
  if (!in) in = &nothing;  // an empty text to encipher
  // The library counts in int; a whole block of padding may come on top.
  if (inSize > std::size_t(INT_MAX) - kAesBlock) return false;
  if (!encrypt && (inSize == 0 || inSize % kAesBlock != 0)) return false;
  const CipherContext context(EVP_CIPHER_CTX_new());
  EVP_CIPHER_CTX* ctx = context.get();
  if (!ctx) return false;
  int written = 0;
  int last = 0;
  const int length = int(inSize);
  const bool ok = encrypt ? EVP_EncryptInit_ex(ctx, cipher, nullptr, key, iv) == 1 &&
                                EVP_EncryptUpdate(ctx, out, &written, in, length) == 1 &&
                                EVP_EncryptFinal_ex(ctx, out + written, &last) == 1
                          : EVP_DecryptInit_ex(ctx, cipher, nullptr, key, iv) == 1 &&
                                EVP_DecryptUpdate(ctx, out, &written, in, length) == 1 &&
                                EVP_DecryptFinal_ex(ctx, out + written, &last) == 1;
  // A refusal (a bad padding) leaves its reason on the thread's error queue: not kept for the next call.
  if (!ok) ERR_clear_error();
  *outSize = ok ? std::size_t(written) + std::size_t(last) : 0;
  return ok;
}

bool _aesCbcEncrypt(const unsigned char* key, std::size_t keySize, const unsigned char* iv, const unsigned char* in,
                    std::size_t inSize, unsigned char* out, std::size_t* outSize) {
  return _aesCbc(true, key, keySize, iv, in, inSize, out, outSize);
}

bool _aesCbcDecrypt(const unsigned char* key, std::size_t keySize, const unsigned char* iv, const unsigned char* in,
                    std::size_t inSize, unsigned char* out, std::size_t* outSize) {
  return _aesCbc(false, key, keySize, iv, in, inSize, out, outSize);
}

// The library would ask for a passphrase on the terminal: none is given, and the key is refused.
int _noPassphrase(char*, int, int, void* asked) {
  *static_cast<bool*>(asked) = true;
  return -1;
}

CryptoModuleRsaKey* _rsaKeyFromPem(const char* pem, std::size_t pemSize, CryptoModuleKeyProblem* problem) {
  CryptoModuleKeyProblem why = CryptoModuleKeyProblem::noKey;
  std::unique_ptr<CryptoModuleRsaKey> key;
  if (pem && pemSize > 0 && pemSize <= std::size_t(INT_MAX)) {
    if (BIO* bio = BIO_new_mem_buf(pem, int(pemSize))) {
      bool asked = false;
      key = std::make_unique<CryptoModuleRsaKey>();
      key->pkey = PEM_read_bio_PrivateKey(bio, nullptr, _noPassphrase, &asked);
      BIO_free(bio);
      if (!key->pkey) {
        why = asked ? CryptoModuleKeyProblem::needsPassphrase : CryptoModuleKeyProblem::noKey;
        key.reset();
      } else if (EVP_PKEY_get_base_id(key->pkey) != EVP_PKEY_RSA) {
        why = CryptoModuleKeyProblem::notRsa;
        key.reset();
      }
    }
  }
  ERR_clear_error();
  if (problem) *problem = key ? CryptoModuleKeyProblem::none : why;
  return key.release();
}

void _rsaKeyFree(CryptoModuleRsaKey* key) { delete key; }

std::size_t _rsaSignatureSize(const CryptoModuleRsaKey* key) {
  if (!key || !key->pkey) return 0;
  const int size = EVP_PKEY_get_size(key->pkey);
  return size > 0 ? std::size_t(size) : 0;
}

bool _rsaSignSha256(const CryptoModuleRsaKey* key, const unsigned char* data, std::size_t size, unsigned char* out,
                    std::size_t* outSize) {
  if (!key || !key->pkey || !out || !outSize || (size > 0 && !data)) return false;
  std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
  std::size_t length = _rsaSignatureSize(key);
  const bool ok = ctx && length > 0 &&
                  EVP_DigestSignInit(ctx.get(), nullptr, EVP_sha256(), nullptr, key->pkey) == 1 &&
                  EVP_DigestSign(ctx.get(), out, &length, data, size) == 1;
  if (!ok) ERR_clear_error();
  *outSize = ok ? length : 0;
  return ok;
}

constexpr CryptoModuleFunctions kFunctions{
    .version = kCryptoModuleVersion,
    .aesCbcEncrypt = _aesCbcEncrypt,
    .aesCbcDecrypt = _aesCbcDecrypt,
    .rsaKeyFromPem = _rsaKeyFromPem,
    .rsaKeyFree = _rsaKeyFree,
    .rsaSignatureSize = _rsaSignatureSize,
    .rsaSignSha256 = _rsaSignSha256,
};

}  // namespace

extern "C" __attribute__((visibility("default"))) const CryptoModuleFunctions* pos_crypto_functions() {
  return &kFunctions;
}
