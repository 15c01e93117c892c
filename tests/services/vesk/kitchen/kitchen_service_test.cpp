/*
 * Pins down the order in which KitchenService numbers an order, prints its tickets, sends it to
 * the store server and releases its lock. A test opens an order, scripts the server's replies,
 * runs one of the send calls and then compares the server's request log with what SlowPrinter
 * recorded. Failed tickets show up in `alerts`, failed sends in `analytics`, and the two must not
 * mix. Runner tickets can outlive the call that started them, so several tests wait before they
 * look. The last fixture swaps the recorder for the program's own ticket printer.
 */
#include "services/vesk/kitchen/kitchen_service.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "platform/analytics_sink.h"
#include "receipt_generator/printer_pool.h"
#include "receipt_generator/receipts/kitchen_ticket_fixture.h"
#include "services/vesk/printer/printer_service.h"
#include "support/fake_printer.h"
#include "services/kitchen_ticket_printer/kitchen_ticket_printer.h"
#include "services/vesk/order/order_service_fixture.h"
#include "support/wait_for.h"
#include "utils/async/clock.h"
#include "utils/json.h"

using namespace order_service_fixture;

namespace {

const QString kSendNew = QStringLiteral("/v2/details/send/new");
const QString kSendUnsent = QStringLiteral("/v2/details/send/unsent");
// The order id is part of the path, so it has to match the "o1" that mixed() and sent() use.
const QString kHistory = QStringLiteral("/v2/detailhistory/order/o1");

// Records each ticket call: what, the order's number, the lines and how many sends the store
// server had received when the call began and when it ended. Each call can take a while or
// fail.
class SlowPrinter : public KitchenTicketPrinter {
 public:
  struct Call {
    QString what;
    QString orderNumber;
    QList<QString> lineIds;
    int historyEntries = 0;
    int sendsAtStart = 0;
    int sendsAtEnd = -1;  // -1: not ended
  };
  // The server is borrowed: it must outlive each ticket call, including a runner call still asleep
  // after its send has answered.
  explicit SlowPrinter(FakeStoreServer* server) : _server(server) {}

  QCoro::Task<> printRunner(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history) override {
    co_await _print("runner", order, lines, history, runnerMs, failRunner);
  }
  QCoro::Task<> printPacker(Order::Ptr order, QList<OrderDetail::Ptr> lines, QList<OrderDetailHistory> history,
                            bool) override {
    co_await _print("packer", order, lines, history, packerMs, failPacker);
  }
  QCoro::Task<> printSlip(Order::Ptr) override { co_return; }
  QCoro::Task<> openCashDrawer() override { co_return; }

  QList<Call> calls;
  int runnerMs = 0;
  int packerMs = 0;
  bool failRunner = false;
  bool failPacker = false;

