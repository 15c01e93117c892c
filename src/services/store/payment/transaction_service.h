#pragma once

#include <QCoro/QCoroTask>
#include <QList>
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

  using StateHolder::StateHolder;
  static void defineProvider();
  static std::shared_ptr<TransactionService> read();

  // Empty after a failure (reported as a crash).
  QCoro::Task<QList<TransactionResponse>> getUnbatchedTransactions();
  // Started, not awaited.
  void batchTransaction(const QString& transactionId);
  void voidTransaction(const QString& transactionId);
  // One after another, in list order. Raises std::invalid_argument at a transaction without
  // its pending-capture flag; those before it are handled.
  QCoro::Task<> batchTransactions(QList<TransactionResponse> transactions);

  // The tip in whole cents, rounded to the nearest cent.
  static qint64 tipCents(const TransactionResponse& transaction);
};
