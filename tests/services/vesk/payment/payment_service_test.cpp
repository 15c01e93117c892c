/*
 * Runs PaymentService between a fake card terminal, the fake store server and an approval journal
 * in a temporary directory, and checks that a charge is recorded once or kept for later. A card
 * payment has two steps: makeCreditCardPayment asks the terminal and journals the approval, then
 * completeCreditCardPayment posts it and takes it out of the journal. What stays behind goes out
 * through sendUnrecordedApprovals, called directly or by the next sale, which first asks what the
 * store server already holds. Resending can involve another order's lock, so several tests also
 * check which order pos-1 holds at the end. Tests of waiting times put a FakeClock in place of
 * real time.
 */
#include "services/vesk/payment/payment_service.h"

#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "local_storage/local_storage.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/payment_terminal/payment_test_base.h"
#include "services/staff_service/staff_service.h"
#include "models/vesk/data/data.h"
#include "services/http/api_service/api_service.h"
#include "services/vesk/data/data_service.h"
#include "support/fake_pax_terminal.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/async/providers.h"
#include "utils/async/spawn.h"
#include "utils/json.h"

namespace {

// Packs several values into one field of a terminal reply, separated by the unit separator 0x1F.
// Empty parts keep their place: "1234", "" and "200" become 1234, two separators and 200.
QByteArray sub(const QList<QByteArray>& parts) { return parts.join('\x1f'); }

// A PAX sale reply (approved by default) of $12.34 on card 1111 of JANE DOE, expiry 1230.
QByteArray approvedSale(const QByteArray& code = "000000", const QByteArray& message = "OK") {
  // Only the code and the message vary. The other fields remain those of an approval even when a
  // test passes a decline, so the service has to judge by these two.
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 sub({"1234", "", "200"}), sub({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

const QString kCreditCard = QStringLiteral("/v2/payment/credit-card");
// Lists the transactions the store server already has for an order. A retry or resend reads it
// before posting to kCreditCard, so that a charge that did land is not recorded twice.
const QString kOrderTransactions = QStringLiteral("/api/creditcard/transactions/order");

// Prints nothing: it notes what it was asked to print and reports success every time.
class RecordingPrinter : public PaymentPrinter {
 public:
  QCoro::Task<bool> printOrder(Order::Ptr order) override {
    // A null order is noted as an empty id, so such a call shows up in the list instead of
    // crashing the test.
    orders.append(order ? order->id : QString());
    co_return true;
  }
  QCoro::Task<bool> printCreditCardTransaction(CcTransactionResponse transaction) override {
    slips.append(transaction.posReferenceNumber);
    co_return true;
  }
  QList<QString> orders;
  QList<QString> slips;
};

// A terminal whose sale ran past its limit: the outcome is unknown.
class UnconfirmingTerminal : public CardTerminalClient {
 public:
  // Keeps the request so a test can count the charges, and answers with a result that is neither
  // an approval nor a decline.
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    co_return PaymentResult::notConfirmed();
  }
  // This and the calls below answer with a plain failure, so a test that reaches one by mistake
  // does not see a success.
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QList<PaymentTerminalRequest> sales;
};

// Sets up everything a charge and its completion read: terminal setting, branch, store data with a
// tips setting, a signed-in staff member and an open, locked order. Tests that need a broken setup
// take one of these away again after SetUp.
class PaymentServiceTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
    EXPECT_TRUE(LocalStorage::setTerminalName(QStringLiteral("Front")));
    EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("pos")));

    auto data = std::make_shared<Data>();
    TipsSetting tips;
    tips.paymentAdjustmentType = 2;
    data->tipsSetting = tips;
    DataService::setStoreData(data);

    StaffService::defineProvider();
    Staff staff;
    // This id comes back as staffId in the journaled and posted approvals.
    staff.id = 7;
    staff.nickName = QStringLiteral("Ann");
    run(StaffService::read()->setStaff(staff));