 private:
  // Counts both send paths, so the same recorder serves sendNew, sendAll and sendUnsent.
  int _sends() const {
    return int(_server->requests("POST", kSendNew).size() + _server->requests("POST", kSendUnsent).size());
  }
  // Writes the entry before it sleeps, so a call under way is visible with sendsAtEnd at -1. With
  // ms at 0 it runs through without suspending. A failing call still records its end before it
  // throws.
  QCoro::Task<> _print(const char* what, Order::Ptr order, QList<OrderDetail::Ptr> lines,
                       QList<OrderDetailHistory> history, int ms, bool fail) {
    Call call{QString::fromLatin1(what), order->orderNumber, {}, int(history.size()), _sends()};
    for (const OrderDetail::Ptr& l : lines) call.lineIds.append(l->id.value_or(QString()));
    // Keeps an index rather than a reference, because another ticket call can append during the
    // sleep and move the list's storage. Clear `calls` only while no ticket call is asleep, or the
    // index points past the end.
    const qsizetype index = calls.size();
    calls.append(call);
    if (ms > 0) co_await Clock::instance().sleep(ms);
    calls[index].sendsAtEnd = _sends();
    if (fail) throw std::runtime_error("paper out");
  }
  FakeStoreServer* _server;
};

class KitchenServiceTest : public OrderServiceTestBase {
 protected:
  void SetUp() override {
    OrderServiceTestBase::SetUp();
    KitchenService::defineProvider();
    printer = std::make_shared<SlowPrinter>(server.get());
    // The callback takes the order by value, so kitchenCopies holds it as it was when handed over,
    // whatever the send does to it later.
    kitchen = std::make_shared<KitchenService>(service, printer, [this](Order order) -> QCoro::Task<> {
      kitchenCopies.append(order);
      co_return;
    });
    AnalyticsSink::install(&analytics);
    // In this mode no kitchen copy is made; the hand-held test switches to "handpos" to get one.
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("tablet_order")));
    // One history entry by default, so a ticket call given the history (1) can be told from one
    // that goes without (0).
    server->reply("GET", kHistory, FakeReply::json(Json::array({Json{{"id", "n1"}, {"modelType", "detail"}, {"objectInMenuId", 11}, {"quantity", 1}, {"children", Json::array()}}})));
  }
  void TearDown() override {
    // Background tickets and reports get time to finish while the printer, the sink and the server
    // they use still exist. The sink is a member of the fixture, so it is taken out before the
    // fixture goes.
    settle();
    AnalyticsSink::install(nullptr);
    kitchen.reset();
    OrderServiceTestBase::TearDown();
  }
  // An order with a new line, a modified one, a sent one and a new one that already has a
  // send time; its sent form is what the store server answers.
  static Json mixed(const QString& number = QStringLiteral("17")) {
    Json timed = serviceLine("t1");
    timed["sendTime"] = "2026-12-15T10:00:00";
    return serviceOrder("o1",
                        Json::array({seat(0, Json::array({serviceLine("n1"), serviceLine("s1", "sent")})),
                                     seat(1, Json::array({serviceLine("m1", "modified"), timed}))}),
                        number);
  }
  static Json sent() {
    return serviceOrder("o1",
                        Json::array({seat(0, Json::array({serviceLine("n1", "sent"), serviceLine("s1", "sent")})),
                                     seat(1, Json::array({serviceLine("m1", "sent"), serviceLine("t1", "sent")}))}));
  }
  // Waits first, since a report may come after the send has answered.
  QStringList crashReports() {
    settle(50);
    return analytics.errors;
  }
  // Compares the end only, because a report starts with a prefix that these tests do not spell
  // out.
  bool reported(const QString& text) {
    for (const QString& e : crashReports())
      if (e.endsWith(text)) return true;
    return false;
  }

  std::shared_ptr<SlowPrinter> printer;
  std::shared_ptr<KitchenService> kitchen;
  QList<Order> kitchenCopies;
  RecordingAnalyticsSink analytics;
};

TEST_F(KitchenServiceTest, ThePackerIsAwaitedBeforeTheSendAndTheRunnerIsNot) {
  openOrder(mixed());
  // The runner has to take longer than the packer for this test to mean anything: the packer ends
  // at about 200 ms, the send follows, and the runner ends at about 600 ms with one send already
  // counted.
  printer->runnerMs = 600;
  printer->packerMs = 200;
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew(false)));

  ASSERT_EQ(printer->calls.size(), 2);
  // These are copies, frozen at the moment sendNew answered. The live entry in `calls` is read
  // again further down, once the runner has ended.
  const SlowPrinter::Call runner = printer->calls[0];
  const SlowPrinter::Call packer = printer->calls[1];
  EXPECT_EQ(runner.what, "runner");
  EXPECT_EQ(runner.lineIds, (QList<QString>{"n1", "m1"})) << "new without a send time, or modified";
  EXPECT_EQ(runner.historyEntries, 0) << "the runner goes without the line history";
  EXPECT_EQ(runner.sendsAtEnd, -1) << "the send did not wait for the runner tickets";
  EXPECT_EQ(packer.what, "packer");
  EXPECT_EQ(packer.lineIds, (QList<QString>{"n1", "m1"}));
  EXPECT_EQ(packer.historyEntries, 1) << "the packer has the order's line history";
  EXPECT_EQ(packer.sendsAtEnd, 0) << "the packer tickets ended before the send";
  EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
  EXPECT_TRUE(service->state()->areItemsSent()) << "the answer is the order service's state";

  ASSERT_TRUE(waitFor([&] { return printer->calls[0].sendsAtEnd >= 0; }, 3000));
  EXPECT_EQ(printer->calls[0].sendsAtEnd, 1) << "the runner tickets ended after the send";
  EXPECT_TRUE(kitchenCopies.isEmpty()) << "no kitchen copy off the hand-held";
}

