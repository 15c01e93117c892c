/*
 * Plays a network printer on port 9100 of a loopback address, and a system printer that writes its
 * jobs to files. The network printer binds a raw socket first, and the mode then decides whether
 * it stays bound, stalls or passes to a QTcpServer. From there signals carry each connection
 * through reading to its close, and callbacks find its record by index. This runs in the event
 * loop of the printer's thread, so a test must keep that loop turning, as the wait functions do.
 */
#include "fake_printer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int firstHost = 51;
constexpr int lastHost = 250;

// A raw socket, because refusing connections needs an address that is bound but not listening.
// Returns -1 on failure and leaves no descriptor open.
int boundSocket(const QString& address) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(9100);
  if (::inet_pton(AF_INET, address.toLatin1().constData(), &addr.sin_addr) != 1 ||
      ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    ::close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

bool waitUntil(const std::function<bool()>& done, int timeoutMs) {
  QDeadlineTimer deadline(timeoutMs);
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // time-out of 0.
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

FakePrinter::FakePrinter(Mode mode, QObject* parent) : QObject(parent) {
  _clock.start();
  if (!_bindFirstFree()) qFatal("FakePrinter: no free loopback address for port 9100");
  _enter(mode);
}

FakePrinter::FakePrinter(const QString& address, int waitMs, Mode mode, QObject* parent) : QObject(parent) {
  _clock.start();
  QDeadlineTimer deadline(waitMs);
  while (!_bind(address)) {
    if (deadline.hasExpired()) qFatal("FakePrinter: %s:9100 stays taken", qPrintable(address));
    QThread::msleep(100);
  }
  _enter(mode);
}

FakePrinter::~FakePrinter() { _closeAll(); }

bool FakePrinter::_bind(const QString& address) {
  const int fd = boundSocket(address);
  if (fd < 0) return false;
  _fd = fd;
  _address = address;
  return true;
}

bool FakePrinter::_bindFirstFree() {
  for (int host = firstHost; host <= lastHost; ++host) {
    // Binding is itself the test for a free address, so no other program can take it between
    // finding and using it.
    if (_bind(QStringLiteral("127.0.0.%1").arg(host))) return true;
  }
  return false;
}

void FakePrinter::_closeAll() {
  if (_server) {
    _server->close();  // closes the listening socket
    // Sockets the server handed out are its children and the slow mode's timers use it as their
    // context, so both end with it.
    delete _server;
    _server = nullptr;
  }
  if (_stallFiller >= 0) {
    ::close(_stallFiller);
    _stallFiller = -1;
  }
  // Set only while refusing or stalling: in the other modes the server owns the descriptor and
  // `_fd` is -1, so it is not closed twice.
  if (_fd >= 0) {
    ::close(_fd);
    _fd = -1;
  }
}

void FakePrinter::setMode(Mode mode) {
  if (mode == _mode) return;
  // A bound socket only has to start listening, so the address is never given up on this way.
  if (_mode == Mode::refuse && _fd >= 0) {
    _enter(mode);
    return;
  }
  _closeAll();
  bool bound = false;
  // The address may not be free at once after the close, so binding is tried up to 100 times, 20
  // ms apart: about 2 seconds.
  for (int attempt = 0; attempt < 100 && !bound; ++attempt) {
    bound = _bind(_address);
    if (!bound) QThread::msleep(20);
  }
  if (!bound) qFatal("FakePrinter: cannot bind %s again", qPrintable(_address));
  _enter(mode);
}

void FakePrinter::_enter(Mode mode) {
  _mode = mode;
  switch (mode) {
    case Mode::refuse:
      // Bound but not listening: the kernel answers connects with a reset.
      return;
    case Mode::stall: {
      // A backlog of 0 holds one connection; ours fills it, so others never complete.
      ::listen(_fd, 0);
      // The blocking connect returns although nobody accepts: the kernel finishes the handshake
      // itself and leaves the connection in the queue.
      _stallFiller = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_in addr{};
      addr.sin_family = AF_INET;
      addr.sin_port = htons(9100);
      ::inet_pton(AF_INET, _address.toLatin1().constData(), &addr.sin_addr);
      ::connect(_stallFiller, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
      return;
    }
    case Mode::accept:
    case Mode::slow:
    case Mode::drop: {
      ::listen(_fd, 64);
      _server = new QTcpServer(this);
      // The server expects a descriptor that is already listening, hence the listen call before
      // this.
      if (!_server->setSocketDescriptor(_fd)) qFatal("FakePrinter: cannot listen on %s", qPrintable(_address));
      _fd = -1;  // owned by the server now
      connect(_server, &QTcpServer::newConnection, this, &FakePrinter::_onNewConnection);
      if (mode == Mode::slow) {
        _server->pauseAccepting();
        // This first pause runs from entering the mode: with 1000 ms, a connection arriving after
        // 400 ms waits the remaining 600.
        QTimer::singleShot(_slowMs, _server, [server = _server] { server->resumeAccepting(); });
      }
      return;
    }
  }
}

void FakePrinter::_onNewConnection() {
  while (QTcpSocket* socket = _server->nextPendingConnection()) {
    const int index = int(_connections.size());
    Connection connection;
    connection.openedMs = _clock.elapsed();
    if (_mode == Mode::drop) {
      // No disconnected handler is attached in this mode, so the close is recorded by hand, before
      // the signal tells listeners to look the record up.
      connection.dropped = true;
      connection.closedMs = _clock.elapsed();
      _connections.append(connection);
      socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
      const int fd = int(socket->socketDescriptor());
      // A linger time of 0 makes the close send a reset instead of an orderly end; it must be set
      // before abort() gives up the descriptor.
      linger hard{1, 0};
      ::setsockopt(fd, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
      socket->abort();
      socket->deleteLater();
      emit connectionClosed(index);
      continue;
    }
    _take(socket);
    if (_mode == Mode::slow) {
      // One connection per turn: the next waits in the kernel's queue until the printer is free.
      _server->pauseAccepting();
      QTimer::singleShot(_slowMs, _server, [server = _server] { server->resumeAccepting(); });
      return;
    }
  }
}

void FakePrinter::setTrickle(int bytes, int everyMs) {
  // `_take` looks at these values once per connection, so connections already taken up keep their
  // way of reading.
  _trickleBytes = bytes;
  _trickleMs = everyMs;
  if (!_server) return;
  // Connections take their receive buffer from the listening socket.
  const int size = std::max(bytes, 1);
  ::setsockopt(int(_server->socketDescriptor()), SOL_SOCKET, SO_RCVBUF, &size, sizeof size);
}

void FakePrinter::_take(QTcpSocket* socket) {
  // The position the new record will get. It stays valid because the list only grows, while a
  // pointer into it could dangle after an append.
  const int index = int(_connections.size());
  Connection connection;
  connection.openedMs = _clock.elapsed();
  _connections.append(connection);
  if (_trickleBytes > 0) {
    // Without this limit Qt would empty the kernel's buffer as fast as bytes came, and the sender
    // would never feel the slow reading.
    socket->setReadBufferSize(_trickleBytes);
    auto* tick = new QTimer(socket);
    const int bytes = _trickleBytes;
    connect(tick, &QTimer::timeout, this, [this, socket, index, bytes] {
      _connections[index].bytes += socket->read(bytes);
    });
    tick->start(_trickleMs);
    connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
      _read(socket, index);
      _connections[index].closedMs = _clock.elapsed();
      socket->deleteLater();
      emit connectionClosed(index);
    });
    return;
  }
  connect(socket, &QTcpSocket::readyRead, this, [this, socket, index] { _read(socket, index); });
  connect(socket, &QTcpSocket::disconnected, this, [this, socket, index] {
    // The last bytes are stored before the close is recorded, so a test that waits for the close
    // finds the data complete.
    _read(socket, index);
    _connections[index].closedMs = _clock.elapsed();
    socket->deleteLater();
    emit connectionClosed(index);
  });
  // Bytes (and a close) that came while the connection waited to be taken up.
  if (socket->bytesAvailable() > 0) _read(socket, index);
  // A socket that closed before the handlers were attached will not signal again, so its close is
  // recorded here.
  if (socket->state() != QAbstractSocket::ConnectedState) {
    _connections[index].closedMs = _clock.elapsed();
    socket->deleteLater();
    emit connectionClosed(index);
  }
}

void FakePrinter::_read(QTcpSocket* socket, int index) {
  QByteArray& bytes = _connections[index].bytes;
  bytes += socket->readAll();
  static const QByteArray query("\x10\x04\x01", 3);
  // Looks at all bytes kept so far, so a query split over two reads (10 04, then 01) is still
  // found.
  if (bytes.endsWith(query)) {
    // Removed so that a connection that only asked for status stays empty and does not count as a
    // ticket.
    bytes.chop(query.size());
    ++_statusQueries;
    const int answer = _nextStatusAnswers.isEmpty() ? _statusAnswer : _nextStatusAnswers.takeFirst();
    // A -1 among the queued answers uses up its turn and keeps the printer silent for that one
    // query.
    if (answer >= 0 && socket->state() == QAbstractSocket::ConnectedState) {
      socket->write(QByteArray(1, char(answer)));
      socket->flush();
    }
  }
}

int FakePrinter::closedCount() const {
  int count = 0;
  // Open connections hold -1, so a close at 0 ms still counts.
  for (const Connection& c : _connections) count += c.closedMs >= 0 ? 1 : 0;
  return count;
}

int FakePrinter::ticketCount() const {
  int count = 0;
  for (const Connection& c : _connections) count += c.bytes.isEmpty() ? 0 : 1;
  return count;
}

QByteArray FakePrinter::received() const {
  QByteArray all;
  // Ordered by when connections were taken up, so bytes of two that overlapped in time are not
  // mixed.
  for (const Connection& c : _connections) all += c.bytes;
  return all;
}

bool FakePrinter::waitForConnections(int count, int timeoutMs) {
  // Counts from the printer's creation, closed connections included: after three earlier ones,
  // wait for 4 to see the next.
  return waitUntil([&] { return connectionCount() >= count; }, timeoutMs);
}

bool FakePrinter::waitForClosed(int count, int timeoutMs) {
  return waitUntil([&] { return closedCount() >= count; }, timeoutMs);
}

FakeSystemPrinter::FakeSystemPrinter(QString folder, QStringList installed)
    : _folder(std::move(folder)), _installed(std::move(installed)) {
  QDir().mkpath(_folder);
}

QStringList FakeSystemPrinter::printerNames() { return _installed; }

bool FakeSystemPrinter::_write(const QString& printerName, const QByteArray& data, const char* suffix) {
  if (_failing || !_installed.contains(printerName)) return false;
  // Held until the path is listed, so two workers cannot pick the same number.
  QMutexLocker locker(&_lock);
  const QString path = QDir(_folder).filePath(
      QStringLiteral("%1-%2.%3").arg(printerName).arg(_files.size() + 1).arg(QLatin1String(suffix)));
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) return false;
  _files.append(path);
  return true;
}

bool FakeSystemPrinter::printPdf(const QString& printerName, const QByteArray& pdf) {
  return _write(printerName, pdf, "pdf");
}

bool FakeSystemPrinter::sendRaw(const QString& printerName, const QByteArray& data) {
  return _write(printerName, data, "raw");
}

QStringList FakeSystemPrinter::files() const {
  QMutexLocker locker(&_lock);
  return _files;
}
