#pragma once

#include <QCoro/QCoroTask>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "services/store/printer/printer_service.h"

class PrinterPool;

// The tickets the order state prints itself around a kitchen send: runner tickets, packer
// tickets, the number slip, and the cash drawer of a voided cash order. The order state
// talks to this seam only, so the printing can be handed to the print dispatch as a whole.
// Each operation completes once its tickets are in the print queue and never waits for a
// printer; a ticket that does not print stays in the queue (which retries it), and the queue
// alerts the staff at once, naming the printer. An operation fails only when a ticket cannot
// be laid out.
class KitchenTicketPrinter {
 public:
  virtual ~KitchenTicketPrinter() = default;

  virtual QCoro::Task<> printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                    QList<OrderDetailHistory> history) = 0;
  virtual QCoro::Task<> printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                                    QList<OrderDetailHistory> history, bool ignoreChangeCheck) = 0;
  virtual QCoro::Task<> printSlip(Order::Ptr order) = 0;
  virtual QCoro::Task<> openCashDrawer() = 0;
  // The kitchen's void of lines it had, where the terminal stands in for the store server (demo
  // mode): at the runner printers the lines route to, with the reason. `order` still holds them.
  virtual QCoro::Task<> printVoid(Order::Ptr order, QList<OrderDetail::Ptr> lines, QString reason) = 0;

  // The program's printer; the print-dispatch printer unless one was installed (tests).
  static std::shared_ptr<KitchenTicketPrinter> installed();
  static void install(std::shared_ptr<KitchenTicketPrinter> printer);
};

// The default: builds the tickets with the receipt builders for the printers of this
// terminal's stored printer setting (runner, packer and sales printers) and queues them.
//  - runner: network printers only, known store printers, the lines whose menu item routes to
//    the printer and that are new to it by the line history; a printer that does not serve
//    the order's type takes part when it serves "to go" and one of its lines is "to go";
//  - packer: known store printers serving the order's type or the type of any line;
//  - number slip: known store printers serving the order's type.
class QueueKitchenTicketPrinter : public KitchenTicketPrinter {
 public:
  // `attemptWaitMs` is no longer used: the send never waits for a printer.
  explicit QueueKitchenTicketPrinter(PrinterPool& pool, int attemptWaitMs = 8000);

  QCoro::Task<> printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                            QList<OrderDetailHistory> history) override;
  QCoro::Task<> printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history,
                            bool ignoreChangeCheck) override;
  QCoro::Task<> printSlip(Order::Ptr order) override;
  QCoro::Task<> openCashDrawer() override;
  QCoro::Task<> printVoid(Order::Ptr order, QList<OrderDetail::Ptr> lines, QString reason) override;

  // The stored printer setting of this terminal (the defaults when none reads).
  static PosTerminalLocalPrinterSetting printerSetting();

 private:
  // One runner printer's ticket for the lines routed to it, or none.
  using RunnerTicket =
      std::function<std::optional<TicketPrint>(const PosTerminalLocalPrinterSettingOption&, const QList<OrderDetail::Ptr>&)>;
  // The runner routing of the runner and void tickets; queues what `ticket` lays out.
  QCoro::Task<> _toRunners(Order::Ptr order, QList<OrderDetail::Ptr> lines, RunnerTicket ticket);
  // Starts the queue on the jobs; the queue alerts for a job that failed, naming its printer.
  QCoro::Task<> _attempt(QList<std::pair<QString, QString>> jobsAndPrinters);

  PrinterPool& _pool;
  int _attemptWaitMs;
};

// The program's default: the tickets go through the print dispatch (PrintService /
// PrinterService), so they follow the printer rules, order-type filters and line histories
// that every other document follows. Each operation then starts the queue on the tickets it
// queued, without waiting for a printer; a ticket that did not print, or that could not be
// laid out for a printer, is reported by an alert naming the printer and never fails the
// operation (what was queued stays in the print queue, which retries it).
class DispatchKitchenTicketPrinter : public KitchenTicketPrinter {
 public:
  explicit DispatchKitchenTicketPrinter(int attemptWaitMs = 8000);

  QCoro::Task<> printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines,
                            QList<OrderDetailHistory> history) override;
  QCoro::Task<> printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history,
                            bool ignoreChangeCheck) override;
  QCoro::Task<> printSlip(Order::Ptr order) override;
  QCoro::Task<> openCashDrawer() override;
  QCoro::Task<> printVoid(Order::Ptr order, QList<OrderDetail::Ptr> lines, QString reason) override;

 private:
  // Alerts for the report's failures, then attempts the jobs queued since `before`.
  QCoro::Task<> _attemptSince(QHash<QString, QString> before, PrintReport report);

  int _attemptWaitMs;
};
