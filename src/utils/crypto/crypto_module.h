#pragma once

#include <cstddef>
#include <cstdint>

// The ciphers and the signing that QtCore does not offer (AES-CBC, RSA signatures) live in a
// module of their own (libpos_crypto.so, over the system's libcrypto), loaded the first time one
// of them is used: linked into the program, libcrypto was loaded and bound at every start,
// though nothing before the first frame uses it. This is the whole contract between the program
// and the module: one entry point giving a table of plain functions over bytes (no Qt, no C++
// objects across it). Every function may be called from any thread at once.

// An RSA private key read by the module; only the module looks inside.
struct CryptoModuleRsaKey;

// Why the module read no RSA key from a PEM text.
enum class CryptoModuleKeyProblem : int {
  none = 0,
  noKey = 1,           // the text holds no private key the module can read
  notRsa = 2,          // a private key of another kind (EC, Ed25519 …)
  needsPassphrase = 3  // the key is protected by a passphrase (never asked for)
};

struct CryptoModuleFunctions {
  // kCryptoModuleVersion of the build the module comes from; a table of another version is not used.
  std::uint32_t version;

  // AES-CBC with PKCS #7 padding under a 16-byte (AES-128) or 32-byte (AES-256) key and a
  // 16-byte vector. `out` has room for inSize + 16 bytes; *outSize gets the bytes written. False
  // for a key or vector of another size and, when deciphering, for a ciphertext that is empty,
  // not whole blocks or badly padded.
  bool (*aesCbcEncrypt)(const unsigned char* key, std::size_t keySize, const unsigned char* iv,
                        const unsigned char* in, std::size_t inSize, unsigned char* out, std::size_t* outSize);
  bool (*aesCbcDecrypt)(const unsigned char* key, std::size_t keySize, const unsigned char* iv,
                        const unsigned char* in, std::size_t inSize, unsigned char* out, std::size_t* outSize);

  // The RSA private key of a PEM text (PKCS #8 or PKCS #1), or null with *problem set.
  CryptoModuleRsaKey* (*rsaKeyFromPem)(const char* pem, std::size_t pemSize, CryptoModuleKeyProblem* problem);
  void (*rsaKeyFree)(CryptoModuleRsaKey* key);
  // The length of the key's signatures in bytes (its modulus's).
  std::size_t (*rsaSignatureSize)(const CryptoModuleRsaKey* key);
  // The RSA PKCS #1 v1.5 signature over the SHA-256 digest of `data`; `out` has room for
  // rsaSignatureSize bytes, *outSize gets the bytes written.
  bool (*rsaSignSha256)(const CryptoModuleRsaKey* key, const unsigned char* data, std::size_t size,
                        unsigned char* out, std::size_t* outSize);
};

// The module's one exported function: its table (never null, lives as long as the module).
using CryptoModuleEntry = const CryptoModuleFunctions* (*)();
inline constexpr const char* kCryptoModuleEntry = "pos_crypto_functions";
inline constexpr const char* kCryptoModuleName = "pos_crypto";
inline constexpr std::uint32_t kCryptoModuleVersion = 1;
