// The print queue against printers that misbehave, and kept on disk over restarts and crashes.
#include "receipt_generator/printer_pool.h"

#include "print_util/builder/esc_receipt_builder.h"
#include "receipt_generator/print_queue_store.h"

#include "support/escpos_decoder.h"
#include "support/fake_printer.h"
#include "support/recorded_alerts.h"
#include "support/wait_for.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <iostream>

namespace {

ReceiptBuffer ticket(const QString& title) {
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(title).setFontSize(14).setFontWeight().setAlignment(Alignment::center));
  builder.write1(ReceiptLine(QStringLiteral("1 x Dumplings")));
  builder.drawDashedLine();
  return builder.build();
}

PrinterPoolOptions quick(const QString& folder = {}) {
  PrinterPoolOptions options;
  options.printDelayMs = [] { return 0; };
  options.connectTimeoutMs = 300;
  options.tickMs = 20;
  options.folder = folder;
  return options;
}

// How many times each ticket title came out at the printer (one title per connection).
QHash<QString, int> titlesAt(const FakePrinter& printer) {
  QHash<QString, int> seen;
  for (const FakePrinter::Connection& c : printer.connections()) {
    if (c.bytes.isEmpty()) continue;
    seen[decodeEscPos(c.bytes).lines().value(0).trimmed()] += 1;
  }
  return seen;
}

QStringList jobFiles(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.job")}, QDir::Files, QDir::Name);
}

}  // namespace

