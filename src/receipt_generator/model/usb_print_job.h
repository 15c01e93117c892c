#pragma once

#include "receipt_generator/model/print_job.h"

#include <QByteArray>

// Bytes for a printer installed on this machine: a PNG receipt part, or exactly
// five raw bytes (the drawer kick).
class USBPrintJob : public PrintJob {
 public:
  static constexpr qsizetype rawJobSize = 5;

  USBPrintJob(QString jobId, QString name, QByteArray bytes)
      : PrintJob(std::move(jobId)), printerName(std::move(name)), data(std::move(bytes)) {}

  bool isRaw() const { return data.size() == rawJobSize; }

  QString printerName;
  QByteArray data;
};
