/*
 * Runs kitchen sends against a scripted store server and checks the tickets, the answer, the
 * reports and the lock that result. A test opens an order, scripts the replies, runs the send and
 * then reads what the recording printer and the server saw; replies have to be scripted before the
 * send and cleared between rows. Later tests press a failed send again, with the same service or a
 * new one, to see which lines are printed twice. A second fixture replaces the recording printer
 * with the real print dispatch and a pool that talks to a fake printer.
 */
#include "services/store/kitchen/kitchen_service_test_support.h"
#include "support/send_failures.h"

#include <QElapsedTimer>

namespace {

// Unlike sendNew, this also prints s1 and t1, asks for no line history, starts no runner and
// leaves the order locked.
TEST_F(KitchenServiceTest, SendUnsentPrintsPackerTicketsOfAllLinesAndKeepsTheLock) {
  openOrder(mixed(""));
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(mixed("A-9")));
  server->reply("POST", kSendUnsent, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendUnsent()));
  ASSERT_EQ(printer->calls.size(), 1);
  EXPECT_EQ(printer->calls[0].what, "packer");
  EXPECT_EQ(printer->calls[0].orderNumber, "A-9");
  EXPECT_EQ(printer->calls[0].lineIds, (QList<QString>{"n1", "s1", "m1", "t1"}));
  EXPECT_EQ(printer->calls[0].historyEntries, 0);
  EXPECT_EQ(printer->calls[0].sendsAtEnd, 0);
  EXPECT_TRUE(server->requests("GET", kHistory).isEmpty());
  EXPECT_EQ(unlocks(), 0);
  EXPECT_EQ(server->lockedOrderId("pos-1"), "o1");
  EXPECT_TRUE(service->state()->areItemsSent());
}

