/*
 * Takes card approvals from the terminal's answer to the store server's record, with a fake on
 * each side. A sale leaves its approval pending in the journal file; completeCreditCardPayment or
 * sendUnrecordedApprovals then posts it, or finds it already held, and removes it. The tests read
 * the outcome from the posts the server received, the journal's pending entries and the order lock
 * of pos-1. Replies have to be scripted before the call that will ask for them.
 */
#include "services/store/payment/payment_service_test_support.h"

#include "utils/translation_hook.h"

namespace {


// The first post is answered 503 and the second follows 100 ms later on the fake clock, under the
// same reference.
TEST_F(PaymentServiceTest, CardRoadIsRecordedOnTheRetryAfter100Ms) {
  pax->reply(approvedSale());
  const CardSale::Result charged = sell();
  ASSERT_TRUE(charged.approved()) << charged.reasonKey.toStdString();
  ASSERT_NE(service->cardResponse(), nullptr);
  EXPECT_EQ(pax->frames().size(), 1);
  // Copied out now, because cardResponse() is null again once the completion has recorded the
  // approval.
  const std::string reference = service->cardResponse()->ecrRefNum.value_or(QString()).toStdString();
  ASSERT_FALSE(reference.empty());

  // The one-time 503 answers the first post; the standing reply set on the next line answers the
  // retry.
  server->replyOnce("POST", kCreditCard, FakeReply::json({{"message", "busy"}}, 503));
  storeServerRecords();
  // Installed after the sale has finished, so from here the retry's wait moves by advance() alone.
  FakeClock clock;
  ScopedClock scoped(clock);
  bool done = false;
  bool paid = false;
  // The lambda has a name because the coroutine reads its captures through the closure, which must
  // outlive the running task.
  auto body = [&]() -> QCoro::Task<> {
    paid = co_await service->completeCreditCardPayment(QStringLiteral("SIGNATURE-PNG"));
    done = true;
  };
  QCoro::Task<> running = body();
  // Time advanced before the retry is announced would be spent before its wait had begun.
  ASSERT_TRUE(waitFor([&] { return logged(QStringLiteral("createCreditCardTransaction retry")); }));
  // 99 ms leaves the wait 1 ms short, so the count must still be 1; the later advance(1) completes
  // the 100.
  clock.advance(99);
  settle(100);
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "the retry waits its 100 ms";
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_TRUE(paid);

  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 2);
  // The reference ties both tries to one approval; a new one on the retry would make the same
  // charge look like a second transaction.
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], reference);
  EXPECT_EQ(posts[1].json()["RefNum"], posts[1].json()["transactionNumber"]);
  EXPECT_EQ(posts[1].json()["signature"], "SIGNATURE-PNG");
  EXPECT_EQ(posts[1].json()["creditTerminalType"], "pax");
  EXPECT_EQ(posts[1].json()["terminalIP"], pax->host().toStdString());
  EXPECT_EQ(server->requests("GET", kOrderTransactions).size(), 1) << "the retry asks first whether the first try landed";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_EQ(service->cardResponse(), nullptr);
  // The paid order is the one storeServerRecords() scripts as the answer to the post.
  EXPECT_EQ(service->lastRecordedOrder()->orderStatus, "paid");
  // The paid order's kitchen send and release are its completion's above this layer.
  EXPECT_FALSE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty());

  // Each secret as a word of its own: the expiry "1230" may well stand inside a random
  // certificate fingerprint that is logged.
  for (const QString& line : logLines()) {
    for (const char* secret : {"JANE DOE", "SIGNATURE-PNG", "1230"}) {
      // With word boundaries "1230" matches in "expiry 1230" but not in "a1230f", where the
      // neighbours are word characters.
      const QRegularExpression word(QStringLiteral("\\b") + QRegularExpression::escape(QLatin1String(secret)) +
                                    QStringLiteral("\\b"));
      EXPECT_FALSE(word.match(line).hasMatch()) << line.toStdString();
    }
  }
}

