// A card sale killed (SIGKILL) between each pair of its steps (intent, terminal answer,
// signature, record, completion) and the program started again: what the journal holds, what
// goes to the store server, and that no sale reaches the terminal twice. The sale runs in a
// child process of this test program (the disabled test below) against this process's fake
// terminal and store server.
#include "services/store/payment/payment_service_test_support.h"

#include <QCoreApplication>
#include <QProcess>

#include <atomic>
#include <csignal>
#include <sys/types.h>

namespace {

const QString kOrder = QStringLiteral("o-1234567890abcdef-x");
const QString kSignature = QStringLiteral("c2lnbmF0dXJl");

}  // namespace

// The child: the same sale as the fixture's, on the parent's terminal, store server and journal.
// It stops itself with SIGKILL after the step POS_SALE_CHILD_STOP names ("answer": the
// terminal's answer is in; "recorded": the store server recorded it; "complete": the payment is
// complete); "never" runs on until the parent kills it.
TEST_F(PaymentServiceTest, DISABLED_ChildRunsACardSaleUntilItIsKilled) {
  const QString stop = qEnvironmentVariable("POS_SALE_CHILD_STOP");
  ASSERT_FALSE(stop.isEmpty());
  ASSERT_TRUE(SpUtil::putString(QStringLiteral("serverIp"), qEnvironmentVariable("POS_SALE_CHILD_SERVER")));
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.paymentSetting.ipAddress = qEnvironmentVariable("POS_SALE_CHILD_PAX");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  service = std::make_unique<PaymentService>(host, printer, CardApprovalJournal(qEnvironmentVariable("POS_SALE_CHILD_JOURNAL")));
  host->setCurrentOrder(order(kOrder, "open"));

  ASSERT_TRUE(sell().approved());
  if (stop == QLatin1String("answer")) ::kill(::getpid(), SIGKILL);
  if (stop == QLatin1String("recorded")) {
    ASSERT_TRUE(run(service->createCreditCardTransaction(kSignature)));
    ::kill(::getpid(), SIGKILL);
  }
  run(service->completeCreditCardPayment(kSignature));
  if (stop == QLatin1String("complete")) ::kill(::getpid(), SIGKILL);
  settle(60000);  // waits for the parent's kill
}