// A printer that accepts and resets without reading took nothing; one that refuses or never
// answers neither. Only the printer that reads the ticket (at once or after a while) counts.
TEST(PrintQueue, AJobCountsAsPrintedOnlyWhenThePrinterTookIt) {
  struct Row {
    FakePrinter::Mode mode;
    bool printed;
  };
  const QList<Row> rows = {{FakePrinter::Mode::accept, true},
                           {FakePrinter::Mode::slow, true},
                           {FakePrinter::Mode::drop, false},
                           {FakePrinter::Mode::refuse, false},
                           {FakePrinter::Mode::stall, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(int(row.mode));
    FakePrinter printer(row.mode);
    printer.setSlowMs(600);
    RecordedAlerts alerts;
    PrinterPool pool(quick());
    const QString id = pool.addPrintJob(printer.address(), ticket(QStringLiteral("Table 4")), 0);
    ASSERT_TRUE(printAndWait(pool));
    EXPECT_EQ(pool.pendingJobIds(printer.address()).isEmpty(), row.printed);
    EXPECT_EQ(pool.hasFailedJob(printer.address()), !row.printed);
    if (row.printed) {
      EXPECT_EQ(titlesAt(printer).value(QStringLiteral("Table 4")), 1);
      EXPECT_TRUE(alerts.failed.isEmpty());
    } else {
      EXPECT_TRUE(titlesAt(printer).isEmpty());
      // The staff hear of it at once, naming the printer; the job waits with its reason.
      ASSERT_EQ(alerts.failed.size(), 1);
      EXPECT_TRUE(alerts.failed[0].contains(printer.address())) << alerts.failed[0].toStdString();
      const QList<PrinterPool::WaitingJob> waiting = pool.waiting();
      ASSERT_EQ(waiting.size(), 1);
      EXPECT_EQ(waiting[0].id, id);
      EXPECT_EQ(waiting[0].key, printer.address());
      EXPECT_EQ(waiting[0].attempts, 1);
      EXPECT_FALSE(waiting[0].lastProblem.isEmpty());
    }
  }
}

// 200 tickets while the printer resets every connection (a dead printer behind a port that
// still answers), then it comes back: each ticket comes out exactly once, in order, and the
// staff were told once, at the first failure.
TEST(PrintQueue, TicketsQueuedWhileThePrinterIsDeadEachPrintOnce) {
  FakePrinter printer(FakePrinter::Mode::drop);
  RecordedAlerts alerts;
  PrinterPool pool(quick());
  ASSERT_TRUE(pool.start());
  QStringList titles;
  for (int i = 1; i <= 200; ++i) {
    titles.append(QStringLiteral("Ticket %1").arg(i));
    ASSERT_FALSE(pool.addPrintJob(printer.address(), ticket(titles.last()), 0).isEmpty());
  }
  // The printer stays dead while the queue keeps trying it (a scaled-down stretch).
  ASSERT_TRUE(waitUntil([&] { return printer.connectionCount() >= 10; }, 10000));
  waitUntil([] { return false; }, 500);
  EXPECT_EQ(pool.pendingJobCount(), 200);
  EXPECT_TRUE(pool.hasFailedJob(printer.address()));
  EXPECT_EQ(alerts.failed.size(), 1);

  printer.setMode(FakePrinter::Mode::accept);
  ASSERT_TRUE(waitUntil([&] { return pool.pendingJobCount() == 0; }, 60000)) << pool.pendingJobCount();
  ASSERT_TRUE(waitUntil([&] { return printer.closedCount() == printer.connectionCount(); }, 5000));
  const QHash<QString, int> seen = titlesAt(printer);
  EXPECT_EQ(seen.size(), 200);
  for (const QString& title : titles) EXPECT_EQ(seen.value(title), 1) << title.toStdString();
  QStringList order;
  for (const FakePrinter::Connection& c : printer.connections()) {
    if (!c.bytes.isEmpty()) order.append(decodeEscPos(c.bytes).lines().value(0).trimmed());
  }
  EXPECT_EQ(order, titles);
  EXPECT_FALSE(pool.hasFailedJob(printer.address()));
  EXPECT_EQ(alerts.failed.size(), 1);
}

// A printer that prints as it reads takes a long receipt slowly, far longer than the wait for
// its close: as long as it keeps taking bytes the job is not given up (which would print it
// again), and it comes out once.
TEST(PrintQueue, ALongReceiptReadSlowlyComesOutOnce) {
  FakePrinter printer;
  printer.setTrickle(1024, 60);  // about 17 kB a second
  PrinterPoolOptions options = quick();
  options.closeWaitMs = 400;
  PrinterPool pool(options);
  EscReceiptBuilder builder;
  builder.write1(ReceiptLine(QStringLiteral("Long")));
  for (int i = 1; i <= 600; ++i) builder.write1(ReceiptLine(QStringLiteral("%1 x Dumplings with chili oil").arg(i)));
  const ReceiptBuffer receipt = builder.build();
  ASSERT_GT(receipt.bytes.size(), 20000);
  QElapsedTimer clock;
  clock.start();
  EXPECT_FALSE(pool.addPrintJob(printer.address(), receipt, 0).isEmpty());
  ASSERT_TRUE(printAndWait(pool, 30000));
  EXPECT_GT(clock.elapsed(), 3 * options.closeWaitMs) << "the printer took its time";
  EXPECT_EQ(pool.pendingJobCount(), 0);
  ASSERT_TRUE(printer.waitForClosed(1));
  printAndWait(pool);
  EXPECT_EQ(printer.ticketCount(), 1);
  EXPECT_EQ(printer.connections()[0].bytes, receipt.bytesToSend(0));
}

// A printer that answers the real-time status is asked before and at the end of each job. One
// offline before the job (paper out, cover open) gets nothing and the job waits for it; one
// that goes offline after taking the job prints it when it is back, so the job is not sent
// again (it would come out twice) and the staff are told to look.
TEST(PrintQueue, APrinterThatAnswersItsStatusIsAskedAroundEachJob) {
  FakePrinter printer;
  printer.setStatusAnswer(0x12);
  RecordedAlerts alerts;
  PrinterPool pool(quick());
  EXPECT_FALSE(pool.addPrintJob(printer.address(), ticket(QStringLiteral("Online")), 0).isEmpty());
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_EQ(pool.pendingJobCount(), 0);
  EXPECT_EQ(printer.statusQueries(), 1) << "the first job finds out that the printer answers";

  printer.setStatusAnswer(0x1A);  // offline
  const QString id = pool.addPrintJob(printer.address(), ticket(QStringLiteral("Offline")), 0);
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_EQ(pool.pendingJobIds(printer.address()), QStringList{id});
  EXPECT_EQ(printer.statusQueries(), 2);
  EXPECT_EQ(titlesAt(printer).value(QStringLiteral("Offline")), 0) << "nothing sent to an offline printer";
  ASSERT_EQ(alerts.failed.size(), 1);
  EXPECT_TRUE(alerts.failed[0].contains(QStringLiteral("offline"))) << alerts.failed[0].toStdString();

  printer.setStatusAnswer(0x12);
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_EQ(pool.pendingJobCount(), 0);
  EXPECT_EQ(printer.statusQueries(), 4);
  EXPECT_EQ(titlesAt(printer).value(QStringLiteral("Offline")), 1);

  // Online before the job, offline after it: printed once, and the staff are told.
  printer.setNextStatusAnswers({0x12, 0x1A});
  EXPECT_FALSE(pool.addPrintJob(printer.address(), ticket(QStringLiteral("Paper out")), 0).isEmpty());
  ASSERT_TRUE(printAndWait(pool));
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_EQ(pool.pendingJobCount(), 0);
  EXPECT_EQ(titlesAt(printer).value(QStringLiteral("Paper out")), 1);
  ASSERT_EQ(alerts.failed.size(), 2);
  EXPECT_TRUE(alerts.failed[1].contains(QStringLiteral("check that it came out"))) << alerts.failed[1].toStdString();

  // A printer that never answers is asked once and then left alone.
  FakePrinter silent;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(pool.addPrintJob(silent.address(), ticket(QStringLiteral("Quiet")), 0).isEmpty());
  }
  ASSERT_TRUE(printAndWait(pool));
  EXPECT_EQ(pool.pendingJobCount(), 0);
  EXPECT_EQ(silent.statusQueries(), 1);
  EXPECT_EQ(titlesAt(silent).value(QStringLiteral("Quiet")), 3);
}

