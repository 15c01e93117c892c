/*
 * Queues jobs on a PrinterPool, lets it drain them to fake network and system printers, and checks
 * what arrived, what is still queued and what was logged. Adding a job only stores it; a drain
 * starts with doPrintJobs or, after start, with a tick of the clock. Drains go on after
 * doPrintJobs returns, so a test waits for runningDrains to reach zero or for the printer to see
 * its connections closed before it reads results. A job that fails stays queued under its key,
 * which is the printer's address or "USB" for system printers, and a later tick tries it again.
 */
#include "receipt_generator/printer_pool.h"

#include "print_util/builder/esc_receipt_builder.h"
#include "print_util/builder/image_receipt_builder.h"
#include "print_util/print_log.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/sp_utils.h"
#include "utils/temp_store_test_base.h"

#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

namespace {

// The title goes first because the tests tell tickets apart by their first decoded line. With the
// default three items the ticket decodes to five text lines: title, three items, dashed line.
ReceiptBuffer receiptSaying(const QString& title, int items = 3) {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(title).setFontSize(14).setFontWeight().setAlignment(Alignment::center));
  for (int i = 1; i <= items; ++i) {
    builder.write2(ReceiptLine(QStringLiteral("%1 x Dumplings").arg(i)),
                   ReceiptLine(QStringLiteral("$%1.50").arg(i)).setAlignment(Alignment::right).setOffset(0.7));
  }
  builder.drawDashedLine();
  return builder.build();
}

// The delay is captured by value, so the callback stays valid after this function returns.
// Everything else keeps the pool's defaults, including the connection time-out that the dead
// printer test relies on being long.
PrinterPoolOptions fastOptions(int delayMs = 0) {
  PrinterPoolOptions options;
  options.printDelayMs = [delayMs] { return delayMs; };
  return options;
}

// Idle means only that no drain is running. It says nothing about success, since failed jobs are
// still queued then, so callers check pendingJobIds as well.
bool waitForIdle(PrinterPool& pool, int timeoutMs = 8000) {
  return waitUntil([&] { return pool.runningDrains() == 0; }, timeoutMs);
}

}  // namespace

TEST(PrinterPool, RefusesJobsWithoutAnAddress) {
  PrinterPool pool(fastOptions());
  // Each entry fails for its own reason: a trailing space, the key kept for system printers, an
  // empty string, a bare name, and an octet above 255.
  for (const QString& address : {QStringLiteral("192.168.1.20 "), QStringLiteral("USB"), QString(),
                                 QStringLiteral("kitchen"), QStringLiteral("192.168.1.888")}) {
    EXPECT_EQ(pool.addPrintJob(address, receiptSaying(QStringLiteral("x")), 0), QString())
        << address.toStdString();
  }
  // An empty printer name is refused like a bad address. The literal is split after \x00 because a
  // hex escape would swallow the zeros that follow, and the length is given because the data holds
  // a NUL byte.
  EXPECT_EQ(pool.addUSBPrintJob(QString(), QByteArray("\x1bp\x00" "00", 5)), QString());
  EXPECT_EQ(pool.pendingJobCount(), 0);

  const QString id = pool.addPrintJob(QStringLiteral("192.168.1.20"), receiptSaying(QStringLiteral("x")), 0);
  // 36 characters is a UUID without braces: 32 hex digits and 4 hyphens. A refused job gives an
  // empty string instead, so callers can tell the two apart by isEmpty.
  EXPECT_EQ(id.size(), 36);
  EXPECT_EQ(QUuid::fromString(id).version(), QUuid::Random);
  EXPECT_EQ(pool.addPrintJob(QStringLiteral("fe80::1"), receiptSaying(QStringLiteral("x")), 0).size(), 36);
  // Only the accepted addresses have a key; the refused ones above left no empty queue behind.
  EXPECT_EQ(pool.keys(), QStringList({QStringLiteral("192.168.1.20"), QStringLiteral("fe80::1")}));
}

