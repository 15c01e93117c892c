/*
 * Reads one HTTP request per connection and answers it through the handler, then closes. Bytes
 * pass from _accept to _read, which runs again on each arrival and consumes nothing until the
 * request is complete; it then checks the faults and queues the handler on the event loop.
 * Web-socket upgrades leave this path early with their bytes unread. Once a request is settled,
 * _read cuts its own signal connection, so a socket gets one answer at most.
 */
#include "http_endpoint.h"

#include <QHostAddress>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>
#include <QWebSocketServer>

#include "faults.h"

namespace store_server {

bool HttpCall::hasQuery(const QString& key) const {
  for (const auto& item : query)
    if (item.first == key) return true;
  return false;
}

// The first match decides: for "a&a=1" the result is nullopt, because the first "a" is bare.
// hasQuery tells a bare key from a missing one.
std::optional<QString> HttpCall::queryValue(const QString& key) const {
  for (const auto& item : query)
    if (item.first == key) return item.second;
  return std::nullopt;
}

namespace {

QByteArray _reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // A handler or an armed fault may use any status, so the others get a neutral phrase.
    default: return "Status";
  }
}

// A 204 goes out without type, length or body, even if the answer holds one. disconnectFromHost
// closes only after the pending bytes are written.
void _write(QTcpSocket* socket, const HttpAnswer& answer) {
  QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + _reason(answer.status) + "\r\n";
  if (!answer.contentType.isEmpty() && answer.status != 204) out += "Content-Type: " + answer.contentType + "\r\n";
  if (answer.status != 204) out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
  out += "Connection: close\r\n\r\n";
  if (answer.status != 204) out += answer.body;
  socket->write(out);
  socket->disconnectFromHost();
}

QString _decode(QByteArray part, bool plusIsSpace) {
  // Must come before the percent-decoding: "a+b%2Bc" becomes "a b+c", while the other order would
  // turn the encoded plus into a space as well.
  if (plusIsSpace) part.replace('+', ' ');
  return QUrl::fromPercentEncoding(part);
}

// The request line and headers of `head` (without the blank line); false when they do not read.
bool _parseHead(const QByteArray& head, HttpCall& call, QByteArray& target) {
  const QList<QByteArray> lines = head.split('\n');
  if (lines.isEmpty()) return false;
  // Splitting at line feeds leaves a carriage return at the end of each line, which trimmed
  // removes. Two spaces in a row make an empty extra part and fail the count of three.
  const QList<QByteArray> first = lines.first().trimmed().split(' ');
  if (first.size() != 3 || !first[2].startsWith("HTTP/1.")) return false;
  call.method = first[0];
  target = first[1];
  call.target = target;
  if (call.method.isEmpty() || !target.startsWith('/')) return false;
  for (qsizetype i = 1; i < lines.size(); ++i) {
    const QByteArray line = lines[i].trimmed();
    if (line.isEmpty()) continue;
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0) return false;
    // insert replaces, so of a repeated header the last one counts.
    call.headers.insert(line.left(colon).trimmed().toLower(), line.mid(colon + 1).trimmed());
  }
  const qsizetype q = target.indexOf('?');
  call.path = _decode(q < 0 ? target : target.left(q), false);
  if (q >= 0) {
    // Split before decoding, so an encoded "&" or "=" stays inside its value. "a=1&b&c=" gives a
    // with "1", b with no value and c with an empty string.
    for (const QByteArray& item : target.mid(q + 1).split('&')) {
      if (item.isEmpty()) continue;
      const qsizetype eq = item.indexOf('=');
      if (eq < 0) call.query.append({_decode(item, true), std::nullopt});
      else call.query.append({_decode(item.left(eq), true), _decode(item.mid(eq + 1), true)});
    }
  }
  return true;
}

}  // namespace

HttpEndpoint::HttpEndpoint(Handler handler, QObject* parent)
    : QObject(parent), _handler(std::move(handler)), _listener(std::make_unique<QTcpServer>()) {
  connect(_listener.get(), &QTcpServer::newConnection, this, &HttpEndpoint::_accept);
}

HttpEndpoint::~HttpEndpoint() { _listener->close(); }

// `host` must be a numeric address, since QHostAddress looks up no names. With port 0 the system
// picks a free one, which port() then returns.
bool HttpEndpoint::listen(const QString& host, quint16 port, QString* error) {
  if (_listener->listen(QHostAddress(host), port)) return true;
  if (error) *error = _listener->errorString();
  return false;
}

quint16 HttpEndpoint::port() const { return _listener->serverPort(); }