// Each row breaks one send in one way. The lock follows the send's normal behaviour: sendNew() and
// sendAll() release it even on failure, while sendNew(false) and sendUnsent() keep it.
TEST_F(KitchenServiceTest, FailedSendsAreReportedAnswerFalseAndReleaseTheLockWhereTheSendWould) {
  // The script is run for each row after the order is opened, so it may replace that order as well
  // as script the replies.
  struct Row {
    const char* name;
    std::function<void()> script;
    std::function<QCoro::Task<bool>(KitchenService&)> send;
    QString report;
    int unlocks;
  };
  const QList<Row> rows = {
      {"sendNew answered with no order",
       [this] { server->reply("POST", kSendNew, FakeReply::json({{"message", "busy"}}, 409)); },
       [](KitchenService& k) { return k.sendNew(); }, "Send New to Kitchen Failed - orderId: o1", 1},
      {"sendNew that never got an answer",
       [this] { server->reply("POST", kSendNew, FakeReply::dropped()); },
       [](KitchenService& k) { return k.sendNew(); }, "Send New to Kitchen Failed - orderId: o1", 1},
      {"sendNew keeping the lock",
       [this] { server->reply("POST", kSendNew, FakeReply::dropped()); },
       [](KitchenService& k) { return k.sendNew(false); }, "Send New to Kitchen Failed - orderId: o1", 0},
      {"sendNew whose numbering failed",
       [this] {
         // Swaps the numbered order for one without a number on both the server and the service,
         // so sendNew has to ask for a number first and fails there.
         server->putOrder(mixed(""));
         service->setState(Order::fromJson(mixed("")));
         server->reply("GET", "/v2/order/sequence-number", FakeReply::dropped());
       },
       [](KitchenService& k) { return k.sendNew(); }, "Send New to Kitchen Failed - orderId: o1", 1},
      {"sendAll refused",
       [this] { server->reply("POST", kSendUnsent, FakeReply::json({{"message", "no"}}, 500)); },
       [](KitchenService& k) { return k.sendAll(); }, "Send All to Kitchen Failed - orderId: o1", 1},
      {"sendUnsent refused",
       [this] { server->reply("POST", kSendUnsent, FakeReply::json({{"message", "no"}}, 500)); },
       [](KitchenService& k) { return k.sendUnsent(); }, "Send Unsent to Kitchen Failed - orderId: o1", 0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    // clearScripts also removed the history reply, which a send with lines to print asks for, so
    // it is given again.
    server->reply("GET", kHistory, FakeReply::json(Json::array()));
    analytics.errors.clear();
    openOrder(mixed());
    row.script();
    // Taken after the script, because one script replaces the state. The comparison below is on
    // the pointer, so even an equal copy put in its place would fail it.
    const Order::Ptr before = service->state();
    EXPECT_FALSE(run(row.send(*kitchen)));
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    // Only the end is compared, as the report may carry other text in front.
    EXPECT_TRUE(reports[0].endsWith(row.report)) << reports[0].toStdString();
    EXPECT_EQ(unlocks(), row.unlocks);
    // Ties both lock checks together: with 0 unlocks terminal pos-1 must still hold "o1", with 1
    // it must not.
    EXPECT_EQ(server->lockedOrderId("pos-1") == "o1", row.unlocks == 0);
    EXPECT_EQ(service->state(), before) << "a failure leaves the order as it was";
  }
}

// The lines were already sent when the unlock was dropped, so the answer stays true although the
// same "Failed" report is written. That report alone does not mean the lines were not sent.
TEST_F(KitchenServiceTest, AFailedFinalReleaseStillAnswersTrue) {
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  server->reply("GET", "/api/order/unlock", FakeReply::dropped());
  EXPECT_TRUE(run(kitchen->sendNew()));
  EXPECT_TRUE(service->state()->areItemsSent());
  EXPECT_TRUE(reported("Send New to Kitchen Failed - orderId: o1"));
}

// No order counts as a failure, unlike an order with nothing left to send, and not even an unlock
// is requested.
TEST_F(KitchenServiceTest, WithoutAnOrderNothingIsSent) {
  service->setState(nullptr);
  EXPECT_FALSE(run(kitchen->sendNew()));
  EXPECT_FALSE(run(kitchen->sendAll()));
  EXPECT_FALSE(run(kitchen->sendUnsent()));
  EXPECT_TRUE(server->requests().isEmpty());
}

TEST_F(KitchenServiceTest, TheProgramsKitchenServiceWorksOnTheOrderServicesOrder) {
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  KitchenTicketPrinter::install(printer);
  EXPECT_TRUE(run(KitchenService::read()->sendNew()));
  // The installed printer is shared by the whole program, so it is taken out again before other
  // tests run. A failed EXPECT above still reaches this line.
  KitchenTicketPrinter::install(nullptr);
  EXPECT_TRUE(OrderService::read()->state()->areItemsSent());
  EXPECT_EQ(printer->calls.size(), 2);
}

// The program's ticket printer (through the print dispatch) with a runner printer on loopback.
class KitchenServiceRealPrinterTest : public KitchenServiceTest {
 protected:
  // Lets one test fixture be used as a member of another. TestBody is pure virtual in gtest and
  // needs a body before the type can be created, and install and remove open up the protected
  // SetUp and TearDown.
  struct KitchenStore : kitchen_fixture::KitchenStoreTest {
    void TestBody() override {}
    void install() { SetUp(); }
    void remove() { TearDown(); }
  };
  // The base comes first because it makes the service that the new KitchenService works on. The
  // store has to be installed before r1 is looked up, and the pool set before a ticket is
  // dispatched.
  void SetUp() override {
    KitchenServiceTest::SetUp();
    store.install();
    // the runner printer r1 (routing item 11) serves "to go" orders
    (*StoreDataCache::instance().printers().find(QStringLiteral("r1")))->orderTypes = {
        PrinterOrderType{.printerID = QStringLiteral("r1"), .orderTypeID = 3}};
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));
    PrinterPoolOptions options;
    options.printDelayMs = [] { return 0; };
    options.connectTimeoutMs = 800;
    pool = std::make_unique<PrinterPool>(options);
    // Hands over a plain pointer; the fixture keeps ownership of the pool.
    PrinterService::setPool(pool.get());
    kitchen = std::make_shared<KitchenService>(service, std::make_shared<DispatchKitchenTicketPrinter>(4000));
  }
  // Undoes SetUp in reverse: the kitchen service goes first, then the shared pointer to the pool
  // is cleared before the pool is destroyed, so that it never points at a dead pool.
  void TearDown() override {
    kitchen.reset();
    PrinterService::setPool(nullptr);
    pool.reset();
    store.remove();
    KitchenServiceTest::TearDown();
  }
  void useRunnerPrinter(const QString& address) { kitchen_fixture::storeRunnerPrinterOnly(address); }

  KitchenStore store;
  std::unique_ptr<PrinterPool> pool;
};

