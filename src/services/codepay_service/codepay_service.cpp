/*
 * Runs card sales and refunds on the terminal and turns its normalised JSON replies into
 * PaymentResults. Both operations take one path: read the stored address, send through the shared
 * ECRHubWsClient, wait, and map the reply with _parsePaymentResponse. The message of the mapped
 * response decides the outcome: empty means approved, other text is the reason for refusal. The
 * client outlives a single payment, so an answer to a sale already given up comes in through the
 * lateReply callback, which is set when the client is made.
 */
#include "services/codepay_service/codepay_service.h"

#include <QCoreApplication>
#include <QPointer>

#include "extensions/double_extension.h"
#include "local_storage/local_storage.h"
#include "services/codepay_service/ecr_hub_ws_client.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/http/log/log_service.h"
#include "utils/codepay_utils/codepay_utils.h"
#include "utils/json.h"
#include "utils/number_text.h"

namespace {

// The QPointer turns null when the client is destroyed, by its parent or by resetForTesting, so
// _wsClient makes a new one instead of returning a dangling reference.
QPointer<ECRHubWsClient>& _client() {
  static QPointer<ECRHubWsClient> client;
  return client;
}

// Missing settings and a missing address both give an empty text, which pay and refund refuse
// before they touch the client.
QString _terminalIp() {
  const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
  return setting ? setting->paymentSetting.ipAddress.value_or(QString()) : QString();
}

// Rounds first, then writes two decimals, so 12.5 is sent and logged as "12.50".
QString _money(double dollars) { return NumberText::fixed(DoubleExtension::roundToPrecision(dollars), 2); }

// Keeps absent apart from empty: a missing key, a JSON null or a number gives nullopt, while ""
// gives an empty text.
std::optional<QString> _text(const Json& map, const char* key) {
  const auto it = map.find(key);
  if (it == map.end() || !it->is_string()) return std::nullopt;
  return QString::fromStdString(it->get<std::string>());
}

}  // namespace

ECRHubWsClient& CodepayService::_wsClient() {
  if (!_client()) {
    _client() = new ECRHubWsClient(QCoreApplication::instance());
    // Set together with the client, so a replacement client gets the callback too.
    _client()->lateReply = [](const QString& merchantOrderNo, const Json& normalized) {
      // The amounts asked for are not known here, so a late approval that carries no amounts is
      // recorded with zeros.
      const PaymentResponse::Ptr response = _parsePaymentResponse(normalized, 0, 0);
      if (!response->message.value_or(QString()).isEmpty()) return;  // a late refusal changes nothing
      reportLateSaleAnswer(QStringLiteral("codepay"), merchantOrderNo, *response);
    };
  }
  return *_client();
}

void CodepayService::resetForTesting() { delete _client().data(); }

PaymentResponse::Ptr CodepayService::_parsePaymentResponse(const Json& normalized, double requestedTotal,
                                                           double requestedTip) {
  auto out = std::make_shared<PaymentResponse>();
  // A missing "resultCode" is nullopt, which differs from "000", so an incomplete reply counts as
  // refused.
  if (_text(normalized, "resultCode") != QStringLiteral("000")) {
    const QString message = _text(normalized, "resultTxt").value_or(QString());
    // A refusal must never leave with an empty message, because callers read an empty one as
    // approval.
    out->message = message.isEmpty() ? QStringLiteral("Unknown error") : message;
    return out;
  }
  // The key is checked before operator[], which on a const Json requires it to exist.
  const bool hasAmounts = normalized.contains("totalAmount") && normalized["totalAmount"].is_number();
  const double total = hasAmounts ? normalized["totalAmount"].get<double>() : requestedTotal;
  // The requested tip stands in only when the total is the requested one too. With a reported
  // total of 20, no reported tip and a requested tip of 3, using the 3 would record a sale of 17
  // instead of 20.
  const double tip = normalized.contains("tipAmount") && normalized["tipAmount"].is_number()
                         ? normalized["tipAmount"].get<double>()
                         : (hasAmounts ? 0 : requestedTip);
  out->message = QString();
  // Fixed texts, not the address and port the request went to.
  out->terminalIP = QStringLiteral("0.0.0.1");
  out->terminalPort = QStringLiteral("0000");
  out->terminalType = QStringLiteral("codepay");
  out->transactionTime = CodepayUtils::localTimeText();
  out->transactionNumber = _text(normalized, "transactionNumber");
  out->cardNum = _text(normalized, "cardNum");
  if (const std::optional<QString> type = _text(normalized, "cardType")) out->cardType = type->toUpper();
  out->totalAmount = total;
  out->tipAmount = tip;
  out->taxAmount = 0;
  // The total includes the tip: 23 with a tip of 3 gives a sale amount of 20.
  out->saleAmount = total - tip;
  out->statusID = PaymentResponse::kApproved;
  out->authCode = _text(normalized, "authCode");
  // Repeats the terminal's transaction number; the merchant order number sent with the request is
  // not kept here.
  out->ecrRefNum = _text(normalized, "transactionNumber");
  out->transactionType = QStringLiteral("credit");
  // CodepayApi::batchClose takes its merchant from text in this form, so the prefix must stay the
  // same in both places.
  out->additionalInfo = QStringLiteral("merchantNo=") + _text(normalized, "merchantNo").value_or(QString());
  out->signature = _text(normalized, "signature");
  return out;
}

QCoro::Task<PaymentResult> CodepayService::pay(PaymentTerminalRequest request) const {
  const QString ip = _terminalIp();
  if (ip.isEmpty()) co_return PaymentResult::failure(kNoAddress);
  const double tip = request.tip.value_or(0);
  LogService::info(QStringLiteral("[Codepay - %1] Sale requested: %2, tip %3")
                       .arg(request.ecrRefNum.value_or(QString()), _money(request.amount), _money(tip)));
  // Amount and tip travel as separate texts, the amount without the tip.
  const Json reply = co_await _wsClient().sale(request.ecrRefNum.value_or(QString()), ip, request.requestSignature,
                                               request.requestTip, _money(request.amount), _money(tip));
  // No reply in time, or the connection went after the sale was sent: the card may be charged.
  if (reply.is_object() && reply.value("unconfirmed", false)) co_return PaymentResult::notConfirmed();
  // The fallback total adds the tip: 20 asked with a tip of 3 gives 23, from which the parser
  // takes the 3 off again.
  PaymentResponse::Ptr response = _parsePaymentResponse(reply, request.amount + tip, tip);
  if (!response->message.value_or(QString()).isEmpty()) co_return PaymentResult::failure(*response->message);
  LogService::info(QStringLiteral("[Codepay] transaction response: ") + response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}

QCoro::Task<PaymentResult> CodepayService::refund(PaymentTerminalRequest request) const {
  const QString ip = _terminalIp();
  if (ip.isEmpty()) co_return PaymentResult::failure(kNoAddress);
  LogService::info(QStringLiteral("[Codepay - %1] Refund requested: %2")
                       .arg(request.ecrRefNum.value_or(QString()), _money(request.amount)));
  const Json reply = co_await _wsClient().refund(request.ecrRefNum.value_or(QString()), ip, request.requestSignature,
                                                 _money(request.amount));
  // A refund is sent without a tip, so an approval without amounts records the whole amount as the
  // sale amount.
  PaymentResponse::Ptr response = _parsePaymentResponse(reply, request.amount, 0);
  if (!response->message.value_or(QString()).isEmpty()) co_return PaymentResult::failure(*response->message);
  LogService::info(QStringLiteral("[Codepay] refund response: ") + response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}
