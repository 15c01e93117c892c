#include "services/send_e_receipt/send_e_receipt.h"

#include <QUrl>

#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"

QString SendEReceipt::endpoint() {
  if (FlavorUtils::isUAT()) return FlavorUtils::getCorvaneBaseUrl() + QStringLiteral("/receipt/api/receipt/send");
  const QString fromEnv = qEnvironmentVariable("POS_ERECEIPT_BASE_URL");
  return (fromEnv.isEmpty() ? kProductionBaseUrl : fromEnv) + QStringLiteral("/api/receipt/send");
}

QString SendEReceipt::destinationFor(const QString& destination, const QString& sendType) {
  if (sendType == u"email") return destination;
  QString out = destination;
  out.remove(u'-').remove(u'(').remove(u')');
  return out;
}

QCoro::Task<> SendEReceipt::send(const QString& destination, const QString& sendType, const QString& orderId) {
  const std::optional<Branch> branch = LocalStorage::branch();
  const QString branchId = branch ? branch->id.value_or(QString()) : QString();
  if (branchId.isEmpty()) throw ApiError(QStringLiteral("No branch is stored"));

  const QUrl url(endpoint());
  QUrl base = url.adjusted(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment);
  auto client = HttpClient::create(HttpOptions{.storeServerHeaders = false,
                                               .acceptance = StatusRule::successOnly,
                                               .baseUrl = base.toString(QUrl::FullyEncoded)});
  const Json body{{"branchID", branchId.toStdString()},
                  {"orderID", orderId.toStdString()},
                  {"sendType", sendType.toStdString()},
                  {"destination", destinationFor(destination, sendType).toStdString()}};
  co_await client->send(HttpRequest::makeJson("POST", url.path(QUrl::FullyEncoded), body));
}
