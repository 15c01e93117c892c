#pragma once

#include "models/dto/printing/print_history.h"
#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/printer/printer.h"
#include "models/receipt/kitchen_receipt.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <functional>
#include <QString>

class PrinterPool;

// The kitchen runner ticket: what one kitchen send gives a runner printer, the lines
// routed to it that are new or whose quantity rose. One ticket for the whole send, or,
// when the layout says so, one ticket per line or per unit of a line.
class KitchenReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Kitchen Receipt";
  static inline const QString allQueued = QStringLiteral("true");
  static inline const QString notQueued = QStringLiteral("Kitchen Receipt not queued");

  // Network printer only. Completes with "true" when the queue took every ticket, one
  // of the refusals "This is not a local kitchen printer", "No receipt format found"
  // and "Not a kitchen printer", or "Kitchen Receipt not queued" when a ticket was
  // refused by the queue or could not be laid out (`jobs` tells which were queued).
  static TicketPrint printRunnerReceipt(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                        const PrintHistory& lines, bool escPosText, PrinterPool& pool);

  // The void of lines the kitchen had (demo mode, where the terminal stands in for the store
  // server, which voids them on its own printers otherwise): one ticket with the layout's header,
  // the "*** VOID ***" band, the lines as the runner ticket draws them and the reason. `order`
  // is the order that still holds the lines. Completes as printRunnerReceipt does.
  static TicketPrint printVoidReceipt(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                      const PrintHistory& lines, const QString& reason, bool escPosText,
                                      PrinterPool& pool);
  static constexpr const char* kVoidBand = "*** VOID ***";

  // The tickets of one send: the whole set, or one per line (`cutOneByOne`), each
  // repeated once per unit of its increase when `splitSameItems` is also set.
  static QList<PrintHistory> cutIntoTickets(const KitchenReceipt& layout, const PrintHistory& lines);

  // One ticket: the header, then the seats with the ticket's lines.
  static void getRunnerReceiptImage(IReceiptBuilder& builder, const Printer& printer, const KitchenReceipt& layout,
                                    const Order& order, const PrintHistory& ticket,
                                    KitchenTicketText::LineOrderTypes& lineTypes);
  static void getVoidReceiptImage(IReceiptBuilder& builder, const Printer& printer, const KitchenReceipt& layout,
                                  const Order& order, const PrintHistory& ticket, const QString& reason,
                                  KitchenTicketText::LineOrderTypes& lineTypes);
  static void getHeader(const KitchenReceipt& layout, IReceiptBuilder& builder, const Printer& printer,
                        const Order& order);
  static void createNoChangeKitchenReceipt(const KitchenReceipt& layout, IReceiptBuilder& builder,
                                           const Printer& printer, const Order& order, const PrintHistory& ticket,
                                           KitchenTicketText::LineOrderTypes& lineTypes);
  static void generateNoChangeDetail(const KitchenReceipt& layout, IReceiptBuilder& builder, const Printer& printer,
                                     const Order& order, const OrderDetail& line,
                                     const std::optional<OrderDetailHistory>& record,
                                     KitchenTicketText::LineOrderTypes& lineTypes);
  static void generateNoChangeComboDetail(const KitchenReceipt& layout, IReceiptBuilder& builder,
                                          const Printer& printer, const OrderDetail& line);

 private:
  // Lays out `tickets` for the option's printer with `draw` and queues each one.
  static TicketPrint _queueTickets(
      const PosTerminalLocalPrinterSettingOption& option, const Order& order, bool escPosText, PrinterPool& pool,
      const std::function<QList<PrintHistory>(const KitchenReceipt&)>& tickets,
      const std::function<void(IReceiptBuilder&, const Printer&, const KitchenReceipt&, const PrintHistory&,
                               KitchenTicketText::LineOrderTypes&)>& draw);
};
