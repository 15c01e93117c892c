#pragma once

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>

#include "models/dto/payment_result/payment_result_model.h"
#include "models/store/payment/payment_terminal_request.h"

// What the payment-terminal relay asks of a card-terminal driver. Every operation completes
// with a PaymentResult: approved (`isSuccess`, the parsed reply in `response`) or refused with
// a message for the staff (a decline, a damaged reply, a connection that failed). A terminal
// that does not answer within the operation's limit raises HttpError of kind timeout, which
// reaches the caller unchanged: the outcome on the terminal is then unknown.
//
// A driver holds nothing between calls; its tasks do not need the driver to stay alive.
class CardTerminalClient {
 public:
  virtual ~CardTerminalClient() = default;

  virtual QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) = 0;
  virtual QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) = 0;
  virtual QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest request) = 0;
  // The request carries the sale's total in `amount` and the new tip in `tip`.
  virtual QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest request) = 0;
  virtual QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest request) = 0;
  // Closes the batch of the terminal at that address; the message carries its reply text.
  virtual QCoro::Task<PaymentResult> batchClose(QString terminalAddress) = 0;
};

// Where a driver reports the answer to a sale it gave up as not confirmed that arrived after all
// (a late approval): the terminal type, the reference the sale was sent under and the parsed
// answer. Unset, such an answer is only logged.
using LateSaleAnswerSink =
    std::function<void(const QString& terminalType, const QString& reference, const PaymentResponse& answer)>;
void setLateSaleAnswerSink(LateSaleAnswerSink sink);
void reportLateSaleAnswer(const QString& terminalType, const QString& reference, const PaymentResponse& answer);

class HttpError;
// Whether a request that ended with this error may have reached the terminal and been carried
// out there: its time limit ran out, or the connection dropped after it was sent. A sale that
// ends so has an unknown outcome.
bool saleMayHaveReachedTerminal(const HttpError& error);
// The same for a driver's refusal text (a driver that answers a dropped connection with its text).
bool saleMayHaveReachedTerminal(const QString& failure);

// Why a terminal at `address` cannot be dialled ("The PAX terminal address is not set", "… is
// not an IP address"), logged with `logPrefix`; empty when the address can be used.
QString unusableTerminalAddress(const QString& address, const QString& terminalName, const QString& logPrefix);
// `address` as the host part of a URL: an IPv6 address in brackets, its zone escaped.
QString terminalUrlHost(const QString& address);
