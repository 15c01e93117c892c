// The payment service's journal: refused approvals, lines cut short, two approvals on one order,
// refused duplicate checks and approvals journaled the moment the terminal answers.
#include "services/store/payment/payment_service_test_support.h"

#include <QScopeGuard>

#include "support/recorded_alerts.h"
#include "utils/translation_hook.h"

namespace {


TEST_F(PaymentServiceTest, ApprovalTheStoreServerRefusesStaysAndTheOthersStillGo) {
  CardApprovalJournal journal(journalPath);
  journal.add({{"POSReferenceNumber", "BAD"}, {"invoiceId", "o-1234567890abcdef-x"}});
  journal.add({{"POSReferenceNumber", "GOOD"}, {"invoiceId", "o-1234567890abcdef-x"}});
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  const Json paid = orderJson("o-1234567890abcdef-x", "paid");
  server->handle("POST", kCreditCard, [paid](const FakeRequest& r) {
    if (r.json()["POSReferenceNumber"] == "BAD") return FakeReply::json({{"message", "Order is closed"}}, 400);
    return FakeReply::json(paid);
  });
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 1);
  const QList<Json> left = journal.pending();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(CardApprovalJournal::referenceOf(left[0]), "BAD");

  server->clearScripts();
  server->reply("POST", kCreditCard, FakeReply::json({{"message", "down"}}, 503));
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 0);
  EXPECT_EQ(journal.pending().size(), 1) << "an unreachable store server loses nothing";
}

// Approvals of two orders wait, and the first order is held on another terminal: its approval
// waits for the next time, and the second order's is still recorded.
TEST_F(PaymentServiceTest, AnOrderHeldElsewhereDoesNotStopTheOtherApprovals) {
  CardApprovalJournal journal(journalPath);
  server->putOrder(orderJson("o-held-elsewhere", "open"));
  server->putOrder(orderJson("o-free", "open"));
  server->lock(QStringLiteral("pos-other"), QStringLiteral("o-held-elsewhere"));
  journal.add({{"POSReferenceNumber", "HELD"}, {"invoiceId", "o-held-elsewhere"}, {"totalAmount", 5.0}});
  journal.add({{"POSReferenceNumber", "FREE"}, {"invoiceId", "o-free"}, {"totalAmount", 7.0}});
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-free", "paid")));

  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 1);
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["POSReferenceNumber"], "FREE");
  const QList<Json> left = journal.pending();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(CardApprovalJournal::referenceOf(left[0]), "HELD");
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-other")), "o-held-elsewhere");
}

