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

  // How the end of a job asks the printer's real-time status (DLE EOT 1).
  enum class StatusQuery {
    skip,     // not asked
    probe,    // asked once, with a short wait: a printer that stays silent does not answer it
    require,  // the printer answers it: asked before the job too, and a printer offline or
              // silent then gets nothing
  };
  struct Ending {
    bool taken = false;           // the printer took the job
    bool answeredStatus = false;  // it answered the status query
    bool offlineAfter = false;    // it took the job and then answered "offline"
    QString problem;              // why not, when it did not
  };
  // Ends a job whose bytes were written: asks the status when told to, waits until the
  // printer acknowledged every byte (as long as it keeps taking them), shuts the sending side
  // and waits up to `closeWaitMs` for the printer's close. A reset or bytes left
  // unacknowledged fail the job; a printer that keeps the connection open after taking every
  // byte has taken the job. Closes the connection in every case.
  Ending finish(StatusQuery query, int statusWaitMs, int closeWaitMs, const std::atomic_bool* cancel = nullptr);

  struct JobOptions {
    int connectTimeoutMs = PrinterSocket::connectTimeoutMs;
    int writeTimeoutMs = PrinterSocket::writeTimeoutMs;
    StatusQuery status = StatusQuery::skip;
    int statusWaitMs = 400;
    int closeWaitMs = 3000;
  };
  // One whole job: connects, writes every byte and finishes. A connection that cannot be
  // made throws PrinterConnectionError; everything after it is told by the ending.
  static Ending sendJob(const QString& host, quint16 port, const QByteArray& data, const JobOptions& options,
                        const std::atomic_bool* cancel = nullptr);

  bool isOpen() const { return _fd >= 0; }

 private:
  enum class PrinterStatus { online, offline, silent, closed, gone };
  // Asks DLE EOT 1 and reads the answer; `why` says what happened when the printer is gone.
  PrinterStatus _askStatus(int waitMs, const std::atomic_bool* cancel, QString& why);

  int _fd = -1;
};