TEST(PrinterPool, PrintsAReceiptOnTheNetworkPrinter) {
  FakePrinter printer;
  PrintLogCapture log;
  PrinterPool pool(fastOptions());
  const QString id = pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Table 7")), 1);
  pool.doPrintJobs();
  ASSERT_TRUE(waitForIdle(pool));
  // An idle pool has finished its side, but the fake printer handles its connections on the test's
  // event loop and may not have seen the close yet. Reading received() without this wait could
  // give a partial ticket.
  ASSERT_TRUE(printer.waitForClosed(1));

  const DecodedReceipt receipt = decodeEscPos(printer.received());
  const QList<EscPosEvent> lines = receipt.ofKind(EscPosEvent::Kind::text);
  ASSERT_EQ(lines.size(), 5);
  EXPECT_EQ(lines[0].text.trimmed(), QStringLiteral("Table 7"));
  EXPECT_EQ(lines[0].width, 2);
  EXPECT_TRUE(lines[0].bold);
  // The item line fills 48 columns: 13 characters of name, 29 spaces and 6 for the price, whose
  // trailing space keeps it one column off the right edge.
  EXPECT_EQ(lines[1].text, QStringLiteral("1 x Dumplings") + QString(29, QLatin1Char(' ')) + QStringLiteral("$1.50 "));
  EXPECT_EQ(lines[1].width, 1);
  EXPECT_EQ(receipt.count(EscPosEvent::Kind::cut), 1);
  EXPECT_EQ(receipt.count(EscPosEvent::Kind::beep), 1);
  // The reset comes last so that the bold or double width of one ticket cannot carry over into the
  // next.
  EXPECT_EQ(receipt.events.last().kind, EscPosEvent::Kind::init);

  EXPECT_TRUE(pool.pendingJobIds(printer.address()).isEmpty());
  // The whole log is compared, so a failed attempt before the success would show up here too.
  EXPECT_EQ(log.lines, QStringList({QLatin1Char('[') + printer.address() + QLatin1String("] Print job complete: ") + id}));
}

TEST(PrinterPool, KeepsOrderAndRetriesFailedJobs) {
  FakePrinter printer(FakePrinter::Mode::refuse);
  PrintLogCapture log;
  PrinterPool pool(fastOptions(500));
  const QString first = pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("First")), 0);
  const QString second = pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Second")), 0);

  pool.doPrintJobs();
  ASSERT_TRUE(waitForIdle(pool));
  EXPECT_EQ(pool.pendingJobIds(printer.address()), QStringList({first, second}));
  // The second job waits behind the failed first one: it is not sent before it.
  ASSERT_EQ(log.lines.size(), 1);
  // The failure line ends with a reason after the dash. Its wording is not fixed here, so only the
  // part up to the job id is compared.
  EXPECT_TRUE(log.lines[0].startsWith(QLatin1Char('[') + printer.address() + QLatin1String("] Print job failed: ") +
                                        first + QLatin1String(" - ")))
      << log.lines[0].toStdString();

  printer.setMode(FakePrinter::Mode::accept);
  const QString third = pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Third")), 0);
  pool.doPrintJobs();
  ASSERT_TRUE(waitForIdle(pool));
  // The refused attempt never became a connection, so the three closed connections are exactly the
  // three tickets, and connection i carries title i below.
  ASSERT_TRUE(printer.waitForClosed(3));
  EXPECT_TRUE(pool.pendingJobIds(printer.address()).isEmpty());

  const QList<FakePrinter::Connection> connections = printer.connections();
  ASSERT_EQ(connections.size(), 3);
  const QStringList titles = {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(decodeEscPos(connections[i].bytes).lines().value(0).trimmed(), titles[i]) << i;
  }
  // The print delay (500 ms) separates the jobs of one printer. The fake reads the time of a
  // connection on the test's event loop, which can lag by a scheduling slice on a busy
  // machine; without the delay the jobs would follow each other within a few milliseconds.
  EXPECT_GE(connections[1].openedMs - connections[0].openedMs, 250);
  EXPECT_GE(connections[2].openedMs - connections[1].openedMs, 250);
}