// The terminal approved a sale after its page gave up on it (a late answer on the sale's open
// entry): the card is charged, so the approval is recorded on its order, once, the store asked
// first; the open sale is settled and the order takes tenders again. When the store already holds
// it (another window recorded it), nothing is posted.
TEST_F(PaymentServiceTest, ALateApprovalIsRecordedOnItsOrderOnce) {
  const struct {
    const char* name;
    bool storeHoldsIt;
    const char* reference;
  } rows[] = {{"the store does not hold it", false, "REF-LATE-A"}, {"the store holds it already", true, "REF-LATE-B"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(journalPath);
    server->clearRequests();
    CardApprovalJournal journal(journalPath);
    server->putOrder(orderJson("o-late", "open"));
    const Json intent = CardApprovalJournal::intent("o-late", row.reference, 9.0, 1.0, "codepay", "12:00");
    ASSERT_EQ(journal.openSale("sale-late", intent, Clock::instance().nowMicrosUtc()),
              CardApprovalJournal::Opening::started);
    ASSERT_TRUE(journal.markUnknown("sale-late"));
    ASSERT_TRUE(journal.noteLateAnswer(row.reference, Json{{"authCode", "LATE9"},
                                                        {"transactionNumber", "TN-9"},
                                                        {"cardNum", "4111111111111111"},
                                                        {"totalAmount", 10.0},
                                                        {"tipAmount", 1.0}}));
    const Json held = Json::array({Json{{"POSReferenceNumber", row.reference}, {"RefNum", "TN-9"},
                                        {"authCode", "LATE9"}, {"totalAmount", 10.0}}});
    server->reply("GET", kOrderTransactions, FakeReply::json(row.storeHoldsIt ? held : Json::array()));
    server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-late", "paid")));

    run(service->sendUnrecordedApprovals());
    const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
    EXPECT_FALSE(server->requests("GET", kOrderTransactions).isEmpty()) << "the store is asked first";
    if (row.storeHoldsIt) {
      EXPECT_TRUE(posts.isEmpty()) << "never recorded twice";
    } else {
      ASSERT_EQ(posts.size(), 1);
      const Json body = posts[0].json();
      EXPECT_EQ(body["POSReferenceNumber"], row.reference);
      EXPECT_EQ(body["authCode"], "LATE9");
      EXPECT_EQ(body["invoiceId"], "o-late");
      EXPECT_DOUBLE_EQ(body["totalAmount"].get<double>(), 10.0);
      EXPECT_DOUBLE_EQ(body["tipAmount"].get<double>(), 1.0);
      EXPECT_EQ(body["cardNum"], "1111");
    }
    EXPECT_TRUE(journal.open().isEmpty()) << "the open sale is settled";
    EXPECT_TRUE(journal.pending().isEmpty());
    EXPECT_TRUE(journal.inFlightFor("o-late").isEmpty()) << "the order takes tenders again";
    run(service->sendUnrecordedApprovals());
    EXPECT_EQ(server->requests("POST", kCreditCard).size(), posts.size()) << "recorded once";
  }
}

// A power loss or a full disk cuts an entry short; the next entry still gets its own line and
// reads, and so does everything after it.
TEST_F(PaymentServiceTest, JournalReadsOnAfterALineCutShort) {
  CardApprovalJournal journal(journalPath);
  const Json a = {{"POSReferenceNumber", "A"}, {"invoiceId", "o-1"}};
  const Json b = {{"POSReferenceNumber", "B"}, {"invoiceId", "o-1"}};
  const Json c = {{"POSReferenceNumber", "C"}, {"invoiceId", "o-1"}};
  ASSERT_TRUE(journal.add(a));
  {
    QFile file(journalPath);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"kind\":\"approved\",\"POSRefer");  // torn: no end, no newline
  }
  ASSERT_TRUE(journal.add(b));
  ASSERT_TRUE(journal.add(c));
  const QList<Json> pending = journal.pending();
  ASSERT_EQ(pending.size(), 3);
  EXPECT_EQ(CardApprovalJournal::referenceOf(pending[0]), "A");
  EXPECT_EQ(CardApprovalJournal::referenceOf(pending[1]), "B");
  EXPECT_EQ(CardApprovalJournal::referenceOf(pending[2]), "C");
  journal.markRecorded(CardApprovalJournal::keyOf(a));
  EXPECT_FALSE(journal.isPending(CardApprovalJournal::keyOf(a)));
  EXPECT_TRUE(journal.isPending(CardApprovalJournal::keyOf(b)));

  // A file written by an append that did not start on a fresh line still gives the entry
  // glued behind the torn part.
  QFile file(journalPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("{\"kind\":\"approved\",\"POSRefer{\"kind\":\"approved\",\"key\":\"k\",\"body\":"
             "{\"POSReferenceNumber\":\"D\",\"invoiceId\":\"o-2\"}}\n");
  file.close();
  ASSERT_EQ(journal.pending().size(), 1);
  EXPECT_EQ(CardApprovalJournal::referenceOf(journal.pending()[0]), "D");
}

// Two approvals on one order under the same POS reference (PAX, Dejavoo and the test mode
// send the order's first 16 characters) are two entries, and the one the store server holds
// does not hide the other.
TEST_F(PaymentServiceTest, TwoApprovalsOnOneOrderStayTwo) {
  CardApprovalJournal journal(journalPath);
  const Json first = {{"POSReferenceNumber", "o-1234567890abcd"}, {"RefNum", "7"}, {"authCode", "A1"},
                      {"invoiceId", "o-1234567890abcdef-x"}, {"totalAmount", 20.0}};
  const Json second = {{"POSReferenceNumber", "o-1234567890abcd"}, {"RefNum", "8"}, {"authCode", "A2"},
                       {"invoiceId", "o-1234567890abcdef-x"}, {"totalAmount", 15.5}};
  ASSERT_TRUE(journal.add(first));
  ASSERT_TRUE(journal.add(second));
  ASSERT_EQ(journal.pending().size(), 2);
  EXPECT_NE(CardApprovalJournal::keyOf(first), CardApprovalJournal::keyOf(second));

  Json held = Json::array();
  held.push_back({{"POSReferenceNumber", "o-1234567890abcd"}, {"RefNum", "7"}, {"authCode", "A1"},
                  {"invoiceID", "o-1234567890abcdef-x"}, {"totalAmount", 20.0}, {"invoiceNumber", "1"},
                  {"status", "Approved"}});
  server->reply("GET", kOrderTransactions, FakeReply::json(held));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 2);
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1) << "only the approval the store server does not hold";
  EXPECT_EQ(posts[0].json()["RefNum"], "8");
  EXPECT_TRUE(journal.pending().isEmpty());
}

