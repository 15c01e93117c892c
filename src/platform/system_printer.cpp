/*
 * Sends jobs to printers by name, either through the operating system or into files, with
 * instance() choosing the printer in use. Images become pages in _paintPages(), which draws on
 * whatever device the system printing module or the PDF writer supplies; finished documents and
 * raw bytes go to lp or, in FilePrinter, straight to a file. Failures come back as false or an
 * empty list, and the reason is kept under a lock for lastError().
 */
#include "platform/system_printer.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include "platform/command_runner.h"
#include "utils/program_module.h"
#include "platform/system_printing_module.h"
#include "utils/log_categories.h"

namespace {
std::shared_ptr<SystemPrinter> _installed;

// Paints each image on its own page, fitted to the page width, top aligned.
bool _paintPages(QPagedPaintDevice& device, const QList<QImage>& pages, QString* error) {
  QPainter painter;
  if (!painter.begin(&device)) {
    if (error) *error = "cannot start the page device";
    return false;
  }
  for (qsizetype i = 0; i < pages.size(); ++i) {
    // The device starts on its first page, so a new one is needed only between images. This comes
    // before the null check, so a null image leaves a blank page and the others keep their page
    // numbers.
    if (i > 0) device.newPage();
    const QImage& image = pages[i];
    if (image.isNull()) continue;
    const QRect target = painter.viewport();
    // One factor for both directions keeps the proportions: an image of 576 by 800 on a viewport
    // 1152 wide gets scale 2 and is drawn 1152 by 1600.
    const double scale = double(target.width()) / image.width();
    painter.drawImage(QRectF(0, 0, target.width(), image.height() * scale), image);
  }
  painter.end();
  return true;
}

struct SystemPrintingModule {
  SystemPrinting* printing = nullptr;  // lives for the run, as the module does
  QString problem;
};

// Loads the module once per process, on whichever thread first needs it (the print worker
// lists the printers too); null printing (logged once) when it is not there.
const SystemPrintingModule& _printingModule() {
  // The language runs this initializer once even when two threads arrive together; the second
  // waits for the result.
  static const SystemPrintingModule module = [] {
    const auto module = ProgramModule::load<SystemPrintingModuleCreate>(
        kSystemPrintingModuleName, "POS_SYSTEM_PRINTING_MODULE", kSystemPrintingModuleEntry);
    const SystemPrintingModuleCreate create = module.entry;
    SystemPrintingModule loaded{.printing = create ? create() : nullptr, .problem = module.problem};
    // The load itself succeeded here, so module.problem does not explain the null and a text of
    // its own is needed.
    if (create && !loaded.printing) loaded.problem = QStringLiteral("the %1 module made nothing").arg(kSystemPrintingModuleName);
    if (!loaded.printing)
      qCWarning(lcPlatform).noquote() << "system printers:" << loaded.problem
                                      << "- no printer is listed and no page job is printed";
    return loaded;
  }();
  return module;
}

// Called only after printing was found null, when problem holds the reason.
QString _noPrinting() {
  return QStringLiteral("the system printers cannot be used: ") + _printingModule().problem;
}
}  // namespace

QString SystemPrinter::lastError() const {
  QMutexLocker locker(&_errorLock);
  return _lastError;
}

// Const so that const methods such as printerNames() can record a failure. Success does not clear
// the text, so it is meaningful only right after a failed call.
void SystemPrinter::setLastError(const QString& error) const {
  QMutexLocker locker(&_errorLock);
  _lastError = error;
}

bool SystemPrinter::isAcceptableName(const QString& name) {
  if (name.trimmed().isEmpty() || name.startsWith('-')) return false;
  for (const QChar c : name)
    if (c.category() == QChar::Other_Control) return false;
  return true;
}

SystemPrinter& SystemPrinter::instance() {
  static CupsSystemPrinter cups;
  return _installed ? *_installed : cups;
}

// instance() gives out a plain reference, so whoever replaces a printer must be sure that no job
// still uses the old one, or hold a pointer to it.
void SystemPrinter::install(std::shared_ptr<SystemPrinter> printer) { _installed = std::move(printer); }