void HttpEndpoint::_accept() {
  while (QTcpSocket* socket = _listener->nextPendingConnection()) {
    socket->setParent(this);
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { _read(socket); });
    // Bytes that came before the readyRead connection was made might raise no further signal, so
    // they are read at once.
    if (socket->bytesAvailable() > 0) _read(socket);
  }
}

void HttpEndpoint::_read(QTcpSocket* socket) {
  // Everything stays in the socket until a whole request is there: a web-socket upgrade is
  // handed over with its handshake still unread.
  const QByteArray seen = socket->peek(socket->bytesAvailable());
  const qsizetype end = seen.indexOf("\r\n\r\n");
  if (end < 0) {
    // Bounds a header block whose end has not come; the later check on `end` catches one that
    // arrives whole but too long.
    if (seen.size() > kMaxHeaderBytes) {
      disconnect(socket, nullptr, this, nullptr);
      socket->readAll();
      _write(socket, HttpAnswer::text(QStringLiteral("The request's headers are too long"), 413));
    }
    return;
  }
  HttpCall call;
  call.port = _listener->serverPort();
  QByteArray target;
  const auto refuse = [&](int status, const QString& why) {
    // Drops only the connections whose receiver is this object, so more bytes cannot start a
    // second answer. The deleteLater connection has the socket as its receiver and still works.
    disconnect(socket, nullptr, this, nullptr);
    socket->readAll();
    _write(socket, HttpAnswer::text(why, status));
  };
  if (end > kMaxHeaderBytes) return refuse(413, QStringLiteral("The request's headers are too long"));
  if (!_parseHead(seen.left(end), call, target)) return refuse(400, QStringLiteral("The request does not read"));

  if (call.header("upgrade").toLower() == "websocket") {
    // Stops _read from taking later web-socket frames for HTTP.
    disconnect(socket, nullptr, this, nullptr);
    if (!_sockets || !call.path.startsWith(QStringLiteral("/ws/"))) {
      return refuse(404, QStringLiteral("No event stream at %1").arg(call.path));
    }
    _sockets->handleConnection(socket);  // it reads the handshake still in the socket
    return;
  }
  if (call.header("transfer-encoding").toLower().contains("chunked")) {
    return refuse(400, QStringLiteral("A chunked request body is not read; send its length"));
  }
  // Without a Content-Length the body counts as empty. A length over the limit is refused from the
  // headers alone, before the body is awaited.
  qsizetype length = 0;
  if (call.headers.contains("content-length")) {
    bool ok = false;
    length = call.header("content-length").toLongLong(&ok);
    if (!ok || length < 0) return refuse(400, QStringLiteral("The request's length does not read"));
    if (length > kMaxBodyBytes) return refuse(413, QStringLiteral("The request's body is too large"));
  }
  // The 4 is the blank line's "\r\n\r\n". With 100 bytes of headers and a length of 20, the
  // request is whole at 124 bytes; until then the next readyRead parses it again from the start.
  if (seen.size() < end + 4 + length) return;  // the body is still on its way
  socket->read(end + 4);
  call.body = socket->read(length);
  disconnect(socket, nullptr, this, nullptr);
  std::optional<Faults::Fault> fault;
  // Asked only here, once per complete request, because take uses up a fault and may record the
  // body. Upgrades and requests refused above never reach it.
  if (_faults) fault = _faults->take(call);
  // Answered from the event loop, not inside the socket's signal: a handler may wait for a peer
  // (the relay's card terminal) with the event loop running, and the caller may hang up and its
  // socket go meanwhile.
  auto run = [this, alive = QPointer<QTcpSocket>(socket), call = std::move(call), fault] {
    HttpAnswer answer;
    if (fault && fault->kind == Faults::Kind::Refuse) {
      answer = fault->answer;
    } else {
      try {
        answer = _handler(call);
      } catch (const std::exception& e) {
        answer = HttpAnswer::text(QStringLiteral("The request failed: %1").arg(QString::fromUtf8(e.what())), 500);
      }
    }
    // Checked after the handler, so a caller that hung up still has its work done and only the
    // answer is dropped. The QPointer is null if the socket was deleted meanwhile.
    if (!alive || alive->state() != QAbstractSocket::ConnectedState) return;
    if (fault && fault->kind == Faults::Kind::Drop) {
      alive->abort();  // the work is done; the caller never hears of it
      return;
    }
    _write(alive, answer);
  };
  // The timer keeps the event loop free, so other requests are served during the delay. With this
  // object as context, neither call runs once the endpoint is destroyed.
  if (fault && fault->kind == Faults::Kind::Delay) QTimer::singleShot(fault->delayMs, this, std::move(run));
  else QMetaObject::invokeMethod(this, std::move(run), Qt::QueuedConnection);
}

}  // namespace store_server
