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
  // A new tip on a recorded card transaction (by its POS reference number).
  static QCoro::Task<CcTransactionResponse> tipAdjust(QString transactionId, double tip);
  static QCoro::Task<QList<CcTransactionResponse>> getOrderCreditCardTransactions();
  // The store's card transactions not yet batch-closed; a failed request fails the call.
  static QCoro::Task<QList<CcTransactionResponse>> getUnbatched();
  static QCoro::Task<QList<CcTransactionResponse>> getCurrentCardOrderCreditCardTransactions();
  static QCoro::Task<QList<CcTransactionResponse>> getCardOrderCreditCardTransactions(QString cardOrderId);
};
