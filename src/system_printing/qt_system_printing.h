#pragma once

#include "platform/system_printing_module.h"

// The system printers through Qt PrintSupport, the system printing module's (see
// platform/system_printing_module.h): the installed printers' names, and page jobs on a
// QPrinter. It keeps no state, so the one the program makes serves every thread.
class QtSystemPrinting : public SystemPrinting {
 public:
  QStringList printerNames() const override;
  bool printPages(const QString& printerName, const PaintPages& paint, QString* error) override;
};
