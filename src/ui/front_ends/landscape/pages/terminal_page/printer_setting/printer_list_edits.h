#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include "models/pos_terminal_setting.h"
#include "models/printer/printer.h"

namespace landscape {

using PrinterRows = QList<PosTerminalLocalPrinterSettingOption>;
using StorePrinters = QList<std::shared_ptr<Printer>>;

// The edits of the printer list editors. Each gives a new list: the old rows in order, with one
// row replaced by a copy that differs in one field, one blank row appended, or one row removed.
// The list passed in is never changed.
namespace PrinterListEdits {

PrinterRows addPrinter(const PrinterRows& rows);
PrinterRows removePrinter(const PrinterRows& rows, int index);
// Sets the row's id to the printer's; its address, beeps and sizes stay.
PrinterRows updatePrinter(const PrinterRows& rows, int index, const QString& printerId);
PrinterRows updateIP(const PrinterRows& rows, int index, const QString& ip);
PrinterRows updateBeeps(const PrinterRows& rows, int index, qint64 beep);
PrinterRows updateCommandSet(const PrinterRows& rows, int index, const QString& commandSet);
// Cut after two decimals without rounding (2.999 -> 2.99); none clears the size.
PrinterRows updateWidth(const PrinterRows& rows, int index, std::optional<double> inches);
PrinterRows updateHeight(const PrinterRows& rows, int index, std::optional<double> inches);

// The store printers a row may choose: all but those another row of the list has chosen.
StorePrinters offeredPrinters(const StorePrinters& printers, const PrinterRows& rows, int index);
// The printer of that id among `printers`; none when there is none.
std::shared_ptr<Printer> checkIsIncluded(const StorePrinters& printers, const QString& id);
// The header of row `index` of `count`: the bare title for one row, else "title-N".
QString blockTitle(const QString& title, int index, int count);

}  // namespace PrinterListEdits

}  // namespace landscape