    // Tests open their own CardApprovalJournal on this path. They see what the service wrote
    // because both go through the file, not through a shared object.
    journalPath = dir.filePath(QStringLiteral("card_approvals.journal"));
    host = std::make_shared<ApiPaymentOrderHost>();
    printer = std::make_shared<RecordingPrinter>();
    service = std::make_unique<PaymentService>(host, printer, CardApprovalJournal(journalPath));
    // The order has to be known in three places: as the host's current order, on the store server,
    // and as the order locked by pos-1.
    host->setCurrentOrder(order("o-1234567890abcdef-x", "open"));
    server->putOrder(orderJson("o-1234567890abcdef-x", "open"));
    server->lock(QStringLiteral("pos-1"), QStringLiteral("o-1234567890abcdef-x"));
  }
  void TearDown() override {
    // The service goes first, while the fake terminal, the store data and the providers it works
    // with still exist.
    service.reset();
    pax.reset();
    // The store data is set through a static call and would outlive this fixture, so it is cleared
    // by hand.
    DataService::setStoreData(nullptr);
    Providers::reset();
    PaymentTestBase::TearDown();
  }

  // Subtotal 10.00 and tax 0.84 make the balance of 10.84 that later tests expect as the charged
  // amount.
  static Json orderJson(const QString& id, const char* status) {
    Json json = FakeStoreServer::newOrder(id);
    json["orderStatus"] = status;
    json["subtotalAmount"] = 10.0;
    json["totalTaxAmount"] = 0.84;
    json["balanceAmount"] = 10.84;
    json["sequenceNumber"] = 42;
    return json;
  }
  static Order::Ptr order(const QString& id, const char* status) { return Order::fromJson(orderJson(id, status)); }

  // The store server records a card transaction and answers with the paid order.
  void storeServerRecords() {
    server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
    // An empty list means that the store server holds nothing for the order, so a duplicate check
    // lets the post go ahead.
    server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  }

  // GoogleTest builds a new fixture for every test, so each one starts with an empty directory,
  // which is removed together with its journal.
  QTemporaryDir dir;
  QString journalPath;
  std::unique_ptr<FakePaxTerminal> pax;
  std::shared_ptr<ApiPaymentOrderHost> host;
  std::shared_ptr<RecordingPrinter> printer;
  std::unique_ptr<PaymentService> service;
};

// Covers the whole road of a card payment whose first post fails: charge, refused post, wait,
// duplicate check, second post. At the end the journal, the kept response and the lock must all be
// cleared, and no card holder, signature or expiry may have been logged.
TEST_F(PaymentServiceTest, CardRoadIsRecordedOnTheRetryAfter100Ms) {
  pax->reply(approvedSale());
  const PaymentProcessResult charged = run(service->makeCreditCardPayment());
  ASSERT_TRUE(charged.isSuccess) << charged.message.value_or(QString()).toStdString();
  ASSERT_NE(service->cardResponse(), nullptr);
  EXPECT_EQ(pax->frames().size(), 1);
  // Saved now, because a successful completion clears cardResponse and the posts are compared with
  // this value afterwards.
  const std::string reference = service->cardResponse()->ecrRefNum.value_or(QString()).toStdString();
  ASSERT_FALSE(reference.empty());

  // Answers the first post only; the second one meets the standing answer set by
  // storeServerRecords.
  server->replyOnce("POST", kCreditCard, FakeReply::json({{"message", "busy"}}, 503));
  storeServerRecords();
  // Installed after the charge, so just the completion runs on fake time.
  FakeClock clock;
  ScopedClock scoped(clock);
  bool done = false;
  bool paid = false;
  // The completion is started without run, because it will stop in its retry wait until this test
  // moves the clock. body stays a named variable since a coroutine lambda reads its captures from
  // the closure object, which has to live until the coroutine ends.
  auto body = [&]() -> QCoro::Task<> {
    paid = co_await service->completeCreditCardPayment(QStringLiteral("SIGNATURE-PNG"));
    done = true;
  };
  QCoro::Task<> running = body();
  // Time moved before the wait has begun would not count towards it, so the test first waits for
  // the retry to be logged.
  ASSERT_TRUE(waitFor([&] { return logged(QStringLiteral("createCreditCardTransaction retry")); }));
  // At 99 of the 100 ms nothing may be sent. The settle that follows gives a retry that came too
  // early real time to show up; one more millisecond then releases the right one.
  clock.advance(99);
  settle(100);
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "the retry waits its 100 ms";
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_TRUE(paid);

  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], reference);
  EXPECT_EQ(posts[1].json()["RefNum"], posts[1].json()["transactionNumber"]);
  EXPECT_EQ(posts[1].json()["signature"], "SIGNATURE-PNG");
  EXPECT_EQ(posts[1].json()["creditTerminalType"], "pax");
  EXPECT_EQ(posts[1].json()["terminalIP"], pax->host().toStdString());
  EXPECT_EQ(server->requests("GET", kOrderTransactions).size(), 1) << "the retry asks first whether the first try landed";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  // Cleared along with the journal entry, so the same approval cannot be completed a second time.
  EXPECT_EQ(service->cardResponse(), nullptr);
  EXPECT_EQ(service->lastRecordedOrder()->orderStatus, "paid");
  // Waited for and not checked at once, since the unlock may reach the server after the completion
  // has reported its result.
  ASSERT_TRUE(waitFor([&] { return server->lockedOrderId(QStringLiteral("pos-1")).isEmpty(); }));

  // Each secret as a word of its own: the expiry "1230" may well stand inside a random
  // certificate fingerprint that is logged.
  for (const QString& line : logLines()) {
    for (const char* secret : {"JANE DOE", "SIGNATURE-PNG", "1230"}) {
      const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(QLatin1String(secret)) +
                                    QStringLiteral("\\b"));
      EXPECT_FALSE(word.match(line).hasMatch()) << line.toStdString();
    }
  }
}