TEST_F(KitchenServiceTest, TicketsThatCannotPrintNeverStopTheSend) {
  struct Row {
    const char* name;
    bool failRunner;
    bool failPacker;
    QString alert;
  };
  const QList<Row> rows = {
      {"runner", true, false, "The runner tickets could not be printed: paper out"},
      {"packer", false, true, "The packer tickets could not be printed: paper out"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Both rows share one printer and one alert list, so they are emptied for each row. Clearing
    // `calls` is fine here because the delays are 0 and no ticket call is asleep.
    alerts.failed.clear();
    printer->calls.clear();
    printer->failRunner = row.failRunner;
    printer->failPacker = row.failPacker;
    openOrder(mixed());
    server->reply("POST", kSendNew, FakeReply::json(sent()));
    EXPECT_TRUE(run(kitchen->sendNew()));
    EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
    // The runner is not awaited, so its alert may come after the answer.
    settle(50);
    EXPECT_EQ(alerts.failed, QList<QString>{row.alert});
    EXPECT_EQ(unlocks(), 1);
    // A ticket failure is told to the user as an alert only; a crash report would mean that the
    // send had failed.
    EXPECT_TRUE(crashReports().isEmpty()) << "the send itself went through";
  }
}

// An order whose lines are all sent counts as success: the answer is true, nothing is printed, and
// the lock is still released when asked. openOrder starts the request log afresh, which is why the
// second pass can expect 0 requests after the first made one.
TEST_F(KitchenServiceTest, NothingToSend) {
  for (const bool unlock : {true, false}) {
    SCOPED_TRACE(unlock ? "unlock" : "keep the lock");
    openOrder(sent());
    EXPECT_TRUE(run(kitchen->sendNew(unlock)));
    EXPECT_TRUE(printer->calls.isEmpty());
    EXPECT_EQ(unlocks(), unlock ? 1 : 0);
    EXPECT_EQ(server->requests().size(), unlock ? 1 : 0) << "nothing sent, only the release";
  }
  openOrder(sent());
  EXPECT_TRUE(run(kitchen->sendAll()));
  EXPECT_EQ(unlocks(), 1) << "sendAll always lets the order go";
  EXPECT_EQ(server->requests().size(), 1);
}

// t1 is not sent yet, so there is something to send, but its send time keeps it off the tickets.
// The runner is still called, with no lines, while the packer and the history request are skipped.
TEST_F(KitchenServiceTest, NoLineCollectedStillStartsTheRunnerAndSends) {
  Json timed = serviceLine("t1");
  timed["sendTime"] = "2026-12-15T10:00:00";
  openOrder(serviceOrder("o1", Json::array({seat(0, Json::array({timed}))})));
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew(false)));
  ASSERT_EQ(printer->calls.size(), 1);
  EXPECT_EQ(printer->calls[0].what, "runner");
  EXPECT_TRUE(printer->calls[0].lineIds.isEmpty());
  EXPECT_TRUE(server->requests("GET", kHistory).isEmpty()) << "no line history without lines";
  EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
}

