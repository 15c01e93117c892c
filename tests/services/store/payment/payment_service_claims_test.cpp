// What follows a recorded card approval and who posts it: the receipt a dead printer did not take
// is printed once the printer is back, and two services sharing one journal (two windows, or
// two processes) post an approval once.
#include "services/store/payment/payment_service_test_support.h"

#include "support/run_task.h"

namespace {

const QString kOrderId = QStringLiteral("o-1234567890abcdef-x");

QList<CardApprovalJournal::FollowUp> receiptsWaiting(const QString& journalPath) {
  QList<CardApprovalJournal::FollowUp> waiting;
  for (const CardApprovalJournal::FollowUp& f : CardApprovalJournal(journalPath).followUps())
    if (f.has(CardApprovalJournal::kStepReceipt)) waiting.append(f);
  return waiting;
}

// A card sale approved and recorded; the guest asks for the receipt and the printer is down.
// The receipt waits in the journal with the approval's key, and the retry prints it once the
// printer is back, with no other sale and no restart: once, and then nothing of it is left.
// A receipt of an order with no card sale of this service behind it is printed and kept nowhere.
TEST_F(PaymentServiceTest, AReceiptTheDeadPrinterDidNotTakeIsPrintedOnceItIsBack) {
  storeServerRecords();
  pax->reply(approvedSale());
  CardSale::Ask ask;
  ask.orderId = kOrderId;
  const CardSale::Result sold = run(service->charge(ask));
  ASSERT_EQ(sold.outcome, CardSale::Outcome::approvedRecorded) << sold.reasonKey.toStdString();
  ASSERT_NE(sold.order, nullptr);
  EXPECT_TRUE(receiptsWaiting(journalPath).isEmpty());

  printer->down = true;
  EXPECT_FALSE(run(service->printReceipt(sold.order)));
  EXPECT_EQ(printer->refused, 1);
  QList<CardApprovalJournal::FollowUp> waiting = receiptsWaiting(journalPath);
  ASSERT_EQ(waiting.size(), 1) << "the receipt waits with its approval";
  EXPECT_EQ(waiting[0].key, service->saleKey());
  EXPECT_EQ(waiting[0].orderId, kOrderId);
  EXPECT_TRUE(service->resendRetryPending()) << "tried again without another sale";

  // Still down at the first retry: it stays, and the retry goes on.
  ASSERT_TRUE(waitFor([&] { return printer->refused >= 2; }, PaymentService::kResendRetryMs + 15000));
  ASSERT_TRUE(waitFor([&] { return service->resendRetryPending(); }, 15000));
  EXPECT_EQ(receiptsWaiting(journalPath).size(), 1);
  EXPECT_TRUE(printer->orders.isEmpty());

  // The printer is back: the next retry prints it, once, and the retry stops.
  printer->down = false;
  ASSERT_TRUE(waitFor([&] { return !printer->orders.isEmpty(); }, 2 * PaymentService::kResendRetryMs + 15000));
  ASSERT_TRUE(waitFor([&] { return receiptsWaiting(journalPath).isEmpty(); }, 15000));
  ASSERT_TRUE(waitFor([&] { return !service->resendRetryPending(); }, 15000));
  EXPECT_EQ(printer->orders, QList<QString>{kOrderId});
  EXPECT_TRUE(CardApprovalJournal(journalPath).followUps().isEmpty());
  // A later resend prints nothing again.
  run(service->sendUnrecordedApprovals());
  EXPECT_EQ(printer->orders.size(), 1);

  // An order this service took no card for: printed, nothing kept.
  printer->orders.clear();
  Order::Ptr other = order(QStringLiteral("o-cash-only"), "paid");
  EXPECT_TRUE(run(service->printReceipt(other)));
  EXPECT_EQ(printer->orders, QList<QString>{QStringLiteral("o-cash-only")});
  EXPECT_TRUE(CardApprovalJournal(journalPath).followUps().isEmpty());
}

// Two payment services on one journal file (the main window and the customer window of one
// terminal, or two processes) meet the same unrecorded approval at once, the store server slow to
// answer: the claim taken under the journal's lock lets one of them post it, the other leaves
// it, and the store server holds it once. Both end with nothing left in the journal.
TEST_F(PaymentServiceTest, TwoServicesOnOneJournalPostAnApprovalOnce) {
  HttpClient::setDefaultDeadlineMs(15000);  // the store server's slow answer below
  CardApprovalJournal journal(journalPath);
  ASSERT_TRUE(journal.add({{"POSReferenceNumber", "REF-SHARED"}, {"invoiceId", kOrderId.toStdString()},
                           {"RefNum", "91"}, {"authCode", "A91"}, {"totalAmount", 10.84}}));
  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  server->reply("POST", kCreditCard, FakeReply::json(orderJson(kOrderId, "paid")).after(800));

  auto otherHost = std::make_shared<ApiPaymentOrderHost>();
  otherHost->setCurrentOrder(order(kOrderId, "open"));
  auto other = std::make_unique<PaymentService>(otherHost, std::make_shared<RecordingPrinter>(),
                                                CardApprovalJournal(journalPath));
  struct Ends {
    std::optional<int> first, second;
  };
  auto ends = std::make_shared<Ends>();
  spawn(service->sendUnrecordedApprovals(), nullptr, [ends](int n) { ends->first = n; });
  spawn(other->sendUnrecordedApprovals(), nullptr, [ends](int n) { ends->second = n; });
  ASSERT_TRUE(waitFor([&] { return ends->first && ends->second; }, 15000));
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1) << "posted once";
  EXPECT_EQ(*ends->first + *ends->second, 1) << "recorded by one of them";
  EXPECT_TRUE(journal.pending().isEmpty());