// The store server refuses every post, so the approval survives only in the journal. A second
// service on the same file then has to send it without any memory of the sale.
TEST_F(PaymentServiceTest, ApprovalTakenWhileTheStoreServerIsDownIsSentOnceAfterARestart) {
  pax->reply(approvedSale());
  ASSERT_TRUE(run(service->makeCreditCardPayment()).isSuccess);
  const std::string reference = service->cardResponse()->ecrRefNum.value_or(QString()).toStdString();
  server->reply("POST", kCreditCard, FakeReply::json({{"message", "down"}}, 503));
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  EXPECT_FALSE(run(service->completeCreditCardPayment()));
  // One try and one retry; after that the completion gives up and leaves the approval in the
  // journal.
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 2);
  ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1);
  EXPECT_FALSE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty()) << "a failed completion keeps the lock";

  // The program starts again: nothing is locked, the store server is back.
  service.reset();
  run(OrderApi().unlockOrder());
  server->clearScripts();
  server->clearRequests();
  storeServerRecords();
  // This host has no current order, as after a real start, so the order id must come from the
  // journal entry.
  auto restartedHost = std::make_shared<ApiPaymentOrderHost>();
  PaymentService restarted(restartedHost, printer, CardApprovalJournal(journalPath));
  EXPECT_EQ(run(restarted.sendUnrecordedApprovals()), 1);
  // The second call finds nothing, which shows that the first one took the entry out and would not
  // send it again.
  EXPECT_EQ(run(restarted.sendUnrecordedApprovals()), 0);

  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["POSReferenceNumber"], reference);
  EXPECT_EQ(posts[0].json()["invoiceId"], "o-1234567890abcdef-x");
  // Nothing was locked after the restart, so the resend has to lock the approval's order itself,
  // once for the one approval.
  EXPECT_EQ(server->requests("GET", "/api/order/lock/o-1234567890abcdef-x").size(), 1);
  EXPECT_TRUE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty()) << "the lock is given back";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  // With nothing pending the journal empties its file, so it does not grow with entries that are
  // already settled.
  EXPECT_EQ(QFile(journalPath).size(), 0);
}

