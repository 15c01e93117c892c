#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

// The store server's event stream for tests: a web-socket server on its own loopback address
// 127.0.0.N at the store server's port 5000. It records the path of every connection and sends
// frames to the connected terminals. Runs on the test's thread: the Qt event loop must run for
// connections and frames to move.
//
// The address stays taken for the fake's whole life, also while it "stops listening": other
// test programs bind fakes on port 5000 of other loopback addresses, and one of them must never
// pick up an address freed in the middle of a test and answer its terminal.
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
  // Stops or resumes answering; while stopped, every connection is reset as soon as it
  // arrives, before the web-socket handshake.
  void setListening(bool listening);

 private:
  std::unique_ptr<QTcpServer> _listener;
  std::unique_ptr<QWebSocketServer> _server;
  bool _answering = true;
  QString _host;
  QList<QPointer<QWebSocket>> _clients;
  QList<QString> _paths;
};
