#include "utils/magtek_utils/magtek_utils.h"

#include <stdexcept>

#include "utils/async/clock.h"
#include "utils/json.h"
#include "utils/json_text.h"

namespace {

QString _text(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return {};
  return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> _optText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

double _number(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end()) return 0;
  if (it->is_number()) return it->get<double>();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>()).toDouble();
  return 0;
}

const Json& _object(const Json& object, const char* key) {
  static const Json empty = Json::object();
  const auto it = object.find(key);
  return it != object.end() && it->is_object() ? *it : empty;
}

}  // namespace

QString MagtekUtils::localTimeText() {
  QString text = Clock::instance().now().toText();  // three or six fractional digits
  const qsizetype dot = text.lastIndexOf(u'.');
  if (dot >= 0 && text.size() - dot - 1 == 3) text += QStringLiteral("000");
  return text;
}

PaymentResponse::Ptr MagtekUtils::parsePaymentResponse(const QString& replyText) {
  Json reply;
  try {
    const QByteArray bytes = replyText.toUtf8();
    reply = parseJsonText(bytes.constData(), bytes.constData() + bytes.size());
  } catch (const std::exception&) {
    throw std::invalid_argument("the gateway reply is not JSON");
  }
  if (!reply.is_object()) throw std::invalid_argument("the gateway reply is not a JSON object");

  auto out = std::make_shared<PaymentResponse>();
  const auto approved = reply.find("isTransactionApproved");
  if (approved != reply.end() && approved->is_boolean() && approved->get<bool>()) {
    QString brand = _text(_object(_object(reply, "transactionOutput"), "processorNormalizedResponse"),
                          "processorCardBrand");
    if (brand.isEmpty()) brand = QStringLiteral("unknown");
    brand[0] = brand[0].toUpper();
    QString last4 = _text(_object(reply, "dataOutput"), "panLast4");
    if (last4.isEmpty()) last4 = QStringLiteral("0000");
    out->message = QString();
    out->terminalIP = QStringLiteral("0.0.0.0");
    out->terminalPort = QStringLiteral("0000");
    out->terminalType = QStringLiteral("magtek");
    out->transactionTime = localTimeText();
    out->transactionNumber = _optText(reply, "magTranID");
    out->cardNum = last4;
    out->cardType = brand;
    out->totalAmount = _number(reply, "authorizedAmount");
    out->taxAmount = 0;
    out->tipAmount = 0;
    out->statusID = PaymentResponse::kApproved;
    out->authCode = _optText(reply, "authCode");
    out->ecrRefNum = _optText(reply, "magTranID");
    out->transactionType = QStringLiteral("credit");
    return out;
  }
  QString message = _text(reply, "transactionMessage");
  if (message.isEmpty()) message = _text(reply, "message");
  out->message = message.isEmpty() ? kDeclinedWithoutText : message;
  return out;
}
