/*
 * Keeps one queue of print jobs per printer key and empties each on a worker thread of its own. A
 * job enters through _add, which writes it to the store when there is one and appends it to its
 * queue. Each tick, doPrintJobs copies the waiting jobs of every idle key to a new worker, and the
 * worker posts its results back to the pool's thread. There _finishDrain removes what was printed
 * and leaves the rest for a later tick. Queues, job states and the store are shared under _lock; a
 * queue's draining flag keeps a second worker off the same printer.
 */
#include "receipt_generator/printer_pool.h"

#include "print_util/network_printer/printer_socket.h"
#include "extensions/string_extension.h"
#include "local_storage/local_storage.h"
#include "print_util/print_log.h"
#include "print_util/system_printer/platform_printer_port.h"
#include "print_util/system_printer/receipt_page_pdf.h"
#include "print_util/system_printer/system_printer_port.h"
#include "receipt_generator/print_queue_store.h"
#include "utils/alert_sink.h"
#include "utils/sp_utils.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMutexLocker>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QUuid>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include "utils/log_categories.h"

// Shared by the pool and its network workers to end a drain early. Workers hold it through a
// shared_ptr, read the flag between jobs and sleep on the condition variable, so a shutdown does
// not have to sit out the pause after a job.
struct PrinterPool::CancelState {
  std::atomic_bool cancelled{false};
  std::mutex mutex;
  std::condition_variable wake;

  void cancel() {
    {
      // The flag is set under the mutex although it is atomic. Otherwise a worker could test it,
      // miss the change, and go to sleep just after the notification had gone by.
      std::lock_guard<std::mutex> guard(mutex);
      cancelled = true;
    }
    wake.notify_all();
  }

  // Sleeps for the delay; false when the pool was shut down meanwhile.
  bool sleepFor(int ms) {
    std::unique_lock<std::mutex> guard(mutex);
    // wait_for returns the predicate's value, so the result is turned round: a full sleep gives
    // true, a cancel before or during it gives false. The predicate also absorbs spurious
    // wake-ups.
    return !wake.wait_for(guard, std::chrono::milliseconds(ms), [this] { return cancelled.load(); });
  }
};

namespace {

// A network printer's jobs, copied for its worker.
struct NetworkDrain {
  QString address;
  // Shared pointers to const jobs, so a job cancelled in the queue meanwhile stays alive for the
  // worker, and the worker needs no lock to read it.
  QList<std::shared_ptr<const IPPrintJob>> jobs;
  int delayMs = 0;
  PrinterSocket::JobOptions send;
  int statusAnswers = -1;  // as the queue knows it
  int statusWaitMs = 2000;
  int statusProbeMs = 400;
};

// Runs on the worker: the jobs in order, up to the first that fails. The jobs after a
// failure stay queued behind it, so a printer's receipts never come out of order and a
// printer that does not answer costs one time-out per tick, not one per job.
template <typename Cancel>
QList<PrintJobResult> runPrintJobs(const NetworkDrain& drain, Cancel& cancel) {
  // The cancel type is a template parameter because CancelState is a private member of
  // PrinterPool, which a free function cannot name but can deduce.
  QList<PrintJobResult> results;
  const QString prefix = QLatin1Char('[') + drain.address + QLatin1String("] ");
  int statusAnswers = drain.statusAnswers;
  for (const auto& job : drain.jobs) {
    if (cancel.cancelled) break;
    PrinterSocket::JobOptions options = drain.send;
    // Maps what is known of the printer to the query: -1 probes with the short wait, 1 requires an
    // answer and allows the longer wait, 0 skips the query. With the default options that is 400
    // ms for a probe and 2000 ms for a printer known to answer.
    options.status = statusAnswers < 0    ? PrinterSocket::StatusQuery::probe
                     : statusAnswers == 1 ? PrinterSocket::StatusQuery::require
                                          : PrinterSocket::StatusQuery::skip;
    options.statusWaitMs = statusAnswers < 0 ? drain.statusProbeMs : drain.statusWaitMs;
    PrintJobResult result{job->id, false, {}};
    try {
      // The cancel flag goes along with the send, as the loop itself looks at it only between
      // jobs. An exception from here counts as a failed job and ends the drain like any other
      // failure.
      const PrinterSocket::Ending ending =
          PrinterSocket::sendJob(drain.address, PrinterSocket::rawPort, job->wire, options, &cancel.cancelled);
      result.success = ending.taken;
      result.answeredStatus = ending.answeredStatus;
      result.offlineAfter = ending.offlineAfter;
      result.problem = ending.problem;
      // Learned from the first job that was taken, for the rest of this drain: if the first of
      // three jobs is probed and answered, the other two go out with require. A failed job teaches
      // nothing, so the next drain probes again.
      if (ending.taken && statusAnswers < 0) statusAnswers = ending.answeredStatus ? 1 : 0;
    } catch (const std::exception& error) {
      result.problem = QString::fromStdString(error.what());
    } catch (...) {
      result.problem = QStringLiteral("unknown error");
    }
    if (result.success) {
      result.message = prefix + QLatin1String("Print job complete: ") + job->id;
      results.append(result);
      // The pause follows the last job too. The results go back only after it, so the printer
      // stays marked as draining and the next drain cannot cut the gap short. On a shutdown the
      // loop ends with this job's success already recorded.
      if (!cancel.sleepFor(drain.delayMs)) break;
      continue;
    }
    result.message = prefix + QLatin1String("Print job failed: ") + job->id +
                     (result.problem.isEmpty() ? QString() : QLatin1String(" - ") + result.problem);
    // The failed job is the last result. Jobs behind it get none, so their attempt counts stay as
    // they were.
    results.append(result);
    break;
  }
  return results;
}

// The stored "printDelay", held to 500 … 5000 ms.
int defaultPrintDelay() { return int(LocalStorage::printDelay()); }

}  // namespace