  // The one that left it looks again later: nothing is posted.
  run(other->sendUnrecordedApprovals());
  run(service->sendUnrecordedApprovals());
  EXPECT_EQ(server->requests("POST", kCreditCard).size(), 1);
}

// The claim itself: another owner's young claim refuses; the owner's own is renewed; an old one,
// a released one or one of a process that is gone is taken over; a recorded approval has none to
// take.
TEST(CardApprovalJournalClaims, OneOwnerAtATime) {
  QTemporaryDir dir;
  CardApprovalJournal journal(dir.filePath(QStringLiteral("card_approvals.journal")));
  const Json body = {{"POSReferenceNumber", "REF-C"}, {"invoiceId", "o-c"}, {"totalAmount", 5.0}};
  ASSERT_TRUE(journal.add(body));
  const QString key = CardApprovalJournal::keyOf(body);
  using Claim = CardApprovalJournal::Claim;
  const qint64 t0 = 1797400000000000LL;
  EXPECT_EQ(journal.claimToSend(key, "main", t0), Claim::claimed);
  EXPECT_TRUE(journal.wasSent(key));
  EXPECT_EQ(journal.claimToSend(key, "customer", t0 + 1000), Claim::claimedElsewhere);
  EXPECT_EQ(journal.claimToSend(key, "main", t0 + 2000), Claim::claimed);
  ASSERT_TRUE(journal.compact());
  EXPECT_EQ(journal.claimToSend(key, "customer", t0 + 3000), Claim::claimedElsewhere) << "kept by the compaction";
  EXPECT_EQ(journal.claimToSend(key, "customer", t0 + 2000 + CardApprovalJournal::kClaimLifetimeMicros), Claim::claimed);
  EXPECT_EQ(journal.claimToSend(key, "main", t0 + 2001 + CardApprovalJournal::kClaimLifetimeMicros), Claim::claimedElsewhere);
  // Its post ended without the store's order: the claim goes, the mark that it was sent stays.
  ASSERT_TRUE(journal.releaseClaim(key, "customer"));
  EXPECT_TRUE(journal.wasSent(key));
  EXPECT_EQ(journal.claimToSend(key, "main", t0 + 2002 + CardApprovalJournal::kClaimLifetimeMicros), Claim::claimed);
  // Another owner's release takes nothing from it.
  ASSERT_TRUE(journal.releaseClaim(key, "customer"));
  EXPECT_EQ(journal.claimToSend(key, "customer", t0 + 2003 + CardApprovalJournal::kClaimLifetimeMicros),
            Claim::claimedElsewhere);
  ASSERT_TRUE(journal.releaseClaim(key, "main"));
  // The claim of a process that is gone (killed mid-post) is no claim, however young.
  EXPECT_EQ(journal.claimToSend(key, "2147483000-gone", t0 + 2004 + CardApprovalJournal::kClaimLifetimeMicros),
            Claim::claimed);
  EXPECT_EQ(journal.claimToSend(key, "main", t0 + 2005 + CardApprovalJournal::kClaimLifetimeMicros), Claim::claimed);
  ASSERT_TRUE(journal.markRecorded(key));
  EXPECT_EQ(journal.claimToSend(key, "main", t0 + 4000 + CardApprovalJournal::kClaimLifetimeMicros), Claim::notPending);
}

}  // namespace
