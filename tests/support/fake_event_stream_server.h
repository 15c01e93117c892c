#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QWebSocket;
class QWebSocketServer;

// The store server's event stream for tests: a QWebSocketServer on its own loopback address
// 127.0.0.N at the store server's port 5000. It records the path of every connection and sends
// frames to the connected terminals. Runs on the test's thread: the Qt event loop must run for
// connections and frames to move.
class FakeEventStreamServer : public QObject {
  Q_OBJECT

 public:
  static constexpr quint16 kPort = 5000;

  FakeEventStreamServer();
  ~FakeEventStreamServer() override;

  QString host() const { return _host; }  // "127.0.0.N"
  // Stores host() as the preference "serverIp".
  void storeAsServerIp() const;

  // Paths ("/ws/pos-1") of every connection accepted so far, oldest first.
  QList<QString> paths() const { return _paths; }
  int acceptedCount() const { return int(_paths.size()); }
  int openCount() const;
  // Runs the event loop until `count` connections have been accepted in all; false on timeout.
  bool waitForAccepted(int count, int timeoutMs = 5000) const;

  // Sends to every open connection.
  void sendText(const QString& frame);
  void sendBinary(const QByteArray& frame);
  // Drops every open connection without a closing handshake.
  void dropAll();
  // Stops or resumes listening; while stopped, connection attempts are refused.
  void setListening(bool listening);

 private:
  std::unique_ptr<QWebSocketServer> _server;
  QString _host;
  QList<QPointer<QWebSocket>> _clients;
  QList<QString> _paths;
};
