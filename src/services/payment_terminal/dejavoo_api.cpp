#include "services/payment_terminal/dejavoo_api.h"

#include <QUrl>

#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "utils/async/clock.h"
#include "utils/dejavoo_utils/dejavoo_utils.h"
#include "utils/math_utils.h"
#include "utils/number_text.h"

namespace {
const QString kMalformatted = QStringLiteral("Malformatted Payload");

QString _configuredAddress() {
  try {
    const std::optional<PosTerminalSetting> setting = LocalStorage::posTerminalSetting();
    if (setting) return setting->paymentSetting.ipAddress.value_or(QString());
  } catch (const std::exception&) {
    // Unreadable settings: no terminal configured.
  }
  return {};
}

QString _ref(const PaymentTerminalRequest& r) { return r.ecrRefNum.value_or(QString()); }
QString _message(const QString& xml) { return DejavooUtils::getValueFromXml(xml, QStringLiteral("Message")); }
}  // namespace

DejavooApi::DejavooApi() : _ip(_configuredAddress()) {}

QCoro::Task<DejavooApi::Exchange> DejavooApi::_post(QString configured, QString requestText, QString ip, qint64 timeOutS) {
  const QString address = ip.isEmpty() ? configured : ip;
  if (const QString unusable = unusableTerminalAddress(address, QStringLiteral("Dejavoo"), QStringLiteral("Dejavoo payment exception: "));
      !unusable.isEmpty())
    co_return Exchange{.ok = false, .text = unusable};
  const QString host = terminalUrlHost(address);
  auto client = HttpClient::create(HttpOptions{
      .port = kPort,
      .storeServerHeaders = false,
      .acceptance = StatusRule::storeServer,
      .baseUrl = QStringLiteral("http://%1:%2").arg(host).arg(kPort),
  });
  HttpRequest request = HttpRequest::make("POST", QStringLiteral("/cgi.html"));
  // Every character outside the unreserved set percent-encoded (a space as %20, never "+").
  request.rawQuery = QByteArrayLiteral("TerminalTransaction=") + QUrl::toPercentEncoding(requestText);
  request.deadlineMs = timeOutS * 1000;
  try {
    const HttpResponse response = co_await client->send(std::move(request));
    const QString body = QString::fromUtf8(response.body);
    if (response.status == 200) co_return Exchange{.ok = true, .text = body};
    LogService::error(QStringLiteral("Dejavoo payment error: ") + body);
    co_return Exchange{.ok = false, .text = body};
  } catch (const HttpError& e) {
    if (e.kind() == HttpError::Kind::timeout) throw;
    LogService::error(QStringLiteral("Dejavoo payment exception: ") + e.message());
    co_return Exchange{.ok = false, .text = e.message()};
  }
}

