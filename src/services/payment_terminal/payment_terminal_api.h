#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/payment/credit_card_summary.h"
#include "services/payment_terminal/card_terminal_client.h"

// The card operations of one terminal type ("pax", "dejavoo", "codepay", "magtek", "spin",
// "local" on a Sunmi device, and "sunmi" for transactions recorded by the built-in terminal),
// dispatched to the driver of that type in this program. Holds nothing but the type: every
// operation reads the stored terminal settings afresh and makes fresh driver clients.
//
// Types that the settings offer but no driver here serves ("adyen", "adyenTerminal",
// "adyenCardReader", "clover", "cardconnect" for a sale, "none") answer the setup text
// (kNotSetUp), false or nothing, and reach no terminal.
class PaymentTerminalApi {
 public:
  static inline const QString kNotSetUp = QStringLiteral("Credit card terminal have not setup in terminal setting");

  explicit PaymentTerminalApi(QString terminalType) : _terminalType(std::move(terminalType)) {}
  const QString& terminalType() const { return _terminalType; }

  // A sale. Whatever the driver, an answer that may never come back (the terminal's time limit
  // ran out, the connection dropped after the sale went out) is PaymentResult::notConfirmed,
  // never a decline and never an exception; an approval's card number is cut to its last four.
  QCoro::Task<PaymentResult> payCC(QString ecrRefNum, bool dineinOverride, double amount, std::optional<double> tip,
                                   std::optional<QString> invoiceNumber = std::nullopt) const;
  QCoro::Task<PaymentResult> auth(QString ecrRefNum, double amount) const;
  QCoro::Task<PaymentResult> postAuth(QString terminalIP, QString ecrRefNum, QString transactionNum, double amount,
                                      double tip) const;
  QCoro::Task<PaymentResult> incrementalAuth(QString terminalIP, QString ecrRefNum, QString transactionNum,
                                             double amount) const;
  QCoro::Task<bool> voidCC(QString terminalIP, QString ecrRefNum, QString transactionNum, double amount) const;
  QCoro::Task<PaymentResult> refundCC(QString refundedReference, double amount) const;
  QCoro::Task<bool> tipAdjustCC(QString terminalIP, QString ecrRefNum, QString transactionNum, double tip,
                                double total) const;
  QCoro::Task<bool> doBatch(QString terminalIP, QString additionalInfo) const;
  QCoro::Task<std::optional<CreditCardSummary>> getSummary(QString terminalIP) const;
  QCoro::Task<std::optional<EbtBalanceInquiry>> getEBTBalance(QString ebtType, QString ecrRefNum) const;
  // An EBT sale of `amount` dollars from the "food" or "cash" benefits, without tip (its
  // unknown outcome and card number as payCC's). PAX and
  // Dejavoo terminals take it; any other type answers kNoEbtSale and reaches no terminal.
  QCoro::Task<PaymentResult> payEBT(QString ecrRefNum, QString ebtType, double amount) const;
  static inline const QString kNoEbtSale = QStringLiteral("EBT payment is not available on this card terminal");

  // Tests: a driver to use for a type instead of the built-in one (nullptr: the built-in
  // one). Serves pay, void, refund, tip adjust, EBT balance and batch close.
  using DriverOverride = std::function<std::shared_ptr<CardTerminalClient>(const QString& terminalType)>;
  static void setDriverOverrideForTesting(DriverOverride override);

 private:
  QCoro::Task<PaymentResult> _payCC(QString ecrRefNum, bool dineinOverride, double amount, std::optional<double> tip,
                                    std::optional<QString> invoiceNumber) const;
  QCoro::Task<PaymentResult> _payEBT(QString ecrRefNum, QString ebtType, double amount) const;

  QString _terminalType;
};

// The relay's stateless entry points: each makes a PaymentTerminalApi for the stored terminal
// type (or the given one) and forwards the call.
class PaymentTerminalService {
 public:
  // The payment section's "terminalType" of the stored settings; "" when none are stored.
  static QString storedTerminalType();
  // How this terminal takes a card now: on the device's own payment application (the hand-held
  // on a PAX device, type "pax"), on the card terminal of the stored settings, or not at all (no
  // type stored, or a type reached at an address without one).
  enum class CardRoad { device, terminal, none };
  static CardRoad cardRoad();
  // Whether a card terminal of that type is reached here at an address of its own: a network
  // terminal (TerminalTypeUtils::usesAddress), not the PAX hand-held's own reader.
  static bool asksAddress(const QString& type);

  // (A card sale has one road, the card sale's terminal step: PaymentService::askTerminalForSale.)
  // Pre-authorises on the stored terminal type; an approval remembers that type for the
  // transaction, so that raising, capturing and voiding it go to the terminal that took it.
  static QCoro::Task<PaymentResult> auth(QString ecrRefNum, double amount);
  // The terminal type that took the pre-authorisation with that transaction number in this run;
  // the stored terminal type for one it does not know.
  static QString preAuthTerminalType(const QString& transactionNum);
  static void forgetPreAuthsForTesting();
  static QCoro::Task<PaymentResult> postAuth(QString terminalIP, QString ecrRefNum, QString transactionNum,
                                             double amount, double tip);
  static QCoro::Task<PaymentResult> incrementalAuth(QString terminalIP, QString ecrRefNum, QString transactionNum,
                                                    double amount);
  static QCoro::Task<bool> voidCC(QString terminalType, QString terminalIP, QString ecrRefNum,
                                  QString transactionNum, double amount);
  static QCoro::Task<PaymentResult> refundCC(QString terminalType, QString refundedReference, double amount);
  // Renews the pinned certificate of the PAX terminal at `terminalIP` (a terminal replaced at the
  // same address, or one that renewed its certificate): the old pin is forgotten and a read that
  // moves no money (an empty command) pins the certificate it shows now. The new pin's
  // fingerprint, or nullopt when the terminal did not answer (its next connection pins it).
  static QCoro::Task<std::optional<QString>> renewPaxPin(QString terminalIP);
};