PrinterPool::PrinterPool(QObject* parent) : PrinterPool(PrinterPoolOptions{}, parent) {}

PrinterPool::PrinterPool(PrinterPoolOptions options, QObject* parent)
    : QObject(parent), _options(std::move(options)), _cancel(std::make_shared<CancelState>()) {
  // Lets PrintJobResult travel through queued signal connections, as a jobAttempted slot in
  // another thread needs.
  qRegisterMetaType<PrintJobResult>();
  // Both functions are filled in before anything uses them, since calling an empty std::function
  // throws.
  if (!_options.printDelayMs) _options.printDelayMs = defaultPrintDelay;
  if (!_options.isIpAddress) _options.isIpAddress = StringExtension::isIpAddress;
  if (!_options.folder.isEmpty()) {
    _store = std::make_unique<PrintQueueStore>(_options.folder);
    // The folder is claimed before anything is read from it. Without the claim its jobs are left
    // to the process that holds it, and dropping the store makes every later "if (_store)" choose
    // memory only.
    if (_store->claim()) {
      _restore();
    } else {
      qCWarning(lcPrinting).noquote() << "PrinterPool: the print queue in" << _options.folder
                                      << "belongs to another process; this one queues in memory only";
      _store.reset();
    }
  }
}

// Rebuilds the queues from the records, which come in queued order. Records for printer A, USB,
// then A again give the keys A and USB, with both A jobs in their old order. Attempts start again
// at 0 and the printer's status behaviour is unknown again, as neither is stored.
void PrinterPool::_restore() {
  const QList<PrintQueueStore::Record> records = _store->load();
  QMutexLocker locker(&_lock);
  for (const PrintQueueStore::Record& record : records) {
    std::shared_ptr<const PrintJob> job;
    if (record.key == usbKey) {
      job = std::make_shared<USBPrintJob>(record.id, record.printerName, record.bytes);
    } else {
      job = std::make_shared<IPPrintJob>(record.id, record.bytes, record.beep);
    }
    // _keys and _queues must hold the same keys: doPrintJobs and waiting walk _keys, so a queue
    // missing from that list would not be drained or shown.
    if (!_queues.contains(record.key)) {
      _keys.append(record.key);
      _queues.insert(record.key, Queue{});
    }
    _queues[record.key].jobs.append(std::move(job));
    _jobStates.insert(record.id, JobState{record.addedMs, 0, {}, true});
  }
  if (!records.isEmpty()) {
    qCInfo(lcPrinting).noquote() << "PrinterPool:" << records.size() << "queued jobs taken up again from"
                                 << _options.folder;
  }
}

