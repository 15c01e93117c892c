#include "services/discover_ip_service/store_server_discovery.h"

#include <QDebug>

#include "extensions/string_extension.h"
#include "services/discover_ip_service/discover_ip_service.h"
#include "utils/log_categories.h"

namespace {
int& _portSetting() {
  static int port = StoreServerDiscovery::kStoreServerPort;
  return port;
}
}  // namespace

StoreServerDiscovery::StoreServerDiscovery(QObject* parent) : QObject(parent) {}

int StoreServerDiscovery::port() { return _portSetting(); }

void StoreServerDiscovery::setPort(int port) { _portSetting() = port > 0 ? port : kStoreServerPort; }

bool StoreServerDiscovery::refresh() {
  _servers.clear();
  auto* scan = new DiscoverIpService(port(), kProbeTimeoutMs, this);
  connect(scan, &DiscoverIpService::found, this, [this](const QString& host, bool reachable) {
    if (!reachable || !StringExtension::isIpAddress(host) || _servers.contains(host)) return;
    _servers.append(host);
    emit serverFound(host);
  });
  connect(scan, &DiscoverIpService::finished, this, [this, scan] {
    --_running;
    scan->deleteLater();
    emit scanFinished();
  });
  if (!scan->start()) {
    qCDebug(lcServices).noquote() << "ping network error: " + scan->lastError();
    scan->deleteLater();
    return false;
  }
  ++_running;
  return true;
}
