/*
 * Checks the card-transaction holder: tip adjustments, batch closing, captures, voids, searching
 * and summaries. The store server and the payment cloud are fakes. Terminals are either a
 * ScriptedDriver, chosen by the type "scripted", or FakePaxTerminal objects that answer for the
 * type "pax". A test usually serves a list of unbatched transactions, runs one action of the
 * holder, and then compares the driver calls, the requests to the server, the printed slips and
 * the holder's state. Script and printer are shared objects, so the tests can read them after the
 * driver or holder has used them.
 */
#include "providers/cc_transaction_provider/cc_transaction.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "local_storage/local_storage.h"
#include "services/card_terminal_test_base.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/staff_service/staff_service.h"
#include "support/fake_pax_terminal.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "utils/json.h"

namespace {

const QString kUnbatched = QStringLiteral("/v2/creditcard/transactions/unbatched");

// Builds one transaction with a sale of 10.00, so the total is 10 plus the tip. The texts "INV-"
// and "R-" before the reference keep the three numbers apart: for V1 the invoice is INV-V1 and the
// terminal's own number R-V1, and a mix-up of them would show.
Json transaction(const QString& reference, const QString& type, const QString& ip, const QString& status,
                 double tip = 0, const QString& server = QStringLiteral("Ann")) {
  return {{"POSReferenceNumber", reference.toStdString()},
          {"invoiceNumber", ("INV-" + reference).toStdString()},
          {"serverName", server.toStdString()},
          {"cardType", "VISA"},
          {"status", status.toStdString()},
          {"tipAmount", tip},
          {"saleAmount", 10.0},
          {"totalAmount", 10.0 + tip},
          {"terminalIP", ip.toStdString()},
          {"terminalPort", "10009"},
          {"creditTerminalType", type.toStdString()},
          {"RefNum", ("R-" + reference).toStdString()},
          {"authCode", "A1"},
          {"nameOnCard", ""},
          {"cardNum", "1111"},
          {"isBatchClosed", false}};
}

// A card-terminal driver that records each call (with the Clock's time) and answers as told.
class ScriptedDriver : public CardTerminalClient {
 public:
  struct Call {
    QString operation;
    PaymentTerminalRequest request;
    qint64 atMs = 0;
  };
  // Owned jointly by the fixture and each driver made from it, so calls are still there when a
  // driver is gone and calls to several drivers end up in one list.
  struct Script {
    QList<Call> calls;
    QSet<QString> failing;  // references (or addresses for batches) that fail
  };
  explicit ScriptedDriver(std::shared_ptr<Script> script) : _script(std::move(script)) {}

  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest r) override { co_return _answer("pay", r, r.ecrRefNum); }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest r) override {
    co_return _answer("void", r, r.ecrRefNum);
  }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest r) override { co_return _answer("refund", r, r.ecrRefNum); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest r) override {
    co_return _answer("tipAdjust", r, r.ecrRefNum);
  }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest r) override { co_return _answer("ebt", r, r.ecrRefNum); }
  // A batch has an address but no request, so a request with just that address is made up for the
  // record. The address is also the key looked up among the failing ones.
  QCoro::Task<PaymentResult> batchClose(QString address) override {
    PaymentTerminalRequest r;
    r.terminalIP = address;
    co_return _answer("batch", r, address);
  }

 private:
  PaymentResult _answer(const char* operation, const PaymentTerminalRequest& r, const std::optional<QString>& key) {
    // The call is recorded before the refusal is decided, so refused calls count in calls too.
    // Microseconds are divided by 1000 to give the milliseconds the tests compare.
    _script->calls.append({QString::fromLatin1(operation), r, Clock::instance().nowMicrosUtc() / 1000});
    if (_script->failing.contains(key.value_or(QString()))) return PaymentResult::failure(QStringLiteral("refused"));
    return PaymentResult::success(std::make_shared<PaymentResponse>());
  }
  std::shared_ptr<Script> _script;
};

