#include "receipt_generator/receipts/drawer.h"

#include "print_util/print_log.h"
#include "receipt_generator/printer_pool.h"

#include "support/fake_printer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <QCoro/QCoroTask>

namespace {

CashDrawer::PrinterNameLookup names(QHash<QString, QString> table) {
  return [table](const QString& id) -> std::optional<QString> {
    auto it = table.constFind(id);
    if (it == table.constEnd()) return std::nullopt;
    return *it;
  };
}

}  // namespace

TEST(CashDrawer, KicksANetworkPrinterDirectly) {
  FakePrinter printer;
  PrinterPool pool;
  QStringList log;
  PrintLog::setSink([&](const QString& line) { log.append(line); });
  const QString result =
      QCoro::waitFor(CashDrawer::openDrawer(QStringLiteral("p1"), printer.address(), pool, names({})));
  PrintLog::setSink({});
  EXPECT_EQ(result, QStringLiteral("Success"));
  // The connection is dropped a moment later.
  ASSERT_TRUE(printer.waitForClosed(1, 2000));
  EXPECT_EQ(printer.received(), QByteArray("\x1b@\x1bp030", 7));
  EXPECT_GE(printer.connections()[0].closedMs - printer.connections()[0].openedMs, 250);
  EXPECT_EQ(log, QStringList({QStringLiteral("[CashDrawer - ") + printer.address() + QStringLiteral("] Success")}));
  EXPECT_EQ(pool.pendingJobCount(), 0);
}

TEST(CashDrawer, ReportsPrintersThatCannotBeReached) {
  FakePrinter refusing(FakePrinter::Mode::refuse);
  FakePrinter stalled(FakePrinter::Mode::stall);
  PrinterPool pool;
  for (const QString& address : {refusing.address(), stalled.address()}) {
    EXPECT_EQ(QCoro::waitFor(CashDrawer::openDrawer(QStringLiteral("p1"), address, pool, names({}),
                                                    std::chrono::milliseconds(500))),
              QStringLiteral("Error. Printer connection timeout"));
  }
  for (const QString& address : {QString(), QStringLiteral("Kitchen Epson"), QStringLiteral("10.0.0.1 ")}) {
    EXPECT_EQ(QCoro::waitFor(CashDrawer::openDrawer(QStringLiteral("p1"), address, pool, names({}))),
              QStringLiteral("No Printer IP"));
  }
}

TEST(CashDrawer, QueuesTheKickForASystemPrinter) {
  QTemporaryDir folder;
  FakeSystemPrinter system(folder.path(), {QStringLiteral("Counter")});
  PrinterPoolOptions options;
  options.systemPrinter = &system;
  PrinterPool pool(options);
  QStringList log;
  PrintLog::setSink([&](const QString& line) { log.append(line); });
  const auto lookup = names({{QStringLiteral("p1"), QStringLiteral("Counter")}, {QStringLiteral("p2"), QString()}});

  EXPECT_EQ(QCoro::waitFor(CashDrawer::openDrawer(QStringLiteral("p1"), QStringLiteral("USB"), pool, lookup)),
            QString());
  const QStringList ids = pool.pendingJobIds(QStringLiteral("USB"));
  ASSERT_EQ(ids.size(), 1);
  EXPECT_EQ(log.value(0), QStringLiteral("[Counter(USB)] Open Drawer: ") + ids[0]);

  // A printer without a name cannot take the job; the log says so.
  EXPECT_EQ(QCoro::waitFor(CashDrawer::openDrawer(QStringLiteral("p2"), QStringLiteral("USB"), pool, lookup)),
            QString());
  EXPECT_EQ(log.value(1), QStringLiteral("[(USB)] Open Drawer refused: the printer has no name"));
  PrintLog::setSink({});

  ASSERT_TRUE(printAndWait(pool));
  ASSERT_EQ(system.files().size(), 1);
  QFile file(system.files()[0]);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), QByteArray("\x1b\x70\x00\x30\x30", 5));
}
