/*
 * Decides whether a terminal's self-signed certificate may be used, by comparing its fingerprint
 * with the one stored for that host. No pins are held in memory: a check, a lookup or a removal
 * reads the whole JSON file through _load, and a change rewrites the whole file through _save. A
 * host without an entry is accepted and recorded, a matching certificate is accepted, and a
 * different one is refused with a text for the caller.
 */
#include "services/payment_terminal/pax_certificate_pins.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "utils/data_file.h"
#include <QRegularExpression>
#include <QSaveFile>

#include "services/http/log/log_service.h"
#include "utils/async/clock.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/sp_utils.h"

QString PaxCertificatePins::filePath() {
  return QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(kFileName);
}

// toHex gives lowercase, 64 characters for the 32 bytes of SHA-256. _load admits just this form,
// so another spelling here would make a stored pin file count as damaged.
QString PaxCertificatePins::fingerprint(const QSslCertificate& certificate) {
  return QString::fromLatin1(certificate.digest(QCryptographicHash::Sha256).toHex());
}

// One bad entry condemns the whole file: with ten good pins and one of 63 digits, the result is
// empty and the file goes aside. A missing file simply means no pins.
QHash<QString, QString> PaxCertificatePins::_load() {
  if (!DataFile::admit(filePath(), DataFile::kSmallFileLimit, QStringLiteral("PAX certificate pins"))) return {};
  QFile file(filePath());
  if (!file.exists()) return {};
  QHash<QString, QString> pins;
  bool sound = file.open(QIODevice::ReadOnly);
  if (sound) {
    const QByteArray text = file.readAll();
    // Closed before the rename further down, which Windows refuses while the file is open.
    file.close();
    const Json json = parseJsonTextOrDiscarded(text.constBegin(), text.constEnd());
    static const QRegularExpression kSha256(QStringLiteral("^[0-9a-f]{64}$"));
    sound = json.is_object();
    if (sound) {
      for (const auto& [host, pin] : json.items()) {
        if (!pin.is_string() || !kSha256.match(QString::fromStdString(pin.get<std::string>())).hasMatch()) {
          sound = false;
          break;
        }
        pins.insert(QString::fromStdString(host), QString::fromStdString(pin.get<std::string>()));
      }
    }
  }
  if (sound) return pins;

  // Kept for a look by hand, never trusted.
  const QString aside = filePath() + QStringLiteral(".damaged-") +
                        QString::number(Clock::instance().nowMicrosUtc() / 1000);
  // QFile::rename does not overwrite, so a file already bearing this millisecond's name has to go
  // first.
  QFile::remove(aside);
  const bool moved = QFile::rename(filePath(), aside);
  LogService::error(moved ? QStringLiteral("PAX certificate pins unreadable; kept aside as ") + QFileInfo(aside).fileName()
                          : QStringLiteral("PAX certificate pins unreadable and could not be moved aside"));
  if (!moved) QFile::remove(filePath());
  return {};
}

bool PaxCertificatePins::_save(const QHash<QString, QString>& pins) {
  Json json = Json::object();
  QStringList hosts = pins.keys();
  hosts.sort();
  for (const QString& host : hosts) json[host.toStdString()] = pins.value(host).toStdString();
  QSaveFile file(filePath());
  if (!file.open(QIODevice::WriteOnly)) return false;
  const std::string text = json.dump(2);
  file.write(text.data(), qint64(text.size()));
  // commit() also reports a failed write, so the result of write() need not be checked; until it
  // succeeds the old file stays in place.
  return file.commit();
}

bool PaxCertificatePins::accept(const QString& host, const QSslCertificate& certificate, QString& refusal) {
  const QString seen = fingerprint(certificate);
  QHash<QString, QString> pins = _load();
  const auto it = pins.constFind(host);
  if (it != pins.constEnd()) {
    if (*it == seen) return true;
    refusal = QStringLiteral("The certificate of the PAX terminal at %1 has changed; it is refused until the "
                             "terminal's pin is renewed")
                  .arg(host);
    LogService::error(refusal);
    return false;
  }
  pins.insert(host, seen);
  if (_save(pins)) {
    LogService::info(QStringLiteral("[%1] PAX certificate pinned: %2").arg(host, seen));
  } else {
    LogService::error(QStringLiteral("[%1] PAX certificate pin could not be written").arg(host));
  }
  return true;
}

std::optional<QString> PaxCertificatePins::pinOf(const QString& host) {
  const QHash<QString, QString> pins = _load();
  const auto it = pins.constFind(host);
  if (it == pins.constEnd()) return std::nullopt;
  return *it;
}

// Also true for a host that had no pin, since the file is written either way.
bool PaxCertificatePins::forget(const QString& host) {
  QHash<QString, QString> pins = _load();
  pins.remove(host);
  return _save(pins);
}
