#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QCoro/QCoroTask>

class QTcpSocket;

// Scans the machine's /24 subnet for hosts that accept TCP connections on a
// port (5000 for the store server, 10009 for PAX, 8443 for Dejavoo). The
// subnet comes from the first address of the first interface the network
// source lists (link-local ones passed over); all 255 attempts run at once, each with its own time-out.
class DiscoverIpService : public QObject {
  Q_OBJECT
 public:
  static constexpr int kDefaultTimeoutMs = 5000;

  explicit DiscoverIpService(int port, int timeoutMs = kDefaultTimeoutMs, QObject* parent = nullptr);
  ~DiscoverIpService() override;

  // Starts the scan; false (and failed emitted) when there is no address to scan from.
  bool start();
  QString subnetPrefix() const { return _prefix; }
  bool isRunning() const { return _pending > 0; }
  QString lastError() const { return _lastError; }

  // The address whose /24 a scan covers: the first IPv4 address of the first interface that
  // has one outside 169.254.0.0/16 (empty when there is none).
  static QString scanAddress();
  // The subnet prefix of an IPv4 address ("192.168.4" of "192.168.4.20"), or empty.
  static QString prefixOf(const QString& address);

 signals:
  void found(const QString& host, bool reachable);
  void finished();
  void failed(const QString& reason);

 private:
  void _attempt(const QString& host);
  void _settle(QTcpSocket* socket, const QString& host, bool reachable);

  int _port;
  int _timeoutMs;
  QString _prefix;
  QString _lastError;
  int _pending = 0;
};

// The reachable hosts of one scan, in the order they answered. Raises
// std::runtime_error when the scan cannot start.
QCoro::Task<QStringList> discoverIpService(int port, int timeoutMs = DiscoverIpService::kDefaultTimeoutMs);