// The order matters: the tick stops first so no new drain starts, then the cancel wakes sleeping
// network workers, then each worker is waited for. Workers capture this to post their results, so
// the pool must outlive them.
PrinterPool::~PrinterPool() {
  _tick.cancel();
  _cancel->cancel();
  for (QThread* worker : std::as_const(_workers)) {
    worker->wait();
    delete worker;
  }
}

// The application object owns the pool, and the QPointer turns null when the pool is deleted, so
// no dangling pointer is returned. The folder has to be in the options before construction,
// because the constructor already restores from it.
PrinterPool& PrinterPool::instance() {
  static QPointer<PrinterPool> pool;
  if (!pool) {
    PrinterPoolOptions options;
    options.systemPrinter = &PlatformPrinterPort::instance();
    options.folder = QFileInfo(SpUtil::storeFilePath()).absoluteDir().filePath(QStringLiteral("print_queue"));
    pool = new PrinterPool(std::move(options), QCoreApplication::instance());
  }
  return *pool;
}

bool PrinterPool::initPrinterPool() { return instance().start(); }

bool PrinterPool::start() {
  if (_tick.isActive()) {
    qCWarning(lcPrinting) << "PrinterPool: the print queue is already running";
    return false;
  }
  _tick = Clock::instance().repeating(_options.tickMs, this, [this] { doPrintJobs(); });
  return true;
}

void PrinterPool::setSystemPrinter(SystemPrinterPort* port) { _options.systemPrinter = port; }

void PrinterPool::setPrinterNamer(std::function<QString(const QString&)> namer) { _namer = std::move(namer); }

// A namer that throws must not stop an alert, so the key stands in for the name. _finishDrain
// calls this once with _lock held, and the mutex is not recursive: a namer must not call back into
// the pool's locking methods.
QString PrinterPool::_printerName(const QString& key) const {
  if (!_namer || key == usbKey) return key;
  try {
    return _namer(key);
  } catch (...) {
    return key;
  }
}

void PrinterPool::setPrintDelaySource(std::function<int()> source) {
  // An empty source brings the stored delay back, so _printDelay always has a function to call.
  _options.printDelayMs = source ? std::move(source) : std::function<int()>(defaultPrintDelay);
}

// A negative value from the source counts as no pause: -50 gives 0. No upper limit is applied
// here.
int PrinterPool::_printDelay() const { return std::max(0, _options.printDelayMs()); }

// Stores and queues a job under one hold of the lock, so two threads adding at once cannot take
// the same sequence number, and the order on disk matches the order in the queue. The caller has
// already checked the key.
QString PrinterPool::_add(const QString& key, std::shared_ptr<const PrintJob> job) {
  QMutexLocker locker(&_lock);
  // Copied now because the job pointer is moved into the queue before the id is returned.
  const QString id = job->id;
  JobState state;
  // Microseconds are cut down to whole milliseconds: 5123456 becomes 5123.
  state.addedMs = Clock::instance().nowMicrosUtc() / 1000;
  if (_store) {
    PrintQueueStore::Record record;
    record.seq = _store->nextSeq();
    record.id = id;
    record.key = key;
    record.addedMs = state.addedMs;
    // The fields written here are the ones _restore reads back. A new kind of job needs a branch
    // in both places, or its file would carry no bytes.
    if (auto ip = std::dynamic_pointer_cast<const IPPrintJob>(job)) {
      record.beep = ip->beep;
      record.bytes = ip->wire;
    } else if (auto usb = std::dynamic_pointer_cast<const USBPrintJob>(job)) {
      record.printerName = usb->printerName;
      record.bytes = usb->data;
    }
    state.kept = _store->save(record);
    if (!state.kept) {
      // Printing it is still better than refusing it: it lives in memory until printed.
      qCWarning(lcPrinting).noquote() << "PrinterPool: job" << id << "for" << key << "could not be written to"
                                      << _store->folder() << "; it is queued in memory only";
    }
  }
  if (!_queues.contains(key)) {
    _keys.append(key);
    _queues.insert(key, Queue{});
  }
  _queues[key].jobs.append(std::move(job));
  _jobStates.insert(id, state);
  return id;
}

