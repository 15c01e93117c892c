/*
 * Works out the printer rows as plain functions from one list to the next, with no state of their
 * own. The field edits all pass through _changeRow(), which holds the copy and the range check,
 * while the lookups below decide which store printers a row may be offered and how its block is
 * titled.
 */
#include "ui/front_ends/landscape/pages/terminal_page/printer_setting/printer_list_edits.h"

#include "extensions/double_extension.h"

namespace landscape::PrinterListEdits {

namespace {
// The copy is changed, not `rows`; an index below zero or past the end gives the copy back
// unaltered, and `change` is not called.
template <class Change>
PrinterRows _changeRow(const PrinterRows& rows, int index, Change&& change) {
  PrinterRows out = rows;
  if (index < 0 || index >= out.size()) return out;
  change(out[index]);
  return out;
}
}  // namespace

PrinterRows addPrinter(const PrinterRows& rows) {
  PrinterRows out = rows;
  out.append(PosTerminalLocalPrinterSettingOption{});
  return out;
}

PrinterRows removePrinter(const PrinterRows& rows, int index) {
  PrinterRows out = rows;
  // An index out of range removes nothing.
  if (index >= 0 && index < out.size()) out.removeAt(index);
  return out;
}

PrinterRows updatePrinter(const PrinterRows& rows, int index, const QString& printerId) {
  return _changeRow(rows, index, [&](PosTerminalLocalPrinterSettingOption& row) { row.id = printerId; });
}

PrinterRows updateIP(const PrinterRows& rows, int index, const QString& ip) {
  return _changeRow(rows, index, [&](PosTerminalLocalPrinterSettingOption& row) { row.ip = ip; });
}

PrinterRows updateBeeps(const PrinterRows& rows, int index, qint64 beep) {
  return _changeRow(rows, index, [&](PosTerminalLocalPrinterSettingOption& row) { row.beep = beep; });
}

PrinterRows updateCommandSet(const PrinterRows& rows, int index, const QString& commandSet) {
  return _changeRow(rows, index, [&](PosTerminalLocalPrinterSettingOption& row) { row.commandSet = commandSet; });
}

PrinterRows updateWidth(const PrinterRows& rows, int index, std::optional<double> inches) {
  return _changeRow(rows, index, [&](PosTerminalLocalPrinterSettingOption& row) {
    // Inches are cut here, before they are held, so the row carries the same two decimals that are
    // shown.
    row.width = inches ? std::optional<double>(DoubleExtension::truncateToPrecision(*inches)) : std::nullopt;
  });
}

PrinterRows updateHeight(const PrinterRows& rows, int index, std::optional<double> inches) {
  return _changeRow(rows, index, [&](PosTerminalLocalPrinterSettingOption& row) {
    row.height = inches ? std::optional<double>(DoubleExtension::truncateToPrecision(*inches)) : std::nullopt;
  });
}

StorePrinters offeredPrinters(const StorePrinters& printers, const PrinterRows& rows, int index) {
  StorePrinters out;
  for (const std::shared_ptr<Printer>& printer : printers) {
    if (!printer) continue;
    bool takenElsewhere = false;
    // The row's own choice does not count as taken, or its current printer would vanish from its
    // list. With printers A, B, C and rows A, B, row 0 is offered A and C.
    for (int i = 0; i < rows.size(); ++i)
      if (i != index && rows[i].id == printer->id) takenElsewhere = true;
    if (!takenElsewhere) out.append(printer);
  }
  return out;
}

std::shared_ptr<Printer> checkIsIncluded(const StorePrinters& printers, const QString& id) {
  // Null entries are skipped, and the first match wins.
  for (const std::shared_ptr<Printer>& printer : printers)
    if (printer && printer->id == id) return printer;
  return nullptr;
}

QString blockTitle(const QString& title, int index, int count) {
  // The index counts from zero and the title from one: index 1 of 3 gives "title-2".
  return count > 1 ? title + "-" + QString::number(index + 1) : title;
}

}  // namespace landscape::PrinterListEdits
