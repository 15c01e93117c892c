#include "services/ostrel_service/ostrel_service.h"
#include "utils/json_text.h"

#include <QCoreApplication>
#include <QDebug>

#include "local_storage/local_storage.h"
#include "services/device_info_service/device_info_service.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/log_categories.h"

namespace {
std::shared_ptr<HttpClient> _client() {
  return HttpClient::create(HttpOptions{
      .storeServerHeaders = false, .acceptance = StatusRule::storeServer, .baseUrl = FlavorUtils::getOstrelBaseUrl()});
}

HttpRequest& _readHeaders(HttpRequest& r) {
  return r.header("content-type", "application/json")
      .header("company_id", LocalStorage::companyId().toUtf8())
      .header("branch_id", LocalStorage::branchId().toUtf8());
}

// Status 200 with "code" the number 0; the reply object then.
std::optional<Json> _accepted(const std::optional<HttpResponse>& response) {
  if (!response || response->status != 200) return std::nullopt;
  Json body = parseJsonTextOrDiscarded(response->body.constData(), response->body.constData() + response->body.size());
  if (body.is_discarded() || !body.is_object() || !body.contains("code")) return std::nullopt;
  const Json& code = body["code"];
  if (!code.is_number() || code.get<double>() != 0.0) return std::nullopt;
  return body;
}
}  // namespace

QString OstrelService::productType(const QString& posMode) {
  if (posMode == u"kiosk") return QStringLiteral("Kiosk");
  if (posMode == u"handpos") return QStringLiteral("ZeviDIR");
  if (posMode == u"tablet_order") return QStringLiteral("Tablet Order");
  if (posMode == u"pos") return QStringLiteral("POS");
  return QStringLiteral("Unknown Product");
}

QCoro::Task<DeviceInfo::Ptr> OstrelService::thisDevice() {
  const QString version = QCoreApplication::applicationVersion();
  const QString mode = LocalStorage::posMode();
  const std::optional<QString> ip = co_await DeviceInfoService::getIpAddress();
  co_return std::make_shared<DeviceInfo>(DeviceInfo{
      .companyId = LocalStorage::companyId(),
      .branchId = LocalStorage::branchId(),
      .macAddress = QStringLiteral("N/A"),
      .productType = productType(mode),
      .terminalName = LocalStorage::terminalName(),
      .deviceId = LocalStorage::deviceId(),
      .version = version,
      .osVersion = DeviceInfoService::getOsVersion(),
      .ipAddress = ip && !ip->isEmpty() ? *ip : QStringLiteral("N/A"),
  });
}

QCoro::Task<bool> OstrelService::registerDevice() {
  qCDebug(lcServices).noquote() << "Register device called!";
  try {
    const std::optional<HttpResponse> response = co_await _post(co_await thisDevice());
    co_return _accepted(response).has_value();
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "device registration failed:" << e.what();
  }
  co_return false;
}

QCoro::Task<QList<DeviceInfo::Ptr>> OstrelService::getDevices() {
  qCDebug(lcServices).noquote() << "Get devices called!";
  QList<DeviceInfo::Ptr> out;
  try {
    const std::optional<Json> body = _accepted(co_await _get("pos/device-info/" + pathSegment(LocalStorage::branchId())));
    if (!body || !body->contains("data") || !(*body)["data"].is_array()) co_return out;
    for (const Json& entry : (*body)["data"]) out.append(DeviceInfo::fromJson(entry));
    co_return out;
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "device list failed:" << e.what();
  }
  co_return QList<DeviceInfo::Ptr>();
}

QCoro::Task<std::optional<HttpResponse>> OstrelService::_post(DeviceInfo::Ptr info) {
  try {
    auto client = _client();
    qCDebug(lcServices).noquote() << "POST: " + client->baseUrl() + kRoot + "pos/device-info";
    HttpRequest request = HttpRequest::makeJson("POST", kRoot + "pos/device-info", info->toJson());
    _readHeaders(request).header("device_type", "Service");
    co_return co_await client->send(std::move(request));
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "Ostrel request failed:" << e.what();
  }
  co_return std::nullopt;
}

QCoro::Task<std::optional<HttpResponse>> OstrelService::_get(const QString& subPath) {
  try {
    HttpRequest request = HttpRequest::make("GET", kRoot + subPath);
    _readHeaders(request);
    co_return co_await _client()->send(std::move(request));
  } catch (const std::exception& e) {
    qCDebug(lcServices).noquote() << "Ostrel request failed:" << e.what();
  }
  co_return std::nullopt;
}