// With a printer that stalls, sendNew must answer before any print attempt has ended. The failure
// comes later as an alert naming the printer, and not as a crash report.
TEST_F(KitchenServiceRealPrinterTest, AStalledRunnerPrinterNeverHoldsBackTheSend) {
  FakePrinter grill(FakePrinter::Mode::stall);
  useRunnerPrinter(grill.address());
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  bool attempted = false;
  QObject::connect(pool.get(), &PrinterPool::jobAttempted, [&](const PrintJobResult&) { attempted = true; });
  EXPECT_TRUE(run(kitchen->sendNew()));
  EXPECT_FALSE(attempted) << "the send answered while the runner ticket was still trying its printer";
  EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
  EXPECT_EQ(unlocks(), 1);
  ASSERT_TRUE(waitFor([&] { return !alerts.failed.isEmpty(); }, 5000)) << "the ticket's failure is reported later";
  EXPECT_TRUE(alerts.failed[0].contains("Grill")) << alerts.failed[0].toStdString();
  EXPECT_TRUE(crashReports().isEmpty()) << "the send itself went through";
}

// A send that failed at the store server and is pressed again prints no ticket twice: the
// lines whose tickets went out are remembered for the order, and only a line changed since
// gets its ticket again.
TEST_F(KitchenServiceTest, ASendTriedAgainPrintsTheTicketsOfALineOnce) {
  // Each row fails the first send in a different way and expects the same tickets.
  for (const SendFailure& row : sendFailuresPressedAgain()) {
    SCOPED_TRACE(row.name);
    server->clearScripts();
    printer->calls.clear();
    // A new service per row, so the two full tickets are expected afresh each time.
    kitchen = std::make_shared<KitchenService>(service, printer, nullptr);
    server->reply("GET", kHistory, FakeReply::json(Json::array()));
    openOrder(mixed());
    // The one-time reply answers the first POST and the standing reply the second, so the first
    // press fails and the second goes through.
    server->replyOnce("POST", kSendNew, row.reply);
    server->reply("POST", kSendNew, FakeReply::json(sent()));
    EXPECT_FALSE(run(kitchen->sendNew()));
    settle(50);
    ASSERT_EQ(printer->calls.size(), 2);
    EXPECT_EQ(printer->calls[0].lineIds, (QList<QString>{"n1", "m1"}));
    EXPECT_EQ(printer->calls[1].lineIds, (QList<QString>{"n1", "m1"}));

    // The same order again, a line changed in between: only that line is printed again.
    Json changed = mixed();
    // Raises the quantity of m1 to 3 and leaves n1 alone. The assertion below guards the indexes
    // in case the order's layout changes.
    changed["seatList"][1]["detailsList"][0]["quantity"] = 3;
    ASSERT_EQ(changed["seatList"][1]["detailsList"][0]["id"], "m1");
    service->setState(Order::fromJson(changed));
    EXPECT_TRUE(run(kitchen->sendNew()));
    settle(50);
    ASSERT_GE(printer->calls.size(), 3);
    QList<QString> reprinted;
    // Starts at 2 because calls 0 and 1 belong to the failed send. Collecting line ids instead of
    // counting calls means a ticket call without lines adds nothing.
    for (qsizetype i = 2; i < printer->calls.size(); ++i) reprinted += printer->calls[i].lineIds;
    EXPECT_EQ(reprinted, (QList<QString>{"m1", "m1"})) << "the runner and packer tickets of the changed line";
    EXPECT_EQ(server->requests("POST", kSendNew).size(), 2);
    EXPECT_TRUE(service->state()->areItemsSent());
    // The count of 2 POSTs above has to start from zero in the next row.
    server->clearRequests();
  }
}

