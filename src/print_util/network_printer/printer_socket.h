#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>
#include <stdexcept>

// A connection to a printer could not be made (refused, unreachable, timed out).
class PrinterConnectionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A blocking TCP connection to a raw printer port, for background workers.
// Every wait is cut into short slices so that a cancel flag ends it early.
class PrinterSocket {
 public:
  static constexpr quint16 rawPort = 9100;
  static constexpr int connectTimeoutMs = 5000;
  static constexpr int writeTimeoutMs = 30000;
  static constexpr int chunkSize = 250;

  PrinterSocket() = default;
  ~PrinterSocket();
  PrinterSocket(const PrinterSocket&) = delete;
  PrinterSocket& operator=(const PrinterSocket&) = delete;

  // Connects to a numeric IPv4 or IPv6 address; throws PrinterConnectionError.
  void connectTo(const QString& host, quint16 port = rawPort, int timeoutMs = connectTimeoutMs,
                 const std::atomic_bool* cancel = nullptr);

  // Writes everything in chunks; false when the peer stops taking bytes or goes away.
  bool writeAll(const QByteArray& data, int chunk = chunkSize, int timeoutMs = writeTimeoutMs,
                const std::atomic_bool* cancel = nullptr);

  // Orderly close; false when the connection had already failed.
  bool close();

  bool isOpen() const { return _fd >= 0; }

 private:
  int _fd = -1;
};
