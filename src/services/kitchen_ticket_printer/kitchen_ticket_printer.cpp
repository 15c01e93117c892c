/*
 * Puts kitchen tickets into the print queue in two ways behind one interface.
 * QueueKitchenTicketPrinter picks the printers from the stored setting, has the receipt builders
 * lay out and queue a ticket for each, and gathers the job ids. DispatchKitchenTicketPrinter
 * leaves that to PrintService and finds its new jobs by comparing the queue before and after the
 * call. Both end in _attemptJobs, which starts the queue if there is a new job and returns without
 * waiting for paper.
 */
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"

#include <QLoggingCategory>
#include <QSet>

#include <exception>

#include "local_storage/local_storage.h"
#include "models/dto/printing/print_history.h"
#include "models/menu/menu_item.h"
#include "models/printer/printer.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/drawer.h"
#include "receipt_generator/receipts/kitchen_receipt_builder.h"
#include "receipt_generator/receipts/packer_receipt_builder.h"
#include "receipt_generator/receipts/receipt_frame.h"
#include "receipt_generator/receipts/slip_receipt_builder.h"
#include "services/print_service/print_service.h"
#include "services/store/printer/printer_service.h"
#include "utils/alert_sink.h"
#include "extensions/string_extension.h"

Q_LOGGING_CATEGORY(lcKitchenTickets, "pos.kitchen_tickets")

namespace {

// The one shared slot for the program's printer. As a local static it is built on first use, so it
// does not depend on the order in which globals are initialised.
std::shared_ptr<KitchenTicketPrinter>& _installed() {
  static std::shared_ptr<KitchenTicketPrinter> printer;
  return printer;
}

// The USB key shares the address field with network addresses, so it is ruled out first. Callers
// that can print over USB test for the key themselves before they ask here.
bool _isNetworkAddress(const QString& address) {
  return address != PrinterPool::usbKey && StringExtension::isIpAddress(address);
}

// The name staff see in alerts: the cached printer's name, or the option's id when the printer is
// not cached or has no name, followed by the address in brackets if there is one.
QString _printerName(const PosTerminalLocalPrinterSettingOption& option) {
  const std::shared_ptr<Printer> printer = ReceiptFrame::cachedPrinter(option.id);
  const QString name = printer && printer->name ? *printer->name : option.id;
  return option.ip.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, option.ip);
}

using JobList = QList<std::pair<QString, QString>>;  // job id, printer name

void _collect(JobList& jobs, const QList<QueuedPrint>& queued, const PosTerminalLocalPrinterSettingOption& option) {
  for (const QueuedPrint& job : queued) {
    // A builder may hand back entries that did not enter the queue; those are left out, so they
    // cannot cause a queue start.
    if (job.queued()) jobs.append({job.jobId, _printerName(option)});
  }
}

}  // namespace

std::shared_ptr<KitchenTicketPrinter> KitchenTicketPrinter::installed() {
  // Made on demand, so installing a null pointer puts the default back at the next call.
  if (!_installed()) _installed() = std::make_shared<DispatchKitchenTicketPrinter>();
  return _installed();
}

void KitchenTicketPrinter::install(std::shared_ptr<KitchenTicketPrinter> printer) { _installed() = std::move(printer); }

QueueKitchenTicketPrinter::QueueKitchenTicketPrinter(PrinterPool& pool, int attemptWaitMs)
    : _pool(pool), _attemptWaitMs(attemptWaitMs) {}

PosTerminalLocalPrinterSetting QueueKitchenTicketPrinter::printerSetting() {
  try {
    const std::optional<PosTerminalSetting> stored = LocalStorage::posTerminalSetting();
    // With no stored setting, or one that throws while being read, the default one below is
    // returned, and callers loop over its printer lists without a special case.
    if (stored) return stored->localPrinterSetting;
  } catch (const std::exception& e) {
    qCWarning(lcKitchenTickets).noquote() << "The stored printer setting does not read:" << e.what();
  }
  return PosTerminalLocalPrinterSetting{};
}

namespace {

// Declared ahead because _attemptJobs hands it to the pool, while its body needs
// QueueKitchenTicketPrinter::printerSetting and stands further down.
QString _printerAt(const QString& address);

// Starts the queue on the jobs; never waits for a printer. The queue itself tells the staff
// at once when a printer's queue holds a ticket that failed, naming the printer.
QCoro::Task<> _attemptJobs(PrinterPool& _pool, int /*attemptWaitMs*/, JobList jobsAndPrinters) {
  // Set before the empty check, so the queue can name printers even when this operation added no
  // ticket. The function looks the name up in the stored setting at each call, so a changed
  // setting needs no new registration.
  _pool.setPrinterNamer(&_printerAt);
  if (jobsAndPrinters.isEmpty()) co_return;
  _pool.doPrintJobs();
  co_return;
}

}  // namespace

