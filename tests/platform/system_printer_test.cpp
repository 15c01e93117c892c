// The system printers' list and page jobs come from the system printing module, loaded when one
// of them is first asked for; the "lp" jobs never need it. Each test runs in a process of its
// own (CTest), so the module's one load per process is the test's.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/command_runner.h"
#include "platform/system_printer.h"
#include "support/mapped_libraries.h"
#include "support/run_task.h"

namespace {

constexpr const char* kPrintSupport = "libQt6PrintSupport";

QImage whitePage() {
  QImage page(576, 400, QImage::Format_RGB32);
  page.fill(Qt::white);
  return page;
}

// The lp jobs of a printer, which must not need the module.
void expectLpJobsPrint(CupsSystemPrinter& printer, RecordingCommandRunner& runner) {
  const QByteArray kick("\x1bp0\x30\x30", 5);
  EXPECT_TRUE(printer.sendRaw(QStringLiteral("Front Desk"), kick));
  EXPECT_TRUE(printer.printPdf(QStringLiteral("Front Desk"), QByteArray("%PDF-1.4")));
  ASSERT_EQ(runner.calls.size(), 2);
  EXPECT_EQ(runner.calls[0].arguments, (QStringList{"-d", "Front Desk", "-o", "raw"}));
  EXPECT_EQ(runner.calls[0].input, kick);
  EXPECT_EQ(runner.calls[1].arguments, (QStringList{"-d", "Front Desk"}));
}

TEST(SystemPrinterModule, LpJobsLeavePrintSupportUnloadedAndTheFirstListLoadsIt) {
  ASSERT_FALSE(isLibraryMapped(kPrintSupport)) << "the program's libraries link Qt PrintSupport";
  auto runner = std::make_shared<RecordingCommandRunner>();
  CupsSystemPrinter printer(runner);
  expectLpJobsPrint(printer, *runner);
  EXPECT_FALSE(isLibraryMapped(kPrintSupport)) << "an lp job loaded the system printing module";

  printer.printerNames();  // this machine may have no printer at all: the list may be empty
  EXPECT_TRUE(isLibraryMapped(kPrintSupport));
  EXPECT_FALSE(printer.lastError().contains(QLatin1String("cannot be used"))) << printer.lastError().toStdString();
  // A page job goes through the module's printers, which know no such printer.
  EXPECT_FALSE(runTask(printer.printImages(QStringLiteral("No Printer Of This Name"), {whitePage()})));
  EXPECT_EQ(printer.lastError(), QStringLiteral("no printer named No Printer Of This Name"));
  EXPECT_EQ(runner->calls.size(), 2) << "a page job never falls back to lp";
}

// Without the module (not installed, or a file that does not load) the list is empty, a page
// job fails and says why, and the lp jobs still print.
TEST(SystemPrinterModule, WithoutTheModuleThePrinterSaysWhyAndLpJobsStillPrint) {
  qputenv("POS_SYSTEM_PRINTING_MODULE", "/nonexistent/libpos_system_printing.so");
  auto runner = std::make_shared<RecordingCommandRunner>();
  CupsSystemPrinter printer(runner);
  const QString why = QStringLiteral("the system printers cannot be used: no pos_system_printing module found");

  EXPECT_EQ(printer.printerNames(), QStringList());
  EXPECT_EQ(printer.lastError(), why);
  EXPECT_FALSE(runTask(printer.printImages(QStringLiteral("Front Desk"), {whitePage(), whitePage()})))
      << "a page job without the module is never reported printed";
  EXPECT_EQ(printer.lastError(), why);
  // A name the system would misread is still refused first, for its own reason.
  EXPECT_FALSE(runTask(printer.printImages(QStringLiteral("-o"), {whitePage()})));
  EXPECT_EQ(printer.lastError(), QStringLiteral("invalid printer name"));

  expectLpJobsPrint(printer, *runner);
  EXPECT_FALSE(isLibraryMapped(kPrintSupport));
}

TEST(SystemPrinterModule, AModuleFileThatDoesNotLoadIsNamedWithTheLoadersReason) {
  const QByteArray notALibrary = QByteArray(::testing::TempDir().c_str()) + "/libpos_system_printing_text.so";
  QFile file(QString::fromUtf8(notALibrary));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("this is no shared library\n");
  file.close();
  qputenv("POS_SYSTEM_PRINTING_MODULE", notALibrary);
  CupsSystemPrinter printer(std::make_shared<RecordingCommandRunner>());

  EXPECT_FALSE(runTask(printer.printImages(QStringLiteral("Front Desk"), {whitePage()})));
  const QString error = printer.lastError();
  EXPECT_TRUE(error.startsWith(QLatin1String("the system printers cannot be used: the pos_system_printing module does not load: ")))
      << error.toStdString();
  EXPECT_TRUE(error.contains(QLatin1String("libpos_system_printing_text.so"))) << "the loader's reason names the file";
  EXPECT_EQ(printer.printerNames(), QStringList());
  file.remove();
}

}  // namespace
