/*
 * Plays a payment terminal over a web socket and serves a signature image over HTTP from the same
 * address. Web-socket work runs in Qt slots on the test's thread, so clients and frames need no
 * lock, while the HTTP server answers on threads of its own and shares its state through the mutex
 * in Images. An arriving frame is parsed, recorded and passed to onFrame, whose answer returns to
 * the same client. The approval and refusal builders echo the frame's topic and request id.
 */
#include "support/fake_codepay_terminal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QHostAddress>
#include <QTcpServer>
#include <QThread>
#include <QWebSocket>
#include <QWebSocketServer>
#include <httplib.h>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "utils/json.h"

// The mutex guards image and requests; port is set before the thread starts. An empty image means
// it is withheld.
struct FakeCodepayTerminal::Images {
  std::mutex mutex;
  std::optional<std::string> image;
  int requests = 0;
  httplib::Server server;
  std::thread thread;
  int port = 0;
};

QString FakeCodepayTerminal::bindFree(const std::function<bool(const QString& host)>& listen) {
  const int start = int((QCoreApplication::applicationPid() * 17 + QDateTime::currentMSecsSinceEpoch()) % 90);
  for (int i = 0; i < 90; ++i) {
    const QString host = QStringLiteral("127.0.0.%1").arg(150 + (start + i) % 90);
    if (listen(host)) return host;
  }
  throw std::runtime_error("no free loopback address for the CodePay fake");
}

FakeCodepayTerminal::FakeCodepayTerminal()
    : _server(std::make_unique<QWebSocketServer>(QStringLiteral("codepay"), QWebSocketServer::NonSecureMode)),
      _images(std::make_shared<Images>()) {
  _host = bindFree([this](const QString& host) { return _server->listen(QHostAddress(host), kPort); });
  QObject::connect(_server.get(), &QWebSocketServer::newConnection, _server.get(), [this] {
    while (QWebSocket* client = _server->nextPendingConnection()) {
      ++_connections;
      _clients.append(client);
      QObject::connect(client, &QWebSocket::textMessageReceived, client, [this, client](const QString& text) {
        Json frame;
        try {
          frame = Json::parse(text.toStdString());
        } catch (const std::exception&) {
          // Text that is not JSON is kept as a JSON string, so it still counts as a frame and a
          // test can inspect it.
          frame = Json(text.toStdString());
        }
        _frames.append(frame);
        if (!onFrame) return;
        // onFrame may have closed the connection or run the event loop, so the client is looked up
        // again before it is used.
        if (const std::optional<Json> reply = onFrame(frame); reply && _clients.contains(client))
          client->sendTextMessage(QString::fromStdString(reply->dump()));
      });
      QObject::connect(client, &QWebSocket::disconnected, client, [this, client] {
        _clients.removeAll(client);
        // Deleted later because the socket is still emitting this signal; it leaves the list
        // first, so no send reaches it.
        client->deleteLater();
      });
    }
  });

  Images& images = *_images;
  images.server.set_keep_alive_max_count(1);
  images.server.Get(".*", [&images](const httplib::Request& req, httplib::Response& res) {
    std::lock_guard guard(images.mutex);
    // Counts every GET, including those answered with 404, so a test can see that a withheld image
    // was asked for.
    ++images.requests;
    if (req.path == "/signature.png" && images.image) {
      res.status = 200;
      res.set_content(*images.image, "image/png");
    } else {
      res.status = 404;
      res.set_content("no image", "text/plain");
    }
  });
  images.port = images.server.bind_to_any_port(_host.toStdString());
  if (images.port <= 0) throw std::runtime_error("no port for the signature image");
  images.thread = std::thread([&images] { images.server.listen_after_bind(); });
  while (!images.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeCodepayTerminal::~FakeCodepayTerminal() {
  // The list is emptied first and each socket's signals are cut, so abort() cannot run the
  // disconnected handler on a socket that is being deleted here.
  for (QWebSocket* client : std::exchange(_clients, {})) {
    client->disconnect();
    client->abort();
    delete client;
  }
  _server->close();
  _images->server.stop();
  if (_images->thread.joinable()) _images->thread.join();
}

// The count covers all frames since construction. Frames arrive only while events are processed,
// hence the loop.
bool FakeCodepayTerminal::waitForFrames(int count, int timeoutMs) const {
  QDeadlineTimer deadline(timeoutMs);
  while (!deadline.hasExpired() && _frames.size() < count) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QThread::msleep(1);
  }
  return _frames.size() >= count;
}

void FakeCodepayTerminal::send(const Json& message) { sendText(QString::fromStdString(message.dump())); }

void FakeCodepayTerminal::sendText(const QString& text) {
  for (QWebSocket* client : _clients) client->sendTextMessage(text);
}

void FakeCodepayTerminal::closeConnections() {
  // Walks a copy, since closing can run the disconnected handler, which removes the client from
  // the list.
  for (QWebSocket* client : QList<QWebSocket*>(_clients)) client->close();
}

int FakeCodepayTerminal::openConnections() const { return int(_clients.size()); }

QString FakeCodepayTerminal::signatureUrl() const {
  return QStringLiteral("http://%1:%2/signature.png").arg(_host).arg(_images->port);
}

void FakeCodepayTerminal::serveSignature(const QByteArray& png) {
  std::lock_guard guard(_images->mutex);
  _images->image = png.toStdString();
}

void FakeCodepayTerminal::withholdSignature() {
  std::lock_guard guard(_images->mutex);
  _images->image.reset();
}

int FakeCodepayTerminal::signatureRequests() const {
  std::lock_guard guard(_images->mutex);
  return _images->requests;
}

// The frame must hold "topic", "request_id" and a "biz_data" with the order number and amount;
// only the tip has a default, "0.00".
Json FakeCodepayTerminal::approval(const Json& frame, const Json& biz) {
  Json data = {{"merchant_order_no", frame["biz_data"]["merchant_order_no"]},
               {"order_amount", frame["biz_data"]["order_amount"]},
               {"tip_amount", frame["biz_data"].value("tip_amount", "0.00")},
               {"trans_no", "TN-1"},
               {"auth_code", "AUTH-1"},
               {"card_no", "************1111"},
               {"pay_method_id", "visa"},
               {"merchant_no", "M-1"}};
  // Given fields replace the defaults of the same name: {"trans_no": "TN-2"} changes that one and
  // leaves the rest.
  for (auto it = biz.begin(); it != biz.end(); ++it) data[it.key()] = it.value();
  return {{"topic", frame["topic"]}, {"request_id", frame["request_id"]}, {"response_code", "0"},
          {"response_msg", "Success"}, {"biz_data", data}};
}

Json FakeCodepayTerminal::refusal(const Json& frame, const QString& code, const QString& message) {
  return {{"topic", frame["topic"]},
          {"request_id", frame["request_id"]},
          {"response_code", code.toStdString()},
          {"response_msg", message.toStdString()}};
}

SilentCodepayHost::SilentCodepayHost() : _server(std::make_unique<QTcpServer>()) {
  // Uses the same address search, so it can run beside a FakeCodepayTerminal on the same port.
  _host = FakeCodepayTerminal::bindFree(
      [this](const QString& host) { return _server->listen(QHostAddress(host), FakeCodepayTerminal::kPort); });
  // Accepted connections are kept open and never answered.
}

SilentCodepayHost::~SilentCodepayHost() { _server->close(); }