// Each address drains on its own. If the drains ran one after another, the live printer would have
// to wait for the stalled one to time out.
TEST(PrinterPool, ADeadPrinterDoesNotHoldUpTheOthers) {
  FakePrinter dead(FakePrinter::Mode::stall);
  FakePrinter refusing(FakePrinter::Mode::refuse);
  FakePrinter live;
  // Held by pointer so that the test can destroy the pool at a chosen moment and time it.
  auto pool = std::make_unique<PrinterPool>(fastOptions());
  // The dead printer got its job first, so it is drained first.
  pool->addPrintJob(dead.address(), receiptSaying(QStringLiteral("Lost")), 0);
  pool->addPrintJob(refusing.address(), receiptSaying(QStringLiteral("Refused")), 0);
  pool->addPrintJob(live.address(), receiptSaying(QStringLiteral("On time")), 0);

  QElapsedTimer clock;
  clock.start();
  pool->doPrintJobs();
  ASSERT_TRUE(live.waitForClosed(1, 2000));
  EXPECT_LT(clock.elapsed(), 1000);
  // The stalled drain must still be running here; otherwise the live ticket might simply have been
  // printed after it ended.
  EXPECT_TRUE(pool->isDraining(dead.address()));

  // Adding never waits for a drain, and the live printer keeps printing.
  clock.restart();
  pool->addPrintJob(live.address(), receiptSaying(QStringLiteral("Next")), 0);
  EXPECT_LT(clock.elapsed(), 50);
  // A tick starts nothing for a key that is still draining, so without this wait the next
  // doPrintJobs could pass over the live printer and leave "Next" queued.
  ASSERT_TRUE(waitUntil([&] { return !pool->isDraining(live.address()); }, 2000));
  pool->doPrintJobs();
  ASSERT_TRUE(live.waitForClosed(2, 2000));
  EXPECT_TRUE(pool->isDraining(dead.address()));
  EXPECT_EQ(decodeEscPos(live.connections()[1].bytes).lines().value(0).trimmed(), QStringLiteral("Next"));
  EXPECT_EQ(pool->pendingJobIds(refusing.address()).size(), 1);

  // Shutting the queue down does not wait out the dead printer's time-out.
  clock.restart();
  pool.reset();
  EXPECT_LT(clock.elapsed(), 1000);
}

TEST(PrinterPool, ADrainThatFailsLeavesTheQueueRunning) {
  FakePrinter printer;
  int calls = 0;
  PrinterPoolOptions options;
  // Only the first call throws, so the first tick fails and the second works. The callback refers
  // to calls, which is declared before the pool and therefore outlives it.
  options.printDelayMs = [&calls]() -> int {
    if (++calls == 1) throw std::runtime_error("settings unavailable");
    return 0;
  };
  PrinterPool pool(options);
  pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Later")), 0);
  pool.doPrintJobs();
  // Checked without waiting: the exception must neither leave doPrintJobs nor leave the key marked
  // as draining, or the next tick would skip this printer and the job would stay queued.
  EXPECT_FALSE(pool.isDraining(printer.address()));
  EXPECT_EQ(pool.pendingJobIds(printer.address()).size(), 1);
  pool.doPrintJobs();
  ASSERT_TRUE(printer.waitForClosed(1));
  ASSERT_TRUE(waitForIdle(pool));
  EXPECT_EQ(pool.pendingJobCount(), 0);
}

TEST(PrinterPool, TheClocksTickDrivesTheQueue) {
  FakeClock clock;
  // The fake clock is installed before the pool exists, so that the pool's tick runs on it rather
  // than on real time.
  ScopedClock installed(clock);
  FakePrinter printer;
  PrinterPoolOptions options = fastOptions();
  options.tickMs = 1000;
  PrinterPool pool(options);
  EXPECT_TRUE(pool.start());
  // A second start is refused, which keeps one tick going instead of two.
  EXPECT_FALSE(pool.start());
  pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Ticked")), 0);
  clock.advance(999);
  // The condition is never true, so this runs the event loop for 200 ms of real time and gives a
  // drain started too early the chance to show. With the clock at 999 of 1000 ms there must be
  // none.
  waitFor([] { return false; }, 200);
  EXPECT_EQ(printer.connectionCount(), 0);  // no tick yet
  clock.advance(1);
  ASSERT_TRUE(printer.waitForClosed(1, 3000));
  EXPECT_EQ(decodeEscPos(printer.received()).lines().value(0).trimmed(), QStringLiteral("Ticked"));
}