QString PrinterPool::addPrintJob(const QString& address, const ReceiptBuffer& buffer, int beep) {
  if (address.isEmpty()) return {};
  bool known = false;
  {
    QMutexLocker locker(&_lock);
    // "USB" is left out on purpose: once a USB job exists its key is in _queues, and a network job
    // given that address would skip the address test and land in the USB queue. The lock is
    // released before _add, which takes it again.
    known = address != usbKey && _queues.contains(address);
  }
  // A key was checked when its first job came; the address test is not cheap.
  if (!known && !_options.isIpAddress(address)) return {};
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return _add(address, std::make_shared<IPPrintJob>(id, buffer, beep));
}

QString PrinterPool::addUSBPrintJob(const QString& printerName, const QByteArray& data) {
  if (printerName.isEmpty()) return {};
  const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
  return _add(usbKey, std::make_shared<USBPrintJob>(id, printerName, data));
}

// Runs on the pool's thread; _isPrinting is a plain flag that turns away a nested call, and Reset
// clears it on every way out. Each start has its own try, so one printer's trouble does not keep
// the others from starting.
void PrinterPool::doPrintJobs() {
  if (_isPrinting) return;
  _isPrinting = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{_isPrinting};

  QStringList keys;
  {
    QMutexLocker locker(&_lock);
    // A copy, because the start methods below take the non-recursive lock themselves and because
    // other threads may add keys meanwhile.
    keys = _keys;
  }
  for (const QString& key : std::as_const(keys)) {
    if (key == usbKey) continue;
    try {
      _startNetworkDrain(key);
    } catch (const std::exception& error) {
      qCWarning(lcPrinting) << "PrinterPool: drain of" << key << "could not start:" << error.what();
    }
  }
  try {
    _startUsbDrain();
  } catch (const std::exception& error) {
    qCWarning(lcPrinting) << "PrinterPool: USB drain could not start:" << error.what();
  }
}

// Every key but "USB" was checked as an IP address when its first job was added.
void PrinterPool::_startNetworkDrain(const QString& key) {
  NetworkDrain drain;
  drain.address = key;
  {
    QMutexLocker locker(&_lock);
    const Queue& queue = _queues[key];
    if (queue.draining || queue.jobs.isEmpty()) return;
  }
  // Settings are read before the printer is marked busy, so a failure here leaves
  // it free for the next tick.
  drain.delayMs = _printDelay();
  drain.send.connectTimeoutMs = _options.connectTimeoutMs;
  drain.send.closeWaitMs = _options.closeWaitMs;
  drain.statusProbeMs = _options.statusProbeMs;
  drain.statusWaitMs = _options.statusWaitMs;
  {
    QMutexLocker locker(&_lock);
    Queue& queue = _queues[key];
    // Checked again because the lock was let go while the settings were read, and a job may have
    // been cancelled in between.
    if (queue.draining || queue.jobs.isEmpty()) return;
    drain.statusAnswers = queue.statusAnswers;
    for (const auto& job : std::as_const(queue.jobs)) {
      if (auto ip = std::dynamic_pointer_cast<const IPPrintJob>(job)) drain.jobs.append(ip);
    }
    if (drain.jobs.isEmpty()) return;
    // Set in the same locked block that copies the jobs, so no job can go to two workers. Jobs
    // added from here on wait for the next drain.
    queue.draining = true;
  }

  std::shared_ptr<CancelState> cancel = _cancel;
  // The worker has its own copies of the drain and the key and touches the pool only to post the
  // results. If the run throws, an empty list is still posted, since without _finishDrain the key
  // would stay marked as draining and get no further drain.
  QThread* worker = QThread::create([this, drain, cancel, key] {
    QList<PrintJobResult> results;
    try {
      results = runPrintJobs(drain, *cancel);
    } catch (...) {
      results.clear();
    }
    // Results go back to the pool's thread; the drain ends there.
    QMetaObject::invokeMethod(
        this, [this, key, results] { _finishDrain(key, results); }, Qt::QueuedConnection);
  });
  worker->setObjectName(QStringLiteral("print ") + key);
  _workers.append(worker);
  // With the pool as context this runs on the pool's thread, so _workers needs no lock.
  connect(worker, &QThread::finished, this, [this, worker] {
    _workers.removeOne(worker);
    worker->deleteLater();
  });
  worker->start();
}

