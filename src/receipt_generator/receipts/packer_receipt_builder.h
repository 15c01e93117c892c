#pragma once

#include "models/company/branch.h"
#include "models/order/order.h"
#include "models/pos_terminal_setting.h"
#include "models/printer/printer.h"
#include "models/receipt/packer_receipt.h"
#include "models/setting/pos_display_setting.h"
#include "models/setting/tips_setting.h"
#include "models/store/order_detail_history/order_detail_history.h"
#include "print_util/builder/receipt_builder.h"
#include "receipt_generator/receipts/kitchen_ticket_text.h"
#include "receipt_generator/receipts/packer_changes.h"
#include "receipt_generator/receipts/receipt_frame.h"

#include <QList>
#include <QString>

#include <optional>

class PrinterPool;

// The store data the packer ticket reads besides its layout.
struct PackerStoreData {
  std::optional<Branch> branch;                        // required
  std::optional<TipsSetting> tipsSetting;              // required
  std::optional<PosDisplaySetting> posDisplaySetting;  // required for the payment section
  QString logo;                                        // Base64; empty without one

  // The stored branch and the store data applied last.
  static PackerStoreData current();
};

// The bagging ticket of the packing station: the order as the packer must bag it,
// the lines already known first, then under "*** NEWLY ADDED ***" what this send adds,
// then the totals and payment. Printed only when the change check finds something
// the packer must see, unless asked to print regardless.
class PackerReceiptBuilder {
 public:
  static constexpr const char* documentWord = "Packer";
  static inline const QString created = QStringLiteral("Packer Receipt created");
  static inline const QString noFormat = QStringLiteral("No Packer Printer Format");
  static inline const QString nothingToPrint = QStringLiteral("Nothing to print");
  static inline const QString notQueued = QStringLiteral("Packer Receipt not queued");

  // Network printer: completes with "Packer Receipt created" when the queue took the
  // ticket, "No Packer Printer Format", "Nothing to print", or "Packer Receipt not
  // queued" (with `error` set when the ticket could not be laid out).
  static TicketPrint printPackerReceipt(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                        const QList<OrderDetail::Ptr>& sendingDetails,
                                        const QList<OrderDetailHistory>& history, bool ignoreChangeCheck,
                                        bool escPosText, PrinterPool& pool,
                                        const PackerStoreData& store = PackerStoreData::current());

  // System printer (`option.ip` "USB"): the ticket as image parts, one job per part,
  // queued under the printer's cached name. No completion text.
  static TicketPrint printPackerReceiptUSB(const PosTerminalLocalPrinterSettingOption& option, const Order& order,
                                           const QList<OrderDetail::Ptr>& sendingDetails,
                                           const QList<OrderDetailHistory>& history, bool ignoreChangeCheck,
                                           PrinterPool& pool, const PackerStoreData& store = PackerStoreData::current());

  // Sorts the order's lines into what the packer already knows and what this send
  // adds. `lineTypes` gives the order type each line is routed under.
  static PackerChanges getChanges(const Printer& printer, const Order& order,
                                  const QList<OrderDetail::Ptr>& sendingDetails,
                                  const QList<OrderDetailHistory>& history, KitchenTicketText::LineOrderTypes& lineTypes);

  // The whole ticket. Throws PackerTicketError when required store data is missing.
  static void getPackerReceiptImage(IReceiptBuilder& builder, const Printer& printer, const PackerReceipt& layout,
                                    const Order& order, const PackerChanges& changes,
                                    const QList<OrderDetailHistory>& history, const PackerStoreData& store,
                                    KitchenTicketText::LineOrderTypes& lineTypes);

  // The blocks of the ticket, top to bottom.
  static void getReceiptHeader(IReceiptBuilder& builder, const Printer& printer, const PackerReceipt& layout,
                               const Order& order, const PackerStoreData& store);
  static void getCustomerDetails(IReceiptBuilder& builder, const PackerReceipt& layout, const Order& order);
  static void getNotes(IReceiptBuilder& builder, const PackerReceipt& layout, const Order& order);
  // The lines of both lists; gives the item count.
  static qint64 writeOrderSection(IReceiptBuilder& builder, const Printer& printer, const PackerReceipt& layout,
                                  const Order& order, const PackerChanges& changes,
                                  const QList<OrderDetailHistory>& history,
                                  KitchenTicketText::LineOrderTypes& lineTypes);
  // One order line with `quantity` to print, and everything under it.
  static void createOrderDetail(IReceiptBuilder& builder, const Printer& printer, const PackerReceipt& layout,
                                const Order& order, const OrderDetail& line, qint64 quantity,
                                KitchenTicketText::LineOrderTypes& lineTypes);
  static void createComboDetails(IReceiptBuilder& builder, const Printer& printer, const PackerReceipt& layout,
                                 const Order& order, const OrderComboDetail& part);
  static void writePaymentSection(IReceiptBuilder& builder, const Printer& printer, const PackerReceipt& layout,
                                  const Order& order, qint64 itemCount, const PackerStoreData& store);
  static void writeClosingBlocks(IReceiptBuilder& builder, const PackerReceipt& layout, const Order& order,
                                 const PackerStoreData& store);
  static void createTipSuggestion(IReceiptBuilder& builder, const TipsSetting& tips, const QString& orderType,
                                  double subtotalAmount, double totalTaxAmount, double amountBeforeTips);
  static void getReceiptFooter(IReceiptBuilder& builder, const PackerReceipt& layout);
};

// Store data the packer ticket cannot be laid out without.
struct PackerTicketError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
