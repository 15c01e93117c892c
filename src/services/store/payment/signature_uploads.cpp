/*
 * Keeps undelivered signatures in a file and works that file off. upload first drains it through
 * sendPending, then tries its own signature and on failure passes it to _keep, which rewrites the
 * file and arms the retry timer. The timer runs sendPending, which arms it anew while entries are
 * left. The waiting list lives only in the file and is read afresh for each step; memory holds
 * just the path, the running flag and the timer.
 */
#include "services/store/payment/signature_uploads.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "utils/data_file.h"
#include <QPointer>
#include <QSaveFile>

#include <exception>

#include "utils/sp_utils.h"
#include "services/http/api_service/api_service.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"
#include "utils/log_categories.h"

SignatureUploads::SignatureUploads(QString path, QObject* parent)
    : QObject(parent),
      _path(path.isEmpty() ? QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(kFileName) : std::move(path)) {}

void SignatureUploads::defineProvider() {
  Providers::define(providerName, [] {
    auto uploads = std::make_shared<SignatureUploads>();
    // Signatures left from an earlier run go as soon as the store server is there.
    if (!uploads->pendingTransactions().isEmpty()) spawn(uploads->sendPending(), uploads.get());
    return uploads;
  });
}

std::shared_ptr<SignatureUploads> SignatureUploads::read() { return Providers::read<SignatureUploads>(providerName); }

QList<SignatureUploads::Pending> SignatureUploads::_load() const {
  QList<Pending> out;
  if (!DataFile::admit(_path, DataFile::kJournalLimit, QStringLiteral("Signature uploads"))) return out;
  QFile file(_path);
  if (!file.open(QIODevice::ReadOnly)) return out;
  while (!file.atEnd()) {
    const QByteArray line = file.readLine().trimmed();
    if (line.isEmpty()) continue;
    try {
      // Parsing throws on broken JSON, and get throws when a value is not a string; both end in
      // the catch below, so one bad line costs only itself. An object lacking either key is passed
      // over without a log line.
      const Json entry = Json::parse(line.constData(), line.constData() + line.size());
      if (!entry.is_object() || !entry.contains("transactionID") || !entry.contains("signature")) continue;
      out.append({QString::fromStdString(entry["transactionID"].get<std::string>()),
                  QString::fromStdString(entry["signature"].get<std::string>())});
    } catch (const std::exception&) {
      // A line cut short is skipped; the others still count.
      qCWarning(lcServices) << "signatures: a damaged line of" << _path << "is skipped";
    }
  }
  return out;
}

bool SignatureUploads::_save(const QList<Pending>& pending) const {
  // Nothing waiting is stored as no file at all, which _load reads back as an empty list.
  if (pending.isEmpty()) {
    QFile::remove(_path);
    return true;
  }
  // QSaveFile writes to a temporary file and replaces the real one only in commit, so a failure
  // halfway leaves the earlier list intact.
  QSaveFile file(_path);
  if (!file.open(QIODevice::WriteOnly)) return false;
  for (const Pending& p : pending) {
    const Json entry{{"transactionID", p.transactionId.toStdString()}, {"signature", p.signature.toStdString()}};
    // dump without an indent gives a single line and escapes line breaks inside strings, which
    // _load relies on when it reads line by line.
    file.write(QByteArray::fromStdString(entry.dump()) + '\n');
  }
  return file.commit();
}

QList<QString> SignatureUploads::pendingTransactions() const {
  QList<QString> ids;
  for (const Pending& p : _load()) ids.append(p.transactionId);
  return ids;
}

void SignatureUploads::_keep(const Pending& entry) {
  QList<Pending> pending = _load();
  // One signature per transaction: a newer one replaces a waiting one.
  pending.removeIf([&](const Pending& p) { return p.transactionId == entry.transactionId; });
  pending.append(entry);
  if (!_save(pending)) qCWarning(lcServices) << "signatures: the signature of" << entry.transactionId << "could not be kept";
  _scheduleRetry();
}

void SignatureUploads::_scheduleRetry() {
  // A running timer is not pushed back: with a failure at 0 s and another at 10 s, the retry still
  // comes at 30 s.
  if (_retry.isActive()) return;
  _retry = Clock::instance().singleShot(kRetryMs, this, [this] { spawn(sendPending(), this); });
}

// Static and with its arguments taken by value, so it touches no member after the wait. Exceptions
// become false, which leaves callers a single kind of failure to handle.
QCoro::Task<bool> SignatureUploads::_send(QString transactionId, QString signature) {
  try {
    const CcTransactionApi api = ApiService().ccTransaction();
    co_return co_await api.storeSignature(transactionId, signature);
  } catch (const std::exception& e) {
    qCWarning(lcServices) << "signatures: the signature of" << transactionId << "did not reach the store server:" << e.what();
    co_return false;
  }
}

QCoro::Task<bool> SignatureUploads::upload(QString transactionId, QString pngBase64) {
  co_await sendPending();
  if (co_await _send(transactionId, pngBase64)) co_return true;
  qCWarning(lcServices) << "signatures: the signature of" << transactionId << "is kept and sent again";
  _keep({transactionId, pngBase64});
  co_return false;
}

QCoro::Task<int> SignatureUploads::sendPending() {
  if (_sending) co_return 0;
  QList<Pending> pending = _load();
  if (pending.isEmpty()) co_return 0;
  // Set before the first co_await, so a call that arrives during the sending turns back above.
  _sending = true;
  QPointer<SignatureUploads> self(this);
  int sent = 0;
  QList<QString> taken;
  for (const Pending& p : pending) {
    // With A, B and C waiting and B failing, the result is 1, C is not tried, and B and C stay in
    // the file.
    if (!co_await _send(p.transactionId, p.signature)) break;  // the rest wait for the next try
    taken.append(p.transactionId);
    ++sent;
  }
  // The object may have been destroyed during a wait; from here on members are used, so the
  // QPointer is checked first.
  if (!self) co_return sent;
  _sending = false;
  // Read again: a signature kept meanwhile stays.
  QList<Pending> left = _load();
  left.removeIf([&](const Pending& p) { return taken.contains(p.transactionId); });
  _save(left);
  if (!left.isEmpty()) _scheduleRetry();
  co_return sent;
}
