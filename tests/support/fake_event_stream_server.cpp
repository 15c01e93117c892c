#include "support/fake_event_stream_server.h"

#include <QHostAddress>
#include <QWebSocket>
#include <QWebSocketServer>

#include <stdexcept>

#include "support/wait_for.h"
#include "utils/sp_utils.h"

FakeEventStreamServer::FakeEventStreamServer()
    : _server(std::make_unique<QWebSocketServer>(QStringLiteral("fake store events"),
                                                 QWebSocketServer::NonSecureMode)) {
  // 127.0.0.80 to .89 first; other test programs may hold them, so go on looking.
  for (int i = 0; i < 170 && _host.isEmpty(); ++i) {
    const QString host = QStringLiteral("127.0.0.%1").arg(80 + i);
    if (_server->listen(QHostAddress(host), kPort)) _host = host;
  }
  if (_host.isEmpty()) throw std::runtime_error("no free loopback address for the fake event stream");
  connect(_server.get(), &QWebSocketServer::newConnection, this, [this] {
    while (QWebSocket* socket = _server->nextPendingConnection()) {
      socket->setParent(this);
      _paths.append(socket->requestUrl().path(QUrl::FullyEncoded));
      _clients.append(socket);
      connect(socket, &QWebSocket::disconnected, socket, &QObject::deleteLater);
    }
  });
}

FakeEventStreamServer::~FakeEventStreamServer() {
  for (const auto& client : _clients)
    if (client) client->abort();
  _server->close();
}

void FakeEventStreamServer::storeAsServerIp() const { SpUtil::putString(QStringLiteral("serverIp"), _host); }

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
  for (const auto& client : _clients)
    if (client) client->abort();
}

void FakeEventStreamServer::setListening(bool listening) {
  if (!listening) {
    _server->close();
  } else if (!_server->isListening() && !_server->listen(QHostAddress(_host), kPort)) {
    throw std::runtime_error("the fake event stream cannot listen again on " + _host.toStdString());
  }
}
