#include "print_util/network_printer/printer_socket.h"

#include <QElapsedTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int sliceMs = 50;

bool cancelled(const std::atomic_bool* cancel) {
  return cancel && cancel->load(std::memory_order_relaxed);
}

// Waits until the descriptor is writable; 1 ready, 0 timed out or cancelled, -1 error.
int waitWritable(int fd, int timeoutMs, const std::atomic_bool* cancel) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    if (cancelled(cancel)) return 0;
    const qint64 left = timeoutMs - clock.elapsed();
    if (left <= 0) return 0;
    pollfd pfd{fd, POLLOUT, 0};
    const int rc = ::poll(&pfd, 1, int(std::min<qint64>(left, sliceMs)));
    if (rc > 0) return (pfd.revents & (POLLERR | POLLHUP | POLLNVAL)) && !(pfd.revents & POLLOUT) ? -1 : 1;
    if (rc < 0 && errno != EINTR) return -1;
  }
}

}  // namespace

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