// The print queue keeps its tickets across a restart, and so do the marks of the lines
// handed to it: a send that failed, then the program started again (a new kitchen service
// over the same data folder), prints nothing twice when pressed again.
TEST_F(KitchenServiceTest, ASendTriedAgainAfterARestartPrintsNoTicketTwice) {
  // Joins the line ids of all ticket calls from a given index on, so one runner and one packer
  // call for two lines read as n1, m1, n1, m1.
  const auto printedSince = [this](qsizetype from) {
    QList<QString> ids;
    for (qsizetype i = from; i < printer->calls.size(); ++i) ids += printer->calls[i].lineIds;
    return ids;
  };
  server->reply("GET", kHistory, FakeReply::json(Json::array()));
  openOrder(mixed());
  // Three sends follow: this 409 answers the first, the standing reply below the other two.
  server->replyOnce("POST", kSendNew, FakeReply::json({{"message", "busy"}}, 409));
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_FALSE(run(kitchen->sendNew()));
  settle(50);
  EXPECT_EQ(printedSince(0), (QList<QString>{"n1", "m1", "n1", "m1"}));

  qsizetype before = printer->calls.size();
  // The new service has nothing in memory, so the lines can be recognised only from what the first
  // one stored.
  kitchen = std::make_shared<KitchenService>(service, printer, nullptr);
  openOrder(mixed());
  EXPECT_TRUE(run(kitchen->sendNew()));
  settle(50);
  EXPECT_TRUE(printedSince(before).isEmpty()) << "the tickets of the first send are still in the print queue";
  EXPECT_TRUE(service->state()->areItemsSent());

  // Gone through, the order's marks are forgotten on disk as well: the same lines sent
  // again after another start are printed.
  before = printer->calls.size();
  kitchen = std::make_shared<KitchenService>(service, printer, nullptr);
  // The order is sent by now, so it is opened again with unsent lines; otherwise there would be
  // nothing to send and an empty result would prove nothing about the marks.
  openOrder(mixed());
  EXPECT_TRUE(run(kitchen->sendNew()));
  settle(50);
  EXPECT_EQ(printedSince(before), (QList<QString>{"n1", "m1", "n1", "m1"}));
}

// The same with the program's ticket printer, counted at the printer.
TEST_F(KitchenServiceRealPrinterTest, ARunnerTicketOfASendTriedAgainComesOutOnce) {
  for (const SendFailure& row : sendFailuresPressedAgain()) {
    SCOPED_TRACE(row.name);
    // A new printer for each row, so its ticket count starts at zero.
    FakePrinter grill;
    useRunnerPrinter(grill.address());
    kitchen = std::make_shared<KitchenService>(service, std::make_shared<DispatchKitchenTicketPrinter>(4000));
    server->clearScripts();
    openOrder(mixed());
    server->replyOnce("POST", kSendNew, row.reply);
    server->reply("POST", kSendNew, FakeReply::json(sent()));
    EXPECT_FALSE(run(kitchen->sendNew()));
    openOrder(mixed());  // the order as the store server still holds it
    EXPECT_TRUE(run(kitchen->sendNew()));
    // An empty queue alone is not enough: the printer must also have seen a connection close,
    // which shows that the ticket got there.
    ASSERT_TRUE(waitFor([&] { return pool->pendingJobCount() == 0 && grill.closedCount() >= 1; }, 5000));
    // The condition never holds, so this simply lets 300 ms of events pass. A second ticket would
    // need that time to arrive, and without it a count of 1 could be read too early.
    waitFor([] { return false; }, 300);
    EXPECT_EQ(grill.ticketCount(), 1);
  }
}

// A dead runner printer costs a send nothing: ten sends with it refusing each answer at once.
TEST_F(KitchenServiceRealPrinterTest, TenSendsWithTheRunnerPrinterRefusingEachAnswerQuickly) {
  FakePrinter grill(FakePrinter::Mode::refuse);
  useRunnerPrinter(grill.address());
  int sends = 0;
  for (int i = 0; i < 10; ++i) {
    SCOPED_TRACE(i);
    server->clearScripts();
    openOrder(mixed());
    server->reply("POST", kSendNew, FakeReply::json(sent()));
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(run(kitchen->sendNew()));
    // The limit applies to each send on its own, so a delay that grows with the number of waiting
    // tickets would show up in a later round.
    EXPECT_LT(clock.elapsed(), 500);
    // Adds the count of each round. Were requests carried over between rounds, the sum would be 1
    // + 2 + ... + 10 = 55 and not 10.
    sends += int(server->requests("POST", kSendNew).size());
  }
  EXPECT_EQ(sends, 10);
  EXPECT_GE(pool->pendingJobCount(), 10) << "every ticket waits in the queue for the printer";
}

}  // namespace