// The approval is found at the store server, so it is settled without a post. The lock was on the
// approval's own order before the resend and has to remain there, since that is also the current
// order.
TEST_F(PaymentServiceTest, ApprovalTheStoreServerAlreadyHoldsIsNotRecordedTwice) {
  CardApprovalJournal journal(journalPath);
  const Json body = {{"POSReferenceNumber", "REF-1"}, {"invoiceId", "o-1234567890abcdef-x"}, {"totalAmount", 5.0}};
  ASSERT_TRUE(journal.add(body));
  ASSERT_TRUE(journal.add(body));  // written twice: still one approval
  ASSERT_EQ(journal.pending().size(), 1);
  Json held = Json::array();
  // Agrees with the journal entry in reference and amount. The entry has no RefNum or authCode, so
  // those cannot decide the match here.
  held.push_back({{"POSReferenceNumber", "REF-1"}, {"invoiceNumber", "1"}, {"status", "Approved"}, {"totalAmount", 5.0}});
  server->reply("GET", kOrderTransactions, FakeReply::json(held));
  // A post would succeed if one were made, so the empty list of posts shows that none was
  // attempted.
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));

  // The result counts approvals that were settled, whether posted now or found at the store
  // server.
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 1);
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
  EXPECT_TRUE(journal.pending().isEmpty());
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-1")), "o-1234567890abcdef-x") << "the current order stays locked";
}

// The old approval belongs to o-other while the sale's order is the locked one. Sending it must
// not cost the sale its lock, so pos-1 has to hold the sale's order again afterwards. The one post
// is the old approval's, because the new sale is posted only on completion.
TEST_F(PaymentServiceTest, NextSaleSendsTheUnrecordedApprovalFirst) {
  CardApprovalJournal(journalPath).add({{"POSReferenceNumber", "REF-OLD"}, {"invoiceId", "o-other"}});
  server->putOrder(orderJson("o-other", "open"));
  storeServerRecords();
  pax->reply(approvedSale());
  ASSERT_TRUE(run(service->makeCreditCardPayment()).isSuccess);

  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["POSReferenceNumber"], "REF-OLD");
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-1")), "o-1234567890abcdef-x") << "the sale's order is locked again";
  // Left: the new sale's own approval, kept until its completion records it.
  const QList<Json> left = CardApprovalJournal(journalPath).pending();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0]["invoiceId"], "o-1234567890abcdef-x");
}

// The resend is held up while its post waits 300 for an answer, and in that gap a user locks
// another order. When the resend finishes, the terminal's lock is no longer the one it took, so it
// may neither release it nor change the current order.
TEST_F(PaymentServiceTest, ResendingApprovalsKeepsALockTheUserTookMeanwhile) {
  CardApprovalJournal(journalPath).add({{"POSReferenceNumber", "REF-OLD"}, {"invoiceId", "o-other"}});
  server->putOrder(orderJson("o-other", "open"));
  server->putOrder(orderJson("o-user", "open"));
  // Start-up: nothing on screen, nothing locked.
  host->setCurrentOrder(nullptr);
  run(OrderApi().unlockOrder());
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-other", "paid")).after(300));

  // Empty until the resend has finished; a plain int could not tell unfinished from a result of 0.
  std::optional<int> recorded;
  spawn(service->sendUnrecordedApprovals(), nullptr, [&](int n) { recorded = n; });
  // Once the post has arrived, the resend is known to be past its own locking and waiting for the
  // answer, which is the moment the user has to step in.
  ASSERT_TRUE(server->waitForRequests("POST", kCreditCard, 1));
  // While the approval is on its way the user opens an order.
  ASSERT_TRUE(run(OrderApi().lockOrderById(QStringLiteral("o-user"))));
  host->setCurrentOrder(order("o-user", "open"));
  ASSERT_TRUE(waitFor([&] { return recorded.has_value(); }));
  EXPECT_EQ(*recorded, 1);
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-1")), "o-user") << "the user's order stays locked";
  EXPECT_EQ(host->currentOrder()->id, "o-user");
}

