/*
 * Resolves which receipt layout a printer uses and which printers serve a receipt type. A layout
 * lookup takes two hops: the printer's virtualReceiptID leads to a virtual receipt, and one of
 * that receipt's layout ids is then searched in the caller's layout list. The printer lists make
 * the first hop for each candidate and compare the receipt type instead. The functions work only
 * on their arguments and keep no state. A failed hop gives nullopt, or leaves the printer off the
 * list.
 */
#include "models/printer/printer_binding.h"

#include <utility>

namespace {

// Layout may hold its id as a QString or as an optional one. The comparison works for both, and an
// optional without a value never equals the id sought.
template <class Layout>
std::optional<Layout> _layoutWithId(const std::optional<QString>& layoutId,
                                    const QList<Layout>& layouts) {
  if (!layoutId) return std::nullopt;
  for (const Layout& layout : layouts) {
    if (layout.id == *layoutId) return layout;
  }
  return std::nullopt;
}

// The member pointer picks which layout id of the virtual receipt is followed, so the four public
// lookups differ only in that pointer and in the layout type.
template <class Layout>
std::optional<Layout> _layoutOf(const Printer& printer,
                                const QList<VirtualReceipt>& virtualReceipts,
                                std::optional<QString> VirtualReceipt::*layoutId,
                                const QList<Layout>& layouts) {
  const std::optional<VirtualReceipt> binding =
      PrinterBinding::virtualReceiptOf(printer, virtualReceipts);
  if (!binding) return std::nullopt;
  return _layoutWithId((*binding).*layoutId, layouts);
}

}  // namespace

std::optional<VirtualReceipt> PrinterBinding::virtualReceiptOf(
    const Printer& printer, const QList<VirtualReceipt>& virtualReceipts) {
  // Two empty optionals compare equal, so without this check a printer with no id would match the
  // first virtual receipt that has no id either.
  if (!printer.virtualReceiptID) return std::nullopt;
  for (const VirtualReceipt& binding : virtualReceipts) {
    if (binding.id == printer.virtualReceiptID) return binding;
  }
  return std::nullopt;
}

std::optional<SalesReceipt> PrinterBinding::salesReceiptOf(
    const Printer& printer, const QList<VirtualReceipt>& virtualReceipts,
    const QList<SalesReceipt>& layouts) {
  return _layoutOf(printer, virtualReceipts, &VirtualReceipt::salesReceiptID, layouts);
}

std::optional<KitchenReceipt> PrinterBinding::kitchenReceiptOf(
    const Printer& printer, const QList<VirtualReceipt>& virtualReceipts,
    const QList<KitchenReceipt>& layouts) {
  return _layoutOf(printer, virtualReceipts, &VirtualReceipt::kitchenReceiptID, layouts);
}

std::optional<PackerReceipt> PrinterBinding::packerReceiptOf(
    const Printer& printer, const QList<VirtualReceipt>& virtualReceipts,
    const QList<PackerReceipt>& layouts) {
  return _layoutOf(printer, virtualReceipts, &VirtualReceipt::packerReceiptID, layouts);
}

std::optional<CloseOutReportSetting> PrinterBinding::closeOutReportOf(
    const Printer& printer, const QList<VirtualReceipt>& virtualReceipts,
    const QList<CloseOutReportSetting>& layouts) {
  return _layoutOf(printer, virtualReceipts, &VirtualReceipt::closeOutReportID, layouts);
}

std::optional<SalesReceipt> PrinterBinding::firstSalesLayout(
    const QList<VirtualReceipt>& virtualReceipts, const QList<SalesReceipt>& layouts) {
  for (const VirtualReceipt& binding : virtualReceipts) {
    if (binding.receiptTypeID == ReceiptType::sales) {
      // The first sales receipt decides: if its layout id is missing or not in the list, the
      // result is nullopt and later sales receipts are not tried.
      return _layoutWithId(binding.salesReceiptID, layouts);
    }
  }
  return std::nullopt;
}

QList<Printer::Ptr> PrinterBinding::printersForReceiptType(
    const QList<Printer::Ptr>& printers, const QList<VirtualReceipt>& virtualReceipts,
    qint64 receiptTypeId, bool printToLocal) {
  QList<Printer::Ptr> out;
  for (const Printer::Ptr& printer : printers) {
    // The null test must come first, since the flag is read through the pointer.
    if (!printer || printer->printToLocal != printToLocal) continue;
    const std::optional<VirtualReceipt> binding = virtualReceiptOf(*printer, virtualReceipts);
    if (binding && binding->receiptTypeID == receiptTypeId) out.append(printer);
  }
  return out;
}

QList<Printer::Ptr> PrinterBinding::printersFor(Role role, const QList<Printer::Ptr>& printers,
                                                const QList<VirtualReceipt>& virtualReceipts) {
  // Turns the role into the two filter values; LocalRunner, for example, gives type 2 with
  // printToLocal true. LocalSales and SharedSales give the same pair and so the same printers.
  const auto [type, local] = [role]() -> std::pair<qint64, bool> {
    switch (role) {
      case Role::LocalSales:
        return {ReceiptType::sales, false};
      case Role::LocalReport:
        return {ReceiptType::closeOutReport, false};
      case Role::LocalRunner:
        return {ReceiptType::kitchen, true};
      case Role::LocalPacker:
        return {ReceiptType::packer, true};
      case Role::SharedLabel:
        return {ReceiptType::label, false};
      case Role::SharedKitchen:
        return {ReceiptType::kitchen, false};
      case Role::SharedPacker:
        return {ReceiptType::packer, false};
      case Role::SharedSales:
        return {ReceiptType::sales, false};
    }
    // Reached only for a value outside the enumerators; 0 is none of the ReceiptType constants.
    return {0, false};
  }();
  return printersForReceiptType(printers, virtualReceipts, type, local);
}
