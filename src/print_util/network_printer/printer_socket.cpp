#include "print_util/network_printer/printer_socket.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <linux/sockios.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int sliceMs = 50;

bool cancelled(const std::atomic_bool* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

// Waits for `events` on the descriptor in short slices, so that a cancel ends the wait early;
// the poll's events when ready, 0 when timed out or cancelled, -1 on error.
int waitFor(int fd, short events, int timeoutMs, const std::atomic_bool* cancel) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (cancelled(cancel)) return 0;
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return 0;
    pollfd pfd{fd, events, 0};
    const int rc = ::poll(&pfd, 1, int(std::min<qint64>(left, sliceMs)));
    if (rc > 0) return pfd.revents & POLLNVAL ? -1 : pfd.revents;
    if (rc < 0 && errno != EINTR) return -1;
  }
}

// Waits until the descriptor is writable; 1 ready, 0 timed out or cancelled, -1 error.
int waitWritable(int fd, int timeoutMs, const std::atomic_bool* cancel) {
  const int revents = waitFor(fd, POLLOUT, timeoutMs, cancel);
  if (revents <= 0) return revents;
  return (revents & (POLLERR | POLLHUP)) && !(revents & POLLOUT) ? -1 : 1;
}

// Waits until the descriptor has something to read (bytes, the peer's close or a reset);
// 1 ready, 0 timed out or cancelled, -1 error.
int waitReadable(int fd, int timeoutMs, const std::atomic_bool* cancel) {
  const int revents = waitFor(fd, POLLIN, timeoutMs, cancel);
  return revents <= 0 ? revents : 1;
}

// Bytes written but not yet acknowledged by the printer; -1 when that cannot be told.
int unacknowledged(int fd) {
  int queued = 0;
  if (::ioctl(fd, SIOCOUTQ, &queued) != 0) return -1;
  return queued;
}

// Waits until the printer acknowledged every byte written. A printer prints as it reads, so a
// long receipt can take a while: the wait goes on as long as the printer keeps taking bytes,
// and gives up (false) only when it took none for `stallMs`, or after `totalMs` in all.
bool waitAcknowledged(int fd, int stallMs, int totalMs, const std::atomic_bool* cancel) {
  QElapsedTimer total;
  total.start();
  QElapsedTimer still;
  still.start();
  int last = -1;
  for (;;) {
    const int queued = unacknowledged(fd);
    if (queued <= 0) return true;  // all taken, or not measurable here
    if (last < 0 || queued < last) still.restart();
    last = queued;
    if (cancelled(cancel) || still.elapsed() >= stallMs || total.elapsed() >= totalMs) return false;
    ::usleep(5000);
  }
}

QString errorText(int err) { return QString::fromLocal8Bit(std::strerror(err)); }

// The first status byte of DLE EOT 1: bits 1 and 4 set, bits 0 and 7 clear; bit 3 is "offline".
constexpr unsigned char kStatusMask = 0x93;
constexpr unsigned char kStatusFixed = 0x12;
constexpr unsigned char kStatusOffline = 0x08;

}  // namespace

PrinterSocket::PrinterStatus PrinterSocket::_askStatus(int waitMs, const std::atomic_bool* cancel, QString& why) {
  static const char ask[] = {0x10, 0x04, 0x01};
  if (::send(_fd, ask, sizeof ask, MSG_NOSIGNAL) != ssize_t(sizeof ask)) {
    why = QStringLiteral("the printer went away: ") + errorText(errno);
    return PrinterStatus::gone;
  }
  const int ready = waitReadable(_fd, waitMs, cancel);
  if (ready < 0) {
    why = QStringLiteral("the printer went away");
    return PrinterStatus::gone;
  }
  if (ready == 0) return PrinterStatus::silent;
  unsigned char status = 0;
  const ssize_t n = ::recv(_fd, &status, 1, 0);
  if (n < 0) {
    why = QStringLiteral("the printer reset the connection: ") + errorText(errno);
    return PrinterStatus::gone;
  }
  if (n == 0) return PrinterStatus::closed;
  if ((status & kStatusMask) != kStatusFixed) return PrinterStatus::silent;  // not a status answer
  return status & kStatusOffline ? PrinterStatus::offline : PrinterStatus::online;
}

PrinterSocket::Ending PrinterSocket::finish(StatusQuery query, int statusWaitMs, int closeWaitMs,
                                            const std::atomic_bool* cancel) {
  Ending ending;
  if (_fd < 0) {
    ending.problem = QStringLiteral("no connection");
    return ending;
  }
  const int fd = _fd;
  auto done = [this, &ending](QString problem) {
    ending.taken = problem.isEmpty();
    ending.problem = std::move(problem);
    ::close(_fd);
    _fd = -1;
    return ending;
  };
  bool sawClose = false;
  if (query != StatusQuery::skip) {
    QString why;
    const PrinterStatus status = _askStatus(statusWaitMs, cancel, why);
    if (status == PrinterStatus::gone) return done(why);
    sawClose = status == PrinterStatus::closed;
    ending.answeredStatus = status == PrinterStatus::online || status == PrinterStatus::offline;
    // The job is in the printer: one that went offline (paper out, cover open) prints it
    // when it is back, so sending it again would print it twice. The staff are told.
    ending.offlineAfter = status == PrinterStatus::offline;
  }
  if (!waitAcknowledged(fd, closeWaitMs, writeTimeoutMs, cancel)) {
    return done(QStringLiteral("the printer did not take every byte"));
  }
  int err = 0;
  socklen_t len = sizeof err;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err != 0) {
    return done(QStringLiteral("the printer reset the connection: ") + errorText(err));
  }
  if (sawClose) return done({});
  ::shutdown(fd, SHUT_WR);
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    const qint64 left = closeWaitMs - clock.elapsed();
    if (left <= 0 || waitReadable(fd, int(left), cancel) == 0) {
      // Every byte was acknowledged and nothing reset: the printer keeps its end open.
      return done({});
    }
    char sink[256];
    const ssize_t n = ::recv(fd, sink, sizeof sink, 0);
    if (n == 0) return done({});
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    if (n < 0) return done(QStringLiteral("the printer reset the connection: ") + errorText(errno));
  }
}

