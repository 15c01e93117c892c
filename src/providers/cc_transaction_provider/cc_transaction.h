#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>
#include <optional>

#include "models/store/batch_close_response/batch_close_response.h"
#include "models/store/batch_summary/batch_summary.h"
#include "models/store/cc_transaction/cc_transaction_response.h"
#include "services/store/payment/payment_printer.h"
#include "utils/async/state_holder.h"
#include "utils/date_time.h"

// The transaction the card-transaction page has selected (released with the page).
class SelectedCcTransaction : public ValueHolder<std::optional<CcTransactionResponse>> {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("selectedCcTransactionProvider");
  using ValueHolder::ValueHolder;
  static void defineProvider();
  static std::shared_ptr<SelectedCcTransaction> read();
};

// The card transactions of the card-transaction page and its card work: loading the open
// batch or one business day, search by invoice number, tip adjustments on the terminals, the
// void, the per-card-type summary and the batch close (MagTek captures, the terminals'
// batches, the store server's batch).
//
// A batch close records every terminal that closed even when another one failed or did not
// answer: the store server is told the terminals that closed, and the terminals that failed
// are shown to the user (and kept in lastBatchOutcomes).
class CcTransaction : public StateHolder {
  Q_OBJECT

 public:
  static inline const QString providerName = QStringLiteral("ccTransactionProvider");
  static constexpr int kCaptureSlice = 5;
  static constexpr qint64 kCapturePauseMs = 1000;
  static constexpr qint64 kTipAdjustPauseMs = 100;
  static inline const QString kWaiting = QStringLiteral("Waiting for card terminal");
  static inline const QString kCaptureFailed = QStringLiteral(" transactions failed to capture");
  static inline const QString kUpdateFailed = QStringLiteral("Error Updating Transactions");
  static inline const QString kTipNotAdjusted = QStringLiteral("Failed to adjust tip on payment service");
  static inline const QString kTipNotSaved = QStringLiteral("Failed to save tip adjust to database");

  explicit CcTransaction(std::shared_ptr<PaymentPrinter> printer = nullptr, QObject* parent = nullptr);
  static void defineProvider();
  static std::shared_ptr<CcTransaction> read();

  const QList<CcTransactionResponse>& state() const { return _state; }

  QCoro::Task<QList<CcTransactionResponse>> getTransactions(std::optional<DateTime> day = std::nullopt);
  QCoro::Task<QList<CcTransactionResponse>> reloadTransactions();
  void searchByInvoiceNumber(const QString& query);
  QCoro::Task<> setTipAmount(double tip, bool refresh = true);
  void setTransaction(const CcTransactionResponse& transaction);
  BatchSummary getSummary() const;
  QCoro::Task<int> tipAdjust();
  QCoro::Task<int> handleTipAdjustBeforeBatchClose();
  // `staffName`: who approved the batch close, recorded with the batch (absent: the staff
  // member signed in).
  QCoro::Task<std::optional<BatchSummary>> batchClose(bool skipTerminalBatch,
                                                      std::optional<QString> staffName = std::nullopt);
  // Tells the store server that every card transaction not yet batched is batched, without
  // asking any terminal: the terminal addresses of the unbatched transactions, each once in the
  // order of first appearance (a transaction without one names none), under `staffName`. True
  // when the store server took it.
  static QCoro::Task<bool> markAllBatched(QString staffName);
  // The addresses that markAllBatched sends for these transactions.
  static QList<QString> unbatchedTerminals(const QList<CcTransactionResponse>& transactions);
  // What a void came to: refused at the terminal (or no driver serves its type: nothing
  // changed), voided and recorded at the store server, or voided at the terminal with the
  // store's record of it failed. That record is kept on this terminal and sent again
  // (sendKeptVoids); a transaction whose void is kept is never voided at its terminal again.
  enum class VoidOutcome { refused, recorded, notRecorded };
  static inline const QString kKeptVoidsFile = QStringLiteral("kept_card_voids.json");
  // Voids the transaction at its terminal, then the same transaction on the store server under
  // `staffName`, who approved the void (absent: the staff member signed in). A transaction the
  // terminal voided before, whose record is kept, only has its record sent again.
  QCoro::Task<VoidOutcome> voidTransaction(CcTransactionResponse transaction, std::optional<QString> staffName = std::nullopt);
  // The same, true unless the terminal refused.
  QCoro::Task<bool> deleteTransaction(CcTransactionResponse transaction, std::optional<QString> staffName = std::nullopt);
  // Sends the kept voids' records to the store server, one at a time; gives how many are still
  // kept. The list is loaded again when one went.
  QCoro::Task<int> sendKeptVoids();
  // Whether the void of this transaction (its POS reference) is kept, not yet recorded.
  static bool voidKept(const QString& posReferenceNumber);

  // The outcome of each terminal of the last batch close.
  const QList<BatchCloseResponse>& lastBatchOutcomes() const { return _lastBatch; }

 private:
  void _publish(QList<CcTransactionResponse> list);
  QCoro::Task<int> _pushTipAdjustments(bool beforeBatchClose);
  QCoro::Task<QString> _processingAdjustTip(CcTransactionResponse transaction);
  QCoro::Task<BatchCloseResponse> _processingBatchClose(QString type, QString address, QString additionalInfo,
                                                        bool skip);
  QCoro::Task<int> _captureMagtek();
  QCoro::Task<bool> _capture(CcTransactionResponse transaction);
  // The store's record of a void the terminal made; false when the store did not take it.
  QCoro::Task<bool> _recordVoid(QString staff, QString posReferenceNumber);

  std::shared_ptr<PaymentPrinter> _printer;
  QList<CcTransactionResponse> _state;
  QList<CcTransactionResponse> _visible;
  bool _openBatch = true;
  DateTime _day;
  bool _viewAll = false;
  QList<BatchCloseResponse> _lastBatch;
};
