#include "print_util/system_printer/platform_printer_port.h"

#include "platform/command_runner.h"
#include "platform/system_printer.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

#include "support/fake_printer.h"
#include "support/mapped_libraries.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QByteArray readFile(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray receiptPart() {
  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  builder.write1(ReceiptLine(QStringLiteral("Thank you")).setAlignment(Alignment::center));
  builder.drawSolidLine();
  return builder.getRawReceiptParts().value(0);
}

}  // namespace

// The queue's system-printer jobs reach the platform's printer: the drawer kick as raw
// bytes, a receipt part as a one-page PDF as wide as the roll.
TEST(PlatformPrinterPort, QueueJobsBecomeFiles) {
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Counter")});
  PlatformPrinterPort port(files);
  PrinterPoolOptions options;
  options.systemPrinter = &port;
  PrinterPool pool(options);
  PrintLogCapture log;

  const QByteArray kick("\x1b\x70\x00\x30\x30", 5);
  const QByteArray part = receiptPart();
  ASSERT_FALSE(part.isEmpty());
  const QString kickId = pool.addUSBPrintJob(QStringLiteral("Counter"), kick);
  const QString partId = pool.addUSBPrintJob(QStringLiteral("Counter"), part);
  const QString strayId = pool.addUSBPrintJob(QStringLiteral("Back Office"), part);
  // A name the system would read as an option is refused by the platform, not run.
  const QString optionId = pool.addUSBPrintJob(QStringLiteral("-o raw"), kick);
  ASSERT_TRUE(printAndWait(pool));

  const QStringList written = files->writtenFiles();
  ASSERT_EQ(written.size(), 2);
  EXPECT_EQ(QFileInfo(written[0]).suffix(), QStringLiteral("bin"));
  EXPECT_EQ(readFile(written[0]), kick);
  EXPECT_EQ(QFileInfo(written[1]).suffix(), QStringLiteral("pdf"));
  const QString pdf = QString::fromLatin1(readFile(written[1]));
  EXPECT_TRUE(pdf.startsWith(QLatin1String("%PDF-")));
  EXPECT_EQ(pdf.count(QRegularExpression(QStringLiteral("/Type\\s*/Page(?!s)"))), 1);
  const QRegularExpressionMatch box =
      QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([0-9.]+)\\s+([0-9.]+)")).match(pdf);
  ASSERT_TRUE(box.hasMatch());
  EXPECT_NEAR(box.captured(1).toDouble(), 204.0, 0.5);
  const QImage image = QImage::fromData(part, "PNG");
  EXPECT_NEAR(box.captured(2).toDouble(), 204.0 * image.height() / image.width(), 0.5);

  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({strayId, optionId}));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job complete: ") + kickId));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job complete: ") + partId));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job failed: ") + strayId));
}

// Without a printer of its own the port follows the platform's installed printer.
TEST(PlatformPrinterPort, FollowsTheInstalledPrinter) {
  QTemporaryDir first;
  QTemporaryDir second;
  PlatformPrinterPort port;
  SystemPrinter::install(std::make_shared<FilePrinter>(first.path(), QStringList{QStringLiteral("A")}));
  EXPECT_EQ(port.printerNames(), QStringList({QStringLiteral("A")}));
  EXPECT_TRUE(port.sendRaw(QStringLiteral("A"), QByteArray("12345")));
  SystemPrinter::install(std::make_shared<FilePrinter>(second.path(), QStringList{QStringLiteral("B")}));
  EXPECT_FALSE(port.sendRaw(QStringLiteral("A"), QByteArray("12345")));
  EXPECT_TRUE(port.printPdf(QStringLiteral("B"), QByteArray("%PDF-1.4")));
  SystemPrinter::install(nullptr);
  EXPECT_EQ(QDir(first.path()).entryList(QDir::Files).size(), 1);
  EXPECT_EQ(QDir(second.path()).entryList(QDir::Files).size(), 1);
}

TEST(PlatformPrinterPort, TheProgramsQueuePrintsOnThePlatformPrinter) {
  QTemporaryDir folder;
  auto files = std::make_shared<FilePrinter>(folder.path(), QStringList{QStringLiteral("Till")});
  SystemPrinter::install(files);
  PrintLogCapture log;
  const QString id = PrinterPool::instance().addUSBPrintJob(QStringLiteral("Till"), QByteArray("\x1b\x70\x00\x30\x30", 5));
  ASSERT_TRUE(printAndWait(PrinterPool::instance()));
  SystemPrinter::install(nullptr);
  ASSERT_EQ(files->writtenFiles().size(), 1);
  EXPECT_EQ(readFile(files->writtenFiles()[0]), QByteArray("\x1b\x70\x00\x30\x30", 5));
  EXPECT_TRUE(PrinterPool::instance().pendingJobIds(QStringLiteral("USB")).isEmpty());
  EXPECT_EQ(log.lines, QStringList({QStringLiteral("[USB] Print job complete: ") + id}));
}

// A terminal whose system printing module is missing: the queue's page jobs on the system's
// printers fail (and stay queued, to print once the module is back), never reported printed;
// the drawer kick, which goes to lp, still works. (A process of its own under CTest, so the
// module's one load per process is this test's.)
TEST(PlatformPrinterPort, WithoutTheSystemPrintingModulePageJobsFailAndStayQueued) {
  qputenv("POS_SYSTEM_PRINTING_MODULE", "/nonexistent/libpos_system_printing.so");
  auto runner = std::make_shared<RecordingCommandRunner>();
  auto cups = std::make_shared<CupsSystemPrinter>(runner);
  PlatformPrinterPort port(cups);
  PrinterPoolOptions options;
  options.systemPrinter = &port;
  PrinterPool pool(options);
  PrintLogCapture log;

  const QByteArray kick("\x1b\x70\x00\x30\x30", 5);
  const QString partId = pool.addUSBPrintJob(QStringLiteral("Counter"), receiptPart());
  const QString kickId = pool.addUSBPrintJob(QStringLiteral("Drawer"), kick);
  ASSERT_TRUE(printAndWait(pool));

  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({partId}));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job failed: ") + partId));
  EXPECT_FALSE(log.lines.contains(QStringLiteral("[USB] Print job complete: ") + partId));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job complete: ") + kickId));
  ASSERT_EQ(runner->calls.size(), 1) << "only the drawer kick reached lp";
  EXPECT_EQ(runner->calls[0].arguments, (QStringList{"-d", "Drawer", "-o", "raw"}));
  EXPECT_TRUE(cups->lastError().contains(QLatin1String("no pos_system_printing module found")))
      << cups->lastError().toStdString();
  EXPECT_FALSE(isLibraryMapped("libQt6PrintSupport"));

  // Tried again at the next round, it fails again and is still kept.
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({partId}));
}