// A kiosk or a branded tablet of a store without a self-order staff member has nobody signed in:
// its approval is recorded all the same, without the staff fields. What the record does need
// (the branch) is looked for before the terminal is asked anything: without it no card is charged.
TEST_F(PaymentServiceTest, ACardIsRecordedWithNobodySignedInAndNeverChargedForARecordThatCannotBeMade) {
  // Undoes two parts of SetUp, the "pos" mode and the signed-in staff member.
  EXPECT_TRUE(LocalStorage::setPosMode(QStringLiteral("kiosk")));
  run(StaffService::read()->setStaff(std::nullopt));
  storeServerRecords();
  // The kiosk sends the paid order to the kitchen.
  server->reply("POST", "/v2/details/send/unsent", FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));

  // SetUp stored branch b-1. With it cleared, the sale has to end as notStarted before a frame
  // reaches the terminal.
  EXPECT_TRUE(LocalStorage::setBranch(std::nullopt));
  const CardSale::Result refused = sell(1.0);
  EXPECT_EQ(refused.outcome, CardSale::Outcome::notStarted);
  EXPECT_EQ(refused.reasonKey, CardSale::kNotSetUpKey);
  EXPECT_TRUE(pax->frames().isEmpty()) << "no card is charged for a payment that cannot be recorded";
  // An intent left open would keep the order closed to further tenders, although no money moved.
  EXPECT_TRUE(CardApprovalJournal(journalPath).open().isEmpty());

  EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = QStringLiteral("b-1"), .companyID = QStringLiteral("c-1")}));
  pax->reply(approvedSale());
  const CardSale::Result charged = sell(1.0);
  ASSERT_TRUE(charged.approved()) << charged.reasonKey.toStdString();
  EXPECT_TRUE(run(service->completeCreditCardPayment(QStringLiteral("SIGNATURE-PNG"))));
  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1) << "recorded at the first try";
  const Json body = posts[0].json();
  EXPECT_EQ(body["branchID"], "b-1");
  // A missing key and a null both count as no staff. The contains() test comes first because
  // reading a missing key of a const Json is undefined.
  EXPECT_TRUE(!body.contains("staffId") || body["staffId"].is_null()) << body.dump();
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_EQ(service->lastRecordedOrder()->orderStatus, "paid");
  // One frame over the whole test: the refused sale added none.
  EXPECT_EQ(pax->frames().size(), 1);
}

// Both posts of the completion fail, so the approval outlives its service in the journal file, and
// a second service on the same file records it.
TEST_F(PaymentServiceTest, ApprovalTakenWhileTheStoreServerIsDownIsSentOnceAfterARestart) {
  pax->reply(approvedSale());
  ASSERT_TRUE(sell().approved());
  const std::string reference = service->cardResponse()->ecrRefNum.value_or(QString()).toStdString();
  server->reply("POST", kCreditCard, FakeReply::json({{"message", "down"}}, 503));
  // The empty list tells the retry that the first try did not land, so it posts again; hence two
  // posts below.
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  EXPECT_FALSE(run(service->completeCreditCardPayment()));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 2);
  ASSERT_EQ(CardApprovalJournal(journalPath).pending().size(), 1);
  EXPECT_FALSE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty()) << "a failed completion keeps the lock";

  // The program starts again: nothing is locked, the store server is back.
  service.reset();
  run(OrderApi().unlockOrder());
  // Drops the standing 503 and the two failed posts, so the counts below cover the resend alone.
  server->clearScripts();
  server->clearRequests();
  storeServerRecords();
  // This host is given no current order, so no order on screen has a claim to the lock once the
  // resend is done.
  auto restartedHost = std::make_shared<ApiPaymentOrderHost>();
  PaymentService restarted(restartedHost, printer, CardApprovalJournal(journalPath));
  // The first call records the one approval and takes it out of the journal; the second finds
  // nothing left.
  EXPECT_EQ(run(restarted.sendUnrecordedApprovals()), 1);
  EXPECT_EQ(run(restarted.sendUnrecordedApprovals()), 0);

  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["POSReferenceNumber"], reference);
  EXPECT_EQ(posts[0].json()["invoiceId"], "o-1234567890abcdef-x");
  // The order was unlocked above, so the resend has to take the lock itself.
  EXPECT_EQ(server->requests("GET", "/api/order/lock/o-1234567890abcdef-x").size(), 1);
  EXPECT_TRUE(server->lockedOrderId(QStringLiteral("pos-1")).isEmpty()) << "the lock is given back";
  EXPECT_TRUE(CardApprovalJournal(journalPath).pending().isEmpty());
  EXPECT_EQ(QFile(journalPath).size(), 0);
}