bool writeImagesAsPdf(const QString& path, const QList<QImage>& pages, QString* error) {
  QPdfWriter writer(path);
  writer.setResolution(203);
  // With no pages, or a null first one, the writer keeps its default page size and margins.
  if (!pages.isEmpty() && !pages.first().isNull()) {
    // Page as wide as the receipt image at 203 dpi, tall enough for the tallest page.
    int width = 0, height = 0;
    for (const QImage& p : pages) {
      width = std::max(width, p.width());
      height = std::max(height, p.height());
    }
    // Pixels to millimetres at 203 per inch: a width of 406 is 2 inches, or 50.8 mm.
    writer.setPageSize(QPageSize(QSizeF(width * 25.4 / 203, height * 25.4 / 203), QPageSize::Millimeter));
    // Without margins the painter's viewport spans the whole page, so the widest image keeps about
    // one pixel per dot.
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  return _paintPages(writer, pages, error);
}

CupsSystemPrinter::CupsSystemPrinter(std::shared_ptr<CommandRunner> runner)
    : _runner(runner ? std::move(runner) : std::make_shared<ProcessCommandRunner>()) {}

// An empty list can mean no printers or no module; only the latter sets the error here.
QStringList CupsSystemPrinter::printerNames() const {
  if (const SystemPrinting* printing = _printingModule().printing) return printing->printerNames();
  setLastError(_noPrinting());
  return {};
}

QCoro::Task<bool> CupsSystemPrinter::printImages(QString printerName, QList<QImage> pages) {
  if (!isAcceptableName(printerName)) {
    setLastError("invalid printer name");
    co_return false;
  }
  SystemPrinting* printing = _printingModule().printing;
  if (!printing) {
    setLastError(_noPrinting());
    co_return false;
  }
  QString error;
  // The callback borrows pages, which the coroutine's frame holds until the job is done; that is
  // why the parameters are taken by value.
  const bool ok = printing->printPages(
      printerName, [&pages](QPagedPaintDevice& device, QString* why) { return _paintPages(device, pages, why); }, &error);
  if (!ok) setLastError(error);
  co_return ok;
}

bool CupsSystemPrinter::_lp(const QString& printerName, const QStringList& options, const QByteArray& job) {
  if (!isAcceptableName(printerName)) {
    setLastError("invalid printer name");
    return false;
  }
  // With no file named, lp reads the job from standard input.
  const QStringList arguments = QStringList() << "-d" << printerName << options;
  // For a printer "bar", printPdf() runs "lp -d bar" and sendRaw() "lp -d bar -o raw". The call
  // waits for the result, so it occupies the calling thread.
  const CommandResult result = _runner->runBlocking(QStringLiteral("lp"), arguments, job, 30000);
  if (!result.started) setLastError("lp could not be started");
  else if (result.exitCode != 0) setLastError("lp exited with " + QString::number(result.exitCode));
  return result.started && result.exitCode == 0;
}

bool CupsSystemPrinter::printPdf(const QString& printerName, const QByteArray& pdf) {
  return _lp(printerName, {}, pdf);
}

bool CupsSystemPrinter::sendRaw(const QString& printerName, const QByteArray& data) {
  return _lp(printerName, QStringList() << "-o" << "raw", data);
}

FilePrinter::FilePrinter(QString folder, QStringList names)
    : _folder(std::move(folder)), _names(std::move(names)) {
  QDir().mkpath(_folder);
}

// Makes a file name from any printer name: "Bar/1 A" as the first job gives "Bar_1_A-1.pdf". The
// counter is shared by all names and suffixes, so two names that turn into the same text still get
// different files. Replacing "%" also keeps the later arg() calls from finding a place marker in
// the name.
QString FilePrinter::_nextPath(const QString& printerName, const QString& suffix) {
  QString safe = printerName;
  for (QChar& c : safe)
    if (!c.isLetterOrNumber() && c != '_' && c != '-') c = '_';
  return QDir(_folder).filePath(QString("%1-%2.%3").arg(safe).arg(++_count).arg(suffix));
}

QCoro::Task<bool> FilePrinter::printImages(QString printerName, QList<QImage> pages) {
  if (!isAcceptableName(printerName) || !_names.contains(printerName)) {
    setLastError("no printer named " + printerName);
    co_return false;
  }
  const QString path = _nextPath(printerName, "pdf");
  QString error;
  if (!writeImagesAsPdf(path, pages, &error)) {
    setLastError(error);
    co_return false;
  }
  // Recorded only after the write succeeded, so a failed job uses up a number but is not listed in
  // writtenFiles().
  _written.append(path);
  co_return true;
}

bool FilePrinter::_writeFile(const QString& printerName, const QString& suffix, const QByteArray& data) {
  if (!isAcceptableName(printerName) || !_names.contains(printerName)) {
    setLastError("no printer named " + printerName);
    return false;
  }
  const QString path = _nextPath(printerName, suffix);
  QFile file(path);
  // A short write counts as a failure, just like a file that does not open.
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
    setLastError(file.errorString());
    return false;
  }
  _written.append(path);
  return true;
}

bool FilePrinter::printPdf(const QString& printerName, const QByteArray& pdf) {
  return _writeFile(printerName, "pdf", pdf);
}

bool FilePrinter::sendRaw(const QString& printerName, const QByteArray& data) {
  return _writeFile(printerName, "bin", data);
}
