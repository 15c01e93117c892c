// Card-order card payments in the card-approval journal: the approval kept until the card order
// holds it, a recording whose answer was lost found on the card order instead of posted again,
// the resend at start locking and releasing each card order, and the order's resend leaving the
// card orders' entries alone.
#include "services/store/payment/card_order_approvals.h"

#include "services/store/payment/payment_service_test_support.h"

namespace {

const QString kCardOrderCredit = QStringLiteral("/api/cardorder/payment/credit-card");

Json cardOrderJson(const char* id, double balance, const Json& payments = Json::array()) {
  return Json{{"id", id},          {"cardOrderType", "gift card"}, {"orderStatus", balance > 0 ? "open" : "paid"},
              {"totalAmount", 40}, {"balanceAmount", balance},     {"paymentList", payments}};
}

PaymentResponse approval(const char* reference, const char* number, double amount) {
  PaymentResponse response;
  response.ecrRefNum = QString::fromLatin1(reference);
  response.transactionNumber = QString::fromLatin1(number);
  response.authCode = QStringLiteral("AUTH42");
  response.cardNum = QStringLiteral("4111111111111111");
  response.cardType = QStringLiteral("VISA");
  response.totalAmount = amount;
  response.saleAmount = amount;
  return response;
}

Json creditPayment(const char* reference, double amount) {
  return Json{{"paymentType", "credit"}, {"posReferenceNumber", reference}, {"paidAmount", amount}};
}

}  // namespace

class CardOrderApprovalsTest : public PaymentServiceTest {
 protected:
  CardApprovalJournal journal() const { return CardApprovalJournal(journalPath); }
  QList<Json> cardOrderPending() const {
    QList<Json> out;
    for (const Json& body : journal().pending())
      if (CardOrderApprovals::isCardOrderEntry(body)) out.append(body);
    return out;
  }
};

// What happens to one approval by the store server's answers: recorded, refused and kept, or its
// answer lost and then found on the card order (posted once) or not found (posted again).
TEST_F(CardOrderApprovalsTest, AnApprovalStaysInTheJournalUntilTheCardOrderHoldsIt) {
  struct Case {
    const char* name;
    FakeReply firstAnswer;
    Json cardOrderAfter;  // what GET /api/cardorder answers afterwards
    int postsAfterResend;
    bool pendingAfterResend;
  };
  const Json held = cardOrderJson("co-1", 0, Json::array({creditPayment("R1", 40)}));
  const Json notHeld = cardOrderJson("co-1", 40);
  const std::vector<Case> cases = {
      {"recorded at once", FakeReply::json(held), held, 1, false},
      {"refused, then recorded by the resend", FakeReply::text("busy", 500), notHeld, 2, false},
      {"answer lost but recorded: found, not posted again", FakeReply::text("busy", 500), held, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    QFile::remove(journalPath);
    server->clearScripts();
    server->clearRequests();
    server->replyOnce("POST", kCardOrderCredit, c.firstAnswer);
    server->reply("POST", kCardOrderCredit, FakeReply::json(held));
    server->reply("GET", "/api/cardorder", FakeReply::json(c.cardOrderAfter));
    const CardOrderApprovals::Recorded first =
        run(CardOrderApprovals::record("co-1", approval("R1", "T9", 40), "local-1", journal()));
    EXPECT_TRUE(first.kept);
    ASSERT_EQ(cardOrderPending().size(), first.order ? 0 : 1);
    if (!first.order) {
      const Json kept = cardOrderPending().first();
      EXPECT_EQ(kept["cardNum"], "1111") << "the journal holds the last four only";
      EXPECT_EQ(kept["invoiceId"], "co-1");
    }
    run(CardOrderApprovals::resend("co-1", journal()));
    EXPECT_EQ(server->requests("POST", kCardOrderCredit).size(), c.postsAfterResend);
    EXPECT_EQ(!cardOrderPending().isEmpty(), c.pendingAfterResend);
    const QList<FakeRequest> posts = server->requests("POST", kCardOrderCredit);
    if (posts.size() == 2) {
      EXPECT_EQ(posts[1].json(), posts[0].json()) << "the same approval, never a new charge";
    }
  }
}

// A card order that does not answer leaves the approval waiting: nothing is posted on a guess.
TEST_F(CardOrderApprovalsTest, AResendWithoutTheCardOrderPostsNothing) {
  server->replyOnce("POST", kCardOrderCredit, FakeReply::text("busy", 500));
  run(CardOrderApprovals::record("co-1", approval("R1", "T9", 40), "local-1", journal()));
  server->reply("GET", "/api/cardorder", FakeReply::text("down", 503));
  run(CardOrderApprovals::resend("co-1", journal()));
  EXPECT_EQ(server->requests("POST", kCardOrderCredit).size(), 1);
  EXPECT_EQ(cardOrderPending().size(), 1);
}

// After a restart the card orders' approvals are recorded: each card order is locked for it and
// released afterwards; the order's resend never posts them as an order's card payment.
TEST_F(CardOrderApprovalsTest, AtStartEachCardOrderIsLockedRecordedAndReleased) {
  server->replyOnce("POST", kCardOrderCredit, FakeReply::text("busy", 500));
  run(CardOrderApprovals::record("co-1", approval("R1", "T9", 40), "local-1", journal()));
  ASSERT_EQ(cardOrderPending().size(), 1);
  server->clearRequests();

  server->reply("GET", kOrderTransactions, FakeReply::json(Json::array()));
  EXPECT_EQ(run(service->sendUnrecordedApprovals()), 0);
  EXPECT_TRUE(server->requests("POST", kCreditCard).isEmpty());
  for (const FakeRequest& r : server->requests())
    EXPECT_FALSE(r.path.contains("co-1")) << "the order's resend locked the card order: " << r.path.toStdString();
  EXPECT_EQ(cardOrderPending().size(), 1);

  server->reply("GET", "/api/cardorder/lock/co-1", FakeReply::json(cardOrderJson("co-1", 40)));
  server->reply("GET", "/api/cardorder", FakeReply::json(cardOrderJson("co-1", 40)));
  server->reply("POST", kCardOrderCredit, FakeReply::json(cardOrderJson("co-1", 0)));
  server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200));
  EXPECT_EQ(run(CardOrderApprovals::resendAll(journal())), 1);
  EXPECT_TRUE(cardOrderPending().isEmpty());
  QStringList calls;
  for (const FakeRequest& r : server->requests())
    if (r.path.startsWith("/api/cardorder")) calls.append(QString::fromLatin1(r.method) + " " + r.path);
  EXPECT_EQ(calls, (QStringList{"GET /api/cardorder/lock/co-1", "GET /api/cardorder", "POST " + kCardOrderCredit,
                                "POST /api/cardorder/unlock"}));
}