TEST_F(PaymentServiceTest, ApprovalTheStoreServerAlreadyHoldsIsNotRecordedTwice) {
  CardApprovalJournal journal(journalPath);
  const Json body = {{"POSReferenceNumber", "REF-1"}, {"invoiceId", "o-1234567890abcdef-x"}, {"totalAmount", 5.0}};
  ASSERT_TRUE(journal.add(body));
  ASSERT_TRUE(journal.add(body));  // written twice: still one approval
  ASSERT_EQ(journal.pending().size(), 1);
  Json held = Json::array();
  held.push_back({{"POSReferenceNumber", "REF-1"}, {"invoiceNumber", "1"}, {"status", "Approved"}, {"totalAmount", 5.0}});
  server->reply("GET", kOrderTransactions, FakeReply::json(held));
  // A post would succeed if it were made, so the empty list of posts below shows that the held
  // transaction prevented it.
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-1234567890abcdef-x", "paid")));

  // An approval found on the server counts as recorded, though nothing was posted.
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 1);
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
  EXPECT_TRUE(journal.pending().isEmpty());
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-1")), "o-1234567890abcdef-x") << "the current order stays locked";
}

TEST_F(PaymentServiceTest, NextSaleSendsTheUnrecordedApprovalFirst) {
  CardApprovalJournal(journalPath).add({{"POSReferenceNumber", "REF-OLD"}, {"invoiceId", "o-other"}});
  // SetUp puts just the sale's own order on the server; the old approval belongs to another.
  server->putOrder(orderJson("o-other", "open"));
  storeServerRecords();
  pax->reply(approvedSale());
  ASSERT_TRUE(sell().approved());

  const QList<FakeRequest> posts = server->requests("POST", kCreditCard);
  // The old approval is the single post, since sell() leaves the new one for a completion.
  ASSERT_EQ(posts.size(), 1);
  EXPECT_EQ(posts[0].json()["POSReferenceNumber"], "REF-OLD");
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-1")), "o-1234567890abcdef-x") << "the sale's order is locked again";
  // Left: the new sale's own approval, kept until its completion records it.
  const QList<Json> left = CardApprovalJournal(journalPath).pending();
  ASSERT_EQ(left.size(), 1);
  EXPECT_EQ(left[0]["invoiceId"], "o-1234567890abcdef-x");
}

TEST_F(PaymentServiceTest, ResendingApprovalsKeepsALockTheUserTookMeanwhile) {
  CardApprovalJournal(journalPath).add({{"POSReferenceNumber", "REF-OLD"}, {"invoiceId", "o-other"}});
  server->putOrder(orderJson("o-other", "open"));
  server->putOrder(orderJson("o-user", "open"));
  // Start-up: nothing on screen, nothing locked.
  host->setCurrentOrder(nullptr);
  run(OrderApi().unlockOrder());
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  // The delayed answer keeps the resend in progress while the user's order is opened below.
  server->reply("POST", kCreditCard, FakeReply::json(orderJson("o-other", "paid")).after(300));

  std::optional<int> recorded;
  // Spawned, not run to its end, so the test can act in the middle of it. The optional tells "not
  // finished yet" from a count of 0.
  spawn(service->sendUnrecordedApprovals(), nullptr, [&](int n) { recorded = n; });
  // By now the resend has got as far as its post, so the user's lock falls between request and
  // answer.
  ASSERT_TRUE(server->waitForRequests("POST", kCreditCard, 1));
  // While the approval is on its way the user opens an order.
  ASSERT_TRUE(run(OrderApi().lockOrderById(QStringLiteral("o-user"))));
  // The resend began with no order on screen. It must go by the order there when it ends, or it
  // would release the user's lock.
  host->setCurrentOrder(order("o-user", "open"));
  ASSERT_TRUE(waitFor([&] { return recorded.has_value(); }));
  EXPECT_EQ(*recorded, 1);
  EXPECT_EQ(server->lockedOrderId(QStringLiteral("pos-1")), "o-user") << "the user's order stays locked";
  EXPECT_EQ(host->currentOrder()->id, "o-user");
}

}  // namespace