QCoro::Task<> QueueKitchenTicketPrinter::_attempt(JobList jobsAndPrinters) {
  co_await _attemptJobs(_pool, _attemptWaitMs, std::move(jobsAndPrinters));
}

// Shared by runner and void tickets, which differ only in the `ticket` function. For each runner
// printer it gathers the lines routed there, checks the order type and lets `ticket` lay out and
// queue the job. A layout error is thrown out of the loop, so the printers after it get no ticket
// from this call and the closing _attempt is not reached.
QCoro::Task<> QueueKitchenTicketPrinter::_toRunners(Order::Ptr order, QList<OrderDetail::Ptr> lines, RunnerTicket ticket) {
  if (!order) co_return;
  JobList jobs;
  const QString mode = LocalStorage::posMode();
  if (mode != QLatin1String("pos")) co_return;  // the hand-held, kiosk and tablet print no runner tickets here
  for (const PosTerminalLocalPrinterSettingOption& option : printerSetting().runnerPrinters) {
    if (!_isNetworkAddress(option.ip)) continue;
    const std::shared_ptr<Printer> printer = ReceiptFrame::cachedPrinter(option.id);
    if (!printer) continue;
    QList<OrderDetail::Ptr> routed;
    for (const OrderDetail::Ptr& line : lines) {
      if (line && PrinterService::routesTo(*line, option.id)) routed.append(line);
    }
    // The "to go" exception looks at the routed lines, not the whole order. Take a dine-in order
    // and a printer that serves only "to go": with one "to go" line routed to it, it takes part
    // and is given all its routed lines, the dine-in ones too; with none it is skipped.
    if (!printer->hasOrderType(order->orderType)) {
      bool toGoLine = false;
      for (const OrderDetail::Ptr& line : routed) toGoLine = toGoLine || line->orderType == QLatin1String("to go");
      if (!(printer->hasOrderType(QStringLiteral("to go")) && toGoLine)) continue;
    }
    // nullopt means there is nothing to print here and the next printer is tried; a ticket with an
    // error text means the layout failed and ends the operation.
    const std::optional<TicketPrint> printed = ticket(option, routed);
    if (!printed) continue;
    if (!printed->error.isEmpty()) throw std::runtime_error(printed->error.toStdString());
    _collect(jobs, printed->jobs, option);
  }
  co_await _attempt(jobs);
}

QCoro::Task<> QueueKitchenTicketPrinter::printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                                     QList<OrderDetailHistory> history) {
  const bool escPos = ReceiptFrame::escPosTextForThisTerminal();
  // A second shared pointer, because `order` is moved into _toRunners below. It may be null, but
  // _toRunners returns on a null order before it calls the function that dereferences it.
  const Order::Ptr shown = order;
  // The maker and the task are named, not temporaries of the co_await (the compiler destroys
  // such temporaries twice).
  RunnerTicket runner = [this, shown, escPos, history](const PosTerminalLocalPrinterSettingOption& option,
                                                       const QList<OrderDetail::Ptr>& routed) -> std::optional<TicketPrint> {
    // The history takes out what this printer need not print again; when no line is left, no
    // ticket is made.
    const PrintHistory ticket = PrintHistory::ofNewLines(routed, history);
    if (ticket.getDetails().isEmpty()) return std::nullopt;
    return KitchenReceiptBuilder::printRunnerReceipt(option, *shown, ticket, escPos, _pool);
  };
  QCoro::Task<> queued = _toRunners(std::move(order), std::move(lines), std::move(runner));
  co_await std::move(queued);
}

QCoro::Task<> QueueKitchenTicketPrinter::printVoid(Order::Ptr order, QList<OrderDetail::Ptr> lines, QString reason) {
  const bool escPos = ReceiptFrame::escPosTextForThisTerminal();
  const Order::Ptr shown = order;
  RunnerTicket voided = [this, shown, escPos, reason](const PosTerminalLocalPrinterSettingOption& option,
                                                      const QList<OrderDetail::Ptr>& routed) -> std::optional<TicketPrint> {
    // Unlike the runner ticket, a void is not filtered by line history: each line routed to the
    // printer goes on it, with no history record attached.
    if (routed.isEmpty()) return std::nullopt;
    PrintHistory ticket;
    for (const OrderDetail::Ptr& line : routed) ticket.addRecord(line, std::nullopt);
    return KitchenReceiptBuilder::printVoidReceipt(option, *shown, ticket, reason, escPos, _pool);
  };
  QCoro::Task<> queued = _toRunners(std::move(order), std::move(lines), std::move(voided));
  co_await std::move(queued);
}