TEST(PrinterPool, SystemPrinterJobs) {
  QTemporaryDir folder;
  FakeSystemPrinter system(folder.path(), {QStringLiteral("Front Desk")});
  PrintLogCapture log;
  PrinterPoolOptions options = fastOptions();
  // The pool gets a plain pointer, so the fake is declared first and is destroyed after the pool.
  options.systemPrinter = &system;
  PrinterPool pool(options);

  ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
  builder.write1(ReceiptLine(QStringLiteral("Receipt")));
  // value(0) gives an empty array when there are no parts, which the next line catches before an
  // empty job is queued.
  const QByteArray part = builder.getRawReceiptParts().value(0);
  ASSERT_FALSE(part.isEmpty());

  const QByteArray kick("\x1b\x70\x00\x30\x30", 5);
  // Four jobs take four paths: command bytes go out raw, a PNG part is printed as a page, bytes
  // that are neither fail, and a job for an unknown printer fails.
  const QString raw = pool.addUSBPrintJob(QStringLiteral("Front Desk"), kick);
  const QString image = pool.addUSBPrintJob(QStringLiteral("Front Desk"), part);
  const QString notPng = pool.addUSBPrintJob(QStringLiteral("Front Desk"), QByteArray("abcdef"));
  const QString missing = pool.addUSBPrintJob(QStringLiteral("Back Office"), part);
  EXPECT_EQ(pool.keys(), QStringList({QStringLiteral("USB")}));

  ASSERT_TRUE(printAndWait(pool));
  // The two failures stay in the order they were queued. The missing printer's job was tried
  // although notPng ahead of it had failed, as its log line below shows.
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({notPng, missing}));
  const QStringList files = system.files();
  ASSERT_EQ(files.size(), 2);
  EXPECT_TRUE(files[0].endsWith(QLatin1String(".raw")));
  QFile rawFile(files[0]);
  ASSERT_TRUE(rawFile.open(QIODevice::ReadOnly));
  EXPECT_EQ(rawFile.readAll(), kick);
  EXPECT_TRUE(files[1].endsWith(QLatin1String(".pdf")));
  QFile pdf(files[1]);
  ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
  EXPECT_TRUE(pdf.readAll().startsWith("%PDF"));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job complete: ") + raw));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job complete: ") + image));
  EXPECT_TRUE(log.lines.contains(QStringLiteral("[USB] Print job failed: ") + missing));

  // Failed jobs are tried again at every tick; a failing printer keeps them queued.
  system.setFailing(true);
  pool.addUSBPrintJob(QStringLiteral("Front Desk"), kick);
  ASSERT_TRUE(printAndWait(pool));
  // Three are left: notPng, missing and the new kick, which failed only because the printer did.
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")).size(), 3);
  system.setFailing(false);
  ASSERT_TRUE(printAndWait(pool));
  // The kick got past notPng although both are for Front Desk and notPng is older. Data that
  // cannot be printed does not block the jobs behind it, whereas a failing printer does, as the
  // next test shows.
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({notPng, missing}));
}

TEST(PrinterPool, ASystemPrinterKeepsItsPartsInOrder) {
  QTemporaryDir folder;
  FakeSystemPrinter system(folder.path(), {QStringLiteral("Front Desk"), QStringLiteral("Bar")});
  PrintLogCapture log;
  PrinterPoolOptions options = fastOptions();
  options.systemPrinter = &system;
  PrinterPool pool(options);

  QList<QByteArray> parts;
  for (const QString& text : {QStringLiteral("Part one"), QStringLiteral("Part two")}) {
    ImageReceiptBuilder builder(ImageReceiptBuilder::unboundedHeight);
    builder.write1(ReceiptLine(text));
    parts.append(builder.getRawReceiptParts().value(0));
  }
  system.setFailing(true);
  const QString first = pool.addUSBPrintJob(QStringLiteral("Front Desk"), parts[0]);
  const QString second = pool.addUSBPrintJob(QStringLiteral("Front Desk"), parts[1]);
  ASSERT_TRUE(printAndWait(pool));
  // The second part is not tried once the printer failed the first.
  EXPECT_EQ(log.lines, QStringList({QStringLiteral("[USB] Print job failed: ") + first}));
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({first, second}));

  system.setFailing(false);
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_TRUE(pool.pendingJobIds(QStringLiteral("USB")).isEmpty());
  // mid(1) skips the failure line from the first round, leaving the two completions, which must
  // come in queue order.
  EXPECT_EQ(log.lines.mid(1), QStringList({QStringLiteral("[USB] Print job complete: ") + first,
                                           QStringLiteral("[USB] Print job complete: ") + second}));
  EXPECT_EQ(system.files().size(), 2);
}

