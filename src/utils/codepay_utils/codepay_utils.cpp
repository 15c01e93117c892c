/*
 * Reads CodePay settings, signs request text and turns a cloud reply into a PaymentResponse. A
 * reply is parsed twice on success: first the outer object, then the JSON text held as a string in
 * its "data". The helpers above the class methods throw std::invalid_argument for malformed input,
 * which passes through to the caller, while a refusal comes back as a response carrying a message.
 */
#include "utils/codepay_utils/codepay_utils.h"

#include <stdexcept>

#include "models/dto/codepay/codepay_key.h"
#include "utils/async/clock.h"
#include "utils/json.h"
#include "utils/json_text.h"
#include "utils/sp_utils.h"

namespace {

// Turns a parse failure into std::invalid_argument whose text starts with `what`. Arrays and bare
// values are rejected too, so callers can use find() on the result as on an object.
Json _parseObject(const std::string& text, const char* what) {
  Json value;
  try {
    value = parseJsonText(text.data(), text.data() + text.size());
  } catch (const std::exception&) {
    throw std::invalid_argument(std::string(what) + " is not JSON");
  }
  if (!value.is_object()) throw std::invalid_argument(std::string(what) + " is not a JSON object");
  return value;
}

// A missing key and a JSON null both give nothing. A string gives its bare text and any other kind
// its JSON text, so "12" and 12 both read as 12.
std::optional<QString> _codepayText(const Json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

// Accepts a number or a text holding one: 12.5 and "12.50" both give 12.5. Absent or null counts
// as 0, but an empty text fails the conversion and throws.
double _codepayNumber(const Json& object, const char* key) {
  const QString text = _codepayText(object, key).value_or(QStringLiteral("0"));
  bool ok = false;
  const double value = text.toDouble(&ok);
  if (!ok) throw std::invalid_argument(std::string("\"") + key + "\" is not a number");
  return value;
}

}  // namespace

QString CodepayUtils::cloudHost() { return SpUtil::getString(kCloudHostKey, kDefaultCloudHost); }

QString CodepayUtils::appId() { return SpUtil::getString(kAppIdKey); }

QString CodepayUtils::rsaSign(const QString& text) {
  return QString::fromLatin1(CodepayKey::fromSettings().sign(text.toUtf8()).toBase64());
}

QString CodepayUtils::localTimeText() {
  QString text = Clock::instance().now().toText();
  // Three digits after the last dot are padded to six, so ".123" becomes ".123000"; a text with
  // another number of digits is left as it is.
  const qsizetype dot = text.lastIndexOf(u'.');
  if (dot >= 0 && text.size() - dot - 1 == 3) text += QStringLiteral("000");
  return text;
}

PaymentResponse::Ptr CodepayUtils::parsePaymentResponse(const QString& replyText) {
  const Json reply = _parseObject(replyText.toStdString(), "the CodePay reply");
  auto out = std::make_shared<PaymentResponse>();
  const auto code = reply.find("code");
  // Only the string "0" is a success; a numeric 0 or a missing code falls through to the refusal
  // below.
  if (code != reply.end() && code->is_string() && code->get<std::string>() == "0") {
    // A success without "data" (a batch close) has nothing to read; "data" of another kind fails.
    const auto dataIt = reply.find("data");
    // With no "data" the empty object stays, so the texts read from it are unset and the amounts
    // are 0.
    Json data = Json::object();
    if (dataIt != reply.end() && !dataIt->is_null()) {
      if (!dataIt->is_string()) throw std::invalid_argument("the \"data\" of the CodePay reply is not a JSON text");
      data = _parseObject(dataIt->get<std::string>(), "the \"data\" of the CodePay reply");
    }
    out->message = QString();
    out->terminalIP = QStringLiteral("0.0.0.1");
    out->terminalPort = QStringLiteral("0000");
    out->terminalType = QStringLiteral("codepay");
    out->transactionTime = localTimeText();
    out->transactionNumber = _codepayText(data, "trans_no");
    out->cardNum = _codepayText(data, "cardNum");
    if (const std::optional<QString> type = _codepayText(data, "cardType")) out->cardType = type->toUpper();
    out->totalAmount = _codepayNumber(data, "trans_amount");
    out->tipAmount = _codepayNumber(data, "tip_amount");
    out->taxAmount = 0;
    out->statusID = PaymentResponse::kApproved;
    out->authCode = _codepayText(data, "authCode");
    out->ecrRefNum = _codepayText(data, "trans_no");
    out->transactionType = QStringLiteral("credit");
    return out;
  }
  const QString message = _codepayText(reply, "msg").value_or(QString());
  out->message = message.isEmpty() ? kRefusedWithoutText : message;
  return out;
}