class RecordingCardPrinter : public PaymentPrinter {
 public:
  // Reports success without recording anything, so slips holds card slips only.
  QCoro::Task<bool> printOrder(Order::Ptr) override { co_return true; }
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override {
    slips.append(transaction.posReferenceNumber);
    co_return true;
  }
  QList<QString> slips;
};

class CcTransactionTest : public CardTerminalTestBase {
 protected:
  void SetUp() override {
    CardTerminalTestBase::SetUp();
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1")}));
    StaffService::defineProvider();
    SelectedCcTransaction::defineProvider();
    // Signs in without the right to view all transactions. Ann is also the default server name of
    // transaction(), so such transactions count as her own.
    signIn(false);
    script = std::make_shared<ScriptedDriver::Script>();
    // Returns nullptr for other types, which leaves "pax" to the driver that talks to the fake
    // terminals. The function captures this fixture, so TearDown has to remove it.
    PaymentTerminalApi::setDriverOverrideForTesting([this](const QString& type) -> std::shared_ptr<CardTerminalClient> {
      if (type != QLatin1String("scripted")) return nullptr;
      return std::make_shared<ScriptedDriver>(script);
    });
    printer = std::make_shared<RecordingCardPrinter>();
    holder = std::make_unique<CcTransaction>(printer);
  }
  void TearDown() override {
    // The holder goes first, while the driver override and the providers it may use still exist.
    holder.reset();
    PaymentTerminalApi::setDriverOverrideForTesting({});
    Providers::reset();
    CardTerminalTestBase::TearDown();
  }
  // Nickname and right both matter: without the right, the list is limited to transactions whose
  // server name is the nickname, Ann.
  void signIn(bool viewAll) {
    Staff staff;
    staff.id = 7;
    staff.nickName = QStringLiteral("Ann");
    StaffType type;
    type.viewAllTransactions = viewAll;
    StaffStaffType entry;
    entry.staffType = type;
    staff.permissionsList = {entry};
    run(StaffService::read()->setStaff(staff));
  }
  void unbatched(const Json& list) { server->reply("GET", kUnbatched, FakeReply::json(list)); }
  // Sets the selected transaction directly, as a choice on the page would.
  void select(const Json& t) { SelectedCcTransaction::read()->setState(CcTransactionResponse::fromJson(t)); }

  std::shared_ptr<ScriptedDriver::Script> script;
  std::shared_ptr<RecordingCardPrinter> printer;
  std::unique_ptr<CcTransaction> holder;
};

