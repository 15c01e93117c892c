#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class QPagedPaintDevice;

// Qt PrintSupport (the operating system's printers as Qt's print dialogs know them; some 900
// symbols bound when it loads) lives in a module of its own (libpos_system_printing.so), loaded
// the first time a list of the printers or a page job needs it: a terminal that prints only to
// network printers, or through "lp", never loads it, and no start does. This is the whole
// contract between the program and the module.
class SystemPrinting {
 public:
  // Draws the job's pages on the device it is given; false with the reason in `error`.
  using PaintPages = std::function<bool(QPagedPaintDevice& device, QString* error)>;

  virtual ~SystemPrinting() = default;
  // The names of the printers installed on this machine. Safe on any thread.
  virtual QStringList printerNames() const = 0;
  // Opens a page job on the named printer at its full page and high resolution and hands the
  // job to `paint`; false, with the reason in `error`, when there is no such printer or the
  // pages were not drawn.
  virtual bool printPages(const QString& printerName, const PaintPages& paint, QString* error) = 0;
};

using SystemPrintingModuleCreate = SystemPrinting* (*)();
inline constexpr const char* kSystemPrintingModuleEntry = "pos_system_printing_create";
inline constexpr const char* kSystemPrintingModuleName = "pos_system_printing";
