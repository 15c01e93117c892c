#include "services/spin_api/spin_api.h"

#include "local_storage/local_storage.h"
#include "models/dto/spin/spin_request.h"
#include "models/dto/spin/spin_response.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "utils/flavor_utils.h"
#include "utils/number_text.h"
#include "utils/record_kit.h"
#include "utils/sp_utils.h"

namespace {

const QString kPath = QStringLiteral("/spin/v1/");

qint64 _deadline(const QString& key, qint64 fallback) {
  const qint64 ms = SpUtil::getInt(key, fallback);
  return ms > 0 ? ms : fallback;
}

qint64 _saleDeadline() { return _deadline(SPinApi::kSaleDeadlineKey, SPinApi::kDefaultSaleDeadlineMs); }
qint64 _otherDeadline() { return _deadline(SPinApi::kDeadlineKey, SPinApi::kDefaultDeadlineMs); }

QString _cents(double dollars) { return SPinFollowUpRequest::centsText(dollars); }

QString _tpnOf(const PaymentTerminalRequest& r) { return r.hsn.value_or(QString()); }

SPinFollowUpRequest _followUp(const PaymentTerminalRequest& r) {
  SPinFollowUpRequest body;
  body.tpn = _tpnOf(r);
  body.referenceNumber = r.ecrRefNum;
  body.amount = _cents(r.amount);
  body.requestSignature = r.requestSignature;
  return body;
}

SPinSaleRequest _sale(const PaymentTerminalRequest& r, double amount) {
  SPinSaleRequest body;
  body.tpn = _tpnOf(r);
  body.referenceNumber = r.ecrRefNum;
  body.amount = _cents(amount);
  body.requestSignature = r.requestSignature;
  body.tip = _cents(r.tip.value_or(0));
  return body;
}

// The reply body as text: a JSON string's value, a body that is not JSON, or the JSON text.
QString _bodyText(const HttpResponse& response) {
  if (const std::optional<QString> text = response.bodyText()) return *text;
  return QString::fromUtf8(response.body);
}

}  // namespace

QString SPinApi::apiUrl() {
  QString base = FlavorUtils::getCorvaneBaseUrl();
  while (base.endsWith(u'/')) base.chop(1);
  return base + kPath;
}

QCoro::Task<PaymentResult> SPinApi::pay(PaymentTerminalRequest request) const {
  if (_tpnOf(request).isEmpty()) co_return PaymentResult::failure(kMissingTpn);
  const double tip = request.tip.value_or(0);
  LogService::info(QStringLiteral("[SPin - %1] Sale requested: %2, tip %3")
                       .arg(request.ecrRefNum.value_or(QString()), NumberText::fixed(request.amount, 2),
                            NumberText::fixed(tip, 2)));
  try {
    co_return co_await _post(QStringLiteral("payment/sale"), _sale(request, request.amount + tip).toJson(),
                             _tpnOf(request), kPaymentFallback, _saleDeadline());
  } catch (const HttpError& e) {
    if (e.kind() != HttpError::Kind::timeout) throw;
  }
  // The back-end may still have the terminal approve it: not confirmed, never declined.
  LogService::error(QStringLiteral("[SPin - %1] Sale not confirmed within its deadline")
                        .arg(request.ecrRefNum.value_or(QString())));
  co_return PaymentResult::notConfirmed();
}

QCoro::Task<PaymentResult> SPinApi::voidTransaction(PaymentTerminalRequest request) const {
  if (_tpnOf(request).isEmpty()) co_return PaymentResult::failure(kMissingTpn);
  LogService::info(QStringLiteral("[SPin - %1] Void requested: %2")
                       .arg(request.ecrRefNum.value_or(QString()), NumberText::fixed(request.amount, 2)));
  co_return co_await _post(QStringLiteral("payment/void"), _followUp(request).toJson(), _tpnOf(request),
                           kVoidFallback, _otherDeadline());
}

QCoro::Task<PaymentResult> SPinApi::refund(PaymentTerminalRequest request) const {
  if (_tpnOf(request).isEmpty()) co_return PaymentResult::failure(kMissingTpn);
  LogService::info(QStringLiteral("[SPin - %1] Return requested: %2")
                       .arg(request.ecrRefNum.value_or(QString()), NumberText::fixed(request.amount, 2)));
  co_return co_await _post(QStringLiteral("payment/return"), _followUp(request).toJson(), _tpnOf(request),
                           kVoidFallback, _otherDeadline());
}

QCoro::Task<PaymentResult> SPinApi::adjust(PaymentTerminalRequest request) const {
  if (_tpnOf(request).isEmpty()) co_return PaymentResult::failure(kMissingTpn);
  LogService::info(QStringLiteral("[SPin - %1] Tip Adjust requested: %2")
                       .arg(request.ecrRefNum.value_or(QString()), NumberText::fixed(request.tip.value_or(0), 2)));
  co_return co_await _post(QStringLiteral("payment/adjust"), _sale(request, request.amount).toJson(),
                           _tpnOf(request), kVoidFallback, _otherDeadline());
}

QCoro::Task<PaymentResult> SPinApi::batch(QString tpn) const {
  LogService::info(QStringLiteral("[SPin] Batch requested"));
  SPinBaseRequest body;
  body.tpn = tpn;
  co_return co_await _post(QStringLiteral("payment/settle"), body.toJson(), tpn, kVoidFallback, _otherDeadline());
}

QCoro::Task<PaymentResult> SPinApi::_post(QString operation, Json body, QString tpn, QString fallback,
                                          qint64 deadlineMs) {
  // The host and the branch are read for every request, so a change of either takes effect at once.
  QString base = FlavorUtils::getCorvaneBaseUrl();
  while (base.endsWith(u'/')) base.chop(1);
  const auto client = HttpClient::create(HttpOptions{
      .storeServerHeaders = false, .acceptance = StatusRule::storeServer, .baseUrl = base});
  HttpRequest request = HttpRequest::makeJson("POST", kPath + operation, body);
  request.header("branch_id", LocalStorage::branchId().toUtf8());
  request.timeouts(0, deadlineMs);

  const HttpResponse response = co_await client->send(std::move(request));
  if (response.status != 200) {
    QString text = _bodyText(response);
    LogService::error(QStringLiteral("[SPin] %1 refused with status %2").arg(operation).arg(response.status));
    co_return PaymentResult::failure(text.isEmpty() ? fallback : text);
  }
  SPinResponse reply;
  try {
    reply = rec::readRecordFrom<SPinResponse>(response.objectDocument().root());
  } catch (const ApiError&) {
    throw;
  } catch (const std::exception& e) {
    throw ApiBodyError(QStringLiteral("The SPIn reply to %1 could not be read: %2").arg(operation, QString::fromUtf8(e.what())));
  }
  if (!reply.generalResponse.isSuccess()) {
    LogService::info(QStringLiteral("[SPin] %1 declined: %2").arg(operation, reply.generalResponse.detailedMessage));
    co_return PaymentResult::failure(reply.generalResponse.detailedMessage);
  }
  PaymentResponse::Ptr converted = reply.toPaymentResponse(tpn);
  LogService::info(QStringLiteral("[SPin] %1 response: %2").arg(operation, converted->authCode.value_or(QString())));
  co_return PaymentResult::success(converted);
}