TEST_F(KitchenServiceTest, AnOrderWithoutNumberIsNumberedFirstAndTheTicketsUseTheNumberedOrder) {
  openOrder(mixed(""));
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(mixed("A-9")));
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew(false)));
  // The log shows the order of steps: the number comes first, then at least the line history and
  // the send. Both tickets carry "A-9", so they were given the server's answer and not the order
  // that was open before.
  const QList<FakeRequest> got = server->requests();
  ASSERT_GE(got.size(), 3);
  EXPECT_EQ(got[0].path, "/v2/order/sequence-number");
  ASSERT_EQ(printer->calls.size(), 2);
  EXPECT_EQ(printer->calls[0].orderNumber, "A-9");
  EXPECT_EQ(printer->calls[1].orderNumber, "A-9");
}

TEST_F(KitchenServiceTest, TheHandHeldKitchenCopyIsTheOrderAsItWasBeforeTheSend) {
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("handpos")));
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  server->reply("POST", kSendUnsent, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendNew()));
  // Opened again because the first send left each line sent, and sendAll would then find nothing
  // to do and make no copy.
  openOrder(mixed());
  EXPECT_TRUE(run(kitchen->sendAll()));
  settle(50);
  ASSERT_EQ(kitchenCopies.size(), 2);
  // The send replaces the state with an order whose lines are all sent. A copy taken after it, or
  // one sharing its lines, would show n1 as "sent".
  for (const Order& copy : kitchenCopies) {
    EXPECT_FALSE(copy.areItemsSent());
    EXPECT_EQ(copy.getDetail("n1")->sendStatus, QString("new"));
  }
}

TEST_F(KitchenServiceTest, SendUnsentPrintsPackerTicketsOfAllLinesAndKeepsTheLock) {
  openOrder(mixed(""));
  server->reply("GET", "/v2/order/sequence-number", FakeReply::json(mixed("A-9")));
  server->reply("POST", kSendUnsent, FakeReply::json(sent()));
  EXPECT_TRUE(run(kitchen->sendUnsent()));
  ASSERT_EQ(printer->calls.size(), 1);
  EXPECT_EQ(printer->calls[0].what, "packer");
  EXPECT_EQ(printer->calls[0].orderNumber, "A-9");
  // Unlike sendNew, this prints lines of any status, including the sent s1 and the timed t1, calls
  // no runner and asks for no history.
  EXPECT_EQ(printer->calls[0].lineIds, (QList<QString>{"n1", "s1", "m1", "t1"}));
  EXPECT_EQ(printer->calls[0].historyEntries, 0);
  EXPECT_EQ(printer->calls[0].sendsAtEnd, 0);
  EXPECT_TRUE(server->requests("GET", kHistory).isEmpty());
  EXPECT_EQ(unlocks(), 0);
  // The lock is checked on the server as well as by the count: this terminal still holds the
  // order.
  EXPECT_EQ(server->lockedOrderId("pos-1"), "o1");
  EXPECT_TRUE(service->state()->areItemsSent());
}

TEST_F(KitchenServiceTest, FailedSendsAreReportedAnswerFalseAndReleaseTheLockWhereTheSendWould) {
  // `script` sets up the failure after the order is open, `send` picks the call, `report` is the
  // end of the expected crash report and `unlocks` the number of releases: 1 where a successful
  // send would also let go, otherwise 0.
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
         // The order that openOrder opened already has number 17, so this row puts one without a
         // number on the server and in the service; otherwise no number would be asked for and the
         // dropped reply would go unused.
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
    // Drops replies left over from the row before. It also drops the history reply from SetUp, so
    // one is scripted again, this time empty.
    server->clearScripts();
    server->reply("GET", kHistory, FakeReply::json(Json::array()));
    analytics.errors.clear();
    openOrder(mixed());
    row.script();
    // Taken after the script, since the numbering row replaces the state there. The check at the
    // end compares pointers, so a failed send may not even install an equal order.
    const Order::Ptr before = service->state();
    EXPECT_FALSE(run(row.send(*kitchen)));
    const QStringList reports = crashReports();
    ASSERT_EQ(reports.size(), 1) << reports.join('\n').toStdString();
    EXPECT_TRUE(reports[0].endsWith(row.report)) << reports[0].toStdString();
    EXPECT_EQ(unlocks(), row.unlocks);
    EXPECT_EQ(server->lockedOrderId("pos-1") == "o1", row.unlocks == 0);
    EXPECT_EQ(service->state(), before) << "a failure leaves the order as it was";
  }
}

