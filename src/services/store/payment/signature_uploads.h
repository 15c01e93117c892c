#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>

#include "utils/async/clock.h"

// The signatures of card transactions on their way to the store server. A signature whose
// upload fails (refused, or the store server out of reach) is never dropped: it is kept in a
// file beside the preferences store (one JSON object per line: the transaction and the
// Base64 PNG) and sent again at the next upload and every retry period on the program's clock
// while any is left, until the store server takes it. The file holds card-holder data and is
// never logged; log lines name only the transaction.
//
// Provider "signatureUploadsProvider". UI thread only.
class SignatureUploads : public QObject {
  Q_OBJECT
 public:
  static inline const QString providerName = QStringLiteral("signatureUploadsProvider");
  static inline const QString kFileName = QStringLiteral("pending_signatures.jsonl");
  static constexpr qint64 kRetryMs = 30000;

  // Beside the preferences store, or at `path`.
  explicit SignatureUploads(QString path = QString(), QObject* parent = nullptr);
  static void defineProvider();
  static std::shared_ptr<SignatureUploads> read();

  // Sends the signature (after any still waiting); true when the store server took it now,
  // false when it is kept for a later try.
  QCoro::Task<bool> upload(QString transactionId, QString pngBase64);
  // Sends the waiting signatures, oldest first; how many the store server took. A call while
  // another runs gives 0.
  QCoro::Task<int> sendPending();
  // The transactions whose signatures wait.
  QList<QString> pendingTransactions() const;
  const QString& path() const { return _path; }

 private:
  struct Pending {
    QString transactionId;
    QString signature;
  };
  QList<Pending> _load() const;
  bool _save(const QList<Pending>& pending) const;
  void _keep(const Pending& entry);
  void _scheduleRetry();
  static QCoro::Task<bool> _send(QString transactionId, QString signature);

  QString _path;
  bool _sending = false;
  TimerHandle _retry;
};