// Applies a worker's results on the pool's thread. State changes happen under the lock; log lines,
// signals and alerts come after it is released, so a slot may call methods such as waiting or
// cancelJob without a deadlock.
void PrinterPool::_finishDrain(const QString& key, const QList<PrintJobResult>& results) {
  QString alert;
  {
    QMutexLocker locker(&_lock);
    Queue& queue = _queues[key];
    queue.draining = false;
    bool failed = false;
    QString problem;
    for (const PrintJobResult& result : results) {
      // A job cancelled while its drain ran has no state any more. find leaves it so, where
      // operator[] would make a new entry for it.
      auto state = _jobStates.find(result.id);
      if (state != _jobStates.end()) {
        ++state->attempts;
        state->lastProblem = result.success ? QString() : result.problem;
      }
      if (!result.success) {
        failed = true;
        problem = result.problem;
        continue;
      }
      // Kept with the queue so that later drains start with the right query; it lasts as long as
      // the pool.
      if (queue.statusAnswers < 0) queue.statusAnswers = result.answeredStatus ? 1 : 0;
      // Matched by id, not by position, as jobs may have been added or cancelled since the worker
      // took its copy.
      queue.jobs.removeIf([&](const std::shared_ptr<const PrintJob>& job) { return job->id == result.id; });
      _jobStates.remove(result.id);
      if (_store) _store->remove(result.id);
    }
    // Only the step from working to failing raises an alert. A printer that fails at ten ticks
    // running is reported once; after a drain without a failure the next one is reported again.
    if (failed && !queue.failing) {
      const QString name = _printerName(key);
      alert = key == usbKey
                  ? QStringLiteral("A printer of this terminal did not print a ticket; it stays in the print queue and is tried again")
                  : QStringLiteral("The printer %1 did not take a ticket%2; it stays in the print queue and is tried again")
                        .arg(name, problem.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(problem));
    }
    // An empty list means that nothing was tried, so it says nothing about the printer and the
    // flag keeps its value. An emptied queue clears it in any case, for example when the failed
    // job was cancelled during the drain.
    if (!results.isEmpty()) queue.failing = failed;
    if (queue.jobs.isEmpty()) queue.failing = false;
  }
  QStringList offline;
  for (const PrintJobResult& result : results) {
    PrintLog::info(result.message);
    // At most one such warning per drain, however many of its jobs report it.
    if (result.success && result.offlineAfter && offline.isEmpty()) offline.append(_printerName(key));
    emit jobAttempted(result);
  }
  const auto tell = [this](const QString& message) {
    if (_options.alert) _options.alert(message);
    else AlertSink::failed(message);
  };
  if (!alert.isEmpty()) tell(alert);
  for (const QString& name : std::as_const(offline)) {
    tell(QStringLiteral("The printer %1 took a ticket and then went offline (paper, cover or error); "
                        "it prints the ticket when it is back: check that it came out")
             .arg(name));
  }
  // Comes last, after every jobAttempted of this drain. The key is already free, so a slot may
  // call doPrintJobs at once.
  emit drainFinished(key);
}

