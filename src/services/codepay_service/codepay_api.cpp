#include "services/codepay_service/codepay_api.h"

#include "models/dto/codepay/codepay_key.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "utils/codepay_utils/codepay_utils.h"
#include "utils/json.h"
#include "utils/number_text.h"
#include "utils/sp_utils.h"
#include "utils/json_text.h"

namespace {

const QString kRoot = QStringLiteral("/api/payments/");

QString _codepayBodyText(const HttpResponse& response) {
  if (const std::optional<QString> text = response.bodyText()) return *text;
  return QString::fromUtf8(response.body);
}

// What a log line may say of a reply: its "msg", never the whole body.
QString _logged(const QString& replyText) {
  try {
    const QByteArray bytes = replyText.toUtf8();
    const Json reply = parseJsonText(bytes.constData(), bytes.constData() + bytes.size());
    if (reply.is_object()) {
      const auto it = reply.find("msg");
      if (it != reply.end() && it->is_string()) return LogService::redact(QString::fromStdString(it->get<std::string>()));
      return QStringLiteral("(no message)");
    }
  } catch (const std::exception&) {
  }
  return LogService::redact(replyText.left(200));
}

}  // namespace

Json CodepayApi::_buildRequestBody(CodepayRequest request) {
  request.sign.reset();
  request.sign = CodepayUtils::rsaSign(request.signingText());
  return request.toJson();
}

QCoro::Task<std::pair<bool, QString>> CodepayApi::_post(QString path, CodepayRequest request) {
  Json body;
  try {
    body = _buildRequestBody(std::move(request));
  } catch (const CodepayKeyError& e) {
    const QString message = QString::fromUtf8(e.what());
    LogService::error(QStringLiteral("Codepay payment exception API path %1: %2").arg(path, message));
    co_return std::pair<bool, QString>{false, message};
  }
  try {
    const auto client = HttpClient::create(HttpOptions{.storeServerHeaders = false,
                                                       .acceptance = StatusRule::successOnly,
                                                       .baseUrl = QStringLiteral("https://") + CodepayUtils::cloudHost()});
    HttpRequest http = HttpRequest::makeJson("POST", kRoot + path, body);
    const qint64 deadline = SpUtil::getInt(kDeadlineKey, kDefaultDeadlineMs);
    http.timeouts(0, deadline > 0 ? deadline : kDefaultDeadlineMs);
    const HttpResponse response = co_await client->send(std::move(http));
    if (response.status == 200) {
      LogService::info(QStringLiteral("Codepay payment success API path ") + path);
      co_return std::pair<bool, QString>{true, QString::fromUtf8(response.body)};
    }
    const QString text = _codepayBodyText(response);
    LogService::error(QStringLiteral("Codepay payment error API path %1: HTTP %2 %3").arg(path).arg(response.status).arg(_logged(text)));
    co_return std::pair<bool, QString>{false, text};
  } catch (const HttpError& e) {
    const QString message = e.response() ? _codepayBodyText(*e.response()) : e.message();
    LogService::error(QStringLiteral("Codepay payment exception API path %1: %2")
                          .arg(path, e.response() ? QStringLiteral("HTTP %1 %2").arg(e.status()).arg(_logged(message)) : message));
    co_return std::pair<bool, QString>{false, message};
  }
}

QCoro::Task<PaymentResult> CodepayApi::voidTransaction(PaymentTerminalRequest request) const {
  const QString transaction = request.transactionNum.value_or(QString());
  LogService::info(QStringLiteral("[Codepay] Void requested: ") + transaction);
  CodepayRequest body;
  body.app_id = CodepayUtils::appId();
  body.merchant_order_no = CodepayRequest::newMerchantOrderNo();
  body.trans_no = transaction;
  const auto [ok, text] = co_await _post(QStringLiteral("cancel"), std::move(body));
  if (!ok) co_return PaymentResult::failure(text);
  PaymentResponse::Ptr response = CodepayUtils::parsePaymentResponse(text);
  if (!response->message.value_or(QString()).isEmpty()) co_return PaymentResult::failure(*response->message);
  LogService::info(QStringLiteral("[Codepay] void response: ") + response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}

QCoro::Task<PaymentResult> CodepayApi::tipAdjust(PaymentTerminalRequest request) const {
  const QString transaction = request.transactionNum.value_or(QString());
  LogService::info(QStringLiteral("[Codepay - %1] Tip Adjust requested: %2")
                       .arg(transaction, NumberText::shortest(request.tip.value_or(0))));
  CodepayRequest body;
  body.app_id = CodepayUtils::appId();
  body.trans_no = transaction;
  body.tip_amount = request.tip.value_or(0);
  const auto [ok, text] = co_await _post(QStringLiteral("tip-adjustment"), std::move(body));
  if (!ok) co_return PaymentResult::failure(text);
  PaymentResponse::Ptr response = CodepayUtils::parsePaymentResponse(text);
  if (!response->message.value_or(QString()).isEmpty()) co_return PaymentResult::failure(*response->message);
  LogService::info(QStringLiteral("[Codepay] tip adjust response: ") + response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}

QCoro::Task<PaymentResult> CodepayApi::batchClose(QString additionalInfo) const {
  LogService::info(QStringLiteral("[Codepay] Batch requested ") + additionalInfo);
  CodepayRequest body;
  body.app_id = CodepayUtils::appId();
  body.merchant_no = CodepayRequest::merchantNoFrom(additionalInfo);
  const auto [ok, text] = co_await _post(QStringLiteral("batch-close"), std::move(body));
  if (!ok) {
    LogService::error(QStringLiteral("[Codepay] batch close response error: ") + _logged(text));
    co_return PaymentResult::failure(text);
  }
  PaymentResponse::Ptr response = CodepayUtils::parsePaymentResponse(text);
  if (!response->message.value_or(QString()).isEmpty()) {
    LogService::error(QStringLiteral("[Codepay] batch close message error: ") + *response->message);
    co_return PaymentResult::failure(*response->message);
  }
  LogService::info(QStringLiteral("[Codepay] batch close response: success"));
  co_return PaymentResult::success(response);
}
