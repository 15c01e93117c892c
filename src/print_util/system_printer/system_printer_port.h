#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the print queue needs of the printers installed on this machine. The
// platform's system printer stands behind it in the program; tests use a fake.
class SystemPrinterPort {
 public:
  virtual ~SystemPrinterPort() = default;

  // Names of the installed printers.
  virtual QStringList printerNames() = 0;

  // Prints a finished PDF document on the named printer, without a dialog.
  virtual bool printPdf(const QString& printerName, const QByteArray& pdf) = 0;

  // Sends bytes to the named printer as raw data, unfiltered.
  virtual bool sendRaw(const QString& printerName, const QByteArray& data) = 0;
};