// Jobs are on disk once queued and taken up again by the next queue in the same order; a
// job leaves the disk when printed or cancelled. A damaged job file is moved aside.
TEST(PrintQueue, JobsKeptOnDiskAreTakenUpAgainAndLeaveWhenPrintedOrCancelled) {
  QTemporaryDir folder;
  FakePrinter printer(FakePrinter::Mode::refuse);
  QStringList ids;
  QString cancelled;
  {
    PrinterPool pool(quick(folder.path()));
    for (const QString& title : {QStringLiteral("First"), QStringLiteral("Second"), QStringLiteral("Third")}) {
      ids.append(pool.addPrintJob(printer.address(), ticket(title), 1));
      EXPECT_TRUE(pool.isKept(ids.last()));
    }
    cancelled = pool.addUSBPrintJob(QStringLiteral("Front Desk"), QByteArray("\x1bp\x00" "00", 5));
    EXPECT_EQ(jobFiles(folder.path()).size(), 4);
    ASSERT_TRUE(printAndWait(pool));
    EXPECT_EQ(pool.pendingJobCount(), 4);
  }
  QFile damaged(QDir(folder.path()).filePath(QStringLiteral("000000000099-damaged.job")));
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  damaged.write("POS-PRINT-JOB 1\n{\"seq\":99");
  damaged.close();

  printer.setMode(FakePrinter::Mode::accept);
  PrinterPool again(quick(folder.path()));
  EXPECT_EQ(again.pendingJobIds(printer.address()), ids);
  EXPECT_EQ(again.pendingJobIds(PrinterPool::usbKey), QStringList{cancelled});
  EXPECT_TRUE(again.cancelJob(cancelled));
  EXPECT_FALSE(again.cancelJob(cancelled));
  ASSERT_TRUE(printAndWait(again));
  ASSERT_TRUE(printer.waitForClosed(3));
  EXPECT_EQ(again.pendingJobCount(), 0);
  EXPECT_TRUE(jobFiles(folder.path()).isEmpty());
  const QStringList aside = QDir(folder.path()).entryList({QStringLiteral("*.corrupt-*")}, QDir::Files);
  EXPECT_EQ(aside.size(), 1);
  // The ticket printed from disk is the same as one printed at once: receipt, cut, beep, init.
  const DecodedReceipt first = decodeEscPos(printer.connections()[0].bytes);
  EXPECT_EQ(first.lines().value(0).trimmed(), QStringLiteral("First"));
  EXPECT_EQ(first.count(EscPosEvent::Kind::cut), 1);
  EXPECT_EQ(first.count(EscPosEvent::Kind::beep), 1);
  EXPECT_EQ(first.events.last().kind, EscPosEvent::Kind::init);
}

