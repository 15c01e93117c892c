#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/payment/payment_response.h"

// Voids, refunds and lists of card transactions on the store server, each on a client of
// its own, answered as the card-transaction resource answers.
class CreditCardService {
 public:
  static QCoro::Task<CcTransactionResponse> voidCC(QString staff, QString transactionId);
  static QCoro::Task<CcTransactionResponse> refundCC(QString staff, PaymentResponse response);
  // Whether the store server's answer to a record is a transaction (an empty body is not).
  static bool isRecord(const CcTransactionResponse& stored);

  // A refund the terminal made and the store server did not record: kept (with the staff
  // member it is recorded under) until it is. False when it could not be kept.
  static inline const QString kKeptRefundsFile = QStringLiteral("kept_card_refunds.json");
  static bool keepRefund(const QString& staff, const PaymentResponse& response);
  // Sends the kept refunds again, each once: one the store already holds among its open
  // transactions is dropped without a post; without that list nothing is posted on a guess; one
  // that an earlier run is still sending is left to it. The number still kept. Never throws.
  static QCoro::Task<int> sendKeptRefunds();
  // The slip of a refund from the terminal's answer alone (the card cut to its last four).
  static CcTransactionResponse slipOf(const PaymentResponse& response);
  // A new tip on a recorded card transaction (by its POS reference number).
  static QCoro::Task<CcTransactionResponse> tipAdjust(QString transactionId, double tip);
  static QCoro::Task<QList<CcTransactionResponse>> getOrderCreditCardTransactions();
  // The store's card transactions not yet batch-closed; a failed request fails the call.
  static QCoro::Task<QList<CcTransactionResponse>> getUnbatched();
  static QCoro::Task<QList<CcTransactionResponse>> getCurrentCardOrderCreditCardTransactions();
  static QCoro::Task<QList<CcTransactionResponse>> getCardOrderCreditCardTransactions(QString cardOrderId);
};
