/*
 * Takes TCP connections itself and passes them to a web-socket server only while it is answering,
 * so a test can make the event stream unreachable without giving up the address. Each accepted
 * socket's path is recorded, and the sockets go into a list that the send, count and drop methods
 * walk. Connections are noticed through Qt signals, so the event loop must run.
 */
#include "support/fake_event_stream_server.h"

#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>

#include <stdexcept>

#include "support/wait_for.h"
#include "utils/sp_utils.h"

FakeEventStreamServer::FakeEventStreamServer()
    : _listener(std::make_unique<QTcpServer>()),
      _server(std::make_unique<QWebSocketServer>(QStringLiteral("fake store events"),
                                                 QWebSocketServer::NonSecureMode)) {
  // 127.0.0.80 to .89 first; other test programs may hold them, so go on looking.
  for (int i = 0; i < 170 && _host.isEmpty(); ++i) {
    const QString host = QStringLiteral("127.0.0.%1").arg(80 + i);
    if (_listener->listen(QHostAddress(host), kPort)) _host = host;
  }
  if (_host.isEmpty()) throw std::runtime_error("no free loopback address for the fake event stream");
  connect(_listener.get(), &QTcpServer::newConnection, this, [this] {
    while (QTcpSocket* socket = _listener->nextPendingConnection()) {
      if (_answering) {
        _server->handleConnection(socket);  // the web-socket server takes it over
      } else {
        socket->abort();  // a reset, as near to a refusal as a held address allows
        socket->deleteLater();
      }
    }
  });
  connect(_server.get(), &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* socket = _server->nextPendingConnection()) {
      socket->setParent(this);
      // The path leaves out the query and keeps percent escapes, so "%20" is not turned into a
      // space.
      _paths.append(socket->requestUrl().path(QUrl::FullyEncoded));
      _clients.append(socket);
      connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

FakeEventStreamServer::~FakeEventStreamServer() {
  for (const auto& client : _clients)
    if (client) client->abort();
  _listener->close();
  _server->close();
}

void FakeEventStreamServer::storeAsServerIp() const {
  if (!SpUtil::putString(QStringLiteral("serverIp"), _host)) throw std::runtime_error("serverIp not stored");
}

int FakeEventStreamServer::openCount() const {
  int open = 0;
  for (const auto& client : _clients)
    if (client && client->state() == QAbstractSocket::ConnectedState) ++open;
  return open;
}

bool FakeEventStreamServer::waitForAccepted(int count, int timeoutMs) const {
  return waitFor([&] { return acceptedCount() >= count; }, timeoutMs);
}

void FakeEventStreamServer::sendText(const QString& frame) {
  for (const auto& client : _clients)
    if (client && client->state() == QAbstractSocket::ConnectedState) client->sendTextMessage(frame);
}

void FakeEventStreamServer::sendBinary(const QByteArray& frame) {
  for (const auto& client : _clients)
    if (client && client->state() == QAbstractSocket::ConnectedState) client->sendBinaryMessage(frame);
}

void FakeEventStreamServer::dropAll() {
  // Aborting skips the web-socket closing handshake, so the client sees a lost connection. It may
  // connect again at once if the server is answering.
  for (const auto& client : _clients)
    if (client) client->abort();
}

// Applies to connections accepted from now on; open ones stay until dropAll() or the client ends
// them.
void FakeEventStreamServer::setListening(bool listening) { _answering = listening; }