TEST_F(CcTransactionTest, TipAdjustsRunOneAfterAnother100MsApart) {
  Json list = Json::array();
  list.push_back(transaction("T1", "scripted", "127.0.0.201", "Pending Adjust", 2));
  list.push_back(transaction("T2", "scripted", "127.0.0.202", "Pending Adjust", 3));
  list.push_back(transaction("T3", "scripted", "127.0.0.201", "Pending Adjust", 1.005));
  list.push_back(transaction("T4", "scripted", "127.0.0.202", "Approved", 4));
  // This one is pending but has no terminal address, so no driver call is made for it and it is
  // not counted as failed.
  list.push_back(transaction("T5", "scripted", "", "Pending Adjust", 4));
  unbatched(list);
  server->reply("POST", "/api/creditcard/tip/mark-adjusted", FakeReply::json(true));
  // T2 is refused by the driver. It is the single failure counted at the end and gets no mark on
  // the server.
  script->failing.insert(QStringLiteral("T2"));

  FakeClock clock;
  ScopedClock scoped(clock);
  const qint64 startMs = clock.nowMicrosUtc() / 1000;
  bool done = false;
  int failed = -1;
  // The coroutine reaches its captures through this lambda object, so the lambda needs a name and
  // has to live until done is true. A temporary would be gone at the first suspension.
  auto body = [&]() -> QCoro::Task<> {
    failed = co_await holder->tipAdjust();
    done = true;
  };
  QCoro::Task<> running = body();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The holder works while waitFor waits, so the test moves on when the call has happened and
    // not after a fixed time.
    ASSERT_TRUE(waitFor([&] { return script->calls.size() == i; }));
    // The mark of the adjustment, if any, goes out first; then the next one waits its 100 ms.
    ASSERT_TRUE(waitFor([&] { return clock.pendingTimersDueWithin(100) > 0; }));
    EXPECT_EQ(script->calls.size(), i) << "the next one waits its 100 ms";
    // The timer has to be pending before the clock moves. If the clock moved first, the 100 ms
    // would be counted from the later time, and the times compared below would no longer fit.
    clock.advance(100);
  }
  ASSERT_TRUE(waitFor([&] { return clock.pendingTimersDueWithin(100) > 0 || done; }));
  clock.advance(100);  // T4 is left alone but still waits its turn
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_EQ(failed, 1);
  ASSERT_EQ(script->calls.size(), 3);
  // Grouped by terminal in order of first appearance: T1 and T3 on .201, then T2 on .202.
  QList<QString> order;
  for (const auto& call : script->calls) order.append(call.request.ecrRefNum.value_or(QString()));
  EXPECT_EQ(order, (QList<QString>{QStringLiteral("T1"), QStringLiteral("T3"), QStringLiteral("T2")}));
  // T1 is called at 0 ms, T3 at 100 ms and T2 at 200 ms after the start.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(script->calls[i].atMs, startMs + 100 * i);
  // As a double, 1.005 lies slightly below its written value, and multiplying by 100 and rounding
  // would give 1.00. The expected tip is 1.01, and the amount with the sale of 10.00 is 11.01.
  EXPECT_DOUBLE_EQ(*script->calls[1].request.tip, 1.01);
  EXPECT_DOUBLE_EQ(script->calls[1].request.amount, 11.01);
  const QList<FakeRequest> marks = server->requests("POST", "/api/creditcard/tip/mark-adjusted");
  ASSERT_EQ(marks.size(), 2) << "a refused adjustment is not marked";
  EXPECT_EQ(marks[0].query("transaction_id").value_or(QString()), QStringLiteral("T1"));
  EXPECT_EQ(marks[1].query("transaction_id").value_or(QString()), QStringLiteral("T3"));
}

TEST_F(CcTransactionTest, BatchCloseRecordsTheTerminalsThatClosedWhenAnotherFails) {
  FakePaxTerminal a, b, c;
  a.reply(FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "BATCH OK"}));
  b.reply(FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "BATCH OK"}));
  // Terminal c drops its connection, while a and b close their batches.
  c.replyOnce(FakeReply::dropped());
  Json list = Json::array();
  // P1 and P3 are on the same terminal, so four transactions make three terminals, and each of
  // them is asked once.
  list.push_back(transaction("P1", "pax", a.host(), "Approved"));
  list.push_back(transaction("P2", "pax", b.host(), "Approved"));
  list.push_back(transaction("P3", "pax", a.host(), "Approved"));
  list.push_back(transaction("P4", "pax", c.host(), "Approved"));
  unbatched(list);
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::json("2024-01-01T06:00:00"));

  // With false the terminals themselves are asked to close before the store server is told.
  const std::optional<BatchSummary> summary = run(holder->batchClose(false));
  ASSERT_TRUE(summary.has_value());
  EXPECT_TRUE(summary->isBatchClose);
  ASSERT_EQ(summary->details.size(), 1);
  // P1 and P3 on a and P2 on b are counted; P4 is left out because c did not close.
  EXPECT_EQ(summary->details[0].transactions.size(), 3) << "the transactions of the two terminals that closed";
  EXPECT_EQ(summary->startTime, DateTime::parse("2024-01-01T06:00:00"));

  for (FakePaxTerminal* t : {&a, &b, &c}) EXPECT_EQ(t->requests().size(), 1) << t->host().toStdString();
  const FakeRequest told = only("POST", "/api/creditcard/batch");
  // The server is told just the addresses that closed, in the order in which they first appear in
  // the list.
  Json closed = Json::array();
  closed.push_back(a.host().toStdString());
  closed.push_back(b.host().toStdString());
  EXPECT_EQ(told.json(), closed);
  EXPECT_EQ(told.query("staff").value_or(QString()), QStringLiteral("Ann"));
  // One alert covers the failure, and it names c but not the terminals that closed.
  ASSERT_EQ(alerts.failed.size(), 1);
  EXPECT_TRUE(alerts.failed[0].contains(c.host()));
  EXPECT_FALSE(alerts.failed[0].contains(a.host()));
  // The outcomes cover the failed terminal as well as the two that closed.
  ASSERT_EQ(holder->lastBatchOutcomes().size(), 3);
}