// The installed printers answer through the print system (the printer list, the PDF, the
// spooler), which can take seconds or hang: their jobs run on a worker like a network
// printer's, so the screen never waits for them.
void PrinterPool::_startUsbDrain() {
  QList<std::shared_ptr<const USBPrintJob>> jobs;
  {
    QMutexLocker locker(&_lock);
    // find instead of operator[], which would create a USB queue with no entry in _keys.
    auto it = _queues.find(usbKey);
    if (it == _queues.end() || it->draining || it->jobs.isEmpty()) return;
    for (const auto& job : std::as_const(it->jobs)) {
      if (auto usb = std::dynamic_pointer_cast<const USBPrintJob>(job)) jobs.append(usb);
    }
    if (jobs.isEmpty()) return;
    it->draining = true;
  }
  // Read here, not on the worker, so a change through setSystemPrinter takes effect with the next
  // drain and does not race with this one.
  SystemPrinterPort* port = _options.systemPrinter;
  QThread* worker = QThread::create([this, jobs, port] {
    QList<PrintJobResult> results;
    try {
      results = _runUsbJobs(jobs, port);
    } catch (...) {
      results.clear();
    }
    QMetaObject::invokeMethod(
        this, [this, results] { _finishDrain(usbKey, results); }, Qt::QueuedConnection);
  });
  worker->setObjectName(QStringLiteral("print USB"));
  _workers.append(worker);
  connect(worker, &QThread::finished, this, [this, worker] {
    _workers.removeOne(worker);
    worker->deleteLater();
  });
  worker->start();
}

QList<PrintJobResult> PrinterPool::_runUsbJobs(const QList<std::shared_ptr<const USBPrintJob>>& jobs,
                                               SystemPrinterPort* port) {
  const QString prefix = QLatin1Char('[') + usbKey + QLatin1String("] ");
  QList<PrintJobResult> results;
  // A printer that failed is not tried again in this pass, so its later jobs (the next
  // parts of a receipt) stay behind the failed one. A job whose data is no picture
  // fails alone.
  QSet<QString> failedPrinters;
  for (const auto& usb : jobs) {
    // Skipped jobs get no result and so count no attempt. With jobs A1, B1, A2 and printer A
    // failing, A1 fails, B1 still prints, and A2 waits behind A1.
    if (failedPrinters.contains(usb->printerName)) continue;
    // The starting value covers an exception: a call that throws is treated as a failure of the
    // printer, so its later jobs are held back too.
    UsbOutcome outcome = UsbOutcome::printerFailed;
    try {
      outcome = _printToWindowPrinter(port, usb->printerName, usb->data);
    } catch (const std::exception& error) {
      qCDebug(lcPrinting) << "PrinterPool: printing" << usb->id << "failed:" << error.what();
    }
    if (outcome == UsbOutcome::printerFailed) failedPrinters.insert(usb->printerName);
    const bool ok = outcome == UsbOutcome::printed;
    results.append({usb->id, ok,
                    prefix + (ok ? QLatin1String("Print job complete: ") : QLatin1String("Print job failed: ")) +
                        usb->id});
  }
  return results;
}

PrinterPool::UsbOutcome PrinterPool::_printToWindowPrinter(SystemPrinterPort* port, const QString& printerName,
                                                           const QByteArray& data) {
  if (!port) {
    qCDebug(lcPrinting) << "PrinterPool: no system printer access for" << printerName;
    return UsbOutcome::printerFailed;
  }
  // The length alone tells the two kinds of job apart: exactly rawJobSize bytes go out unchanged,
  // anything else must be a PNG. This has to come before the decoding, which would reject raw
  // bytes as bad data.
  if (data.size() == USBPrintJob::rawJobSize) {
    return port->sendRaw(printerName, data) ? UsbOutcome::printed : UsbOutcome::printerFailed;
  }
  const QImage image = QImage::fromData(data, "PNG");
  // Tested before the printer's name is looked up, so a broken picture is bad data even when the
  // printer is missing, and it does not hold back the printer's other jobs.
  if (image.isNull()) {
    qCDebug(lcPrinting) << "PrinterPool: a job for" << printerName << "is not a PNG image";
    return UsbOutcome::badData;
  }
  if (!port->printerNames().contains(printerName)) {
    qCDebug(lcPrinting) << "PrinterPool: no installed printer named" << printerName;
    return UsbOutcome::printerFailed;
  }
  const QByteArray pdf = ReceiptPagePdf::compose(image);
  if (pdf.isEmpty()) return UsbOutcome::badData;
  return port->printPdf(printerName, pdf) ? UsbOutcome::printed : UsbOutcome::printerFailed;
}

