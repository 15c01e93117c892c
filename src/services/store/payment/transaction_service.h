#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QString>

#include "models/store/transaction/transaction_response.h"
#include "utils/async/state_holder.h"

// Closes the batch of this device's unbatched card transactions on a device with the
// built-in card reader: voids are marked batched, pending authorisations are captured on the
// reader with their tips and then marked batched.
class TransactionService : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("transactionServiceProvider");

  // Takes up the records an earlier run kept.
  TransactionService();
  static void defineProvider();
  static std::shared_ptr<TransactionService> read();

  // Empty after a failure (reported as a crash).
  QCoro::Task<QList<TransactionResponse>> getUnbatchedTransactions();
  // Tell the store server that the reader voided a transaction, or that it was batched with
  // its tip captured. True once the store took it; a record the store did not take is kept on
  // disk (across a restart) and sent again before the next settle reads the batch.
  QCoro::Task<bool> voidTransaction(QString transactionId);
  QCoro::Task<bool> batchTransaction(QString transactionId);
  // One after another, in list order. Raises std::invalid_argument at a transaction without
  // its pending-capture flag; those before it are handled. A transaction already being worked
  // by another run is skipped, and one the reader captured whose batch record the store did not
  // take is not captured again: only its record is sent again.
  QCoro::Task<> batchTransactions(QList<TransactionResponse> transactions);
  // Closes the batch: the kept records first, then this device's unbatched transactions. One
  // settle at a time: a settle asked for while one runs does nothing (false), as the running
  // one reads the same list.
  QCoro::Task<bool> settle();
  bool settling() const { return _settling; }
  // Records the store has not taken yet, as "void:<id>" or "batch:<id>".
  QStringList unrecorded() const { return _unrecorded; }

  // The tip in whole cents, rounded to the nearest cent.
  static qint64 tipCents(const TransactionResponse& transaction);

 private:
  QCoro::Task<bool> _record(QString kind, QString transactionId);
  QCoro::Task<> _resendUnrecorded();
  void _keep();

  bool _settling = false;
  // References of the transactions a run is capturing or recording now.
  QSet<QString> _inFlight;
  // References the reader captured whose batch record the store has not taken.
  QSet<QString> _captured;
  QStringList _unrecorded;
};