TEST_F(CcTransactionTest, SkippedTerminalBatchesCloseEveryAddress) {
  Json list = Json::array();
  list.push_back(transaction("S1", "scripted", "127.0.0.201", "Approved"));
  list.push_back(transaction("S2", "magtek", "0.0.0.0", "Void"));
  unbatched(list);
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::json("2024-01-01T06:00:00"));
  // With true no driver is called, and the server is told each address from the list, even that of
  // the voided S2.
  ASSERT_TRUE(run(holder->batchClose(true)).has_value());
  EXPECT_TRUE(script->calls.isEmpty());
  // Two plain texts in braces make a JSON array. They would make an object only if each element
  // were itself a pair.
  EXPECT_EQ(only("POST", "/api/creditcard/batch").json(), (Json{"127.0.0.201", "0.0.0.0"}));
}

TEST_F(CcTransactionTest, MagtekCapturesAtMostFiveInFlight) {
  // The counters are shared pointers copied into the handler, so they stay valid for as long as
  // the server keeps the handler, even after this test's own variables are gone.
  auto inFlight = std::make_shared<std::atomic<int>>(0);
  auto most = std::make_shared<std::atomic<int>>(0);
  auto arrived = std::make_shared<std::atomic<int>>(0);
  cloud->handle("POST", "/payments/magensa/v1/referencetransaction/capture", [=](const FakeRequest&) {
    const int now = ++*inFlight;
    int seen = most->load();
    // Raises the maximum to now unless it is already as high. When the exchange fails, seen is
    // loaded again: with now at 4 and another request having stored 5, the loop ends and 5 stays.
    while (now > seen && !most->compare_exchange_weak(seen, now)) {
    }
    // The first five are held until all five are here, however slowly a loaded machine sends
    // them; then every capture is held a while longer, long enough for a sixth to arrive if
    // more than five were let out at once.
    if (++*arrived <= 5) {
      // The deadline keeps the handler from waiting for ever when fewer than five captures are
      // sent together. In that case the check for exactly 5 fails instead.
      const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      while (arrived->load() < 5 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    // Counted down just before the answer goes out, so a capture counts as in flight for the whole
    // time it is held.
    --*inFlight;
    return FakeReply::json({{"isTransactionApproved", true}, {"magTranID", "M"}});
  });
  Json list = Json::array();
  // Seven captures are more than the limit of five, so two have to wait until others are answered.
  for (int i = 0; i < 7; ++i) list.push_back(transaction(QStringLiteral("M%1").arg(i), "magtek", "0.0.0.0", "Approved"));
  list.push_back(transaction("MV", "magtek", "0.0.0.0", "Void"));
  unbatched(list);
  // The star covers both the closing post to /api/creditcard/batch and the posts for single
  // transactions, such as /api/creditcard/batch/M6.
  server->reply("POST", "/api/creditcard/batch*", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::json("2024-01-01T06:00:00"));

  ASSERT_TRUE(run(holder->batchClose(true)).has_value());
  EXPECT_EQ(cloud->requests("POST", "/payments/magensa/v1/referencetransaction/capture").size(), 7);
  // Exactly 5 checks both sides: a sixth at the same time would give 6, and captures sent one
  // after another would give 1.
  EXPECT_EQ(most->load(), 5);
  // The post for a captured transaction may arrive after batchClose has returned, so the test
  // waits for it.
  ASSERT_TRUE(waitFor([&] { return server->requests("POST", "/api/creditcard/batch/M6").size() == 1; }));
  EXPECT_TRUE(server->requests("POST", "/api/creditcard/batch/MV").isEmpty());
}

TEST_F(CcTransactionTest, FailedCaptureStopsTheBatchClose) {
  cloud->reply("POST", "/payments/magensa/v1/referencetransaction/capture",
               FakeReply::json({{"isTransactionApproved", true}, {"magTranID", "M"}}));
  // This answer is used for one capture and the approving one for the rest, so one of the three
  // fails whichever is sent first.
  cloud->replyOnce("POST", "/payments/magensa/v1/referencetransaction/capture",
                   FakeReply::json({{"isTransactionApproved", false}, {"message", "no"}}));
  Json list = Json::array();
  for (int i = 0; i < 3; ++i) list.push_back(transaction(QStringLiteral("M%1").arg(i), "magtek", "0.0.0.0", "Approved"));
  unbatched(list);
  server->reply("POST", "/api/creditcard/batch*", FakeReply::json(true));
  // With one capture refused there is no summary, even though the other two were approved.
  EXPECT_FALSE(run(holder->batchClose(false)).has_value());
  EXPECT_TRUE(alerts.toasts.contains(QStringLiteral("1 transactions failed to capture")));
  // The closing post is the one that must be missing. Posts for single transactions go to longer
  // paths.
  EXPECT_TRUE(server->requests("POST", "/api/creditcard/batch").isEmpty());
}

TEST_F(CcTransactionTest, VoidGoesToTheStoreServerForTheTransactionTheTerminalVoided) {
  const Json voided = transaction("V1", "scripted", "127.0.0.201", "Approved");
  const Json other = transaction("V2", "scripted", "127.0.0.201", "Approved");
  Json list = Json::array();
  list.push_back(voided);
  list.push_back(other);
  unbatched(list);
  // Loads both transactions into the state, so the status check at the end can show that V1
  // changed and V2 did not.
  run(holder->getTransactions());
  select(other);  // the page's selection moved on while the void ran
  Json answer = voided;
  answer["status"] = "Void";
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(answer));

  EXPECT_TRUE(run(holder->deleteTransaction(CcTransactionResponse::fromJson(voided))));
  ASSERT_EQ(script->calls.size(), 1);
  // The void has to follow the transaction passed in and not the selected one, V2. The terminal
  // gets both the reference V1 and its own number R-V1.
  EXPECT_EQ(script->calls[0].request.ecrRefNum, "V1");
  EXPECT_EQ(script->calls[0].request.transactionNum, "R-V1");
  EXPECT_EQ(only("POST", "/v2/creditcard/void").json()["transactionID"], "V1");
  EXPECT_EQ(printer->slips, QList<QString>{QStringLiteral("V1")});
  // The row takes its new status after the server's answer, which says "Void"; the other row keeps
  // its own.
  EXPECT_EQ(holder->state()[0].status, "Void");
  EXPECT_EQ(holder->state()[1].status, "Approved");

  script->failing.insert(QStringLiteral("V2"));
  // Forgets the post made for V1, so the empty list below speaks for V2 alone.
  server->clearRequests();
  EXPECT_FALSE(run(holder->deleteTransaction(CcTransactionResponse::fromJson(other)))) << "a refusal is told";
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/void").isEmpty()) << "a refused void changes nothing";
  EXPECT_EQ(holder->state()[1].status, "Approved");

  // A terminal type no driver serves voids nothing either, and says so.
  Json unserved = other;
  // The test's driver override returns nullptr for this type.
  unserved["creditTerminalType"] = "clover";
  EXPECT_FALSE(run(holder->deleteTransaction(CcTransactionResponse::fromJson(unserved))));
  EXPECT_TRUE(server->requests("POST", "/v2/creditcard/void").isEmpty());
}

// The holder the provider makes prints the void slip through the printer start-up installed
// (the store's card-slip dispatch), never a printer of its own choosing.
TEST_F(CcTransactionTest, VoidSlipGoesThroughTheInstalledPrinter) {
  auto installed = std::make_shared<RecordingCardPrinter>();
  // Installed before the provider's holder is first read, because that holder is the one that has
  // to print through it.
  PaymentPrinter::install(installed);
  CcTransaction::defineProvider();
  const Json voided = transaction("V1", "scripted", "127.0.0.201", "Approved");
  Json answer = voided;
  answer["status"] = "Void";
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(answer));
  run(CcTransaction::read()->deleteTransaction(CcTransactionResponse::fromJson(voided)));
  // The installed printer is kept statically, so it is removed before the test ends and later
  // tests don't print into this one.
  PaymentPrinter::install(nullptr);
  EXPECT_EQ(installed->slips, QList<QString>{QStringLiteral("V1")});
  EXPECT_TRUE(printer->slips.isEmpty());
}

