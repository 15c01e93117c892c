/*
 * Chooses the source of network addresses and reads the desktop's from Qt, keeping only interfaces
 * that can be used from outside this machine.
 */
#include "platform/network_info.h"

#include <QNetworkInterface>

namespace {
std::shared_ptr<NetworkInfoSource> _installed;
}

NetworkInfoSource& NetworkInfoSource::instance() {
  static DesktopNetworkInfoSource desktop;
  // The reference to an installed source is good only while that source stays installed or is
  // owned elsewhere, so callers should not keep it.
  return _installed ? *_installed : desktop;
}

void NetworkInfoSource::install(std::shared_ptr<NetworkInfoSource> source) {
  _installed = std::move(source);
}

QList<NetworkInterfaceInfo> DesktopNetworkInfoSource::interfaces() const {
  QList<NetworkInterfaceInfo> out;
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces()) {
    const auto flags = iface.flags();
    if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
      continue;
    NetworkInterfaceInfo info{iface.name(), {}};
    for (const QNetworkAddressEntry& entry : iface.addressEntries()) {
      const QHostAddress ip = entry.ip();
      if (ip.protocol() == QAbstractSocket::IPv4Protocol && !ip.isLoopback())
        info.ipv4Addresses.append(ip.toString());
    }
    // An interface with only IPv6 addresses ends up with an empty list and is left out.
    if (!info.ipv4Addresses.isEmpty()) out.append(info);
  }
  return out;
}
