#include "services/magtek_service/magtek_bridge.h"

#include <QUrl>

#include "local_storage/local_storage.h"
#include "services/http/http_client.h"
#include "services/http/log/log_service.h"
#include "utils/number_text.h"
#include "utils/record_kit.h"
#include "utils/sp_utils.h"

namespace {

qint64 _bridgeDeadline(const QString& key, qint64 fallback) {
  const qint64 ms = SpUtil::getInt(key, fallback);
  return ms > 0 ? ms : fallback;
}

// The client of the bridge's origin and the path of its device resource.
std::pair<std::shared_ptr<HttpClient>, QString> _bridge() {
  const QUrl url(MagtekBridge::url(), QUrl::StrictMode);
  if (!url.isValid() || url.host().isEmpty() || (url.scheme() != u"http" && url.scheme() != u"https"))
    throw HttpError(HttpError::Kind::badAddress, QStringLiteral("The MagTek bridge address is not usable"));
  QString origin = url.scheme() + QStringLiteral("://") + url.host(QUrl::FullyEncoded);
  if (url.port() > 0) origin += u':' + QString::number(url.port());
  QString path = url.path(QUrl::FullyEncoded);
  while (path.endsWith(u'/')) path.chop(1);
  return {HttpClient::create(HttpOptions{
              .storeServerHeaders = false, .acceptance = StatusRule::storeServer, .baseUrl = origin}),
          path};
}

}  // namespace

QString MagtekBridge::url() { return SpUtil::getString(kUrlKey, kDefaultUrl); }

QCoro::Task<QList<QString>> MagtekBridge::getDevices() const {
  const auto [client, path] = _bridge();
  HttpRequest request = HttpRequest::make("GET", path.isEmpty() ? QStringLiteral("/") : path);
  request.header("content-type", "application/json");
  request.timeouts(0, _bridgeDeadline(kDeadlineKey, kDefaultDeadlineMs));
  const HttpResponse response = co_await client->send(std::move(request));
  QList<QString> names;
  if (response.status != 200) co_return names;
  const Json list = response.jsonArray();
  for (const Json& entry : list) {
    if (entry.is_string()) names.append(QString::fromStdString(entry.get<std::string>()));
  }
  co_return names;
}

QCoro::Task<MagtekTransactionResponse> MagtekBridge::requestPayment(double amount) const {
  const auto [client, path] = _bridge();
  Json body = Json::object();
  const std::optional<Json> device = LocalStorage::magtekDevice();
  if (device && device->is_object() && device->contains("name") && (*device)["name"].is_string())
    body["deviceName"] = (*device)["name"];
  else
    body["deviceName"] = nullptr;
  body["amount"] = amount;
  HttpRequest request = HttpRequest::makeJson("POST", path + QStringLiteral("/pay"), body);
  request.timeouts(0, _bridgeDeadline(kPayDeadlineKey, kDefaultPayDeadlineMs));
  LogService::info(QStringLiteral("[Magtek] Card read requested: ") + NumberText::fixed(amount, 2));
  const HttpResponse response = co_await client->send(std::move(request));
  MagtekTransactionResponse reply;
  try {
    reply = rec::readRecordFrom<MagtekTransactionResponse>(response.objectDocument().root());
  } catch (const ApiError&) {
    throw;
  } catch (const std::exception& e) {
    throw ApiBodyError(QStringLiteral("The MagTek bridge answer could not be read: ") + QString::fromUtf8(e.what()));
  }
  // A successful read carries the cryptogram, which stays out of the log.
  LogService::info(reply.isSuccess ? QStringLiteral("[Magtek] Card read succeeded")
                                   : QStringLiteral("[Magtek] Card read failed: ") + LogService::redact(reply.message));
  co_return reply;
}
