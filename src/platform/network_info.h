#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

// One network interface as the device services see it.
struct NetworkInterfaceInfo {
  QString name;
  QStringList ipv4Addresses;  // in the order the system lists them
};

// Where the device services learn this machine's addresses. The desktop source
// reads the system's interfaces; tests install a fixed list of loopback addresses.
class NetworkInfoSource {
 public:
  virtual ~NetworkInfoSource() = default;
  // The Wi-Fi address the platform reports, or empty when it has none.
  virtual QString wifiIpAddress() const = 0;
  // The Wi-Fi network's gateway the platform reports, or empty when it has none.
  virtual QString wifiGateway() const = 0;
  // Interfaces that are up, with their IPv4 addresses; loopback ones left out.
  virtual QList<NetworkInterfaceInfo> interfaces() const = 0;

  // The source in use: the installed one or the desktop one.
  static NetworkInfoSource& instance();
  // Replaces the source (nullptr restores the desktop one).
  static void install(std::shared_ptr<NetworkInfoSource> source);
};

class DesktopNetworkInfoSource : public NetworkInfoSource {
 public:
  QString wifiIpAddress() const override { return {}; }
  QString wifiGateway() const override { return {}; }
  QList<NetworkInterfaceInfo> interfaces() const override;
};

// Fixed answers, for tests.
class FixedNetworkInfoSource : public NetworkInfoSource {
 public:
  explicit FixedNetworkInfoSource(QList<NetworkInterfaceInfo> list, QString wifi = {}, QString gateway = {})
      : _list(std::move(list)), _wifi(std::move(wifi)), _gateway(std::move(gateway)) {}
  QString wifiIpAddress() const override {
    ++asked.address;
    return _wifi;
  }
  QString wifiGateway() const override {
    ++asked.gateway;
    return _gateway;
  }
  // How often each was read.
  struct Asked {
    int address = 0;
    int gateway = 0;
  };
  mutable Asked asked;
  QList<NetworkInterfaceInfo> interfaces() const override { return _list; }

 private:
  QList<NetworkInterfaceInfo> _list;
  QString _wifi;
  QString _gateway;
};
