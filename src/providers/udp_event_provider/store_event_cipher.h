#pragma once

#include <QByteArray>
#include <QString>

#include <stdexcept>

// The enciphered form of the store server's events, shared by the web-socket event stream and
// the hand-held's event datagrams: standard Base64 of the AES-256-CBC ciphertext (PKCS#7
// padding) followed by its 16-byte initialisation vector, under the store's event key.
//
// The key is the preference "storeEventKey": 32 bytes written as 44 characters of Base64, the
// same value as the store server's. It is configuration only: never shown and never logged.
// Until one is stored nothing can be deciphered.
class StoreEventCipher {
 public:
  // A frame that cannot be deciphered, or no usable key. The text never holds the key.
  struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
  };
  // Nothing can be deciphered or enciphered on this terminal (the cipher's module is missing);
  // the text says why. No frame and no key is at fault.
  struct Unavailable : Error {
    using Error::Error;
  };

  static inline const QString kKeyPreference = QStringLiteral("storeEventKey");
  static constexpr int kKeyBytes = 32;
  static constexpr int kIvBytes = 16;

  // The stored key text ("" when none is stored) and a setter for the set-up pages.
  static QString storedKey();
  static bool storeKey(const QString& base64Key);
  // Whether a key text is 44 characters of Base64 giving 32 bytes.
  static bool isValidKey(const QString& base64Key);

  // The plaintext bytes of one frame under the stored key. Throws Error for text that is not
  // Base64, is too short, is not a whole number of blocks, does not decipher or has bad padding,
  // and when no valid key is stored; Unavailable when nothing can be deciphered here.
  static QByteArray decipher(const QByteArray& frameText);
  // The same under a given raw 32-byte key.
  static QByteArray decipher(const QByteArray& frameText, const QByteArray& rawKey);

  // The frame text of `plain` under a raw 32-byte key and a 16-byte vector (what the store
  // server sends; for the local store server and the tests). Throws Error for a bad key or
  // vector, Unavailable when nothing can be enciphered here.
  static QByteArray encipher(const QByteArray& plain, const QByteArray& rawKey, const QByteArray& iv);
};