// BAD is journaled before GOOD, so its refusal comes first and must not end the loop: one approval
// is settled and BAD stays.
TEST_F(PaymentServiceTest, ApprovalTheStoreServerRefusesStaysAndTheOthersStillGo) {
  CardApprovalJournal journal(journalPath);
  journal.add({{"POSReferenceNumber", "BAD"}, {"invoiceId", "o-1234567890abcdef-x"}});
  journal.add({{"POSReferenceNumber", "GOOD"}, {"invoiceId", "o-1234567890abcdef-x"}});
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  const Json paid = orderJson("o-1234567890abcdef-x", "paid");
  // Both approvals go to the same path, so the handler decides by the reference in the body. It
  // runs later than this statement and therefore holds its own copy of the paid order.
  server->handle("POST", kCreditCard, [paid](const FakeRequest& r) {
    if (r.json()["POSReferenceNumber"] == "BAD") return FakeReply::json({{"message", "Order is closed"}}, 400);
    return FakeReply::json(paid);
  });
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 1);
  const QList<Json> left = journal.pending();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(CardApprovalJournal::referenceOf(left[0]), "BAD");

  // Removes the handler as well, so BAD now meets a server that is down instead of one that
  // refuses. The entry has to stay in both cases.
  server->clearScripts();
  server->reply("POST", kCreditCard, FakeReply::json({{"message", "down"}}, 503));
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 0);
  EXPECT_EQ(journal.pending().size(), 1) << "an unreachable store server loses nothing";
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
    // The inner block closes the file, which flushes the torn bytes to disk before the journal
    // appends its next entry.
    QFile file(journalPath);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("{\"kind\":\"approved\",\"POSRefer");  // torn: no end, no newline
  }
  // The file now ends in the middle of a line. Unless this entry starts on a fresh one, it is
  // glued to the torn text, and b could be lost with it.
  ASSERT_TRUE(journal.add(b));
  ASSERT_TRUE(journal.add(c));
  const QList<Json> pending = journal.pending();
  ASSERT_EQ(pending.size(), 3);
  EXPECT_EQ(CardApprovalJournal::referenceOf(pending[0]), "A");
  EXPECT_EQ(CardApprovalJournal::referenceOf(pending[1]), "B");
  EXPECT_EQ(CardApprovalJournal::referenceOf(pending[2]), "C");
  // Takes a out by its key; b has the same order id and must stay pending.
  journal.markRecorded(CardApprovalJournal::keyOf(a));
  EXPECT_FALSE(journal.isPending(CardApprovalJournal::keyOf(a)));
  EXPECT_TRUE(journal.isPending(CardApprovalJournal::keyOf(b)));

  // A file written by an append that did not start on a fresh line still gives the entry
  // glued behind the torn part.
  QFile file(journalPath);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // The torn text breaks off inside a key and the whole entry follows on the same line. The line
  // is not valid JSON as it stands, so the reader has to find the second opening brace to get D.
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
  // Reference and order are the same in both bodies. They differ in RefNum (7 and 8), authCode and
  // amount, so the key must be built from more than the reference, or the second add would count
  // as a repeat of the first.
  const Json first = {{"POSReferenceNumber", "o-1234567890abcd"}, {"RefNum", "7"}, {"authCode", "A1"},
                      {"invoiceId", "o-1234567890abcdef-x"}, {"totalAmount", 20.0}};
  const Json second = {{"POSReferenceNumber", "o-1234567890abcd"}, {"RefNum", "8"}, {"authCode", "A2"},
                       {"invoiceId", "o-1234567890abcdef-x"}, {"totalAmount", 15.5}};
  ASSERT_TRUE(journal.add(first));
  ASSERT_TRUE(journal.add(second));
  ASSERT_EQ(journal.pending().size(), 2);
  EXPECT_NE(CardApprovalJournal::keyOf(first), CardApprovalJournal::keyOf(second));

  Json held = Json::array();
  // Matches the first approval by RefNum 7. The store server's record spells the order id
  // invoiceID, while the journaled body has invoiceId.
  held.push_back({{"POSReferenceNumber", "o-1234567890abcd"}, {"RefNum", "7"}, {"authCode", "A1"},
                  {"invoiceID", "o-1234567890abcdef-x"}, {"totalAmount", 20.0}, {"invoiceNumber", "1"},
                  {"status", "Approved"}});
  server->reply("GET", kOrderTransactions, FakeReply::json(held));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
  // Two settled with one post: RefNum 7 is found at the store server and 8 is sent.
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 2);
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1) << "only the approval the store server does not hold";
  EXPECT_EQ(posts[0].json()["RefNum"], "8");
  EXPECT_TRUE(journal.pending().isEmpty());
}

