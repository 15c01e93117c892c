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

class PrintQueueStore;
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
  // After a job's bytes: how long to wait for the printer's close (a reset fails the job),
  // for the first answer to the real-time status query, and for later answers of a printer
  // that answers it.
  int closeWaitMs = 3000;
  int statusProbeMs = 400;
  int statusWaitMs = 2000;
  // The folder the queue is kept in; the queue lives in memory only when empty. The
  // program's queue is kept in "print_queue" beside the preferences.
  QString folder;
  // Where the queue tells of a printer that did not take a job; the staff's alerts
  // (AlertSink::failed) when not set. A queue that prints for others (the store server's)
  // tells its own log instead.
  std::function<void(const QString&)> alert;
};

// The print queue. Builders hand it finished jobs and get a job id at once, once the job is
// on disk (when the queue has a folder; the jobs kept there are taken up again when the
// queue is made, so a restart or a crash loses none); a one-second tick prints them. A job
// counts as printed only when the printer took it (see PrinterSocket::finish) and leaves the
// queue only then or when a person cancels it. The staff are told at once when a printer's
// queue comes to hold a job that failed. Each network printer drains on its own background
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
  [[nodiscard]] QString addPrintJob(const QString& address, const ReceiptBuffer& buffer, int beep);
  // Queues bytes for the named installed printer; the empty text when the name is empty.
  [[nodiscard]] QString addUSBPrintJob(const QString& printerName, const QByteArray& data);

  // One tick: starts a drain for every network printer with jobs and no drain running,
  // and one for the installed printers' jobs; each runs on a worker and never blocks.
  void doPrintJobs();

  void setSystemPrinter(SystemPrinterPort* port);
  // How the staff's alerts name a printer, given its key (the key itself when not set).
  void setPrinterNamer(std::function<QString(const QString&)> namer);
  void setPrintDelaySource(std::function<int()> source);

  // What waits on which printer.
  struct WaitingJob {
    QString id;
    QString key;          // the printer's address, or "USB"
    QString printerName;  // the installed printer's name for "USB" jobs
    qint64 addedMs = 0;
    int attempts = 0;
    QString lastProblem;  // why the last attempt failed
  };
  QList<WaitingJob> waiting() const;
  // True while the printer's queue holds a job whose last attempt failed.
  bool hasFailedJob(const QString& key) const;
  // A person takes a job out of the queue (it is not printed); false when no such job waits.
  bool cancelJob(const QString& id);
  // False when the job was queued in memory only (its file could not be written).
  bool isKept(const QString& id) const;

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
    bool failing = false;  // a job failed and is still queued
    int statusAnswers = -1;  // -1 not known yet, 0 the printer stays silent, 1 it answers
  };
  struct JobState {
    qint64 addedMs = 0;
    int attempts = 0;
    QString lastProblem;
    bool kept = false;
  };
  struct CancelState;

  QString _add(const QString& key, std::shared_ptr<const PrintJob> job);
  void _restore();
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
  QString _printerName(const QString& key) const;

  PrinterPoolOptions _options;
  std::function<QString(const QString&)> _namer;
  mutable QMutex _lock;  // guards the keys and queues; never held across a send
  QStringList _keys;     // in the order printers first got a job
  QHash<QString, Queue> _queues;
  QHash<QString, JobState> _jobStates;
  std::unique_ptr<PrintQueueStore> _store;  // guarded by _lock
  TimerHandle _tick;
  bool _isPrinting = false;
  std::shared_ptr<CancelState> _cancel;
  QList<QThread*> _workers;
};