// Works on all packer printers, USB ones included, and in any terminal mode, unlike _toRunners.
// `lines` and `history` go to the builder as they are; the choice of printers rests on the order's
// own type and the types of its details.
QCoro::Task<> QueueKitchenTicketPrinter::printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                                     QList<OrderDetailHistory> history, bool ignoreChangeCheck) {
  if (!order) co_return;
  const bool escPos = ReceiptFrame::escPosTextForThisTerminal();
  JobList jobs;
  for (const PosTerminalLocalPrinterSettingOption& option : printerSetting().packerPrinters) {
    const std::shared_ptr<Printer> printer = ReceiptFrame::cachedPrinter(option.id);
    if (!printer) continue;
    if (!printer->hasOrderType(order->orderType)) {
      // The order's type is not served, so one served line type is enough. With an order of type
      // "dine in" that holds a "to go" line, a printer for "to go" still gets the ticket. A line
      // without a type counts as the empty text, and each type is asked about once.
      QList<QString> lineTypes;
      for (const OrderDetail::Ptr& line : order->getDetails()) {
        const QString type = line->orderType.value_or(QString());
        if (!lineTypes.contains(type)) lineTypes.append(type);
      }
      bool serves = false;
      for (const QString& type : lineTypes) serves = serves || printer->hasOrderType(type);
      if (!serves) continue;
    }
    TicketPrint printed;
    if (option.ip == PrinterPool::usbKey) {
      printed = PackerReceiptBuilder::printPackerReceiptUSB(option, *order, lines, history, ignoreChangeCheck, _pool);
    } else if (_isNetworkAddress(option.ip)) {
      printed = PackerReceiptBuilder::printPackerReceipt(option, *order, lines, history, ignoreChangeCheck, escPos, _pool);
    } else {
      // An address that is neither the USB key nor an IP address has no way to print, so the
      // printer is passed over without an error.
      continue;
    }
    if (!printed.error.isEmpty()) throw std::runtime_error(printed.error.toStdString());
    _collect(jobs, printed.jobs, option);
  }
  co_await _attempt(jobs);
}

QCoro::Task<> QueueKitchenTicketPrinter::printSlip(Order::Ptr order) {
  if (!order) co_return;
  const bool escPos = ReceiptFrame::escPosTextForThisTerminal();
  JobList jobs;
  for (const PosTerminalLocalPrinterSettingOption& option : printerSetting().salesPrinters) {
    const std::shared_ptr<Printer> printer = ReceiptFrame::cachedPrinter(option.id);
    // Stricter than the packer: the order's own type must be served, and line types are not looked
    // at.
    if (!printer || !printer->hasOrderType(order->orderType)) continue;
    if (option.ip == PrinterPool::usbKey) {
      _collect(jobs, SlipReceiptBuilder::printNumberSlipUSB(option, *order, _pool), option);
    } else if (_isNetworkAddress(option.ip)) {
      // The network builder gives a single job, where the USB one gives a list; the braces wrap it
      // so that _collect can take both.
      _collect(jobs, {SlipReceiptBuilder::printNumberSlip(option, *order, escPos, _pool)}, option);
    }
  }
  co_await _attempt(jobs);
}

QCoro::Task<> QueueKitchenTicketPrinter::openCashDrawer() {
  const QList<PosTerminalLocalPrinterSettingOption> sales = printerSetting().salesPrinters;
  // The drawer belongs to the first sales printer alone. If that entry has no id nothing is
  // opened, even when further sales printers are set.
  if (sales.isEmpty() || sales.first().id.isEmpty()) co_return;
  const PosTerminalLocalPrinterSettingOption option = sales.first();
  const QString message = co_await CashDrawer::openDrawer(option, _pool);
  // A message from the drawer goes to the local log only; the operation still ends normally and
  // staff see no alert.
  if (!message.isEmpty()) qCInfo(lcKitchenTickets).noquote() << "Cash drawer:" << message;
}

// --- through the print dispatch ---------------------------------------------------------------