// When the store server refuses to say what it holds, the approval is not posted on a guess:
// it waits in the journal for the next time.
TEST_F(PaymentServiceTest, ARefusedDuplicateCheckPostsNothing) {
  // Both codes have to be taken as "unknown". Reading a 404 as an empty list would post an
  // approval that the store server may already hold.
  for (const int status : {400, 404}) {
    SCOPED_TRACE(status);
    server->clearScripts();
    server->clearRequests();
    // The fixture's file serves both passes and both halves of a pass, so each half starts by
    // removing what the last one left.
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
    // Runs on an empty journal; with REF-1 still in it the sale would first try to send that
    // approval.
    ASSERT_TRUE(run(service->makeCreditCardPayment()).isSuccess);
    server->reply("POST", kCreditCard, FakeReply::json({{"message", "busy"}}, 503));
    server->reply("GET", kOrderTransactions, FakeReply::json({{"message", "no"}}, status));
    // A 503 leaves open whether the first post landed, so the retry asks. The answer is a refusal,
    // and the completion ends with one post made and the approval still journaled.
    EXPECT_FALSE(run(service->completeCreditCardPayment()));
    EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "the refused check posts nothing more";
    EXPECT_EQ(journal.pending().size(), 1);
  }
}

// The approval is on disk as soon as the terminal answers: whatever stops the completion
// (nobody signed in after an auto-logout, the store data gone), the approval is kept and sent
// once the terminal is back in order.
TEST_F(PaymentServiceTest, ApprovalIsJournaledTheMomentTheTerminalAnswers) {
  struct Row {
    const char* name;
    // Runs between the charge and the completion, so the approval already exists when something
    // goes missing.
    std::function<void()> breakCompletion;
  };
  const QList<Row> rows = {
      {"signed out on the signature page", [] { run(StaffService::read()->setStaff(std::nullopt)); }},
      {"no store data with a tips setting", [] { DataService::setStoreData(nullptr); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    QFile::remove(journalPath);
    server->clearScripts();
    server->clearRequests();
    host->setCurrentOrder(order("o-1234567890abcdef-x", "open"));
    pax->reply(approvedSale());
    ASSERT_TRUE(run(service->makeCreditCardPayment()).isSuccess);
    // A crash here (on the signature page) would find the approval on disk.
    QList<Json> kept = CardApprovalJournal(journalPath).pending();
    ASSERT_EQ(kept.size(), 1);
    // The entry is complete before the completion starts: order, reference, transaction number,
    // staff and branch. That is why it can still be sent after the completion has failed.
    EXPECT_EQ(kept[0]["invoiceId"], "o-1234567890abcdef-x");
    EXPECT_EQ(kept[0]["POSReferenceNumber"], service->cardResponse()->ecrRefNum.value_or(QString()).toStdString());
    EXPECT_EQ(kept[0]["RefNum"], service->cardResponse()->transactionNumber.value_or(QString()).toStdString());
    EXPECT_EQ(kept[0]["staffId"], 7);
    EXPECT_EQ(kept[0]["branchID"], "b-1");

    row.breakCompletion();
    EXPECT_FALSE(run(service->completeCreditCardPayment(QStringLiteral("SIG"))));
    // The completion stops before its post, so nothing reaches the store server and the entry is
    // untouched.
    EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
    ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1);

    // Back in order: the approval goes at the next start-up or sale.
    Staff staff;
    staff.id = 7;
    run(StaffService::read()->setStaff(staff));
    auto data = std::make_shared<Data>();
    // A default tips setting is enough; the second row fails because there is no store data at
    // all.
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

// A sale the terminal did not confirm within its limit may have been charged: it is reported
// as not confirmed (never as declined or as "something went wrong"), kept among the journal's
// open entries, and named again at the next sale.
TEST_F(PaymentServiceTest, ASaleNotConfirmedInTimeIsKeptOpen) {
  auto terminal = std::make_shared<UnconfirmingTerminal>();
  // Only the type "late" gets the unconfirming terminal; any other type gets a null pointer.
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString& type) -> std::shared_ptr<CardTerminalClient> {
    return type == QLatin1String("late") ? terminal : nullptr;
  });
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("late");
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));

  const PaymentProcessResult result = run(service->makeCreditCardPayment(1.5));
  // The override is static and would reach later tests, so it is removed right after the sale,
  // before an ASSERT can leave the test early.
  PaymentTerminalApi::setDriverOverrideForTesting({});
  EXPECT_FALSE(result.isSuccess);
  EXPECT_EQ(result.message.value_or(QString()), PaymentResult::kNotConfirmed);
  ASSERT_EQ(terminal->sales.size(), 1);
  // No response is kept, so there is nothing that a completion could record as paid.
  EXPECT_EQ(service->cardResponse(), nullptr);

  CardApprovalJournal journal(journalPath);
  EXPECT_TRUE(journal.pending().isEmpty()) << "not an approval";
  const QList<Json> open = journal.open();
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0]["invoiceId"], "o-1234567890abcdef-x");
  // The first 16 characters of the order id: o-1234567890abcdef-x is cut after the d.
  EXPECT_EQ(open[0]["ecrRefNum"], "o-1234567890abcd");
  EXPECT_DOUBLE_EQ(open[0]["amount"].get<double>(), 10.84);
  // The tip is kept apart from the amount: 10.84 and 1.50 are stored separately, not as 12.34.
  EXPECT_DOUBLE_EQ(open[0]["tipAmount"].get<double>(), 1.5);
  EXPECT_EQ(open[0]["terminalType"], "late");
  EXPECT_TRUE(logged(QStringLiteral("card sale not confirmed by the terminal in time - orderId: o-1234567890abcdef-x")));

  // The next sale (as start-up does) names it again; it stays open until settled.
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 0);
  EXPECT_TRUE(logged(QStringLiteral("card sale still not confirmed - orderId: o-1234567890abcdef-x")));
  ASSERT_EQ(journal.open().size(), 1);
  // An open entry carries its own key, and settling by that key is what ends the reminders.
  journal.settleOpen(QString::fromStdString(open[0]["key"].get<std::string>()));
  EXPECT_TRUE(journal.open().isEmpty());
  EXPECT_EQ(QFile(journalPath).size(), 0) << "nothing pending or open: the file is emptied";
}

