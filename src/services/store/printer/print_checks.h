#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <memory>

#include "services/store/printer/printer_service.h"
#include "utils/json.h"

struct Printer;
struct QueuedPrint;
struct ReceiptOutcome;
struct TicketPrint;

// What the printer service's sources share: the rules that turn each printer's outcome into
// the print report, and the log lines of a print.
namespace print_checks {

enum class AddressClass { network, usb, none };

// What kind of address a printer option holds.
AddressClass classOf(const QString& ip);

// The printer record of a printer option; none for an option without an id or a printer the
// store does not know.
std::shared_ptr<Printer> known(const PosTerminalLocalPrinterSettingOption& option);

// Whether the printer serves the order type. An order type outside the known ones is not
// served: it is logged, and the other printers and types are still tested. A line without
// an order type is served by no printer, without a log line.
bool serves(const Printer& printer, const QString& orderType);

// A document in the log, its card fields masked.
void log(const Json& document);
// Card transactions go to the log only in their masked text form.
void logTransaction(const CcTransactionResponse& transaction);

// The printer failed with that message: logged and listed in the report.
void fail(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option, const QString& message);
void failed(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option, const std::exception& e);

// A failure in the report when the ticket failed, was not queued or left a job unqueued.
void checkTicket(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option, const TicketPrint& print,
                 const QString& notQueued);
// A failure in the report unless every job of the document was queued.
void checkJobs(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
               const QList<QueuedPrint>& jobs, const char* document);
// A failure in the report unless the receipt was queued or had nothing to print.
void checkOutcome(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option,
                  const ReceiptOutcome& outcome);
// A drawer kick over the network that did not succeed.
void checkDrawer(PrintReport& report, const PosTerminalLocalPrinterSettingOption& option, const QString& result);

// The print jobs of a report document for one printer, every one of which must be queued.
using ReportJobs = std::function<QList<QueuedPrint>(const PosTerminalLocalPrinterSettingOption& option,
                                                    const std::shared_ptr<Printer>& printer)>;
// The log lines of a report document for one printer, written before it prints.
using ReportLog = std::function<void(const PosTerminalLocalPrinterSettingOption& option)>;

// The loop of the report documents: every report printer the store knows gets the document, a
// network printer through `network`, a "USB" printer through `usb`, after `log` (if any). A
// printer that fails or leaves a job unqueued is in the report as "<document> not queued"
// and the other printers are still served.
PrintReport toReportPrinters(const char* document, const ReportLog& log, const ReportJobs& network,
                             const ReportJobs& usb);

}  // namespace print_checks
