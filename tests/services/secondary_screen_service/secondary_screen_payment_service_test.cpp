/*
 * Takes the customer screen's card payment from building the terminal request, through the sale on
 * a fake terminal, to recording the approval on a fake store server and telling the till to
 * refetch its order. The helpers build replies, an order and an approval that share one set of
 * references and card data, so results can be matched and log lines searched for that data. Fake
 * answers have to be set before the call that uses them, and replyOnce() answers are used up in
 * the order given. Tests of time limits install a fake clock, whose time passes only when they
 * advance it.
 */
#include "services/secondary_screen_service/secondary_screen_payment_service.h"

#include <QTemporaryDir>

#include "services/payment_terminal/payment_test_base.h"
#include "services/secondary_screen_service/secondary_screen_log_service.h"
#include "support/fake_dejavoo_terminal.h"
#include "support/fake_pax_terminal.h"
#include "utils/async/fake_clock.h"
#include "utils/dejavoo_utils/dejavoo_utils.h"
#include "utils/pax_utils/pax_utils.h"

namespace {

using Service = SecondaryScreenPaymentService;


// A PAX transaction reply: the card ending 4242 of JANE DOE, expiring 12/30, authorisation
// AUTH42, reference "ORDER-2024-00017" and terminal number 7.
QByteArray paxReply(const QByteArray& code, const QByteArray& message) {
  // The authorisation and card fields are filled in whatever code is passed. A decline built here
  // therefore still names AUTH42, so the result code has to decide, while a duplicate built here
  // does name an approved sale.
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 FakePaxTerminal::group({"2675", "", "300"}), FakePaxTerminal::group({"4242", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 FakePaxTerminal::group({"7", "ORDER-2024-00017", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

QString dejavooApproved() {
  return QStringLiteral("<xmp><response><RefId>ORDER-2024-00017</RefId><ResultCode>0</ResultCode><Message>Approved</Message>"
                        "<AuthCode>AUTH42</AuthCode><TransType>Sale</TransType><TransNum>12</TransNum>"
                        "<ExtData>TotalAmt=26.75,Tip=3.00,AcntLast4=4242,CardType=VISA</ExtData></response></xmp>");
}
QString dejavooRefused(const QString& message) {
  // No authorisation code and no transaction number, so nothing in this answer can pass for a sale
  // the terminal already holds.
  return QStringLiteral("<response><ResultCode>2</ResultCode><Message>%1</Message></response>").arg(message);
}

// The card data of the replies above, none of which may reach a log line.
const QStringList kCardData = {QStringLiteral("AUTH42"), QStringLiteral("JANE DOE"), QStringLiteral("expDate: 1230"),
                               QStringLiteral("iVBORw0KGgoSIGNED")};

std::shared_ptr<Order> order() {
  auto o = std::make_shared<Order>();
  o->id = QStringLiteral("ORDER-2024-00017-b3f9");
  o->subtotalAmount = 20;
  o->orderDiscountAmount = 2;
  o->totalTaxAmount = 1.5;
  o->gratutityAmount = 1;
  o->serviceChargeAmount = 0.5;
  o->tipsAmount = 3;
  o->totalAmount = 21;
  o->balanceAmount = 24;  // the total and the tips still due
  o->tableName = QStringLiteral("T7");
  o->numOfGuest = 2;
  return o;
}

// The sale amount of 23.75 and the tip of 3 make 26.75. The sale amount differs on purpose of
// checking from the 21.75 that requestOf() gives for order(), so a record showing 23.75 took it
// from the reply. No terminal address is set, which the recording test relies on.
PaymentResponse::Ptr approvedResponse() {
  auto r = std::make_shared<PaymentResponse>();
  r->authCode = QStringLiteral("AUTH42");
  r->cardNum = QStringLiteral("4242");
  r->cardType = QStringLiteral("VISA");
  r->nameOnCard = QStringLiteral("JANE DOE");
  r->expDate = QStringLiteral("1230");
  r->ecrRefNum = QStringLiteral("ORDER-2024-00017");
  r->transactionNumber = QStringLiteral("12");
  r->transactionType = QStringLiteral("credit");
  r->statusID = PaymentResponse::kApproved;
  r->saleAmount = 23.75;
  r->tipAmount = 3;
  r->totalAmount = 26.75;
  return r;
}

class SecondaryScreenPaymentServiceTest : public PaymentTestBase {
 protected:
  // Notifications and log posts get a standing answer because nearly any step may send them. The
  // card recording path gets none here: a test that records sets its own answers.
  void SetUp() override {
    PaymentTestBase::SetUp();
    server->reply("POST", Service::kNotificationPath, FakeReply::json(Json::object()));
    server->reply("POST", "/api/log/info", FakeReply::json(Json::object()));
    server->reply("POST", "/api/log/error", FakeReply::json(Json::object()));
  }

  // The store address is the fake server's, while the terminal address is up to the test: a fake
  // terminal's host where a sale is sent, or plain loopback where no terminal is asked.
  SecondaryScreenPaymentData data(const QString& terminalType, const QString& terminalIp) const {
    SecondaryScreenPaymentData d;
    d.order = order();
    d.ccSurcharge = 0.75;
    d.terminalName = QStringLiteral("Front");
    d.posId = QStringLiteral("pos-front");
    d.serverIp = server->host();
    d.versionNumber = QStringLiteral("1.2.3");
    d.companyId = QStringLiteral("c-1");
    d.branchId = QStringLiteral("b-1");
    d.terminalType = terminalType;
    d.terminalIp = terminalIp;
    d.hardwareSerialNumber = QStringLiteral("HSN-9");
    d.requireCCSurcharge = true;
    d.staffId = 31;
    return d;
  }
  QList<FakeRequest> notifications() const { return server->requests("POST", Service::kNotificationPath); }
  QList<FakeRequest> recordings() const { return server->requests("POST", Service::kCreditCardPath); }
  // The log must hold something first, since an empty one would pass the search without proving
  // anything.
  void expectNoCardDataLogged() {
    const QStringList lines = logLines();
    EXPECT_FALSE(lines.isEmpty());
    for (const QString& line : lines) {
      for (const QString& secret : kCardData) EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    }
  }
};

// The sale amount leaves the tip out and adds the surcharge only when the store asks for one;
// the tip is the page's, or the order's own when the page gives none.
TEST_F(SecondaryScreenPaymentServiceTest, RequestCarriesTheAmountWithoutTipAndTheRightTip) {
  struct Case {
    const char* name;
    std::optional<double> tip;
    bool requireSurcharge;
    double amount;
    double sentTip;
  };
  // A missing tip and a tip of zero are different: nullopt falls back to the order's 3, while 0.0
  // is the guest's choice and is sent as 0. The amount is 21 plus the surcharge of 0.75, so 21.75,
  // and it stays the same when the page's tip is 4.5, because the page's tip is sent beside the
  // amount and never changes it.
  const Case cases[] = {
      {"no tip from the page: the order's", std::nullopt, true, 21.75, 3},
      {"no tip chosen on the page", 0.0, true, 21.75, 0},
      {"a tip from the page", 4.5, true, 21.75, 4.5},
      {"surcharge not asked for", 4.5, false, 21.0, 4.5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecondaryScreenPaymentData d = data(QStringLiteral("pax"), QStringLiteral("127.0.0.1"));
    d.requireCCSurcharge = c.requireSurcharge;
    const PaymentTerminalRequest r = Service::requestOf(d, c.tip);
    EXPECT_DOUBLE_EQ(r.amount, c.amount);
    EXPECT_EQ(r.tip, c.sentTip);
    EXPECT_EQ(r.ecrRefNum, "ORDER-2024-00017");
    EXPECT_EQ(r.hsn, "HSN-9");
    // Both sides are compared as text, so the fields sent as null count as well as those with a
    // value. The numbers pass through Json on both sides, so that 21.0 is written the same way in
    // each.
    EXPECT_EQ(r.toJson().dump(), Json::parse(R"({"hsn":"HSN-9","tip":)" + Json(c.sentTip).dump() + R"(,"amount":)" +
                                             Json(c.amount).dump() +
                                             R"(,"terminalIP":null,"terminalPort":null,"ecrRefNum":"ORDER-2024-00017",)"
                                             R"("transactionNum":null,"ebtType":null,"requestTip":false,)"
                                             R"("requestSignature":false,"invoiceNumber":null})")
                                      .dump());
  }
}

TEST_F(SecondaryScreenPaymentServiceTest, PaxApprovalIsASuccessAndTheLogHoldsNoCardData) {
  FakePaxTerminal pax;
  pax.reply(paxReply("000000", "OK"));
  const SecondaryScreenPaymentData d = data(QStringLiteral("pax"), pax.host());
  const PaymentProcessResult result = run(Service::makeCreditCardPayment(d, std::nullopt));
  ASSERT_TRUE(result.isSuccess) << result.message.value_or(QString()).toStdString();
  ASSERT_NE(result.data, nullptr);
  EXPECT_EQ(result.data->authCode, "AUTH42");
  EXPECT_EQ(result.data->statusID, 5);

  ASSERT_EQ(pax.frames().size(), 1);
  // The one frame received must equal the frame built from the same request, so the order's own
  // tip is in what the terminal got, not only in the log.
  EXPECT_EQ(pax.frames()[0], PaxUtils::commandFrame(QStringLiteral("Sale"), Service::requestOf(d, std::nullopt)));
  EXPECT_TRUE(logged(QStringLiteral("T(Front), V(1.2.3), Secondary Screen: payment data: {hsn: HSN-9, tip: 3.0, amount: 21.75, terminalIP: null, "
                                    "terminalPort: null, ecrRefNum: ORDER-2024-00017, transactionNum: null, "
                                    "ebtType: null, requestTip: false, requestSignature: false, invoiceNumber: null}")));
  EXPECT_TRUE(logged(u'[' + pax.host() + QStringLiteral(" - ORDER-2024-00017] Payment requested: $21.75 & $3.00")));
  // The request may be logged in full, as it holds no card data; the reply is logged only as
  // stars.
  EXPECT_TRUE(logged(u'[' + pax.host() + QStringLiteral("] Returned: ***")));
  EXPECT_TRUE(logged(QStringLiteral("credit card payment go through, go to signature page")));
  expectNoCardDataLogged();
}

TEST_F(SecondaryScreenPaymentServiceTest, PaxRefusalsDuplicatesAndErrorsAreFailuresWithTheirMessage) {
  FakePaxTerminal pax;
  struct Case {
    const char* name;
    FakeReply reply;
    QString message;
    QString logLine;
  };
  // An empty message in a row means that any text will do as long as there is one, and an empty
  // log line means that none is looked for. A 404 counts as an answer and is told as a decline,
  // while a 500 takes the exception path, whose text is not fixed here.
  const Case cases[] = {
      // Told as every card sale tells a decline (no translations loaded here: the key).
      {"declined", FakePaxTerminal::answer(paxReply("000100", "DECLINE")), CardSale::kDeclinedKey, QString()},
      // A duplicate that names no approved sale (no authorisation, no transaction number).
      {"duplicate of nothing", FakePaxTerminal::answer(FakePaxTerminal::frame({"0", "T01", "1.28", "100011", "DUP TRANSACTION"})),
       CardSale::kDeclinedKey, QStringLiteral("credit card payment got duplicate transaction, go to signature page")},
      {"status 404", FakeReply::text(QStringLiteral("no such command"), 404), CardSale::kDeclinedKey,
       QStringLiteral("Pax payment error: no such command")},
      {"status 500", FakeReply::text(QStringLiteral("boom"), 500), QString(), QStringLiteral("Pax payment exception: ")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pax.replyOnce(c.reply);
    const PaymentProcessResult r = run(Service::makeCreditCardPayment(data(QStringLiteral("pax"), pax.host()), 2.0));
    EXPECT_FALSE(r.isSuccess);
    // Each row gets a definite reply, even if an HTTP error, so the sale must not be reported as
    // one that may have charged the card.
    EXPECT_FALSE(r.unconfirmed) << "the terminal answered";
    if (!c.message.isEmpty()) {
      EXPECT_EQ(r.message, c.message);
    } else {
      EXPECT_FALSE(r.message.value_or(QString()).isEmpty());
    }
    if (!c.logLine.isEmpty()) {
      EXPECT_TRUE(logged(c.logLine));
    }
  }
  EXPECT_TRUE(logged(u'[' + pax.host() + QStringLiteral("] Duplicate: ")));
  expectNoCardDataLogged();
}

// The first answer to a sale was lost; sent again, the PAX terminal answers that it duplicates
// its approved sale. That is the approval: the flow goes on to the signature with it.
TEST_F(SecondaryScreenPaymentServiceTest, PaxDuplicateOfAnApprovedSaleIsThatApproval) {
  FakePaxTerminal pax;
  // The duplicate code comes here with the full reply, including AUTH42; the bare duplicate frame
  // of the test above has neither authorisation nor transaction number and ends as a decline.
  pax.replyOnce(FakePaxTerminal::answer(paxReply("100011", "DUP TRANSACTION")));
  const PaymentProcessResult r = run(Service::makeCreditCardPayment(data(QStringLiteral("pax"), pax.host()), 2.0));
  ASSERT_TRUE(r.isSuccess) << r.message.value_or(QString()).toStdString();
  ASSERT_TRUE(r.data);
  EXPECT_EQ(r.data->authCode, "AUTH42");
  EXPECT_EQ(r.data->ecrRefNum, "ORDER-2024-00017");
  // The status is not the approved one although the payment succeeded: completeCreditCardPayment()
  // needs the mark to know that the sale may already be recorded.
  EXPECT_EQ(r.data->statusID, SecondaryScreenPaymentService::kDuplicateStatus) << "so that recording it looks first";
  expectNoCardDataLogged();
}

// An approval taken from a duplicate answer may already be on the order (the main window or an
// earlier attempt recorded it): it is looked up first, and posted only when the store holds no
// such transaction; an answer that is not a list posts nothing on a guess.
TEST_F(SecondaryScreenPaymentServiceTest, AnApprovalFromADuplicateIsLookedUpBeforeItIsRecorded) {
  const QString heldPath = QStringLiteral("/api/creditcard/transactions/order");
  // This stored transaction agrees with approvedResponse() and order() in reference, transaction
  // number 12, invoice id, authorisation and total, so it is the same sale.
  const Json held = Json::array({Json{{"POSReferenceNumber", "ORDER-2024-00017"}, {"RefNum", "12"},
                                      {"invoiceId", "ORDER-2024-00017-b3f9"}, {"authCode", "AUTH42"},
                                      {"totalAmount", 26.75}, {"invoiceNumber", "17"}, {"status", "Approved"}}});
  // The result tells whether the sale is known to be on the order, not whether something was
  // posted: an entry already held gives true with no post, and a failed lookup gives false with no
  // post.
  const struct {
    const char* name;
    FakeReply answer;
    qsizetype posted;
    bool recorded;
  } rows[] = {
      {"already on the order", FakeReply::json(held), 0, true},
      {"not on the order", FakeReply::json(Json::array()), 1, true},
      {"the store does not say", FakeReply::text(QStringLiteral("busy"), 500), 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The counts below are for one row, so the requests of the row before have to go first.
    server->clearRequests();
    server->reply("GET", heldPath, row.answer);
    server->reply("POST", Service::kCreditCardPath, FakeReply::json(Json::object()));
    PaymentResponse::Ptr duplicate = approvedResponse();
    duplicate->statusID = SecondaryScreenPaymentService::kDuplicateStatus;  // as a duplicate answer's approval is marked
    const SecondaryScreenPaymentData d = data(QStringLiteral("pax"), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(run(Service::completeCreditCardPayment(d, duplicate)), row.recorded);
    EXPECT_FALSE(server->requests("GET", heldPath).isEmpty()) << "looked up first";
    EXPECT_EQ(recordings().size(), row.posted);
    if (row.posted > 0) {
      // The duplicate mark serves only the lookup; the store receives the ordinary approved
      // status.
      EXPECT_EQ(recordings()[0].json()["statusID"], 5) << "recorded as the approval it is";
    }
  }
}

// A terminal that took the sale and never answers: after its limit the sale is not confirmed (the
// card may have been charged), never a decline the guest would pay again after.
TEST_F(SecondaryScreenPaymentServiceTest, PaxThatStallsEndsAfter120SecondsAsNotConfirmed) {
  FakeClock clock;
  ScopedClock use(clock);
  FakePaxTerminal pax;
  // This delay does not run on the fake clock: with 119999 ms advanced the sale is still waiting.
  // For the test, the terminal never answers.
  pax.replyOnce(FakePaxTerminal::answer(paxReply("000000", "OK")).after(60000));
  bool done = false;
  std::optional<PaymentProcessResult> result;
  // The coroutine uses its captures through the lambda object and refers to locals of the test, so
  // both have to outlive it; waiting for done before the end sees to that.
  auto body = [&]() -> QCoro::Task<> {
    result = co_await Service::makeCreditCardPayment(data(QStringLiteral("pax"), pax.host()), 1.0);
    done = true;
  };
  QCoro::Task<> running = body();
  // Time moves only after the terminal has received the sale, so what runs out is the limit of a
  // sale already sent.
  ASSERT_TRUE(pax.waitForRequests(1));
  // One millisecond short of the limit nothing may have ended; the last one, making 120000, ends
  // it.
  clock.advance(119999);
  settle(50);
  EXPECT_FALSE(done);
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return done; }));
  EXPECT_FALSE(result->isSuccess);
  // This flag is what sets a lost answer apart from a decline, as both come back without success.
  EXPECT_TRUE(result->unconfirmed);
  EXPECT_EQ(result->message, CardSale::kUnconfirmedKey);  // no translations loaded here
  EXPECT_TRUE(logged(QStringLiteral("payment API exception ORDER-2024-00017 : ")));
  EXPECT_TRUE(logged(QStringLiteral("card sale not confirmed by the terminal - orderId: ORDER-2024-00017-b3f9")));
}

TEST_F(SecondaryScreenPaymentServiceTest, DejavooAsksForTheReferenceFirstAndNeverSellsTwice) {
  FakeClock clock;
  ScopedClock use(clock);
  FakeDejavooTerminal dejavoo;
  const SecondaryScreenPaymentData d = data(QStringLiteral("dejavoo"), dejavoo.host());
  const PaymentTerminalRequest request = Service::requestOf(d, 3.0);
  auto sent = [&dejavoo] {
    QStringList out;
    for (const FakeRequest& r : dejavoo.requests()) out.append(FakeDejavooTerminal::transaction(r));
    return out;
  };
  // Each sale with a card journal of its own: what is read here is the terminal driver's own
  // guard against a second sale, which holds even where no journal refuses one (the journal
  // refuses a sale of an order whose approval it keeps, as its own tests show).
  QTemporaryDir journals;
  int sales = 0;
  // The result is filled only when the sale has ended, so has_value() serves as the sign that it
  // is done. The journal lives in the coroutine's frame and so stays valid across the wait; the
  // counter gives the three sales the files sale-1, sale-2 and sale-3.
  auto pay = [&](std::optional<PaymentProcessResult>& out) -> QCoro::Task<> {
    const CardApprovalJournal journal(journals.filePath(QStringLiteral("sale-%1.journal").arg(++sales)));
    const QString reference = CardApprovalJournal::newReference();
    out = co_await Service::makeCreditCardPayment(d, 3.0, reference, journal);
  };

  // Nothing under the reference yet: the sale goes 400 ms after the answer and is approved.
  dejavoo.replyOnce(FakeDejavooTerminal::xml(dejavooRefused(QStringLiteral("Not found"))));
  dejavoo.replyOnce(FakeDejavooTerminal::xml(dejavooApproved()));
  std::optional<PaymentProcessResult> first;
  QCoro::Task<> a = pay(first);
  ASSERT_TRUE(dejavoo.waitForRequests(1));
  // The clock may be advanced only once the pause has set its timer. Advanced earlier, the 400 ms
  // would pass before the timer existed, and the sale would go on waiting for a time that never
  // comes.
  ASSERT_TRUE(waitFor([&] { return clock.hasTimerDueIn(400); }));
  clock.advance(400);
  ASSERT_TRUE(waitFor([&] { return first.has_value(); }));
  ASSERT_TRUE(first->isSuccess) << first->message.value_or(QString()).toStdString();
  // The reply names no address, so the one on the result is the host the sale was sent to.
  EXPECT_EQ(first->data->terminalIP, dejavoo.host());
  // The order counts: the status query for the reference comes first, then the one sale.
  EXPECT_EQ(sent(), (QStringList{*DejavooUtils::getStatusString(QStringLiteral("ORDER-2024-00017")),
                                 *DejavooUtils::getSaleString(request)}));

  // The terminal holds an approved transaction under the reference (the first answer was lost):
  // no second sale; that approval is the payment's, and the flow goes on with it.
  dejavoo.clearRequests();
  dejavoo.replyOnce(FakeDejavooTerminal::xml(dejavooApproved()));
  std::optional<PaymentProcessResult> again;
  QCoro::Task<> b = pay(again);
  // No clock step is needed here, because the pause comes only before a sale and none follows.
  ASSERT_TRUE(waitFor([&] { return again.has_value(); }));
  ASSERT_TRUE(again->isSuccess) << again->message.value_or(QString()).toStdString();
  ASSERT_TRUE(again->data);
  EXPECT_EQ(again->data->authCode, "AUTH42");
  // The single request is the status query.
  EXPECT_EQ(sent().size(), 1);
  EXPECT_TRUE(logged(u'[' + dejavoo.host() + QStringLiteral("] Duplicate: ***")));

  // A refusal of the sale carries the terminal's message.
  dejavoo.clearRequests();
  dejavoo.replyOnce(FakeDejavooTerminal::xml(dejavooRefused(QStringLiteral("Not found"))));
  dejavoo.replyOnce(FakeDejavooTerminal::xml(dejavooRefused(QStringLiteral("DECLINED"))));
  std::optional<PaymentProcessResult> declined;
  QCoro::Task<> c = pay(declined);
  ASSERT_TRUE(waitFor([&] { return clock.hasTimerDueIn(400); }));
  clock.advance(400);
  ASSERT_TRUE(waitFor([&] { return declined.has_value(); }));
  EXPECT_FALSE(declined->isSuccess);
  // The guest reads the same declined key as after a PAX decline.
  EXPECT_EQ(declined->message, CardSale::kDeclinedKey);
  expectNoCardDataLogged();
}

// The status query has 30 s: when it passes, no sale is sent, and the customer reads that the
// terminal was not reached (nothing was charged).
TEST_F(SecondaryScreenPaymentServiceTest, DejavooStatusQueryThatStallsStopsTheSale) {
  FakeClock clock;
  ScopedClock use(clock);
  FakeDejavooTerminal dejavoo;
  // The answer would allow a sale if it came in time, so only the time limit can stop it.
  dejavoo.replyOnce(FakeDejavooTerminal::xml(dejavooRefused(QStringLiteral("Not found"))).after(60000));
  std::optional<PaymentProcessResult> result;
  auto pay = [&]() -> QCoro::Task<> {
    result = co_await Service::makeCreditCardPayment(data(QStringLiteral("dejavoo"), dejavoo.host()), 3.0);
  };
  QCoro::Task<> running = pay();
  ASSERT_TRUE(dejavoo.waitForRequests(1));
  clock.advance(29999);
  // Gives a result that came too early the chance to show before the check; the same is done below
  // for a sale that must not follow.
  settle(50);
  EXPECT_FALSE(result.has_value());
  clock.advance(1);
  ASSERT_TRUE(waitFor([&] { return result.has_value(); }));
  EXPECT_FALSE(result->isSuccess);
  // This is the difference from the PAX stall, where the sale itself had been sent: here only the
  // query was, so the card cannot have been charged and paying again does no harm.
  EXPECT_FALSE(result->unconfirmed) << "no sale was sent";
  EXPECT_EQ(result->message, CardSale::kTerminalNotReachedKey);
  settle(100);
  EXPECT_EQ(dejavoo.requests().size(), 1) << "no sale after the status query ran out";
  EXPECT_TRUE(logged(QStringLiteral("Dejavoo status query unanswered, no sale sent: ")));
}

TEST_F(SecondaryScreenPaymentServiceTest, OtherTerminalTypesReachNoTerminal) {
  FakePaxTerminal pax;
  // The address belongs to a fake terminal that is listening, so its empty request list shows that
  // the type alone keeps the sale from being sent.
  for (const QString& type : {QStringLiteral("spin"), QStringLiteral(""), QStringLiteral("none")}) {
    SCOPED_TRACE(type.toStdString());
    const PaymentProcessResult r = run(Service::makeCreditCardPayment(data(type, pax.host()), 1.0));
    EXPECT_FALSE(r.isSuccess);
    EXPECT_EQ(r.message, "Credit card terminal have not setup in terminal setting");
  }
  EXPECT_TRUE(pax.requests().isEmpty());
}

// The record as the store server receives it: the route data's who and where, the reply's
// amounts and references, the signature handed in, and the two keys added at the end.
TEST_F(SecondaryScreenPaymentServiceTest, RecordingRetriesOnceThenRefetchesTheOrder) {
  // The first post is refused and the second accepted, which makes exactly two recordings for one
  // payment.
  server->replyOnce("POST", Service::kCreditCardPath, FakeReply::text(QStringLiteral("busy"), 500));
  server->replyOnce("POST", Service::kCreditCardPath, FakeReply::json(Json::object()));
  const SecondaryScreenPaymentData d = data(QStringLiteral("pax"), QStringLiteral("127.0.0.1"));
  EXPECT_TRUE(run(Service::completeCreditCardPayment(d, approvedResponse(), QStringLiteral("iVBORw0KGgoSIGNED"))));
  ASSERT_EQ(recordings().size(), 2);
  // The notification may arrive after the payment has returned, so it is waited for; settling
  // afterwards lets a second one show up in the count.
  ASSERT_TRUE(server->waitForRequests("POST", Service::kNotificationPath));
  settle();
  ASSERT_EQ(notifications().size(), 1);
  EXPECT_EQ(notifications()[0].json(), Json::parse(R"({"title":"REQUEST_TO_REFETCH_ORDER","description":null,)"
                                                   R"("playSound":false,"orderId":null,"posIDs":["pos-front"],)"
                                                   R"("notificationType":"REQUEST_TO_REFETCH_ORDER"})"));

  // The second post is the one the store accepted.
  const FakeRequest recorded = recordings()[1];
  EXPECT_EQ(recorded.header("pos_id"), "pos-front");
  const Json body = recorded.json();
  EXPECT_EQ(body["companyID"], "c-1");
  EXPECT_EQ(body["branchID"], "b-1");
  EXPECT_EQ(body["invoiceId"], "ORDER-2024-00017-b3f9");
  // The one staff id of the payment data fills both this field and serverID.
  EXPECT_EQ(body["staffId"], 31);
  EXPECT_EQ(body["serverID"], 31);
  EXPECT_EQ(body["tableName"], "T7");
  EXPECT_EQ(body["guestNum"], 2);
  // Sale, total and tip come from the terminal's reply, whereas the tax of 1.5 below is the
  // order's.
  EXPECT_EQ(body["saleAmount"], 23.75);
  EXPECT_EQ(body["totalAmount"], 26.75);
  EXPECT_EQ(body["tipAmount"], 3.0);
  EXPECT_EQ(body["taxAmount"], 1.5);
  EXPECT_EQ(body["authCode"], "AUTH42");
  EXPECT_EQ(body["status"], "Approved");
  EXPECT_EQ(body["statusID"], 5);
  EXPECT_EQ(body["isBatchClosed"], false);
  EXPECT_EQ(body["signature"], "iVBORw0KGgoSIGNED");
  EXPECT_EQ(body["creditTerminalType"], "pax");
  EXPECT_EQ(body["posName"], "Front");
  EXPECT_EQ(body["terminalIP"], "0.0.0.0");  // the reply named none
  EXPECT_EQ(body["creditCardSurchargeCharge"], 0.75);
  EXPECT_EQ(body["refNum"], "12");
  EXPECT_EQ(body["POSReferenceNumber"], "ORDER-2024-00017");
  EXPECT_EQ(body["RefNum"], "12");
  // The JSON object keeps the order in which keys were added, so this shows that RefNum comes
  // last. It is a key of its own beside refNum, since JSON names are case-sensitive, and both hold
  // 12.
  EXPECT_EQ(std::prev(body.end()).key(), "RefNum");

  EXPECT_TRUE(logged(QStringLiteral("createCreditCardTransaction retry")));
  EXPECT_TRUE(logged(QStringLiteral("complete credit card payment true")));
  EXPECT_TRUE(logged(QStringLiteral("credit card transaction CreditCardTransaction(")));
  expectNoCardDataLogged();
}

TEST_F(SecondaryScreenPaymentServiceTest, RecordingRefusedTwiceIsReportedAndNothingIsRefetched) {
  // A standing answer, unlike replyOnce(), so the retry meets the same refusal; two posts in all
  // show that there is no third attempt.
  server->reply("POST", Service::kCreditCardPath, FakeReply::text(QStringLiteral("busy"), 500));
  SecondaryScreenPaymentData d = data(QStringLiteral("pax"), QStringLiteral("127.0.0.1"));
  d.requireCCSurcharge = false;
  EXPECT_FALSE(run(Service::completeCreditCardPayment(d, approvedResponse())));
  ASSERT_EQ(recordings().size(), 2);
  // The payment data still holds a surcharge of 0.75, but it is recorded as 0 when the store does
  // not ask for one.
  EXPECT_EQ(recordings()[0].json()["creditCardSurchargeCharge"], 0.0);
  EXPECT_TRUE(logged(QStringLiteral("createCreditCardTransaction retry")));
  EXPECT_TRUE(logged(QStringLiteral("complete credit card payment false")));
  // Reported on the store server's error log with the references to find it by.
  ASSERT_TRUE(server->waitForRequests("POST", "/api/log/error"));
  // The guest has paid but the store has no record, so the line has to carry order id, reference
  // and transaction number, and still no card data.
  EXPECT_TRUE(logged(QStringLiteral("approved card sale not recorded - orderId: ORDER-2024-00017-b3f9, reference: "
                                    "ORDER-2024-00017, transaction: 12")));
  // The absence of a notification means something only after a late one has had time to arrive.
  settle();
  EXPECT_TRUE(notifications().isEmpty());
  expectNoCardDataLogged();
}

TEST_F(SecondaryScreenPaymentServiceTest, CancelAsksTheTerminalThatOwnsThePayment) {
  // The cancel travels as a notification through the store server, addressed to the till named in
  // posId.
  run(Service::cancelPayment(data(QStringLiteral("pax"), QStringLiteral("127.0.0.1"))));
  ASSERT_EQ(notifications().size(), 1);
  EXPECT_EQ(notifications()[0].json()["notificationType"], "REQUEST_TO_CANCEL_CURRENT_PAYMENT");
  EXPECT_EQ(notifications()[0].json()["posIDs"], Json::array({"pos-front"}));
}

TEST_F(SecondaryScreenPaymentServiceTest, StoreAddressThatIsNotAnIpAddressSendsNothing) {
  SecondaryScreenPaymentData d = data(QStringLiteral("pax"), QStringLiteral("127.0.0.1"));
  // The last part, 888, is above 255, so this looks like an IPv4 address but is none. Recording
  // then returns false instead of throwing, and cancelling and logging end without a request.
  d.serverIp = QStringLiteral("192.168.1.888");
  EXPECT_FALSE(run(Service::createCreditCardTransaction(d, approvedResponse())));
  run(Service::cancelPayment(d));
  SecondaryScreenLogService::info(d, QStringLiteral("nowhere"));
  settle();
  EXPECT_TRUE(server->requests().isEmpty());
}

}  // namespace