// The answer tells whether the send went through, not whether the lock was released. A lost
// release is only reported, under the same text as a failed send, and the order keeps its sent
// state.
TEST_F(KitchenServiceTest, AFailedFinalReleaseStillAnswersTrue) {
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  server->reply("GET", "/api/order/unlock", FakeReply::dropped());
  EXPECT_TRUE(run(kitchen->sendNew()));
  EXPECT_TRUE(service->state()->areItemsSent());
  EXPECT_TRUE(reported("Send New to Kitchen Failed - orderId: o1"));
}

// No order answers false, unlike an order with nothing left to send, which answers true.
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
  // The provider's service prints through the installed printer, so the recorder has to be in
  // place before read(). It is taken out again afterwards, because the installed printer is shared
  // by the whole program.
  KitchenTicketPrinter::install(printer);
  EXPECT_TRUE(run(KitchenService::read()->sendNew()));
  KitchenTicketPrinter::install(nullptr);
  EXPECT_TRUE(OrderService::read()->state()->areItemsSent());
  EXPECT_EQ(printer->calls.size(), 2);
}

// The program's ticket printer (through the print dispatch) with a runner printer on loopback.
class KitchenServiceRealPrinterTest : public KitchenServiceTest {
 protected:
  // Borrows the set-up of another test fixture without being a test itself. GoogleTest leaves
  // TestBody pure virtual, so an empty one is needed to create the object, and the two wrappers
  // open up its protected SetUp and TearDown.
  struct KitchenStore : kitchen_fixture::KitchenStoreTest {
    void TestBody() override {}
    void install() { SetUp(); }
    void remove() { TearDown(); }
  };
  // The order matters: the store data must be in place before printer r1 is looked up in it, and
  // the pool before the service that prints through it. The `kitchen` built by the base SetUp is
  // replaced here, without a callback for kitchen copies.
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
    PrinterService::setPool(pool.get());
    kitchen = std::make_shared<KitchenService>(service, std::make_shared<DispatchKitchenTicketPrinter>(4000));
  }
  // Undoes SetUp in reverse. PrinterService holds a bare pointer to the pool, so that pointer is
  // cleared before the pool is destroyed.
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

TEST_F(KitchenServiceRealPrinterTest, AStalledRunnerPrinterNeverHoldsBackTheSend) {
  FakePrinter grill(FakePrinter::Mode::stall);
  useRunnerPrinter(grill.address());
  openOrder(mixed());
  server->reply("POST", kSendNew, FakeReply::json(sent()));
  bool attempted = false;
  // Fires once the pool is through with an attempt. The flag still being false after sendNew
  // proves that the answer came while the runner's print job was open.
  QObject::connect(pool.get(), &PrinterPool::jobAttempted, [&](const PrintJobResult&) { attempted = true; });
  EXPECT_TRUE(run(kitchen->sendNew()));
  EXPECT_FALSE(attempted) << "the send answered while the runner ticket was still trying its printer";
  EXPECT_EQ(server->requests("POST", kSendNew).size(), 1);
  EXPECT_EQ(unlocks(), 1);
  // The failure arrives in its own time, after the lock is released, and reaches the user as an
  // alert that names the printer.
  ASSERT_TRUE(waitFor([&] { return !alerts.failed.isEmpty(); }, 5000)) << "the ticket's failure is reported later";
  EXPECT_TRUE(alerts.failed[0].contains("Grill")) << alerts.failed[0].toStdString();
  EXPECT_TRUE(crashReports().isEmpty()) << "the send itself went through";
}

}  // namespace
