#pragma once

#include <QByteArray>
#include <QHash>
#include <QSslCertificate>
#include <QString>
#include <optional>

#include "services/http/http_client.h"

// The certificates of the PAX terminals, pinned per terminal address on first use: the first
// self-signed certificate an address shows is remembered by its SHA-256 fingerprint, and later
// connections to that address accept only that certificate. The pins live in
// "pax_certificate_pins.json" beside the preferences, written atomically; a pin file that does
// not read is moved aside (never trusted) and pinning starts afresh.
class PaxCertificatePins : public SelfSignedTrust {
 public:
  static inline const QString kFileName = QStringLiteral("pax_certificate_pins.json");

  bool accept(const QString& host, const QSslCertificate& certificate, QString& refusal) override;

  // The pinned fingerprint (lowercase hex) of an address; nullopt when none is pinned.
  static std::optional<QString> pinOf(const QString& host);
  // Forgets the pin of an address, so that its next certificate is pinned anew (a terminal
  // that was replaced). True when the file was written.
  static bool forget(const QString& host);
  static QString filePath();
  // The certificate's SHA-256 fingerprint as lowercase hex.
  static QString fingerprint(const QSslCertificate& certificate);

 private:
  static QHash<QString, QString> _load();
  static bool _save(const QHash<QString, QString>& pins);
};