// Lists the jobs by printer, in the order printers first got a job, and within a printer in queued
// order. A job that a worker is sending is still listed, as it leaves the queue only in
// _finishDrain.
QList<PrinterPool::WaitingJob> PrinterPool::waiting() const {
  QMutexLocker locker(&_lock);
  QList<WaitingJob> out;
  for (const QString& key : _keys) {
    // value returns a temporary Queue. The loop keeps it alive because it binds directly to its
    // member; a function call in between would lose that.
    for (const auto& job : _queues.value(key).jobs) {
      WaitingJob waiting;
      waiting.id = job->id;
      waiting.key = key;
      if (auto usb = std::dynamic_pointer_cast<const USBPrintJob>(job)) waiting.printerName = usb->printerName;
      const JobState state = _jobStates.value(job->id);
      waiting.addedMs = state.addedMs;
      waiting.attempts = state.attempts;
      waiting.lastProblem = state.lastProblem;
      out.append(waiting);
    }
  }
  return out;
}

bool PrinterPool::hasFailedJob(const QString& key) const {
  QMutexLocker locker(&_lock);
  auto it = _queues.constFind(key);
  return it != _queues.constEnd() && it->failing;
}

// The id does not tell its printer, so the queues are searched one by one up to the first match.
// Job, state and file go under one lock, so a cancelled job is not taken up again after a restart.
bool PrinterPool::cancelJob(const QString& id) {
  QMutexLocker locker(&_lock);
  for (auto it = _queues.begin(); it != _queues.end(); ++it) {
    const qsizetype removed =
        it->jobs.removeIf([&](const std::shared_ptr<const PrintJob>& job) { return job->id == id; });
    if (removed == 0) continue;
    if (it->jobs.isEmpty()) it->failing = false;
    _jobStates.remove(id);
    if (_store) _store->remove(id);
    qCInfo(lcPrinting).noquote() << "PrinterPool: job" << id << "for" << it.key() << "cancelled";
    return true;
  }
  return false;
}

// An unknown id reads a default JobState and gives false, so a job that has been printed or
// cancelled also reports false.
bool PrinterPool::isKept(const QString& id) const {
  QMutexLocker locker(&_lock);
  return _jobStates.value(id).kept;
}

// Keys stay after their queues run empty, so this names each printer that has had a job since the
// pool was made, restored jobs included.
QStringList PrinterPool::keys() const {
  QMutexLocker locker(&_lock);
  return _keys;
}

QStringList PrinterPool::pendingJobIds(const QString& key) const {
  QMutexLocker locker(&_lock);
  QStringList ids;
  auto it = _queues.constFind(key);
  if (it == _queues.constEnd()) return ids;
  for (const auto& job : it->jobs) ids.append(job->id);
  return ids;
}

// Counts jobs in a running drain as well, until their results are applied.
int PrinterPool::pendingJobCount() const {
  QMutexLocker locker(&_lock);
  int count = 0;
  for (const Queue& queue : _queues) count += int(queue.jobs.size());
  return count;
}

bool PrinterPool::isDraining(const QString& key) const {
  QMutexLocker locker(&_lock);
  auto it = _queues.constFind(key);
  return it != _queues.constEnd() && it->draining;
}

// Counts queues whose results are still to be applied, so a worker that has finished sending
// counts until _finishDrain has run.
int PrinterPool::runningDrains() const {
  QMutexLocker locker(&_lock);
  int count = 0;
  for (const Queue& queue : _queues) count += queue.draining ? 1 : 0;
  return count;
}
