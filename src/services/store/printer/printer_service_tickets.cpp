// The kitchen tickets of the printer service: the runner's and the packer's tickets and the
// number slip.
#include "services/store/printer/printer_service.h"
#include "services/store/printer/print_checks.h"

#include <QSet>

#include <exception>
#include <functional>
#include <optional>

#include "constants/order_constants.h"
#include "local_storage/local_storage.h"
#include "models/dto/printing/print_history.h"
#include "models/printer/printer.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/kitchen_receipt_builder.h"
#include "receipt_generator/receipts/packer_receipt_builder.h"
#include "receipt_generator/receipts/slip_receipt_builder.h"

// ---------------------------------------------------------------------------
// Kitchen tickets
// ---------------------------------------------------------------------------

namespace {

using Option = PosTerminalLocalPrinterSettingOption;
// One runner printer's ticket for the lines routed to it, or none.
using RunnerTicket = std::function<std::optional<TicketPrint>(const Option&, const QList<OrderDetail::Ptr>&)>;

// The runner printers' routing shared by the runner and void tickets: for each known network
// runner printer serving the order (or "to go" with a line to go), `ticket` is given the lines
// routed to it and lays out its ticket, or gives none.
PrintReport _toRunnerPrinters(const QList<Option>& printers, const Order& order, const QList<OrderDetail::Ptr>& details,
                              const RunnerTicket& ticket) {
  PrintReport report;
  for (const Option& option : printers) {
    if (print_checks::classOf(option.ip) != print_checks::AddressClass::network) continue;
    const std::shared_ptr<Printer> printer = print_checks::known(option);
    if (!printer) continue;
    try {
      QList<OrderDetail::Ptr> routed;
      for (const OrderDetail::Ptr& line : details) {
        if (line && PrinterService::routesTo(*line, option.id)) routed.append(line);
      }
      if (!print_checks::serves(*printer, order.orderType)) {
        bool toGoLine = false;
        for (const OrderDetail::Ptr& line : routed) {
          if (line->orderType.value_or(QString()) == QStringLiteral("to go")) toGoLine = true;
        }
        if (!toGoLine || !print_checks::serves(*printer, QStringLiteral("to go"))) continue;
      }
      const std::optional<TicketPrint> print = ticket(option, routed);
      if (print) print_checks::checkTicket(report, option, *print, KitchenReceiptBuilder::notQueued);
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  return report;
}

void _logTicket(const PosTerminalLocalPrinterSettingOption& option, const Order& order, const PrintHistory& history) {
  print_checks::log(option.toJson());
  print_checks::log(order.toJson());
  Json lines = Json::array();
  for (const OrderDetail::Ptr& line : history.getDetails()) lines.push_back(line->toJson());
  print_checks::log(Json{{"details", lines}});
}

}  // namespace

QCoro::Task<PrintReport> PrinterService::printRunner(Order order, QList<OrderDetail::Ptr> details,
                                                     QList<OrderDetailHistory> histories) {
  co_return queueRunnerTickets(getRunnerPrinters(), order, details, histories, _getUseEscPosBuilder(), pool());
}

QCoro::Task<PrintReport> PrinterService::printVoid(Order order, QList<OrderDetail::Ptr> details, QString reason) {
  co_return queueVoidTickets(getRunnerPrinters(), order, details, reason, _getUseEscPosBuilder(), pool());
}

PrintReport PrinterService::queueRunnerTickets(const QList<Option>& printers, const Order& order,
                                               const QList<OrderDetail::Ptr>& details,
                                               const QList<OrderDetailHistory>& histories, bool escPos,
                                               PrinterPool& queue) {
  return _toRunnerPrinters(printers, order, details, [&](const Option& option, const QList<OrderDetail::Ptr>& routed) {
    const PrintHistory history = PrintHistory::ofNewLines(routed, histories);
    if (history.getDetails().isEmpty()) return std::optional<TicketPrint>();
    _logTicket(option, order, history);
    return std::optional<TicketPrint>(KitchenReceiptBuilder::printRunnerReceipt(option, order, history, escPos, queue));
  });
}

PrintReport PrinterService::queueVoidTickets(const QList<Option>& printers, const Order& order,
                                             const QList<OrderDetail::Ptr>& details, const QString& reason,
                                             bool escPos, PrinterPool& queue) {
  return _toRunnerPrinters(printers, order, details, [&](const Option& option, const QList<OrderDetail::Ptr>& routed) {
    if (routed.isEmpty()) return std::optional<TicketPrint>();
    PrintHistory history;
    for (const OrderDetail::Ptr& line : routed) history.addRecord(line, std::nullopt);
    _logTicket(option, order, history);
    return std::optional<TicketPrint>(
        KitchenReceiptBuilder::printVoidReceipt(option, order, history, reason, escPos, queue));
  });
}

QCoro::Task<PrintReport> PrinterService::printPacker(Order order, QList<OrderDetail::Ptr> details,
                                                     QList<OrderDetailHistory> history, bool ignoreChangeCheck) {
  PrintReport report;
  const QList<Option> printers = storedPackerPrinters();
  for (const Option& option : printers) {
    const std::shared_ptr<Printer> printer = print_checks::known(option);
    if (!printer) continue;
    try {
      if (!print_checks::serves(*printer, order.orderType)) {
        QStringList types;
        for (const OrderDetail::Ptr& line : order.getDetails()) {
          const QString type = line ? line->orderType.value_or(QString()) : QString();
          if (!types.contains(type)) types.append(type);
        }
        bool served = false;
        for (const QString& type : types) {
          if (print_checks::serves(*printer, type)) {
            served = true;
            break;
          }
        }
        if (!served) continue;
      }
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::none) continue;
      print_checks::log(option.toJson());
      print_checks::log(order.toJson());
      if (address == print_checks::AddressClass::network) {
        const TicketPrint print = PackerReceiptBuilder::printPackerReceipt(option, order, details, history,
                                                                           ignoreChangeCheck, _getUseEscPosBuilder(),
                                                                           pool());
        print_checks::checkTicket(report, option, print, PackerReceiptBuilder::notQueued);
      } else {
        const TicketPrint print =
            PackerReceiptBuilder::printPackerReceiptUSB(option, order, details, history, ignoreChangeCheck, pool());
        print_checks::checkTicket(report, option, print, PackerReceiptBuilder::notQueued);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}

QCoro::Task<PrintReport> PrinterService::printSlip(Order order) {
  PrintReport report;
  const QList<Option> printers = storedSalesPrinters();
  for (const Option& option : printers) {
    const std::shared_ptr<Printer> printer = print_checks::known(option);
    if (!printer) continue;
    try {
      if (!print_checks::serves(*printer, order.orderType)) continue;
      const print_checks::AddressClass address = print_checks::classOf(option.ip);
      if (address == print_checks::AddressClass::none) continue;
      print_checks::log(option.toJson());
      print_checks::log(order.toJson());
      if (address == print_checks::AddressClass::network) {
        const QueuedPrint job = SlipReceiptBuilder::printNumberSlip(option, order, _getUseEscPosBuilder(), pool());
        print_checks::checkJobs(report, option, {job}, SlipReceiptBuilder::documentWord);
      } else {
        print_checks::checkJobs(report, option, SlipReceiptBuilder::printNumberSlipUSB(option, order, pool()),
                                SlipReceiptBuilder::documentWord);
      }
    } catch (const std::exception& e) {
      print_checks::failed(report, option, e);
    }
  }
  co_return report;
}