TEST_F(PaymentServiceTest, ASaleKilledBetweenItsStepsIsNeitherLostNorChargedTwice) {
  struct Row {
    const char* name;
    const char* stop;      // where the child stops itself
    bool killAtTerminal;   // the parent kills it while the terminal works
    bool killAtRecording;  // the parent kills it when the recording reaches the store server
    int open;              // open entries after the kill
    int pending;           // approvals not recorded after the kill
    bool signatureKept;
    int postsAfterRestart;  // recordings posted by the restarted program
    bool nextSaleRefused;
  };
  const QList<Row> rows = {
      {"between the intent and the terminal's answer", "never", true, false, 1, 0, false, 0, true},
      {"between the answer and the signature", "answer", false, false, 0, 1, false, 1, false},
      {"between the signature and the record (the post arrived)", "never", false, true, 0, 1, true, 0, false},
      {"between the record and the completion", "recorded", false, false, 0, 0, false, 0, false},
      {"after the completion", "complete", false, false, 0, 0, false, 0, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(journalPath);
    server->clearScripts();
    server->clearRequests();
    pax->clearRequests();
    server->putOrder(orderJson(kOrder, "open"));
    server->lock(QStringLiteral("pos-1"), kOrder);
    server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));

    auto childPid = std::make_shared<std::atomic<qint64>>(0);
    const Json paid = orderJson(kOrder, "paid");
    server->handle("POST", kCreditCard, [row, childPid, paid](const FakeRequest&) {
      if (row.killAtRecording) {
        ::kill(pid_t(childPid->load()), SIGKILL);
        return FakeReply::json(paid).after(200);
      }
      return FakeReply::json(paid);
    });
    if (row.killAtTerminal) {
      pax->replyOnce(FakePaxTerminal::answer(approvedSale()).after(4000));
    } else {
      pax->reply(approvedSale());
    }

    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("POS_DATA_DIR"));  // preferences of its own
    env.insert(QStringLiteral("POS_SALE_CHILD_STOP"), QString::fromLatin1(row.stop));
    env.insert(QStringLiteral("POS_SALE_CHILD_SERVER"), server->host());
    env.insert(QStringLiteral("POS_SALE_CHILD_PAX"), pax->host());
    env.insert(QStringLiteral("POS_SALE_CHILD_JOURNAL"), journalPath);
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_also_run_disabled_tests"),
                 QStringLiteral("--gtest_filter=PaymentServiceTest.DISABLED_ChildRunsACardSaleUntilItIsKilled")});
    ASSERT_TRUE(child.waitForStarted(10000));
    childPid->store(child.processId());
    if (row.killAtTerminal) {
      ASSERT_TRUE(pax->waitForRequests(1, 30000));
      child.kill();
    }
    ASSERT_TRUE(child.waitForFinished(60000));
    EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << "killed, not ended";
    ASSERT_EQ(pax->frames().size(), 1) << "the child's one sale";
    const int postsBefore = int(server->requests("POST", kCreditCard).size());

    // What the journal holds after the kill.
    CardApprovalJournal journal(journalPath);
    EXPECT_EQ(journal.open().size(), row.open);
    const QList<Json> pending = journal.pending();
    ASSERT_EQ(pending.size(), row.pending);
    if (!pending.isEmpty()) {
      EXPECT_EQ(pending[0]["invoiceId"], kOrder.toStdString());
      EXPECT_EQ(pending[0].contains("signature") && pending[0]["signature"] == kSignature.toStdString(), row.signatureKept);
    }
    if (row.killAtRecording) {
      // The store server took the recording before the child died: it holds it.
      ASSERT_EQ(postsBefore, 1);
      const Json posted = server->requests("POST", kCreditCard)[0].json();
      Json held = Json::array();
      held.push_back({{"POSReferenceNumber", posted["POSReferenceNumber"]}, {"RefNum", posted["RefNum"]},
                      {"authCode", posted["authCode"]}, {"invoiceID", posted["invoiceId"]},
                      {"totalAmount", posted["totalAmount"]}, {"status", "Approved"}});
      server->reply("GET", kOrderTransactions, FakeReply::json(held));
      server->reply("GET", "/api/order", FakeReply::json(paid));
    }

    // The restart: the journal's approvals go to the store server, each once.
    host->setCurrentOrder(order(kOrder, "open"));
    service = std::make_unique<PaymentService>(host, printer, CardApprovalJournal(journalPath));
    run(service->sendUnrecordedApprovals());
    EXPECT_EQ(int(server->requests("POST", kCreditCard).size()) - postsBefore, row.postsAfterRestart);
    EXPECT_TRUE(journal.pending().isEmpty()) << "every approval is recorded now";
    EXPECT_EQ(pax->frames().size(), 1) << "the restart charges nothing";

    // The next sale on the order: refused while the first sale's outcome is unknown.
    if (row.nextSaleRefused) {
      const CardSale::Result next = sell();
      EXPECT_EQ(next.outcome, CardSale::Outcome::notStarted);
      EXPECT_EQ(next.reasonKey, TenderGate::kMoneyInFlightKey);
      EXPECT_EQ(pax->frames().size(), 1) << "no second charge";
      // A manager looked at the terminal's report and resolves it; then the order takes a sale.
      const QString key = QString::fromStdString(journal.open()[0]["key"].get<std::string>());
      EXPECT_TRUE(run(service->resolveOpenSale(key, QStringLiteral("Mia"))));
      EXPECT_TRUE(journal.open().isEmpty());
      pax->reply(approvedSale());
      EXPECT_TRUE(sell().approved());
      EXPECT_EQ(pax->frames().size(), 2);
    }
  }
}

// A second card sale on an order whose approval the store server has not recorded is refused
// with a message and reaches no terminal; once the store server is back the approval is
// recorded first and the order takes sales again.
TEST_F(PaymentServiceTest, ASecondSaleWaitsWhileAnApprovalIsNotRecorded) {
  pax->reply(approvedSale());
  ASSERT_TRUE(sell().approved());
  server->reply("POST", kCreditCard, FakeReply::json({{"message", "down"}}, 503));
  server->reply("GET", kOrderTransactions, FakeReply::json({{"message", "down"}}, 503));
  EXPECT_FALSE(run(service->completeCreditCardPayment()));
  ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1);

  const CardSale::Result second = sell();
  EXPECT_EQ(second.outcome, CardSale::Outcome::notStarted);
  EXPECT_EQ(second.reasonKey, TenderGate::kMoneyInFlightKey);
  EXPECT_EQ(pax->frames().size(), 1) << "the guest is not charged twice";

  server->clearScripts();
  server->clearRequests();
  storeServerRecords();
  const QString firstKey = CardApprovalJournal(journalPath).pendingEntries()[0].key;
  const CardSale::Result third = sell();
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "the first approval, recorded before the next sale";
  EXPECT_FALSE(CardApprovalJournal(journalPath).isPending(firstKey));
  EXPECT_TRUE(third.approved());
  EXPECT_EQ(pax->frames().size(), 2);
}