// When the store server refuses to say what it holds, the approval is not posted on a guess:
// it waits in the journal for the next time.
TEST_F(PaymentServiceTest, ARefusedDuplicateCheckPostsNothing) {
  for (const int status : {400, 404}) {
    SCOPED_TRACE(status);
    server->clearScripts();
    server->clearRequests();
    QFile::remove(journalPath);
    CardApprovalJournal journal(journalPath);
    ASSERT_TRUE(journal.add({{"POSReferenceNumber", "REF-1"}, {"RefNum", "9"}, {"invoiceId", "o-1234567890abcdef-x"},
                             {"totalAmount", 5.0}}));
    server->reply("GET", kOrderTransactions, FakeReply::json({{"message", "no"}}, status));
    server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
    EXPECT_EQ(run(service->sendUnrecordedApprovals()), 0);
    EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
    EXPECT_EQ(journal.pending().size(), 1);

    // The retry of a completion whose first post got no answer asks first, too.
    QFile::remove(journalPath);
    server->clearScripts();
    server->clearRequests();
    pax->reply(approvedSale());
    ASSERT_TRUE(sell().approved());
    server->reply("POST", kCreditCard, FakeReply::json({{"message", "busy"}}, 503));
    server->reply("GET", kOrderTransactions, FakeReply::json({{"message", "no"}}, status));
    EXPECT_FALSE(run(service->completeCreditCardPayment()));
    EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "the refused check posts nothing more";
    EXPECT_EQ(journal.pending().size(), 1);
  }
}

// The approval is on disk as soon as the terminal answers: whatever stops the completion
// (the store server refusing it, the store data gone), the approval is kept and sent once the
// terminal is back in order. (A sign-out on the signature page stops nothing: the record goes
// without the staff fields.)
TEST_F(PaymentServiceTest, ApprovalIsJournaledTheMomentTheTerminalAnswers) {
  struct Row {
    const char* name;
    std::function<void()> breakCompletion;
  };
  const QList<Row> rows = {
      {"the store server refuses the record", [this] { server->reply("POST", kCreditCard, FakeReply::json({{"message", "down"}}, 503)); }},
      {"no store data", [] { DataService::setStoreData(nullptr); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(journalPath);
    server->clearScripts();
    server->clearRequests();
    host->setCurrentOrder(order("o-1234567890abcdef-x", "open"));
    pax->reply(approvedSale());
    ASSERT_TRUE(sell().approved());
    // A crash here (on the signature page) would find the approval on disk.
    QList<Json> kept = CardApprovalJournal(journalPath).pending();
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(kept[0]["invoiceId"], "o-1234567890abcdef-x");
    EXPECT_EQ(kept[0]["POSReferenceNumber"], service->cardResponse()->ecrRefNum.value_or(QString()).toStdString());
    EXPECT_EQ(kept[0]["RefNum"], service->cardResponse()->transactionNumber.value_or(QString()).toStdString());
    EXPECT_EQ(kept[0]["staffId"], 7);
    EXPECT_EQ(kept[0]["branchID"], "b-1");

    row.breakCompletion();
    EXPECT_FALSE(run(service->completeCreditCardPayment(QStringLiteral("SIG"))));
    ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1) << "nothing recorded: still kept";
    server->clearScripts();
    server->clearRequests();

    // Back in order: the approval goes at the next start-up or sale.
    Staff staff;
    staff.id = 7;
    run(StaffService::read()->setStaff(staff));
    auto data = std::make_shared<Data>();
    data->tipsSetting = TipsSetting{};
    DataService::setStoreData(data);
    storeServerRecords();
    EXPECT_EQ(run(service->sendUnrecordedApprovals()), 1);
    const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts[0].json()["invoiceId"], "o-1234567890abcdef-x");
    EXPECT_EQ(posts[0].json()["staffId"], 7);
    EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  }
}