// Only one process prints the jobs of a folder: a second window of the program (or a second
// copy of it) on the same data folder would print each of them again.
TEST(PrintQueue, ASecondQueueOnTheSameFolderLeavesItsJobsAlone) {
  QTemporaryDir folder;
  FakePrinter printer(FakePrinter::Mode::refuse);
  auto first = std::make_unique<PrinterPool>(quick(folder.path()));
  const QString id = first->addPrintJob(printer.address(), ticket(QStringLiteral("Mine")), 0);
  EXPECT_TRUE(first->isKept(id));

  PrinterPool second(quick(folder.path()));
  EXPECT_EQ(second.pendingJobCount(), 0) << "the first queue's job is not taken up twice";
  const QString own = second.addPrintJob(printer.address(), ticket(QStringLiteral("Memory")), 0);
  EXPECT_FALSE(second.isKept(own)) << "the second queue keeps its jobs in memory";
  EXPECT_EQ(jobFiles(folder.path()).size(), 1);

  first.reset();
  PrinterPool third(quick(folder.path()));
  EXPECT_EQ(third.pendingJobIds(printer.address()), QStringList{id});
}

// The child's side of the crash test: queues tickets, says so on its output and waits to be
// killed. Runs only when the crash test starts this program for it.
TEST(PrintQueueChild, QueuesTicketsAndWaits) {
  const QString folder = qEnvironmentVariable("PRINT_QUEUE_CHILD_FOLDER");
  const QString address = qEnvironmentVariable("PRINT_QUEUE_CHILD_PRINTER");
  if (folder.isEmpty() || address.isEmpty()) GTEST_SKIP() << "started by the crash test only";
  PrinterPool pool(quick(folder));
  for (int i = 1; i <= 5; ++i) {
    ASSERT_FALSE(pool.addPrintJob(address, ticket(QStringLiteral("Crash %1").arg(i)), 0).isEmpty());
  }
  std::cout << "QUEUED" << std::endl;
  for (;;) QThread::sleep(1);
}

// A terminal killed (kill -9) with tickets queued prints them after its restart, each once.
TEST(PrintQueue, TicketsQueuedBeforeACrashPrintAfterTheRestart) {
  QTemporaryDir folder;
  FakePrinter printer(FakePrinter::Mode::refuse);
  QProcess child;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("PRINT_QUEUE_CHILD_FOLDER"), folder.path());
  env.insert(QStringLiteral("PRINT_QUEUE_CHILD_PRINTER"), printer.address());
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
  child.setProcessEnvironment(env);
  child.start(QCoreApplication::applicationFilePath(),
              {QStringLiteral("--gtest_filter=PrintQueueChild.QueuesTicketsAndWaits")});
  ASSERT_TRUE(child.waitForStarted(10000));
  QByteArray said;
  ASSERT_TRUE(waitUntil([&] {
    said += child.readAllStandardOutput();
    return said.contains("QUEUED") || child.state() == QProcess::NotRunning;
  }, 30000) && child.state() == QProcess::Running)
      << "the child did not queue its tickets";
  child.kill();  // SIGKILL: nothing runs on the way out
  ASSERT_TRUE(child.waitForFinished(10000));
  EXPECT_EQ(child.exitStatus(), QProcess::CrashExit);

  printer.setMode(FakePrinter::Mode::accept);
  PrinterPool restarted(quick(folder.path()));
  EXPECT_EQ(restarted.pendingJobIds(printer.address()).size(), 5);
  ASSERT_TRUE(printAndWait(restarted));
  ASSERT_TRUE(printer.waitForClosed(5));
  EXPECT_EQ(restarted.pendingJobCount(), 0);
  const QHash<QString, int> seen = titlesAt(printer);
  EXPECT_EQ(seen.size(), 5);
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(seen.value(QStringLiteral("Crash %1").arg(i)), 1) << i;
}
