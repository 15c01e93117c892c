#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

#include "utils/json.h"

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

// A CodePay terminal for tests: a web-socket server on its own loopback address 127.0.0.N on
// the terminal's port 35779, and an HTTP server on the same address (another port) that serves
// the customer's signature image or withholds it. It runs on the test's thread, so the test
// must run the event loop (as run() and waitFor do) for it to act.
//
// Each frame that arrives is recorded and handed to `onFrame`, whose answer is sent back at
// once; nullopt sends nothing (a terminal that never answers, or a test that answers later
// with send()).
class FakeCodepayTerminal {
 public:
  static constexpr int kPort = 35779;

  FakeCodepayTerminal();
  ~FakeCodepayTerminal();
  FakeCodepayTerminal(const FakeCodepayTerminal&) = delete;
  FakeCodepayTerminal& operator=(const FakeCodepayTerminal&) = delete;

  QString host() const { return _host; }

  std::function<std::optional<Json>(const Json& frame)> onFrame;

  QList<Json> frames() const { return _frames; }
  int connections() const { return _connections; }
  bool waitForFrames(int count, int timeoutMs = 5000) const;
  // Sends a message (JSON or any text) to every open connection.
  void send(const Json& message);
  void sendText(const QString& text);
  // Closes every open connection from the terminal's side.
  void closeConnections();
  int openConnections() const;

  // The address of the signature image ("http://127.0.0.N:port/signature.png").
  QString signatureUrl() const;
  // Serves these bytes as the image, or answers 404 when withheld (the default).
  void serveSignature(const QByteArray& png);
  void withholdSignature();
  int signatureRequests() const;

  // An approval of `frame` that names its request ("request_id" and "merchant_order_no"),
  // with `biz` added to the reply's "biz_data".
  static Json approval(const Json& frame, const Json& biz = Json::object());
  // A refusal of `frame` with this code and message.
  static Json refusal(const Json& frame, const QString& code, const QString& message);

  // A loopback address 127.0.0.N on which `listen` succeeds (tried over a range), or throws.
  static QString bindFree(const std::function<bool(const QString& host)>& listen);

 private:
  struct Images;
  QString _host;
  std::unique_ptr<QWebSocketServer> _server;
  QList<QWebSocket*> _clients;
  QList<Json> _frames;
  int _connections = 0;
  std::shared_ptr<Images> _images;
};

// A host that accepts TCP connections on 35779 and never answers: a terminal that hangs.
class SilentCodepayHost {
 public:
  SilentCodepayHost();
  ~SilentCodepayHost();
  QString host() const { return _host; }

 private:
  QString _host;
  std::unique_ptr<QTcpServer> _server;
};