// Neither answer counts as a success, and the terminal's text reaches the caller as the message in
// both cases. They differ in whether the response is kept; neither adds a journal entry or a post.
TEST_F(PaymentServiceTest, DeclineAndDuplicateAnswers) {
  struct Row {
    const char* name;
    QByteArray code;
    QByteArray message;
    bool keepsResponse;
  };
  const QList<Row> rows = {
      {"declined: the terminal's text", "000100", "DECLINE", false},
      {"duplicate: answered, the response is kept", "100011", "DUP TRANSACTION", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    // Cleared first, so a response found after the sale must come from this row.
    service->setCardResponse(nullptr);
    pax->reply(approvedSale(row.code, row.message));
    const PaymentProcessResult result = run(service->makeCreditCardPayment());
    EXPECT_FALSE(result.isSuccess);
    EXPECT_EQ(result.message.value_or(QString()), QString::fromLatin1(row.message));
    EXPECT_EQ(service->cardResponse() != nullptr, row.keepsResponse);
  }
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
}

TEST_F(PaymentServiceTest, SurchargeFollowsTheTipsSetting) {
  struct Row {
    const char* name;
    // Goes into paymentAdjustmentType. Type 1 gives no surcharge even though the first row has a
    // value of 3.5.
    qint64 type;
    // Goes into ccSurchargeFlag: with 1 the value is an amount of money, with 0 it is a
    // percentage.
    qint64 flag;
    double value;
    double expected;
  };
  const QList<Row> rows = {
      {"cash discount store: no surcharge", 1, 0, 3.5, 0},
      {"flat surcharge", 0, 1, 3.5, 3.5},
      {"percent of the charge without the tips", 0, 0, 3, 1.2},
  };
  Json json = orderJson("o-1", "open");
  // The balance of 50 includes 10 of tips, which leaves 40, and 3 percent of that is 1.20.
  // Counting the tips would give 1.50, so the third row tells the two apart.
  json["balanceAmount"] = 50.0;
  json["tipsAmount"] = 10.0;
  const Order::Ptr o = Order::fromJson(json);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TipsSetting setting;
    setting.paymentAdjustmentType = row.type;
    setting.ccSurchargeFlag = row.flag;
    setting.ccSurchargeValue = row.value;
    EXPECT_DOUBLE_EQ(PaymentService::surchargeOf(*o, setting), row.expected);
  }
}