// A store server that cannot be reached after the lock still gets its lock back.
TEST_F(CardOrderApprovalsTest, TheLockIsGivenBackWhenTheRecordingCannotBeSent) {
  server->replyOnce("POST", kCardOrderCredit, FakeReply::text("busy", 500));
  run(CardOrderApprovals::record("co-1", approval("R1", "T9", 40), "local-1", journal()));
  server->reply("GET", "/api/cardorder/lock/co-1", FakeReply::json(cardOrderJson("co-1", 40)));
  server->reply("GET", "/api/cardorder", FakeReply::dropped());
  server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200));
  EXPECT_EQ(run(CardOrderApprovals::resendAll(journal())), 0);
  EXPECT_EQ(server->requests("POST", "/api/cardorder/unlock").size(), 1);
  EXPECT_EQ(cardOrderPending().size(), 1);
}

// A card order with an approval not recorded, or a sale the terminal did not confirm, takes no
// new card sale; a declined sale leaves nothing behind.
TEST_F(CardOrderApprovalsTest, ACardOrderWithMoneyInFlightTakesNoNewSale) {
  const CardOrderApprovals::Sale declined = run(CardOrderApprovals::open("co-2", "R1", 10, 0, "pax", journal()));
  ASSERT_TRUE(declined.started());
  run(CardOrderApprovals::close(declined, PaymentResult::failure("DECLINED"), journal()));
  const CardOrderApprovals::Sale unknown = run(CardOrderApprovals::open("co-2", "R2", 10, 0, "pax", journal()));
  ASSERT_TRUE(unknown.started()) << "a decline settles its sale";
  run(CardOrderApprovals::close(unknown, PaymentResult::notConfirmed(), journal()));
  const QList<Json> open = run(CardOrderApprovals::openFor("co-2", journal()));
  ASSERT_EQ(open.size(), 1);
  EXPECT_EQ(open[0]["stage"], "unknown");
  EXPECT_FALSE(run(CardOrderApprovals::open("co-2", "R3", 10, 0, "pax", journal())).started());
  EXPECT_TRUE(run(CardOrderApprovals::open("co-3", "R3", 10, 0, "pax", journal())).started())
      << "another card order is not held up";
}
