#pragma once

#include "print_util/print_log.h"
#include "print_util/system_printer/system_printer_port.h"
#include "receipt_generator/printer_pool.h"
#include "support/wait_for.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class QTcpServer;
class QTcpSocket;

// A network printer for tests: a TCP listener on its own loopback address
// (127.0.0.N, port 9100) that keeps every byte it receives, per connection.
// It can refuse connections (bound, not listening), stall them (connects never
// complete, so senders hit their time-out), drop them (accept, then reset without
// reading) or be slow (each connection is taken up only `slowMs` after it arrived, as a
// printer still busy with the last ticket). A real-time status query (DLE EOT 1) at the
// end of what a connection sent is not kept with its bytes: it is counted, and answered
// when the printer answers status.
class FakePrinter : public QObject {
  Q_OBJECT

 public:
  enum class Mode { accept, refuse, stall, drop, slow };

  struct Connection {
    QByteArray bytes;
    qint64 openedMs = 0;  // since the printer was made
    qint64 closedMs = -1;
    bool dropped = false;
  };

  // Takes the first free address from 127.0.0.51 upwards.
  explicit FakePrinter(Mode mode = Mode::accept, QObject* parent = nullptr);
  // Listens on this address (a store's mapped printer, whose address the store names), waiting
  // up to `waitMs` while another program on the machine holds it; fatal when it stays taken.
  explicit FakePrinter(const QString& address, int waitMs = 120000, Mode mode = Mode::accept, QObject* parent = nullptr);
  ~FakePrinter() override;

  QString address() const { return _address; }
  quint16 port() const { return 9100; }
  Mode mode() const { return _mode; }
  // Refuse → accept is always possible; other changes rebind the address.
  void setMode(Mode mode);

  // Slow mode's delay before a connection is taken up.
  void setSlowMs(int ms) { _slowMs = ms; }
  // Answer status queries with this byte (0x12 online, 0x1A offline); -1 stays silent.
  void setStatusAnswer(int byte) { _statusAnswer = byte; }
  // Answers for the next queries, in order; then the one above.
  void setNextStatusAnswers(QList<int> bytes) { _nextStatusAnswers = std::move(bytes); }
  int statusQueries() const { return _statusQueries; }
  // Reads at most `bytes` every `everyMs` from connections accepted from now on, with a small
  // receive buffer, so that a long receipt takes its time (a printer that prints as it reads).
  // Accepting modes only.
  void setTrickle(int bytes, int everyMs);

  QList<Connection> connections() const { return _connections; }
  int connectionCount() const { return int(_connections.size()); }
  int closedCount() const;
  // Connections that brought bytes: the tickets that came out.
  int ticketCount() const;
  QByteArray received() const;  // all connections' bytes, in order
  qint64 elapsedMs() const { return _clock.elapsed(); }

  // Runs the event loop until the condition holds or the time is up.
  bool waitForConnections(int count, int timeoutMs = 5000);
  bool waitForClosed(int count, int timeoutMs = 5000);

 signals:
  void connectionClosed(int index);

 private:
  bool _bindFirstFree();
  bool _bind(const QString& address);
  void _enter(Mode mode);
  void _closeAll();
  void _onNewConnection();
  void _take(QTcpSocket* socket);
  void _read(QTcpSocket* socket, int index);

  QString _address;
  Mode _mode = Mode::accept;
  int _fd = -1;                         // bound socket while refusing or stalling
  QTcpServer* _server = nullptr;        // while accepting or dropping
  int _stallFiller = -1;                // fills the accept queue while stalling
  QList<Connection> _connections;
  QElapsedTimer _clock;
  int _slowMs = 1000;
  int _statusAnswer = -1;
  QList<int> _nextStatusAnswers;
  int _statusQueries = 0;
  int _trickleBytes = 0;
  int _trickleMs = 0;
};

// Runs the event loop until the condition holds; false when the time ran out.
bool waitUntil(const std::function<bool()>& done, int timeoutMs);

// A system printer for tests: writes every job to a file in a folder, as
// "<printer>-<n>.pdf" or "<printer>-<n>.raw", and knows a fixed list of printers.
class FakeSystemPrinter : public SystemPrinterPort {
 public:
  FakeSystemPrinter(QString folder, QStringList installed);

  QStringList printerNames() override;
  bool printPdf(const QString& printerName, const QByteArray& pdf) override;
  bool sendRaw(const QString& printerName, const QByteArray& data) override;

  // Files written so far, in order.
  QStringList files() const;
  void setFailing(bool failing) { _failing = failing; }

 private:
  bool _write(const QString& printerName, const QByteArray& data, const char* suffix);

  QString _folder;
  QStringList _installed;
  mutable QMutex _lock;
  QStringList _files;
  bool _failing = false;
};

// Collects the printing log's lines while it lives.
class PrintLogCapture {
 public:
  PrintLogCapture() {
    PrintLog::setSink([this](const QString& line) { lines.append(line); });
  }
  ~PrintLogCapture() { PrintLog::setSink({}); }
  PrintLogCapture(const PrintLogCapture&) = delete;
  PrintLogCapture& operator=(const PrintLogCapture&) = delete;

  QStringList lines;
};

// One tick of the queue, then waits until every drain it started has ended (network and
// system printers print on workers).
inline bool printAndWait(PrinterPool& pool, int timeoutMs = 8000) {
  pool.doPrintJobs();
  return waitFor([&] { return pool.runningDrains() == 0; }, timeoutMs);
}