namespace {

// The queued jobs by id, with the address they go to.
QHash<QString, QString> _queuedJobs(const PrinterPool& pool) {
  // A snapshot of all pending jobs across the pool's printers. Keyed by job id, it lets
  // _attemptSince test for a new job with one lookup.
  QHash<QString, QString> out;
  for (const QString& key : pool.keys()) {
    for (const QString& id : pool.pendingJobIds(key)) out.insert(id, key);
  }
  return out;
}

// The name of the printer at `address` among this terminal's printers, else the address.
QString _printerAt(const QString& address) {
  const PosTerminalLocalPrinterSetting setting = QueueKitchenTicketPrinter::printerSetting();
  QString name;
  auto look = [&](const auto& list) {
    for (const PosTerminalLocalPrinterSettingOption& option : list) {
      // The first match wins and the lists are searched in the order runner, packer, sales, so a
      // printer set up in several roles is named by its earliest entry.
      if (name.isEmpty() && option.ip == address) name = _printerName(option);
    }
  };
  look(setting.runnerPrinters);
  look(setting.packerPrinters);
  look(setting.salesPrinters);
  return name.isEmpty() ? address : name;
}

}  // namespace

DispatchKitchenTicketPrinter::DispatchKitchenTicketPrinter(int attemptWaitMs) : _attemptWaitMs(attemptWaitMs) {}

// Reports failures first, then looks for new jobs, so staff hear of a failed layout even when
// nothing was queued. A job is new if its id was not in `before`: with a before and a and b now,
// only b is listed. If no id is new, the queue is not started from here.
QCoro::Task<> DispatchKitchenTicketPrinter::_attemptSince(QHash<QString, QString> before, PrintReport report) {
  for (const PrinterFailure& failure : report.failures) {
    // A failure without an address can only be named by its printer id.
    const QString name = failure.ip.isEmpty() ? failure.printerId : _printerAt(failure.ip);
    AlertSink::failed(QStringLiteral("The printer %1 did not print the ticket: %2").arg(name, failure.message));
  }
  PrinterPool& pool = PrinterService::pool();
  JobList jobs;
  const QHash<QString, QString> now = _queuedJobs(pool);
  for (auto it = now.begin(); it != now.end(); ++it) {
    if (!before.contains(it.key())) jobs.append({it.key(), _printerAt(it.value())});
  }
  co_await _attemptJobs(pool, _attemptWaitMs, std::move(jobs));
}

QCoro::Task<> DispatchKitchenTicketPrinter::printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                                        QList<OrderDetailHistory> history) {
  if (!order) co_return;
  // The snapshot has to be taken before the dispatch call; taken after it, the new tickets would
  // count as old and the queue would not be started for them.
  QHash<QString, QString> before = _queuedJobs(PrinterService::pool());
  // PrintService takes an Order by value. Moving from a local copy leaves the caller's shared
  // order intact. The void, packer and slip operations below follow the same steps.
  Order copy = *order;
  PrintReport report = co_await PrintService::printRunner(std::move(copy), std::move(lines), std::move(history));
  co_await _attemptSince(std::move(before), std::move(report));
}

QCoro::Task<> DispatchKitchenTicketPrinter::printVoid(Order::Ptr order, QList<OrderDetail::Ptr> lines, QString reason) {
  if (!order) co_return;
  QHash<QString, QString> before = _queuedJobs(PrinterService::pool());
  Order copy = *order;
  PrintReport report = co_await PrintService::printVoid(std::move(copy), std::move(lines), std::move(reason));
  co_await _attemptSince(std::move(before), std::move(report));
}

QCoro::Task<> DispatchKitchenTicketPrinter::printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                                        QList<OrderDetailHistory> history, bool ignoreChangeCheck) {
  if (!order) co_return;
  QHash<QString, QString> before = _queuedJobs(PrinterService::pool());
  Order copy = *order;
  PrintReport report =
      co_await PrintService::printPacker(std::move(copy), std::move(lines), std::move(history), ignoreChangeCheck);
  co_await _attemptSince(std::move(before), std::move(report));
}

QCoro::Task<> DispatchKitchenTicketPrinter::printSlip(Order::Ptr order) {
  if (!order) co_return;
  QHash<QString, QString> before = _queuedJobs(PrinterService::pool());
  Order copy = *order;
  PrintReport report = co_await PrintService::printSlip(std::move(copy));
  co_await _attemptSince(std::move(before), std::move(report));
}

QCoro::Task<> DispatchKitchenTicketPrinter::openCashDrawer() {
  // No snapshot and no queue start here, and failures are only logged: unlike a ticket, a drawer
  // that stays shut raises no alert.
  const PrintReport report = co_await PrintService::openCashDrawer();
  for (const PrinterFailure& failure : report.failures) {
    qCInfo(lcKitchenTickets).noquote() << "Cash drawer:" << failure.printerId << failure.message;
  }
}
