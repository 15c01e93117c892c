#pragma once

#include "print_util/buffer/receipt_buffer.h"
#include "receipt_generator/model/ip_print_job.h"
#include "receipt_generator/model/print_job_result.h"
#include "receipt_generator/model/usb_print_job.h"
#include "utils/async/clock.h"

#include <QHash>
#include <QList>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <functional>
#include <memory>

class QThread;
class SystemPrinterPort;

struct PrinterPoolOptions {
  // Milliseconds to wait after each printed job, read when a drain starts; the
  // stored "printDelay" (500 … 5000) when not set.
  std::function<int()> printDelayMs;
  // The address test of network jobs; StringExtension::isIpAddress when not set.
  std::function<bool(const QString&)> isIpAddress;
  // Printers installed on this machine; without one, USB jobs fail and stay queued.
  // The program's queue uses the platform's printers (PlatformPrinterPort).
  SystemPrinterPort* systemPrinter = nullptr;
  int connectTimeoutMs = 5000;
  int tickMs = 1000;
};

// The print queue. Builders hand it finished jobs and get a job id at once; a
// one-second tick prints them. Each network printer drains on its own background
// worker, so a printer that does not answer holds up only its own jobs. Jobs of one
// printer go out in the order they were added; a failed job stays queued and is
// tried again at the next tick. Jobs for printers installed on this machine print
// on the user-interface thread under the key "USB".
class PrinterPool : public QObject {
  Q_OBJECT

 public:
  static inline const QString usbKey = QStringLiteral("USB");


  explicit PrinterPool(QObject* parent = nullptr);
  explicit PrinterPool(PrinterPoolOptions options, QObject* parent = nullptr);
  ~PrinterPool() override;

  // The program's queue, made on first use and kept for the run.
  static PrinterPool& instance();
  // Starts the program's queue; false (and nothing changes) when it already runs.
  static bool initPrinterPool();

  // Starts this queue's tick; false when it already runs.
  bool start();
  bool isStarted() const { return _tick.isActive(); }

  // Queues a receipt for the network printer at `address`; the empty text (and
  // nothing queued) when the address is not an IP address. Never waits for a drain.
  QString addPrintJob(const QString& address, const ReceiptBuffer& buffer, int beep);
  // Queues bytes for the named installed printer; the empty text when the name is empty.
  QString addUSBPrintJob(const QString& printerName, const QByteArray& data);

  // One tick: starts a drain for every network printer with jobs and no drain running,
  // and one for the installed printers' jobs; each runs on a worker and never blocks.
  void doPrintJobs();

  void setSystemPrinter(SystemPrinterPort* port);
  void setPrintDelaySource(std::function<int()> source);

  // Inspection.
  QStringList keys() const;
  QStringList pendingJobIds(const QString& key) const;
  int pendingJobCount() const;
  bool isDraining(const QString& key) const;
  int runningDrains() const;

 signals:
  // One attempt of one job ended (its log line has been written).
  void jobAttempted(const PrintJobResult& result);
  // A printer's drain ended and its results were applied.
  void drainFinished(const QString& key);

 private:
  struct Queue {
    QList<std::shared_ptr<const PrintJob>> jobs;
    bool draining = false;
  };
  struct CancelState;

  QString _add(const QString& key, std::shared_ptr<const PrintJob> job);
  void _startNetworkDrain(const QString& key);
  void _finishDrain(const QString& key, const QList<PrintJobResult>& results);
  void _startUsbDrain();
  enum class UsbOutcome { printed, badData, printerFailed };
  // Run on the USB worker.
  static QList<PrintJobResult> _runUsbJobs(const QList<std::shared_ptr<const USBPrintJob>>& jobs,
                                           SystemPrinterPort* port);
  static UsbOutcome _printToWindowPrinter(SystemPrinterPort* port, const QString& printerName,
                                          const QByteArray& data);
  int _printDelay() const;

  PrinterPoolOptions _options;
  mutable QMutex _lock;  // guards the keys and queues; never held across a send
  QStringList _keys;     // in the order printers first got a job
  QHash<QString, Queue> _queues;
  TimerHandle _tick;
  bool _isPrinting = false;
  std::shared_ptr<CancelState> _cancel;
  QList<QThread*> _workers;
};
