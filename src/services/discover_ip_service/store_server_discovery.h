#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// Finds the store servers of the local network for the start-up page: every host of this
// machine's /24 that accepts a connection on the store server's port, listed in the order in
// which they answered, each address once. A refresh empties the list and starts a new scan
// beside any scan still running; all of them feed the one list. Hosts are listed only when
// they are IP addresses. UI thread only.
class StoreServerDiscovery : public QObject {
  Q_OBJECT
 public:
  static constexpr int kStoreServerPort = 5000;
  static constexpr int kProbeTimeoutMs = 5000;

  explicit StoreServerDiscovery(QObject* parent = nullptr);

  // The port probed by new scans: a setting, the store server's port 5000 unless replaced
  // (0 restores it).
  static int port();
  static void setPort(int port);

  // Empties the list (without telling anyone: the next server found does) and starts a scan.
  // False when there is no network to scan (logged; the list stays empty).
  bool refresh();

  const QStringList& servers() const { return _servers; }
  int runningScans() const { return _running; }

 signals:
  // After `address` has been appended to servers().
  void serverFound(const QString& address);
  // A scan has ended (every probe answered or timed out).
  void scanFinished();

 private:
  QStringList _servers;
  int _running = 0;
};
