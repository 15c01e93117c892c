#include "platform/system_printer.h"

#include <QDir>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/command_runner.h"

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
    if (i > 0) device.newPage();
    const QImage& image = pages[i];
    if (image.isNull()) continue;
    const QRect target = painter.viewport();
    const double scale = double(target.width()) / image.width();
    painter.drawImage(QRectF(0, 0, target.width(), image.height() * scale), image);
  }
  painter.end();
  return true;
}
}  // namespace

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

void SystemPrinter::install(std::shared_ptr<SystemPrinter> printer) { _installed = std::move(printer); }

bool writeImagesAsPdf(const QString& path, const QList<QImage>& pages, QString* error) {
  QPdfWriter writer(path);
  writer.setResolution(203);
  if (!pages.isEmpty() && !pages.first().isNull()) {
    // Page as wide as the receipt image at 203 dpi, tall enough for the tallest page.
    int width = 0, height = 0;
    for (const QImage& p : pages) {
      width = std::max(width, p.width());
      height = std::max(height, p.height());
    }
    writer.setPageSize(QPageSize(QSizeF(width * 25.4 / 203, height * 25.4 / 203), QPageSize::Millimeter));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
  }
  return _paintPages(writer, pages, error);
}

CupsSystemPrinter::CupsSystemPrinter(std::shared_ptr<CommandRunner> runner)
    : _runner(runner ? std::move(runner) : std::make_shared<ProcessCommandRunner>()) {}

QStringList CupsSystemPrinter::printerNames() const { return QPrinterInfo::availablePrinterNames(); }

QCoro::Task<bool> CupsSystemPrinter::printImages(QString printerName, QList<QImage> pages) {
  if (!isAcceptableName(printerName)) {
    _lastError = "invalid printer name";
    co_return false;
  }
  const QPrinterInfo info = QPrinterInfo::printerInfo(printerName);
  if (info.isNull()) {
    _lastError = "no printer named " + printerName;
    co_return false;
  }
  QPrinter printer(info, QPrinter::HighResolution);
  printer.setFullPage(true);
  QString error;
  const bool ok = _paintPages(printer, pages, &error);
  if (!ok) _lastError = error;
  co_return ok;
}

QCoro::Task<bool> CupsSystemPrinter::printRaw(QString printerName, QByteArray data) {
  if (!isAcceptableName(printerName)) {
    _lastError = "invalid printer name";
    co_return false;
  }
  // With no file named, lp reads the job from standard input.
  const QStringList arguments = QStringList() << "-d" << printerName << "-o" << "raw";
  const CommandResult result = co_await _runner->run(QStringLiteral("lp"), arguments, data, 30000);
  if (!result.started) _lastError = "lp could not be started";
  else if (result.exitCode != 0) _lastError = "lp exited with " + QString::number(result.exitCode);
  co_return result.started && result.exitCode == 0;
}

FilePrinter::FilePrinter(QString folder, QStringList names)
    : _folder(std::move(folder)), _names(std::move(names)) {
  QDir().mkpath(_folder);
}

QString FilePrinter::_nextPath(const QString& printerName, const QString& suffix) {
  QString safe = printerName;
  for (QChar& c : safe)
    if (!c.isLetterOrNumber() && c != '_' && c != '-') c = '_';
  return QDir(_folder).filePath(QString("%1-%2.%3").arg(safe).arg(++_count).arg(suffix));
}

QCoro::Task<bool> FilePrinter::printImages(QString printerName, QList<QImage> pages) {
  if (!isAcceptableName(printerName) || !_names.contains(printerName)) {
    _lastError = "no printer named " + printerName;
    co_return false;
  }
  const QString path = _nextPath(printerName, "pdf");
  QString error;
  if (!writeImagesAsPdf(path, pages, &error)) {
    _lastError = error;
    co_return false;
  }
  _written.append(path);
  co_return true;
}

QCoro::Task<bool> FilePrinter::printRaw(QString printerName, QByteArray data) {
  if (!isAcceptableName(printerName) || !_names.contains(printerName)) {
    _lastError = "no printer named " + printerName;
    co_return false;
  }
  const QString path = _nextPath(printerName, "bin");
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size()) {
    _lastError = file.errorString();
    co_return false;
  }
  _written.append(path);
  co_return true;
}
