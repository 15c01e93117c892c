#include "services/payment_terminal/card_terminal_client.h"

#include "extensions/string_extension.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"

QString unusableTerminalAddress(const QString& address, const QString& terminalName, const QString& logPrefix) {
  if (StringExtension::isIpAddress(address)) return {};
  const QString text = address.isEmpty()
                           ? QStringLiteral("The %1 terminal address is not set").arg(terminalName)
                           : QStringLiteral("The %1 terminal address is not an IP address").arg(terminalName);
  LogService::error(logPrefix + text);
  return text;
}

QString terminalUrlHost(const QString& address) {
  return address.contains(u':') ? u'[' + QString(address).replace(u'%', QStringLiteral("%25")) + u']' : address;
}

bool saleMayHaveReachedTerminal(const HttpError& error) {
  if (error.kind() == HttpError::Kind::timeout) return true;
  return error.kind() == HttpError::Kind::connection && saleMayHaveReachedTerminal(error.message());
}

bool saleMayHaveReachedTerminal(const QString& failure) {
  // The HTTP client's text for a connection the peer closed before its answer, as the drivers
  // pass it on in their refusals.
  return failure == QLatin1String("Connection closed by the server");
}

namespace {

LateSaleAnswerSink& lateSaleAnswerSink() {
  static LateSaleAnswerSink sink;
  return sink;
}

}  // namespace

void setLateSaleAnswerSink(LateSaleAnswerSink sink) { lateSaleAnswerSink() = std::move(sink); }

void reportLateSaleAnswer(const QString& terminalType, const QString& reference, const PaymentResponse& answer) {
  // Names the sale only: no card number, holder or expiry.
  LogService::error(QStringLiteral("late answer to a card sale not confirmed - terminal: ") + terminalType +
                    QStringLiteral(", reference: ") + reference + QStringLiteral(", transaction: ") +
                    answer.transactionNumber.value_or(QString()) + QStringLiteral(", authorization: ") +
                    answer.authCode.value_or(QString()) + QStringLiteral(", total: ") +
                    QString::number(answer.totalAmount, 'f', 2));
  if (const LateSaleAnswerSink& sink = lateSaleAnswerSink()) sink(terminalType, reference, answer);
}