namespace {

class PrinterPoolDelayTest : public TempStoreTestBase {};

}  // namespace

// The pools here are built without options, so the delay comes from the stored printDelay setting,
// and a value outside the allowed range is moved to the nearer end.
TEST_F(PrinterPoolDelayTest, TheStoredDelayIsHeldToItsRange) {
  SpUtil::getInstance();
  FakePrinter printer;
  {
    ASSERT_TRUE(SpUtil::putInt(QStringLiteral("printDelay"), 100));
    PrinterPool pool;
    pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("One")), 0);
    pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Two")), 0);
    pool.doPrintJobs();
    ASSERT_TRUE(printer.waitForClosed(2, 4000));
    const qint64 gap = printer.connections()[1].openedMs - printer.connections()[0].openedMs;
    // A stored 100 ms would give a gap far below 450, so the lower bound shows that the value was
    // raised, and the upper bound that it was not raised by much.
    EXPECT_GE(gap, 450);
    EXPECT_LT(gap, 1500);
  }
  {
    ASSERT_TRUE(SpUtil::putInt(QStringLiteral("printDelay"), 9000));
    PrinterPool pool;
    pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Three")), 0);
    pool.addPrintJob(printer.address(), receiptSaying(QStringLiteral("Four")), 0);
    pool.doPrintJobs();
    // The fake counts connections over both pools: two from the first block and one for "Three".
    ASSERT_TRUE(printer.waitForClosed(3, 4000));
    // Held at 5 s: the next job has not gone out a good while later.
    EXPECT_FALSE(printer.waitForConnections(4, 1500));
  }
}

// A print system that hangs never holds up the screen: the tick returns at once, the
// event loop keeps running, and the job completes when the printer answers.
TEST(PrinterPool, AStuckSystemPrinterNeverBlocksTheTick) {
  class StuckPrinter : public FakeSystemPrinter {
   public:
    using FakeSystemPrinter::FakeSystemPrinter;
    // Holds the calling thread until released is set. Were it called on the test's own thread,
    // doPrintJobs would never return and nothing could release it.
    bool sendRaw(const QString& name, const QByteArray& data) override {
      while (!released.load()) QThread::msleep(5);
      return FakeSystemPrinter::sendRaw(name, data);
    }
    // Atomic because the test's thread sets it while the drain's thread reads it.
    std::atomic<bool> released{false};
  };
  QTemporaryDir folder;
  StuckPrinter system(folder.path(), {QStringLiteral("Front Desk")});
  PrinterPoolOptions options = fastOptions();
  options.systemPrinter = &system;
  PrinterPool pool(options);
  const QString id = pool.addUSBPrintJob(QStringLiteral("Front Desk"), QByteArray("\x1b\x70\x00\x30\x30", 5));

  QElapsedTimer clock;
  clock.start();
  pool.doPrintJobs();
  pool.doPrintJobs();  // a second tick while the first drain hangs starts nothing new
  EXPECT_LT(clock.elapsed(), 500);
  bool ticked = false;
  // The timer fires only if this thread's event loop runs, which shows that the hanging print call
  // is on another thread.
  QTimer::singleShot(50, [&] { ticked = true; });
  EXPECT_TRUE(waitFor([&] { return ticked; }, 2000));
  EXPECT_TRUE(pool.isDraining(QStringLiteral("USB")));
  EXPECT_EQ(pool.pendingJobIds(QStringLiteral("USB")), QStringList({id}));

  system.released = true;
  ASSERT_TRUE(waitFor([&] { return pool.runningDrains() == 0; }, 5000));
  EXPECT_TRUE(pool.pendingJobIds(QStringLiteral("USB")).isEmpty());
  // One file means the job was sent once, so the second tick did not queue up another sending
  // behind the stuck one.
  EXPECT_EQ(system.files().size(), 1);
}
