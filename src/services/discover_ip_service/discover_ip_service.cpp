#include "services/discover_ip_service/discover_ip_service.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpSocket>
#include <memory>
#include <QCoro/QCoroSignal>
#include <stdexcept>

#include "extensions/string_extension.h"
#include "platform/network_info.h"
#include "utils/async/clock.h"

DiscoverIpService::DiscoverIpService(int port, int timeoutMs, QObject* parent)
    : QObject(parent), _port(port), _timeoutMs(timeoutMs) {}

DiscoverIpService::~DiscoverIpService() = default;

QString DiscoverIpService::prefixOf(const QString& address) {
  if (!StringExtension::isIpAddress(address)) return {};
  QHostAddress host(address);
  if (host.protocol() != QAbstractSocket::IPv4Protocol) return {};
  return address.left(address.lastIndexOf('.'));
}

QString DiscoverIpService::scanAddress() {
  // The network source leaves loopback interfaces out; a link-local address (169.254.0.0/16,
  // no DHCP answer) is no network to scan either, so such an interface is passed over.
  for (const NetworkInterfaceInfo& iface : NetworkInfoSource::instance().interfaces()) {
    for (const QString& address : iface.ipv4Addresses) {
      if (!QHostAddress(address).isLinkLocal()) return address;
    }
  }
  return {};
}

bool DiscoverIpService::start() {
  const QString first = scanAddress();
  _prefix = prefixOf(first);
  if (_prefix.isEmpty()) {
    const QString reason = first.isEmpty() ? "no network interface with an address" : "not an IPv4 address: " + first;
    _lastError = reason;
    QMetaObject::invokeMethod(this, [this, reason] { emit failed(reason); }, Qt::QueuedConnection);
    return false;
  }
  _pending = 255;
  for (int n = 1; n <= 255; ++n) _attempt(_prefix + "." + QString::number(n));
  return true;
}

void DiscoverIpService::_attempt(const QString& host) {
  auto* socket = new QTcpSocket(this);
  Clock::instance().singleShot(_timeoutMs, socket, [this, socket, host] { _settle(socket, host, false); });
  connect(socket, &QTcpSocket::connected, this, [this, socket, host] { _settle(socket, host, true); });
  connect(socket, &QTcpSocket::errorOccurred, this, [this, socket, host] { _settle(socket, host, false); });
  socket->connectToHost(host, quint16(_port));
}

void DiscoverIpService::_settle(QTcpSocket* socket, const QString& host, bool reachable) {
  if (socket->property("settled").toBool()) return;
  socket->setProperty("settled", true);
  socket->disconnect(this);
  socket->abort();
  socket->deleteLater();
  emit found(host, reachable);
  if (--_pending == 0) emit finished();
}

QCoro::Task<QStringList> discoverIpService(int port, int timeoutMs) {
  auto scan = std::make_unique<DiscoverIpService>(port, timeoutMs);
  QStringList reachable;
  bool done = false;
  QObject::connect(scan.get(), &DiscoverIpService::found, scan.get(), [&](const QString& host, bool ok) {
    if (ok) reachable.append(host);
  });
  QObject::connect(scan.get(), &DiscoverIpService::finished, scan.get(), [&] { done = true; });
  if (!scan->start()) throw std::runtime_error(("subnet scan cannot start: " + scan->lastError()).toStdString());
  while (!done) co_await qCoro(scan.get(), &DiscoverIpService::finished);
  co_return reachable;
}