// The resend of the journal and the screen that took an approval can come to the same one
// together (the resend made with the service while the screen records what it took), or one
// after the other (the screen's Done pressed again after the resend recorded it). The store
// server gets it once either way; before, both roads posted it and the order held the
// payment twice.
TEST_F(PaymentServiceTest, AnApprovalReachedByTheResendAndByItsScreenIsPostedOnce) {
  HttpClient::setDefaultDeadlineMs(15000);  // the store server's slow answer below
  const QString id = QStringLiteral("o-1234567890abcdef-x");
  CreditCardTransaction approved;
  approved.ecrRefNum = QStringLiteral("REF-7");
  approved.refNum = QStringLiteral("77");
  approved.authCode = QStringLiteral("A7");
  approved.saleAmount = 10.84;
  approved.totalAmount = 10.84;
  // The screen's first recording gets no good answer: the approval stays in the journal.
  server->replyOnce("POST", kCreditCard, FakeReply::text(QStringLiteral("store busy"), 500));
  EXPECT_EQ(run(service->recordApproval(*order(id, "open"), approved)), nullptr);
  ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1);

  // Both roads at once, the store server slow to answer the recording.
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson(id, "paid")).after(800));
  server->clearRequests();
  struct Ends {
    std::optional<int> resent;
    std::optional<bool> recorded;
  };
  auto ends = std::make_shared<Ends>();
  spawn(service->sendUnrecordedApprovals(), nullptr, [ends](int n) { ends->resent = n; });
  spawn(service->recordApproval(*order(id, "open"), approved), nullptr,
        [ends](Order::Ptr answered) { ends->recorded = answered != nullptr; });
  ASSERT_TRUE(waitFor([&] { return ends->resent && ends->recorded; }, 10000));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "posted once";
  EXPECT_TRUE(*ends->recorded) << "the screen has the store server's order";
  EXPECT_EQ(*ends->resent, 1) << "and so has the resend";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());

  // Done pressed again on the screen, which still holds the approval: nothing is posted.
  EXPECT_NE(run(service->recordApproval(*order(id, "open"), approved)), nullptr);
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "not posted again";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
}

}  // namespace

namespace {

// The terminal approves a CodePay sale after the page gave up on it: the cashier reads at once
// that the card is charged (for how much, on which card) and is not to be charged again, and
// the approval goes onto its order by itself, the store asked first, with no second sale.
TEST_F(PaymentServiceTest, ALateApprovalIsToldToTheCashierAndRecordedByItself) {
  RecordedAlerts alerts;
  TranslationHook::install([](const QString& key) {
    return key == QLatin1String("payment.lateApproval") ? QStringLiteral("late {amount} on {card}") : key;
  });
  const auto restore = qScopeGuard([] { TranslationHook::install({}); });
  PaymentOrderHost::install(host);
  const auto uninstall = qScopeGuard([] { PaymentOrderHost::install(nullptr); });
  PaymentService::defineProvider();
  // The program's payment service, held by its pages.
  const std::shared_ptr<PaymentService> running = PaymentService::read();
  CardApprovalJournal journal;
  server->putOrder(orderJson("o-late", "open"));
  const Json intent = CardApprovalJournal::intent("o-late", "REF-LATE-C", 9.0, 1.0, "codepay", "12:00");
  ASSERT_EQ(journal.openSale("sale-late-c", intent, Clock::instance().nowMicrosUtc()), CardApprovalJournal::Opening::started);
  ASSERT_TRUE(journal.markUnknown("sale-late-c"));
  EXPECT_FALSE(journal.inFlightFor("o-late").isEmpty()) << "no new sale while the terminal has not answered";
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-late", "paid")));

  PaymentResponse answer;
  answer.authCode = QStringLiteral("LATE9");
  answer.transactionNumber = QStringLiteral("TN-9");
  answer.cardNum = QStringLiteral("4111111111111111");
  answer.cardType = QStringLiteral("VISA");
  answer.totalAmount = 10.0;
  answer.tipAmount = 1.0;
  reportLateSaleAnswer(QStringLiteral("codepay"), QStringLiteral("REF-LATE-C"), answer);
  EXPECT_EQ(alerts.messages("info"), QList<QString>{QStringLiteral("late $10.00 on VISA 1111")});
  ASSERT_TRUE(server->waitForRequests("POST", kCreditCard, 1, 15000)) << "recorded without a tap";
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["POSReferenceNumber"], "REF-LATE-C");
  EXPECT_EQ(posts[0].json()["authCode"], "LATE9");
  EXPECT_FALSE(server->requests("GET", kOrderTransactions).isEmpty()) << "the store is asked first";
  EXPECT_TRUE(waitFor([&] { return journal.inFlightFor("o-late").isEmpty() && journal.pending().isEmpty(); }, 15000))
      << "the open sale is settled";
}

}  // namespace
