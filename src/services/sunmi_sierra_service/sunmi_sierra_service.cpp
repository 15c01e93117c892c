/*
 * Runs sales, voids, tip adjustments and batch closes on the built-in terminal and turns its JSON
 * replies into PaymentResult values. Each operation awaits the channel call, parses the text,
 * tests the response code and only then reads the response object under "data". Amounts go out as
 * whole cents and come back as dollars. The operations share no state, so each result is built
 * from its own request and reply.
 */
#include "services/sunmi_sierra_service/sunmi_sierra_service.h"

#include <cmath>
#include <stdexcept>

#include "services/http/log/log_service.h"
#include "sunmi_sierra/sunmi_sierra.h"
#include "utils/json.h"
#include "utils/number_text.h"
#include "utils/uuid_utils.h"
#include "utils/json_text.h"

namespace {

// Whatever the parser throws is replaced by one invalid_argument with a fixed message, so callers
// meet a single error type for unreadable replies and the reply's text stays out of it.
Json _parse(const QString& text) {
  Json reply;
  try {
    // The bytes need a named variable, because both pointers passed to the parser point into it.
    const QByteArray bytes = text.toUtf8();
    reply = parseJsonText(bytes.constData(), bytes.constData() + bytes.size());
  } catch (const std::exception&) {
    throw std::invalid_argument("the built-in terminal's reply is not JSON");
  }
  if (!reply.is_object()) throw std::invalid_argument("the built-in terminal's reply is not a JSON object");
  return reply;
}

// Gives the nested object, or a shared empty one when the key is missing or holds another type, so
// the field readers find nothing instead of throwing. The reference may point into `object`, which
// must therefore outlive it.
const Json& _object(const Json& object, const char* key) {
  static const Json empty = Json::object();
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? *it : empty;
}

// A missing key and a null both give nullopt. A value that is not a string is returned as its JSON
// text, so the number 42 becomes "42".
std::optional<QString> _text(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

// Reads cents and gives dollars: 1250 and "1250" both give 12.5. A missing key, another type or
// text that is not a number gives 0.
double _dollars(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return 0;
  if (it->is_number()) return it->get<double>() / 100.0;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toDouble() / 100.0;
  return 0;
}

// Needs the string "00". A missing code counts as refused, and so does the number 0, whose text is
// "0".
bool _approved(const Json& reply) { return _text(reply, "responseCode").value_or(QString()) == u"00"; }

// Only the log line is redacted; the result carries the terminal's message unchanged, or an empty
// one when the reply has no "msg".
PaymentResult _refused(const Json& reply) {
  const QString message = _text(reply, "msg").value_or(QString());
  LogService::info(QStringLiteral("[Sunmi Sierra] Refused: ") + LogService::redact(message));
  return PaymentResult::failure(message);
}

// The response of an approved sale or void.
PaymentResponse::Ptr _transaction(const Json& reply) {
  const Json& data = _object(reply, "data");
  const Json& r = _object(data, "response");
  auto out = std::make_shared<PaymentResponse>();
  out->saleAmount = _dollars(r, "approvedAmount");
  out->tipAmount = _dollars(r, "approvedTip");
  // The total is the sum of the two approved parts: 2000 and 300 cents give 20 + 3 = 23 dollars.
  out->totalAmount = out->saleAmount + out->tipAmount;
  out->ecrRefNum = _text(r, "orderId");
  out->cardType = _text(r, "cardName");
  out->transactionNumber = _text(r, "transactionId");
  out->transactionType = QStringLiteral("credit");
  out->resultCode = _text(r, "resultCode");
  out->message = _text(r, "resultMsg");
  out->authCode = _text(r, "approvalCode");
  out->transactionTime = _text(data, "dataTimestamp");
  out->terminalType = QStringLiteral("sunmi");
  // Keeps the last four characters of the masked number, or all of it when it is shorter; without
  // a number cardNum stays unset.
  if (const std::optional<QString> pan = _text(r, "maskedPan")) out->cardNum = pan->right(4);
  return out;
}

}  // namespace

// Rounding is needed because most cent amounts have no exact double: 19.99 * 100 comes out just
// below 1999, and plain truncation would give 1998.
qint64 SunmiSierraService::cents(double dollars) { return qint64(std::llround(dollars * 100.0)); }

QCoro::Task<PaymentResult> SunmiSierraService::pay(PaymentTerminalRequest request) const {
  LogService::info(QStringLiteral("[Sunmi Sierra] Sale requested: %1, %2")
                       .arg(request.ecrRefNum.value_or(QString()), NumberText::fixed(request.amount, 2)));
  // A missing tip is sent as 0 cents and a missing reference as empty text.
  const Json reply = _parse(co_await SunmiSierra::purchase(request.ecrRefNum.value_or(QString()),
                                                           cents(request.amount), cents(request.tip.value_or(0))));
  if (!_approved(reply)) co_return _refused(reply);
  PaymentResponse::Ptr out = _transaction(reply);
  // A sale records the word "sunmi" in place of an address and leaves the port empty, whereas a
  // void and a tip adjustment copy terminalIP from their request.
  out->terminalIP = QStringLiteral("sunmi");
  out->terminalPort = QString();
  out->statusID = PaymentResponse::kApproved;
  LogService::info(QStringLiteral("[Sunmi Sierra] transaction response: ") + out->authCode.value_or(QString()));
  co_return PaymentResult::success(out);
}

QCoro::Task<PaymentResult> SunmiSierraService::voidTransaction(PaymentTerminalRequest request) const {
  LogService::info(QStringLiteral("[Sunmi Sierra] Void requested: ") + request.ecrRefNum.value_or(QString()));
  const Json reply =
      _parse(co_await SunmiSierra::voidTransaction(UuidUtils::genUuid(), request.ecrRefNum.value_or(QString())));
  if (!_approved(reply)) co_return _refused(reply);
  PaymentResponse::Ptr out = _transaction(reply);
  out->terminalIP = request.terminalIP;
  out->setTransactionStatus(QStringLiteral("Void"));
  co_return PaymentResult::success(out);
}

QCoro::Task<PaymentResult> SunmiSierraService::tipAdjust(PaymentTerminalRequest request) const {
  const double tip = request.tip.value_or(0);
  LogService::info(QStringLiteral("[Sunmi Sierra] Tips adjust requested: ") + request.ecrRefNum.value_or(QString()) +
                   QStringLiteral(", tips: ") + NumberText::shortest(tip));
  const Json reply = _parse(
      co_await SunmiSierra::tipAdjustment(UuidUtils::genUuid(), request.ecrRefNum.value_or(QString()), cents(tip)));
  if (!_approved(reply)) co_return _refused(reply);
  const Json& data = _object(reply, "data");
  const Json& r = _object(data, "response");
  // Filled here instead of through _transaction, as only the tip is read from the reply; the sale
  // and total amounts keep their defaults.
  auto out = std::make_shared<PaymentResponse>();
  out->tipAmount = _dollars(r, "approvedTip");
  out->ecrRefNum = _text(r, "orderId");
  out->resultCode = _text(r, "resultCode");
  out->message = _text(r, "resultMsg");
  out->transactionTime = _text(data, "dataTimestamp");
  out->terminalType = QStringLiteral("sunmi");
  out->terminalIP = request.terminalIP;
  out->setTransactionStatus(QStringLiteral("TipAdjust"));
  co_return PaymentResult::success(out);
}

QCoro::Task<PaymentResult> SunmiSierraService::batchClose() const {
  LogService::info(QStringLiteral("[Sunmi Sierra] Batch requested"));
  const Json reply = _parse(co_await SunmiSierra::batchClose(UuidUtils::genUuid()));
  if (!_approved(reply)) co_return _refused(reply);
  const Json& data = _object(reply, "data");
  const Json& r = _object(data, "response");
  // Carries the result code, message and time only; no amounts, reference or transaction status
  // are set for a batch.
  auto out = std::make_shared<PaymentResponse>();
  out->resultCode = _text(r, "resultCode");
  out->message = _text(r, "resultMsg");
  out->transactionTime = _text(data, "dataTimestamp");
  out->terminalType = QStringLiteral("sunmi");
  co_return PaymentResult::success(out);
}
