/*
 * Lists the system's printers by name and runs a caller's paint function on the one named.
 */
#include "system_printing/qt_system_printing.h"

#include <QPrinter>
#include <QPrinterInfo>

extern "C" Q_DECL_EXPORT SystemPrinting* pos_system_printing_create() { return new QtSystemPrinting; }

QStringList QtSystemPrinting::printerNames() const { return QPrinterInfo::availablePrinterNames(); }

bool QtSystemPrinting::printPages(const QString& printerName, const PaintPages& paint, QString* error) {
  const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) {
    if (error) *error = QStringLiteral("no printer named ") + printerName;
    return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  // Full page puts the painter's origin at the paper's corner, not the margin's, so paint must
  // allow for margins itself.
  printer.setFullPage(true);
  return paint(printer, error);
}
