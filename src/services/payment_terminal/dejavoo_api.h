#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include "services/payment_terminal/card_terminal_client.h"

// Card operations on a Dejavoo terminal on the local network: each request is an XML text
// (DejavooUtils) sent, fully percent-encoded, as the query parameter "TerminalTransaction" of
// an HTTP POST to "cgi.html" on port 8443; the terminal answers with XML.
class DejavooApi : public CardTerminalClient {
 public:
  static constexpr int kPort = 8443;
  static constexpr qint64 kStatusLimitS = 30;
  static constexpr qint64 kSaleLimitS = 120;
  static constexpr qint64 kBatchLimitS = 600;
  static constexpr qint64 kSaleDelayMs = 400;  // between the status check and the sale

  // The configured address: the payment section's "ipAddress" of the stored terminal
  // settings, read now; "" when none is stored.
  DejavooApi();
  explicit DejavooApi(QString configuredAddress) : _ip(std::move(configuredAddress)) {}
  const QString& ipAddress() const { return _ip; }

  // Asks for the status of the reference first; a transaction the terminal already holds
  // under it is answered from there (statusID 0) and no second sale is sent.
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> getTransaction(QString ecrRefNum);
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> batchClose(QString terminalAddress) override;
  QCoro::Task<PaymentResult> getReport(QString terminalAddress);

  struct Exchange {
    bool ok = false;
    QString text;  // the reply body, or the error text
  };

 private:
  static QCoro::Task<Exchange> _post(QString configured, QString requestText, QString ip, qint64 timeOutS);
  static QCoro::Task<PaymentResult> _pay(QString configured, PaymentTerminalRequest request);
  static QCoro::Task<PaymentResult> _getTransaction(QString configured, QString ecrRefNum);
  // Sends a built request and reads the reply as a transaction.
  static QCoro::Task<PaymentResult> _transaction(QString configured, std::optional<QString> requestText, QString address,
                                                 qint64 timeOutS, QString readerAddress, bool report);
  static QCoro::Task<PaymentResult> _ebtBalance(QString configured, PaymentTerminalRequest request);

  QString _ip;
};