// In test mode the payment waits on the clock and then makes up an approved response from the
// order: its balance as the total, no tip, and the first 16 characters of the order id as the
// reference.
TEST_F(PaymentServiceTest, TestModeWaitsFiveSecondsAndNeverCallsTheTerminal) {
  EXPECT_TRUE(LocalStorage::setCreditCardTestMode(true));
  FakeClock clock;
  ScopedClock scoped(clock);
  bool done = false;
  PaymentProcessResult result;
  auto body = [&]() -> QCoro::Task<> {
    result = co_await service->makeTabletCreditCardPayment();
    done = true;
  };
  QCoro::Task<> running = body();
  // Lets the coroutine reach its wait before the clock moves; time advanced earlier would not
  // count towards the five seconds.
  settle(50);
  clock.advance(4999);
  // At 4999 ms the payment must still be waiting. The settle gives an early finish the chance to
  // show, and the next millisecond makes it 5000.
  settle(50);
  EXPECT_FALSE(done);
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_TRUE(result.isSuccess);
  ASSERT_NE(service->cardResponse(), nullptr);
  EXPECT_EQ(service->cardResponse()->terminalPort, "10009");
  EXPECT_EQ(service->cardResponse()->ecrRefNum, "o-1234567890abcd");
  EXPECT_DOUBLE_EQ(service->cardResponse()->tipAmount, 0.0);
  EXPECT_DOUBLE_EQ(service->cardResponse()->totalAmount, 10.84);
  // The fake terminal is running and configured, so an empty list shows that test mode went around
  // it.
  EXPECT_TRUE(pax->requests().isEmpty());
}

// directSend picks the request: true sends the unsent lines, false puts the order on hold. Both
// ways the order is fetched once, printed once and unlocked.
TEST_F(PaymentServiceTest, KioskAndTabletCashPayments) {
  struct Row {
    const char* name;
    bool directSend;
    QByteArray method;
    QString path;
  };
  const QList<Row> rows = {
      {"kiosk: sent to the kitchen", true, "POST", "/v2/details/send/unsent"},
      {"tablet: held", false, "GET", "/api/order/hold"},
  };
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));
  server->reply("GET", "/api/order/hold", FakeReply::json(Json::object()));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    printer->orders.clear();
    // A finished cash payment releases the lock, so it has to be taken again for each row;
    // otherwise the check for an empty lock would prove nothing in the second one.
    server->lock(QStringLiteral("pos-1"), QStringLiteral("o-1234567890abcdef-x"));
    EXPECT_TRUE(run(service->kioskMakeCashPayment(row.directSend, QStringLiteral("o-1234567890abcdef-x"))));
    EXPECT_EQ(server->requests(row.method, row.path).size(), 1);
    EXPECT_EQ(server->requests("GET", "/api/order/o-1234567890abcdef-x").size(), 1);
    EXPECT_EQ(printer->orders, QList<QString>{QStringLiteral("o-1234567890abcdef-x")});
    EXPECT_TRUE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty());
    EXPECT_TRUE(logged(QStringLiteral("kioskMakeCashPayment - orderId o-1234567890abcdef-x, directSend - ") +
                       (row.directSend ? "true" : "false")));
  }
}

}  // namespace
