#pragma once

#include <QString>
#include <optional>

#include "utils/date_time.h"
#include "utils/json.h"

// One card transaction the terminal reports to the store server. Built by the terminal,
// never read; the store-server client posts its JSON form.
struct CreditCardTransaction {
  std::optional<QString> ID;         // never filled by the terminal
  std::optional<QString> id;         // never filled by the terminal
  std::optional<QString> companyID;
  std::optional<QString> branchID;
  std::optional<QString> paymentId;  // never filled by the terminal
  std::optional<QString> invoiceId;  // the order paid
  std::optional<QString> invoiceNumber;  // never filled by the terminal
  std::optional<qint64> orderIndex;      // never filled by the terminal
  std::optional<qint64> staffId;
  std::optional<QString> invoiceType;    // never filled by the terminal
  std::optional<QString> tableName;
  std::optional<qint64> serverID;
  std::optional<qint64> guestNum;
  double saleAmount = 0;
  double totalAmount = 0;
  std::optional<QString> authCode;
  std::optional<QString> cardNum;
  std::optional<QString> cardType;
  std::optional<qint64> cardTypeID;  // never filled by the terminal
  std::optional<QString> ecrRefNum;
  std::optional<QString> expDate;
  std::optional<bool> isBatchClosed;
  std::optional<QString> nameOnCard;
  std::optional<QString> refNum;
  std::optional<QString> status;
  std::optional<qint64> statusID;
  std::optional<double> taxAmount;
  double tipAmount = 0;
  std::optional<DateTime> transactionTime;
  std::optional<QString> signature;
  std::optional<QString> additionalInfo;
  std::optional<QString> creditTerminalType;
  std::optional<QString> posName;
  std::optional<QString> terminalIP;
  std::optional<QString> terminalPort;
  std::optional<DateTime> lastModified;  // always written as null
  std::optional<double> creditCardSurchargeCharge;
  std::optional<QString> transactionNumber;
  std::optional<QString> transactionType;

  // What is taken of a card terminal's answer.
  struct TerminalAnswer {
    std::optional<QString> transactionTime;
    std::optional<QString> transactionType;
    std::optional<QString> authCode;
    std::optional<QString> ecrRefNum;
    std::optional<QString> transactionNumber;
    std::optional<QString> signature;
    std::optional<QString> additionalInfo;
    std::optional<QString> cardNum;
    std::optional<QString> cardType;
    std::optional<QString> nameOnCard;
    std::optional<QString> expDate;
    std::optional<QString> terminalIP;
    std::optional<QString> terminalPort;
    std::optional<QString> terminalType;
    double totalAmount = 0;
    double tipAmount = 0;
    double saleAmount = 0;
    double feeAmount = 0;
  };

  // A transaction from a terminal's answer and the card surcharge of the payment: the sale
  // without the surcharge, the surcharge added to the terminal's fee, the transaction time
  // parsed (none when it does not parse, now when the answer has none).
  static CreditCardTransaction fromTerminalAnswer(const TerminalAnswer& answer, double surcharge);
  template <class PaymentResponse>
  static CreditCardTransaction fromPaymentResponse(const PaymentResponse& response, double surcharge) {
    return fromTerminalAnswer(
        TerminalAnswer{
            .transactionTime = _text(response.transactionTime),
            .transactionType = _text(response.transactionType),
            .authCode = _text(response.authCode),
            .ecrRefNum = _text(response.ecrRefNum),
            .transactionNumber = _text(response.transactionNumber),
            .signature = _text(response.signature),
            .additionalInfo = _text(response.additionalInfo),
            .cardNum = _text(response.cardNum),
            .cardType = _text(response.cardType),
            .nameOnCard = _text(response.nameOnCard),
            .expDate = _text(response.expDate),
            .terminalIP = _text(response.terminalIP),
            .terminalPort = _text(response.terminalPort),
            .terminalType = _text(response.terminalType),
            .totalAmount = _amount(response.totalAmount),
            .tipAmount = _amount(response.tipAmount),
            .saleAmount = _amount(response.saleAmount),
            .feeAmount = _amount(response.feeAmount),
        },
        surcharge);
  }

  Json toJson() const;
  QString toString() const;
  bool operator==(const CreditCardTransaction& other) const;
  size_t hashValue() const;
  friend size_t qHash(const CreditCardTransaction& record, size_t seed = 0) noexcept {
    return record.hashValue() ^ seed;
  }

 private:
  static std::optional<QString> _text(const std::optional<QString>& text) { return text; }
  static std::optional<QString> _text(const QString& text) { return text; }
  static double _amount(std::optional<double> amount) { return amount.value_or(0.0); }
  static double _amount(double amount) { return amount; }
};
