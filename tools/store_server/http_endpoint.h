#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QTcpServer;
class QTcpSocket;
class QWebSocket;
class QWebSocketServer;

namespace store_server {

class Faults;

// One HTTP request as the listener read it.
struct HttpCall {
  QByteArray method;
  QString path;  // percent-decoded, without the query
  QByteArray target;  // the request line's target as sent: the path and query, not decoded
  QList<std::pair<QString, std::optional<QString>>> query;  // decoded; a bare key has no value
  QHash<QByteArray, QByteArray> headers;                    // names in lower case
  QByteArray body;
  quint16 port = 0;  // the port it arrived on

  QByteArray header(const QByteArray& name) const { return headers.value(name.toLower()); }
  bool hasQuery(const QString& key) const;
  // The value of the first `key`; nullopt when it is missing or bare.
  std::optional<QString> queryValue(const QString& key) const;
};

struct HttpAnswer {
  int status = 200;
  QByteArray body;
  QByteArray contentType = "application/json";

  static HttpAnswer json(const QByteArray& body, int status = 200) { return {status, body, "application/json"}; }
  static HttpAnswer text(const QString& text, int status) { return {status, text.toUtf8(), "text/plain; charset=utf-8"}; }
  static HttpAnswer empty(int status) { return {status, {}, {}}; }
};

// A listener on one address and port that answers HTTP/1.1 requests through a handler and hands
// web-socket upgrades for paths under "/ws/" to a web-socket server. Runs on the thread that made
// it (the Qt event loop must run). A request it cannot read (a broken request line, a header
// block or body over the limits, a chunked body) gets 400 or 413 and the connection is closed;
// nothing a peer sends stops the listener. With faults set, a request they name is refused,
// kept waiting or has its answer lost (see faults.h).
class HttpEndpoint : public QObject {
  Q_OBJECT

 public:
  using Handler = std::function<HttpAnswer(const HttpCall&)>;
  static constexpr qsizetype kMaxHeaderBytes = 64 * 1024;
  static constexpr qsizetype kMaxBodyBytes = 16 * 1024 * 1024;

  explicit HttpEndpoint(Handler handler, QObject* parent = nullptr);
  ~HttpEndpoint() override;

  bool listen(const QString& host, quint16 port, QString* error = nullptr);
  quint16 port() const;
  // Web-socket connections are handed to this server (not owned); without one they are refused.
  void setWebSocketServer(QWebSocketServer* server) { _sockets = server; }
  // The faults the requests are checked against (not owned); none: every request is answered.
  void setFaults(Faults* faults) { _faults = faults; }

 private:
  void _accept();
  void _read(QTcpSocket* socket);

  Handler _handler;
  std::unique_ptr<QTcpServer> _listener;
  QWebSocketServer* _sockets = nullptr;
  Faults* _faults = nullptr;
};

}  // namespace store_server
