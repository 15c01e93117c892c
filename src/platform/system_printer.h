#pragma once

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <memory>
#include <QCoro/QCoroTask>

class CommandRunner;

// Printers of the operating system, by name: PDF pages for images, and raw
// bytes (drawer kick, label languages) sent to the printer's queue unchanged.
class SystemPrinter {
 public:
  virtual ~SystemPrinter() = default;
  virtual QStringList printerNames() const = 0;
  // One page per image, each scaled to the page width.
  virtual QCoro::Task<bool> printImages(QString printerName, QList<QImage> pages) = 0;
  // A finished PDF document, and raw bytes, handed to the printer's queue.
  // These wait in place (spooling is quick), so a print worker can call them.
  virtual bool printPdf(const QString& printerName, const QByteArray& pdf) = 0;
  virtual bool sendRaw(const QString& printerName, const QByteArray& data) = 0;
  // Text of the last failure, for the log. The print worker and the UI thread both print.
  QString lastError() const;

  // A name that can be handed to the system: not empty, no control characters,
  // and not starting with "-" (it would read as an option).
  static bool isAcceptableName(const QString& name);

  static SystemPrinter& instance();
  static void install(std::shared_ptr<SystemPrinter> printer);  // nullptr restores the default

 protected:
  void setLastError(const QString& error) const;

 private:
  mutable QMutex _errorLock;
  mutable QString _lastError;
};

// CUPS: QPrinter for pages, "lp" for PDF documents and "lp -o raw" for bytes
// (an argument list, never a shell; the job goes in on standard input). The printer list and
// the page jobs come from the system printing module (platform/system_printing_module.h),
// loaded the first time one of them is asked for; without it the list is empty, a page job
// fails, and lastError() names the module and why it is missing. The "lp" jobs need no module.
class CupsSystemPrinter : public SystemPrinter {
 public:
  explicit CupsSystemPrinter(std::shared_ptr<CommandRunner> runner = nullptr);
  QStringList printerNames() const override;
  QCoro::Task<bool> printImages(QString printerName, QList<QImage> pages) override;
  bool printPdf(const QString& printerName, const QByteArray& pdf) override;
  bool sendRaw(const QString& printerName, const QByteArray& data) override;

 private:
  bool _lp(const QString& printerName, const QStringList& options, const QByteArray& job);
  std::shared_ptr<CommandRunner> _runner;
};

// Writes each job to a folder instead of printing: "<name>-<n>.pdf" and
// "<name>-<n>.bin". For machines without printers and for tests.
class FilePrinter : public SystemPrinter {
 public:
  FilePrinter(QString folder, QStringList names);
  QStringList printerNames() const override { return _names; }
  QCoro::Task<bool> printImages(QString printerName, QList<QImage> pages) override;
  bool printPdf(const QString& printerName, const QByteArray& pdf) override;
  bool sendRaw(const QString& printerName, const QByteArray& data) override;
  QStringList writtenFiles() const { return _written; }

 private:
  QString _nextPath(const QString& printerName, const QString& suffix);
  bool _writeFile(const QString& printerName, const QString& suffix, const QByteArray& data);
  QString _folder;
  QStringList _names;
  QStringList _written;
  int _count = 0;
};

// Draws images as PDF pages into the given file (used by both printers).
bool writeImagesAsPdf(const QString& path, const QList<QImage>& pages, QString* error);
