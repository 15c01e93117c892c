#pragma once

#include <QList>
#include <optional>

#include "models/printer/printer.h"
#include "models/receipt/close_out_report_setting.h"
#include "models/receipt/kitchen_receipt.h"
#include "models/receipt/packer_receipt.h"
#include "models/receipt/sales_receipt.h"
#include "models/receipt/virtual_receipt.h"

// Where a printer finds its layouts: its virtual receipt (the first with the printer's
// `virtualReceiptID`), then the first layout of the wanted kind with the id that the virtual
// receipt names. A missing id finds nothing.
class PrinterBinding {
 public:
  // The printer lists of the terminal settings pages: which receipt type, and whether the
  // printers are those the terminals drive themselves (`printToLocal`).
  enum class Role {
    LocalSales,     // type 1, not printToLocal
    LocalReport,    // type 3, not printToLocal
    LocalRunner,    // type 2, printToLocal
    LocalPacker,    // type 5, printToLocal
    SharedLabel,    // type 4, not printToLocal
    SharedKitchen,  // type 2, not printToLocal
    SharedPacker,   // type 5, not printToLocal
    SharedSales,    // type 1, not printToLocal
  };

  static std::optional<VirtualReceipt> virtualReceiptOf(
      const Printer& printer, const QList<VirtualReceipt>& virtualReceipts);

  // Sales layout, also for card-order and card-transaction receipts.
  static std::optional<SalesReceipt> salesReceiptOf(const Printer& printer,
                                                    const QList<VirtualReceipt>& virtualReceipts,
                                                    const QList<SalesReceipt>& layouts);
  static std::optional<KitchenReceipt> kitchenReceiptOf(
      const Printer& printer, const QList<VirtualReceipt>& virtualReceipts,
      const QList<KitchenReceipt>& layouts);
  static std::optional<PackerReceipt> packerReceiptOf(const Printer& printer,
                                                      const QList<VirtualReceipt>& virtualReceipts,
                                                      const QList<PackerReceipt>& layouts);
  static std::optional<CloseOutReportSetting> closeOutReportOf(
      const Printer& printer, const QList<VirtualReceipt>& virtualReceipts,
      const QList<CloseOutReportSetting>& layouts);

  // The sales layout of the first virtual receipt of the sales type, for receipts that no
  // store printer prints (the hand-held's card-transaction receipt).
  static std::optional<SalesReceipt> firstSalesLayout(const QList<VirtualReceipt>& virtualReceipts,
                                                      const QList<SalesReceipt>& layouts);

  // Printers whose virtual receipt is of `receiptTypeId`, among those with the given
  // `printToLocal`, in list order.
  static QList<Printer::Ptr> printersForReceiptType(const QList<Printer::Ptr>& printers,
                                                    const QList<VirtualReceipt>& virtualReceipts,
                                                    qint64 receiptTypeId, bool printToLocal);
  static QList<Printer::Ptr> printersFor(Role role, const QList<Printer::Ptr>& printers,
                                         const QList<VirtualReceipt>& virtualReceipts);
};
