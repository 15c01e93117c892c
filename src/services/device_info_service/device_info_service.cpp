#include "services/device_info_service/device_info_service.h"

#include <QSysInfo>

#include "local_storage/local_storage.h"
#include "platform/network_info.h"
#include "utils/error_log.h"

QString DeviceInfoService::getOsVersion() {
  QString text = QSysInfo::prettyProductName() + " " + QSysInfo::kernelVersion();
  text.remove('"');
  return text.trimmed();
}

QCoro::Task<std::optional<QString>> DeviceInfoService::getIpAddress() {
  try {
    const QString stored = LocalStorage::deviceIP();
    if (!stored.isEmpty()) co_return stored;
    const NetworkInfoSource& source = NetworkInfoSource::instance();
    QString found = source.wifiIpAddress();
    if (found.isEmpty()) {
      for (const NetworkInterfaceInfo& iface : source.interfaces()) {
        if (iface.ipv4Addresses.isEmpty()) continue;
        found = iface.ipv4Addresses.first();
        break;
      }
    }
    if (found.isEmpty()) co_return std::nullopt;
    if (!LocalStorage::setDeviceIP(found)) LocalStorage::logNotStored(LocalStorage::Keys::deviceIP);
    co_return found;
  } catch (const std::exception& e) {
    ErrorLog::error(QString("Failed to get ip address. Error: %1 Trace: %2").arg(e.what(), "getIpAddress"));
  }
  co_return std::nullopt;
}

std::optional<QString> DeviceInfoService::getBrand() {
  const QString brand = qEnvironmentVariable("POS_DEVICE_BRAND").trimmed();
  if (brand.isEmpty()) return std::nullopt;
  return brand;
}
