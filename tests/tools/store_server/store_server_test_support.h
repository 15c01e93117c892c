#pragma once

// The local store server started on a loopback address of its own, with a data folder of its
// own, and a plain HTTP caller that speaks to it as a terminal does.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include "store_server.h"
#include "support/source_dir.h"
#include "support/wait_for.h"
#include "utils/json.h"

namespace store_server_test {

// The event key of the store event tests' frames (32 bytes 0, 1, …, 31).
inline QByteArray testKey() {
  QByteArray key;
  for (int i = 0; i < 32; ++i) key.append(char(i));
  return key;
}

struct Answer {
  int status = 0;
  QByteArray body;
  Json json() const { return Json::parse(body.toStdString()); }
  QString text() const { return QString::fromUtf8(body); }
};

// One store server on the first free 127.0.0.N (N from 150), on the terminal's ports.
class LocalServer {
 public:
  // `storeFile`: the store it serves; empty: the demo store.
  explicit LocalServer(QString dataDir, QByteArray key = testKey(), QString cardTerminal = {}, QString storeFile = {}) {
    for (int i = 0; i < 100 && !server; ++i) {
      store_server::StoreServer::Options o;
      o.host = QStringLiteral("127.0.0.%1").arg(150 + (_start + i) % 100);
      o.dataDir = dataDir;
      o.storeFile = storeFile.isEmpty() ? sourcePath(QStringLiteral("/assets/demo_data/demo_data.json")) : storeFile;
      o.eventKey = key;
      o.cardTerminal = cardTerminal;
      auto made = std::make_unique<store_server::StoreServer>(o);
      QObject::connect(made.get(), &store_server::StoreServer::logged, [this](const QString& line) { log.append(line); });
      made->faults().keepRequests(true);
      QString error;
      if (made->start(&error)) server = std::move(made);
      else lastError = error;
      if (!server && !error.contains("cannot be opened")) break;  // not a matter of the address
    }
    if (!server) throw std::runtime_error("no free loopback address for the store server: " + lastError.toStdString());
  }
  QString host() const { return server->options().host; }

  // What to do wrong to the next requests (faults.h), and the record of every request it read.
  store_server::Faults& faults() const { return server->faults(); }
  QList<store_server::HttpCall> requests(const QByteArray& method, const QString& path) const {
    return server->faults().requests(method, path);
  }
  std::optional<store_server::HttpCall> last(const QByteArray& method, const QString& path) const {
    const QList<store_server::HttpCall> got = requests(method, path);
    if (got.isEmpty()) return std::nullopt;
    return got.last();
  }
  // Runs the event loop until `count` requests of `method` `path` were read; false on timeout.
  bool waitForRequests(const QByteArray& method, const QString& path, int count = 1, int timeoutMs = 5000) const {
    return waitFor([&] { return requests(method, path).size() >= count; }, timeoutMs);
  }
  // The order of `id` as the store keeps it; nullopt when there is none.
  std::optional<Json> order(const QString& id) const { return server->orders().order(id); }
  QString lockedOrderId(const QString& device) const { return server->orders().lockedOrder(device); }

  // A request as a terminal sends it; `device` goes as "pos_id" unless empty.
  Answer call(const QByteArray& method, const QString& pathAndQuery, const QByteArray& body = {},
              const QString& device = QStringLiteral("pos-A"), quint16 port = 5000) const {
    QNetworkAccessManager manager;
    QNetworkRequest request(QUrl(QStringLiteral("http://%1:%2%3").arg(host()).arg(port).arg(pathAndQuery)));
    if (!device.isEmpty()) request.setRawHeader("pos_id", device.toUtf8());
    request.setRawHeader("content-type", "application/json");
    request.setTransferTimeout(10000);
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    waitFor([&] { return reply->isFinished(); }, 10000);
    Answer out{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
    reply->deleteLater();
    return out;
  }
  Answer call(const QByteArray& method, const QString& path, const Json& body, const QString& device = QStringLiteral("pos-A")) const {
    return call(method, path, QByteArray::fromStdString(body.dump()), device);
  }
  // Raw bytes on a fresh connection; what comes back before the server closes it.
  QByteArray raw(const QByteArray& bytes, quint16 port = 5000) const {
    QTcpSocket socket;
    socket.connectToHost(host(), port);
    if (!socket.waitForConnected(5000)) return {};
    socket.write(bytes);
    QByteArray got;
    waitFor([&] {
      got += socket.readAll();
      return socket.state() == QAbstractSocket::UnconnectedState;
    }, 5000);
    return got + socket.readAll();
  }

  std::unique_ptr<store_server::StoreServer> server;
  QStringList log;
  QString lastError;

 private:
  static inline int _start = int(QCoreApplication::applicationPid() % 100);
};

// The demo store as a store of other settings would be served: its file with `change` made to
// its "data", written into `dir`; the file's path.
inline QString writeStore(const QString& dir, const std::function<void(Json& data)>& change) {
  QFile demo(sourcePath(QStringLiteral("/assets/demo_data/demo_data.json")));
  if (!demo.open(QIODevice::ReadOnly)) throw std::runtime_error("the demo store does not open");
  Json file = Json::parse(demo.readAll().toStdString());
  change(file["data"]);
  const QString path = dir + QStringLiteral("/store.json");
  QFile out(path);
  const QByteArray bytes = QByteArray::fromStdString(file.dump());
  if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size()) throw std::runtime_error("the store is not written");
  return path;
}

// A card terminal that is gone: the first free 127.0.0.N (N from `first` to `last`) on `port`,
// bound by the test and never listening, so every connection is refused at once. A terminal
// server started and stopped by the test would leave its address free, and a test program
// running at the same time could start its own terminal there meanwhile; this one holds it.
class GoneTerminal {
 public:
  GoneTerminal(quint16 port, int first, int last) : _port(port) {
    // Without SO_REUSEADDR first: nobody else binds the address while it is held. Connections
    // that other tests' peers closed on these addresses stay in TIME_WAIT for a minute, and they
    // keep every address of a busy range from a plain bind; then an address is taken that only
    // such closed connections hold (a listener on it would still refuse the bind).
    for (const bool reuse : {false, true}) {
      for (int n = first; n <= last && _fd < 0; ++n) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) break;
        const int on = 1;
        if (reuse) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(port);
        const QByteArray host = QByteArray("127.0.0.") + QByteArray::number(n);
        ::inet_pton(AF_INET, host.constData(), &addr.sin_addr);
        if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0) {
          _fd = fd;
          _host = QString::fromLatin1(host);
        } else {
          ::close(fd);
        }
      }
      if (_fd >= 0) break;
    }
    if (_fd < 0) throw std::runtime_error("no free loopback address for a gone card terminal");
  }
  ~GoneTerminal() { ::close(_fd); }
  GoneTerminal(const GoneTerminal&) = delete;
  GoneTerminal& operator=(const GoneTerminal&) = delete;
  QString url() const { return QStringLiteral("http://%1:%2").arg(_host).arg(_port); }

 private:
  int _fd = -1;
  QString _host;
  quint16 _port;
};

inline double money(const Json& order, const char* key) { return order.at(key).get<double>(); }

}  // namespace store_server_test