PrinterSocket::~PrinterSocket() {
  if (_fd >= 0) ::close(_fd);
}

void PrinterSocket::connectTo(const QString& host, quint16 port, int timeoutMs,
                              const std::atomic_bool* cancel) {
  if (_fd >= 0) {
    ::close(_fd);
    _fd = -1;
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  const QByteArray hostBytes = host.toUtf8();
  const QByteArray portBytes = QByteArray::number(port);
  const int gai = ::getaddrinfo(hostBytes.constData(), portBytes.constData(), &hints, &found);
  if (gai != 0 || !found) {
    throw PrinterConnectionError("Invalid printer address " + hostBytes.toStdString());
  }
  const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK,
                          found->ai_protocol);
  if (fd < 0) {
    ::freeaddrinfo(found);
    throw PrinterConnectionError(std::string("Socket error: ") + std::strerror(errno));
  }
  const int rc = ::connect(fd, found->ai_addr, found->ai_addrlen);
  ::freeaddrinfo(found);
  const std::string target = hostBytes.toStdString() + ":" + portBytes.toStdString();
  if (rc != 0 && errno != EINPROGRESS) {
    const int err = errno;
    ::close(fd);
    throw PrinterConnectionError("Connection to " + target + " failed: " + std::strerror(err));
  }
  if (rc != 0) {
    const int ready = waitWritable(fd, timeoutMs, cancel);
    if (ready <= 0 && ready != -1) {
      ::close(fd);
      throw PrinterConnectionError(cancelled(cancel) ? "Connection to " + target + " cancelled"
                                                     : "Connection to " + target + " timed out after " +
                                                           std::to_string(timeoutMs) + " ms");
    }
    int err = 0;
    socklen_t len = sizeof err;
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) != 0) err = errno;
    if (err != 0) {
      ::close(fd);
      throw PrinterConnectionError("Connection to " + target + " failed: " + std::strerror(err));
    }
  }
  _fd = fd;
}

bool PrinterSocket::writeAll(const QByteArray& data, int chunk, int timeoutMs,
                             const std::atomic_bool* cancel) {
  if (_fd < 0) return false;
  if (chunk <= 0) chunk = chunkSize;
  qsizetype pos = 0;
  while (pos < data.size()) {
    const qsizetype piece = std::min<qsizetype>(chunk, data.size() - pos);
    qsizetype sent = 0;
    while (sent < piece) {
      const ssize_t n = ::send(_fd, data.constData() + pos + sent, size_t(piece - sent), MSG_NOSIGNAL);
      if (n > 0) {
        sent += n;
        continue;
      }
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        if (waitWritable(_fd, timeoutMs, cancel) != 1) return false;
        continue;
      }
      return false;
    }
    pos += piece;
  }
  return true;
}

bool PrinterSocket::close() {
  if (_fd < 0) return false;
  int err = 0;
  socklen_t len = sizeof err;
  const bool healthy = ::getsockopt(_fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
  ::shutdown(_fd, SHUT_WR);
  const bool closed = ::close(_fd) == 0;
  _fd = -1;
  return healthy && closed;
}

PrinterSocket::Ending PrinterSocket::sendJob(const QString& host, quint16 port, const QByteArray& data,
                                             const JobOptions& options, const std::atomic_bool* cancel) {
  PrinterSocket socket;
  socket.connectTo(host, port, options.connectTimeoutMs, cancel);
  if (options.status == StatusQuery::require) {
    // A printer that answers its status is asked first: one that is offline, or silent now,
    // gets nothing, so the job can wait for it without ever coming out twice.
    QString why;
    const PrinterStatus status = socket._askStatus(options.statusWaitMs, cancel, why);
    if (status != PrinterStatus::online) {
      socket.close();
      Ending ending;
      ending.answeredStatus = status == PrinterStatus::offline;
      ending.problem = status == PrinterStatus::offline ? QStringLiteral("the printer is offline (paper, cover or error)")
                       : status == PrinterStatus::gone  ? why
                                                        : QStringLiteral("the printer did not answer its status");
      return ending;
    }
  }
  if (!socket.writeAll(data, chunkSize, options.writeTimeoutMs, cancel)) {
    socket.close();
    Ending ending;
    ending.problem = cancelled(cancel) ? QStringLiteral("cancelled") : QStringLiteral("the printer stopped taking bytes");
    return ending;
  }
  return socket.finish(options.status, options.statusWaitMs, options.closeWaitMs, cancel);
}