TEST_F(CcTransactionTest, StaffWithoutTheViewAllRightSeesOnlyTheirOwnAlsoInSearch) {
  Json list = Json::array();
  list.push_back(transaction("A1", "pax", "127.0.0.201", "Approved", 0, "Ann"));
  list.push_back(transaction("B1", "pax", "127.0.0.201", "Approved", 0, "Bob"));
  list.push_back(transaction("A2", "pax", "127.0.0.201", "Approved", 0, "Ann"));
  unbatched(list);
  // B1 belongs to Bob, so two of the three transactions are left for Ann.
  EXPECT_EQ(run(holder->getTransactions()).size(), 2);
  // Bob's invoice is INV-B1, so this search would find it if it looked through the whole answer of
  // the server.
  holder->searchByInvoiceNumber(QStringLiteral("INV-B"));
  EXPECT_TRUE(holder->state().isEmpty());
  // Part of the invoice number is enough: "A2" finds INV-A2.
  holder->searchByInvoiceNumber(QStringLiteral("A2"));
  ASSERT_EQ(holder->state().size(), 1);
  // An empty search brings back both of Ann's transactions, not all three.
  holder->searchByInvoiceNumber(QString());
  EXPECT_EQ(holder->state().size(), 2);

  signIn(true);
  // The list is fetched again after signing in with the right, and now it includes Bob's
  // transaction.
  EXPECT_EQ(run(holder->getTransactions()).size(), 3);
  const BatchSummary summary = holder->getSummary();
  ASSERT_EQ(summary.details.size(), 1);
  EXPECT_FALSE(summary.isBatchClose);
}

TEST_F(CcTransactionTest, SummaryPeriods) {
  FakeClock clock;
  // The clock stands still during the test, so moments read from it at different steps are equal.
  ScopedClock scoped(clock);
  server->reply("GET", kUnbatched, FakeReply::json(Json::array()));
  run(holder->getTransactions());
  const BatchSummary open = holder->getSummary();
  EXPECT_TRUE(open.details.isEmpty());
  EXPECT_EQ(open.startTime, open.endTime);

  server->reply("GET", "/api/creditcard/transactions/date", FakeReply::json(Json::array()));
  // A day runs from 6:00 to 6:00 the next morning. For 5 March at 15:30 the summary starts on 5
  // March at 6:00 and ends on 6 March at 6:00, whatever the time of day passed in the afternoon.
  run(holder->getTransactions(DateTime::fromFields(2024, 3, 5, 15, 30)));
  const BatchSummary day = holder->getSummary();
  EXPECT_EQ(day.startTime, DateTime::fromFields(2024, 3, 5, 6));
  EXPECT_EQ(day.endTime, DateTime::fromFields(2024, 3, 6, 6));
}

}  // namespace