QCoro::Task<PaymentResult> DejavooApi::_transaction(QString configured, std::optional<QString> requestText, QString address,
                                                    qint64 timeOutS, QString readerAddress, bool report) {
  if (!requestText) co_return PaymentResult::failure(kMalformatted);
  const Exchange exchange = co_await _post(configured, *requestText, address, timeOutS);
  if (!exchange.ok) co_return PaymentResult::failure(exchange.text);
  const PaymentResponse::Ptr response = report ? DejavooUtils::parseReportResponse(exchange.text, readerAddress)
                                               : DejavooUtils::parsePaymentResponse(exchange.text, readerAddress);
  if (!response) co_return PaymentResult::failure(_message(exchange.text));
  LogService::info(u'[' + (address.isEmpty() ? configured : address) + QStringLiteral("] Returned: ") +
                   response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}

QCoro::Task<PaymentResult> DejavooApi::pay(PaymentTerminalRequest request) {
  LogService::info(u'[' + _ip + QStringLiteral(" - ") + _ref(request) + QStringLiteral("] Payment requested: ") +
                   MathUtils::currencyFormat(request.amount) + QStringLiteral(" & ") +
                   (request.tip ? MathUtils::currencyFormat(*request.tip) : QStringLiteral("null")));
  return _pay(_ip, std::move(request));
}

QCoro::Task<PaymentResult> DejavooApi::_pay(QString configured, PaymentTerminalRequest request) {
  const std::optional<QString> sale = DejavooUtils::getSaleString(request);
  if (!sale) co_return PaymentResult::failure(kMalformatted);

  const PaymentResult earlier = co_await _getTransaction(configured, _ref(request));
  if (earlier.isSuccess && earlier.response) {
    LogService::info(u'[' + configured + QStringLiteral("] Duplicate: ") + earlier.response->authCode.value_or(QString()));
    earlier.response->statusID = 0;
    co_return PaymentResult::success(earlier.response);
  }
  co_await Clock::instance().sleep(kSaleDelayMs);
  co_return co_await _transaction(configured, sale, configured, kSaleLimitS, configured, false);
}

QCoro::Task<PaymentResult> DejavooApi::getTransaction(QString ecrRefNum) { return _getTransaction(_ip, std::move(ecrRefNum)); }

QCoro::Task<PaymentResult> DejavooApi::_getTransaction(QString configured, QString ecrRefNum) {
  const std::optional<QString> status = DejavooUtils::getStatusString(ecrRefNum);
  if (!status) co_return PaymentResult::failure(kMalformatted);
  const Exchange exchange = co_await _post(configured, *status, configured, kStatusLimitS);
  if (!exchange.ok) co_return PaymentResult::failure(exchange.text);
  const PaymentResponse::Ptr response = DejavooUtils::parsePaymentResponse(exchange.text, QString());
  if (!response) co_return PaymentResult::failure(_message(exchange.text));
  co_return PaymentResult::success(response);
}

QCoro::Task<PaymentResult> DejavooApi::voidTransaction(PaymentTerminalRequest request) {
  const QString address = request.terminalIP.value_or(QString());
  LogService::info(u'[' + address + QStringLiteral("] Void requested: ") + _ref(request));
  return _transaction(_ip, DejavooUtils::getVoidString(request), address, kStatusLimitS, address, false);
}

QCoro::Task<PaymentResult> DejavooApi::ccRefund(PaymentTerminalRequest request) {
  LogService::info(u'[' + _ip + QStringLiteral("] Refund requested: ") + NumberText::shortest(request.amount));
  return _transaction(_ip, DejavooUtils::getReturnString(request), _ip, kSaleLimitS, _ip, false);
}

QCoro::Task<PaymentResult> DejavooApi::tipAdjust(PaymentTerminalRequest request) {
  const QString address = request.terminalIP.value_or(QString());
  LogService::info(u'[' + address + QStringLiteral(" - ") + _ref(request) + QStringLiteral("] Tip Adjust requested: ") +
                   NumberText::shortest(request.tip.value_or(0)));
  return _transaction(_ip, DejavooUtils::getTipAdjustString(request), address, kStatusLimitS, address, false);
}

QCoro::Task<PaymentResult> DejavooApi::batchClose(QString terminalAddress) {
  LogService::info(u'[' + terminalAddress + QStringLiteral("] Batch requested"));
  return _transaction(_ip, DejavooUtils::getSettleString(), terminalAddress, kBatchLimitS, terminalAddress, false);
}

QCoro::Task<PaymentResult> DejavooApi::getReport(QString terminalAddress) {
  LogService::info(u'[' + terminalAddress + QStringLiteral("] Report requested"));
  return _transaction(_ip, DejavooUtils::getReportString(), terminalAddress, kBatchLimitS, terminalAddress, true);
}

QCoro::Task<PaymentResult> DejavooApi::getEbtBalance(PaymentTerminalRequest request) {
  return _ebtBalance(_ip, std::move(request));
}

QCoro::Task<PaymentResult> DejavooApi::_ebtBalance(QString configured, PaymentTerminalRequest request) {
  if (!request.hasValidEbtType()) {
    auto response = std::make_shared<PaymentResponse>();
    response->isSuccess = false;
    response->message = QStringLiteral("Invalid EBT Type");
    co_return PaymentResult::failure(QString(), response);
  }
  LogService::info(u'[' + configured + QStringLiteral(" - ") + _ref(request) + QStringLiteral("] EBT Balance requested"));
  const std::optional<QString> text = DejavooUtils::getEbtBalanceString(request);
  if (!text) co_return PaymentResult::failure(kMalformatted);
  const Exchange exchange = co_await _post(configured, *text, configured, kSaleLimitS);
  if (!exchange.ok) {
    auto response = std::make_shared<PaymentResponse>();
    response->isSuccess = false;
    response->message = exchange.text;
    co_return PaymentResult::failure(QString(), response);
  }
  const PaymentResponse::Ptr response = DejavooUtils::parseEbtBalanceResponse(exchange.text);
  LogService::info(u'[' + configured + QStringLiteral("] Returned: ") + response->authCode.value_or(QString()));
  co_return PaymentResult::success(response);
}
