#pragma once

#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>

#include "services/payment_terminal/card_terminal_client.h"

// Card operations on a PAX terminal. External road: one POSLink frame, Base64, in the query of
// an HTTPS GET to port 10009 of the terminal, whose self-signed certificate is pinned per
// address on first use (PaxCertificatePins). Internal road: on a PAX hand-held ("posMode"
// "handpos" on a machine with the device's payment channel) sales and authorisations go to the
// device's own payment application (Paxpay); a hand-held without it (a desktop, another make)
// takes the external road to the PAX terminal at its stored address.
class PaxApi : public CardTerminalClient {
 public:
  static constexpr int kPort = 10009;
  static constexpr qint64 kTransactionLimitS = 120;
  static constexpr qint64 kBatchLimitS = 600;

  // The configured address: the payment section's "ipAddress" of the stored terminal
  // settings, read now; "" when none is stored.
  PaxApi();
  explicit PaxApi(QString configuredAddress) : _ip(std::move(configuredAddress)) {}
  const QString& ipAddress() const { return _ip; }

  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> auth(PaymentTerminalRequest request);
  QCoro::Task<PaymentResult> postAuth(PaymentTerminalRequest request);
  QCoro::Task<PaymentResult> incrementalAuth(PaymentTerminalRequest request);
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest request) override;
  QCoro::Task<PaymentResult> batchClose(QString terminalAddress) override;
  // Opens one connection to the terminal at `address` with an empty command, which moves no
  // money: its certificate is pinned when none is. True when the terminal answered at all.
  static constexpr qint64 kReachLimitS = 30;
  static QCoro::Task<bool> reach(QString address);
  // Whether sales go to the device's own payment application: the hand-held on a PAX device.
  static bool onDevice();

  // The outcome of one exchange: the reply body, or the error text (or refused body).
  struct Exchange {
    bool ok = false;
    QByteArray body;
    QString text;
  };

 private:
  static QCoro::Task<Exchange> _get(QString configured, QString frameBase64, QString ip, qint64 timeOutS);
  static QCoro::Task<PaymentResult> _externalTerminal(QString configured, PaymentTerminalRequest request,
                                                      QString type, QString address, QString parseAddress,
                                                      bool acceptDuplicate);
  static QCoro::Task<PaymentResult> _internalTerminal(QString configured, PaymentTerminalRequest request);
  static QCoro::Task<PaymentResult> _ebtBalance(QString configured, PaymentTerminalRequest request);
  static QCoro::Task<PaymentResult> _batchClose(QString configured, QString address);

  QString _ip;
};
