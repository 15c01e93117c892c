#pragma once

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>
#include <memory>

#include "models/store/cc_transaction/cc_transaction_response.h"
#include "models/store/payment/payment_response.h"
#include "services/http/api_service/refused_answer.h"
#include "services/http/http_client.h"
#include "utils/date_time.h"

// The card transactions the store server keeps for every terminal of the store. A transaction
// is named by its POS reference number. Calls go on the class's shared client (store-server
// status rule, HttpInterceptor).
class CcTransactionApi {
 public:
  static inline const QString kApi = QStringLiteral("/api/creditcard");
  static inline const QString kV2 = QStringLiteral("/v2/creditcard");

  CcTransactionApi();
  explicit CcTransactionApi(std::shared_ptr<HttpClient> client) : _client(std::move(client)) {}

  // --- lists: an empty list unless 200 -----------------------------------------
  QCoro::Task<QList<CcTransactionResponse>> getOrderCreditCardTransactions() const;  // the order this terminal holds
  // The same list when the store server answers 200 with it; a refusal raises RefusedError and
  // any other status HttpError, so "none held" is never read from an answer that says nothing.
  QCoro::Task<QList<CcTransactionResponse>> heldOrderCreditCardTransactions() const;
  QCoro::Task<QList<CcTransactionResponse>> getCurrentCardOrderCreditCardTransactions() const;
  QCoro::Task<QList<CcTransactionResponse>> getCardOrderCreditCardTransactions(const QString& cardOrderId) const;

  // --- lists read whatever the status; RefusedError when the answer is no list --
  // The business day of `date` (its calendar day): from 06:00 that day to 06:00 the next day,
  // local wall-clock time, also across a daylight-saving change.
  QCoro::Task<QList<CcTransactionResponse>> getTransactions(const DateTime& date) const;
  QCoro::Task<QList<CcTransactionResponse>> getUnbatched() const;

  // --- changes answered with the transaction; RefusedError unless 2xx ----
  QCoro::Task<CcTransactionResponse> tipAdjust(const QString& transactionId, double tip) const;
  QCoro::Task<CcTransactionResponse> deleteTransaction(const QString& staff, const QString& transactionId) const;
  // The terminal's refund result, with the POS reference, the configured terminal type and
  // the terminal's number added. Fails before sending when no terminal setting is stored.
  QCoro::Task<CcTransactionResponse> refund(const QString& staff, const PaymentResponse& response) const;

  // --- flags: true exactly on 200 ------------------------------------------------
  QCoro::Task<bool> markTipAdjusted(const QString& transactionId) const;
  // `terminalIPs`: the terminals whose batch was closed (an empty array when none).
  QCoro::Task<bool> batchClose(const QList<QString>& terminalIPs, const QString& staff) const;
  QCoro::Task<bool> markBatched(const QString& transactionId) const;

  // Stores the card holder's signature (Base64 PNG). Gives nothing whatever the answer; the
  // status goes to the debug console, failures only through the interceptor.
  QCoro::Task<> signature(const QString& transactionId, const QString& signature) const;
  // The same, answering whether the store server took it (a 2xx answer); a transport failure
  // raises HttpError.
  QCoro::Task<bool> storeSignature(const QString& transactionId, const QString& signature) const;

  static std::shared_ptr<HttpClient> classClient();

 private:
  QCoro::Task<HttpResponse> _send(HttpRequest request) const { return _client->send(std::move(request)); }

  std::shared_ptr<HttpClient> _client;
};
