// Gift-card voids: the day rule, the rights asked, the order of the voids and the first failure.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_pages_test_support.h"
#include "ui/shared_widgets/dialogs/delete_reason_view.h"

#include <QSet>

#include <atomic>
#include <chrono>
#include <thread>

#include "services/store/payment/kept_writes.h"

namespace {

// A card terminal that voids every reference but the refused ones, and writes each try into the
// shared list of what happened.
class LoggingTerminal : public CardTerminalClient {
 public:
  // The mutex and the list are shared with the test, so terminal tries fall in one sequence with
  // the store server's and the cloud's entries and their order can be compared.
  LoggingTerminal(std::shared_ptr<std::mutex> m, std::shared_ptr<QStringList> log) : _m(std::move(m)), _log(std::move(log)) {}
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest request) override {
    // The test expects "terminal R1", so this field has to carry the payment's POSReferenceNumber
    // and not its RefNum, "T-R1".
    const QString ref = request.ecrRefNum.value_or(QString());
    {
      // The try is written down before the refusal is decided, so a declined card still shows up
      // in the steps. The inner block frees the mutex before the coroutine returns.
      std::lock_guard lock(*_m);
      _log->append("terminal " + ref);
    }
    if (refused.contains(ref)) co_return PaymentResult::failure("declined");
    co_return PaymentResult::success(std::make_shared<PaymentResponse>());
  }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  // Holds references such as "R1". It is read without a lock, so change it only while no void is
  // running.
  QStringList refused;

 private:
  std::shared_ptr<std::mutex> _m;
  std::shared_ptr<QStringList> _log;
};

// The amounts agree: 10 cash plus 20 and 10 by card make 40, as do the two lines of 25 and 15. The
// references R1 and R2 tie the card payments to the transactions the store server lists, and the
// id co-v is part of the routes the tests register.
Json _paidGiftCardOrder(const QString& created, const char* createdBy) {
  return Json{{"id", "co-v"}, {"cardOrderType", "gift card"}, {"createdBy", createdBy}, {"orderStatus", "paid"},
              {"created", created.toStdString()}, {"subtotalAmount", 40.0}, {"totalAmount", 40.0},
              {"paymentList", Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 10.0}},
                                           Json{{"paymentType", "credit"}, {"paidAmount", 20.0}, {"cardNumber", "1111"},
                                                {"posReferenceNumber", "R1"}},
                                           Json{{"paymentType", "credit"}, {"paidAmount", 10.0}, {"cardNumber", "2222"},
                                                {"posReferenceNumber", "R2"}}})},
              {"detailsList", Json::array({Json{{"id", "x1"}, {"cardNumber", "6001"}, {"displayedCardNumber", "6001"},
                                                {"quantity", 1}, {"subtotalAmount", 25.0}, {"totalAmount", 25.0}},
                                           Json{{"id", "x2"}, {"cardNumber", "6002"}, {"displayedCardNumber", "6002"},
                                                {"quantity", 1}, {"subtotalAmount", 15.0}, {"totalAmount", 15.0}}})}};
}

}  // namespace

TEST(GiftCardVoidRules, TheDayRuleAndTheRightsAsked) {
  // With a fixed time of 9:00 on March 5, 23 hours ago is 10:00 on March 4. That is allowed
  // although the date differs, so the rule counts hours and not calendar days.
  const DateTime now = DateTime::fromFields(2026, 3, 5, 9, 0);
  const auto order = [](std::optional<DateTime> created, const char* by) {
    CardOrder o;
    o.created = created;
    o.createdBy = by;
    return o;
  };
  const struct {
    const char* name;
    // The limit itself is outside: exactly 24 hours is refused. A card order without a creation
    // time cannot be shown to be recent and is refused too.
    std::optional<DateTime> created;
    bool allowed;
  } days[] = {{"23 hours ago, the calendar day before", now.addSeconds(-23 * 3600), true},
              {"25 hours ago", now.addSeconds(-25 * 3600), false},
              {"exactly 24 hours ago", now.addSeconds(-24 * 3600), false},
              {"no creation time", std::nullopt, false}};
  for (const auto& row : days) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(CardOrderGiftCardHistoryPage::canVoid(order(row.created, "Robin"), now), row.allowed);
  }
  Staff robin;
  // The creator is recognised by comparing this nickname with createdBy.
  robin.nickName = "Robin";
  using P = StaffPermission;
  // List equality includes the order, so these checks also fix that fullAccessOrder comes before
  // voidOrders.
  EXPECT_EQ(CardOrderGiftCardHistoryPage::voidRights(order(now, "Robin"), robin), (QList<P>{P::voidOrders}));
  EXPECT_EQ(CardOrderGiftCardHistoryPage::voidRights(order(now, "Casey"), robin),
            (QList<P>{P::fullAccessOrder, P::voidOrders}));
  // With nobody signed in, no one can be the creator, so the rights are those for another person's
  // card order.
  EXPECT_EQ(CardOrderGiftCardHistoryPage::voidRights(order(now, "Robin"), std::nullopt),
            (QList<P>{P::fullAccessOrder, P::voidOrders}));
}

// A void by taps against a stateful card-order fake: the cloud balances first, each card payment
// next, the card order on the store server last. A failure injected at each step in turn stops
// what follows (a card that stays charged keeps the card order as it was), says what was done,
// and the card order is released.
TEST_F(CardOrderPagesTest, AVoidGoesInItsOrderAndStopsAtTheFirstFailure) {
  // The id 509 comes back as the issuer in the cloud's entries. Robin has no full-access right, so
  // the void goes through without a passcode just because Robin created the card order.
  ASSERT_TRUE(openSignedIn(_staff(509, "Robin", {"giftCardSell", "voidOrders"})));
  // This leaves an hour of the allowed day. The eight voids below move the clock on by 6 seconds
  // after each, 48 in all, so the card order does not grow too old on the way.
  const QString created = Clock::instance().now().addSeconds(-23 * 3600).toIso();
  auto m = std::make_shared<std::mutex>();
  auto log = std::make_shared<QStringList>();
  const auto note = [m, log](const QString& what) {
    std::lock_guard lock(*m);
    log->append(what);
  };
  // Returns a copy taken under the lock, so the test can compare it while the fakes go on writing.
  const auto events = [m, log] {
    std::lock_guard lock(*m);
    return *log;
  };
  auto terminal = std::make_shared<LoggingTerminal>(m, log);
  // The override ignores which terminal type is asked for and hands out the same fake each time.
  // It stays in force until it is replaced, hence the reset at the end of the test.
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) -> std::shared_ptr<CardTerminalClient> { return terminal; });
  const auto card = [](const char* ref, const char* number, double amount) {
    return Json{{"POSReferenceNumber", ref}, {"cardNum", number}, {"totalAmount", amount}, {"terminalIP", "127.0.0.1"},
                {"terminalPort", "10009"}, {"creditTerminalType", "dejavoo"}, {"RefNum", std::string("T-") + ref}};
  };
  Json state = _paidGiftCardOrder(created, "Robin");
  // Switches for the cloud's reversal, the card-order lock and the store server's void; the loops
  // below set them before a void starts.
  bool cloudTakes = true, lockTakes = true, voidTakes = true;
  // The history keeps answering with a paid card order even after `state` has turned to void, so
  // there is a row to press again for the next case.
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({_paidGiftCardOrder(created, "Robin")})));
  std::mutex stateLock;  // the fake's card order, changed on the server's thread
  QSet<std::string> cardsRecordedVoid;  // the card payments the store server has voided
  server->handle("GET", "/api/creditcard/transactions/card-order/co-v", [&, card](const FakeRequest&) {
    note("cards");
    Json list = Json::array({card("R1", "1111", 20.0), card("R2", "2222", 10.0)});
    std::lock_guard lock(stateLock);
    // The status follows what was recorded: after R1 alone is recorded, R1 reads "Void" and R2
    // "Approved". A repeated void learns from this which cards it can leave out.
    for (Json& one : list)
      one["status"] = cardsRecordedVoid.contains(one["POSReferenceNumber"].get<std::string>()) ? "Void" : "Approved";
    return FakeReply::json(list);
  });
  server->handle("POST", "/v2/creditcard/void", [&, card](const FakeRequest& r) {
    const std::string ref = r.json()["transactionID"].get<std::string>();
    {
      std::lock_guard lock(stateLock);
      // Recorded here and not in the terminal fake: a card counts as voided once the store server
      // has been told, which comes after the terminal's approval.
      cardsRecordedVoid.insert(ref);
    }
    note(QString("record %1 by %2").arg(QString::fromStdString(ref), QString::fromStdString(r.json()["staff"].get<std::string>())));
    return FakeReply::json(card(ref.c_str(), ref == "R1" ? "1111" : "2222", 0));
  });
  server->handle("GET", "/api/cardorder/lock/co-v", [&](const FakeRequest&) {
    // Noted before the answer is chosen, so a refused lock is still one of the steps.
    note("lock");
    std::lock_guard lock(stateLock);
    return lockTakes ? FakeReply::json(state) : FakeReply::text("locked elsewhere", 400);
  });
  server->handle("POST", "/api/cardorder/void", [&](const FakeRequest& r) {
    note("void by " + r.query("void_by").value_or("") + ": " + r.query("void_reason").value_or(""));
    std::lock_guard lock(stateLock);
    // The refusal comes before the status changes, so the card order stays paid, though the try is
    // already in the log.
    if (!voidTakes) return FakeReply::text("refused", 500);
    state["orderStatus"] = "void";
    return FakeReply::empty(200);
  });
  // Reads of the card order are not noted, nor is the print call below, so the expected steps do
  // not depend on how often they happen.
  server->handle("GET", "/api/cardorder", [&](const FakeRequest&) {
    std::lock_guard lock(stateLock);
    return FakeReply::json(state);
  });
  server->handle("POST", "/api/cardorder/unlock", [&](const FakeRequest&) {
    note("unlock");
    return FakeReply::empty(200);
  });
  server->reply("POST", "/v2/order/print", FakeReply::empty(200));
  cloud->handle("PUT", "/api/v1/gift-cards/adjust-multi", [&](const FakeRequest& r) {
    const Json list = r.json();
    QStringList cards;
    // Builds number:tranType:amount:issuer for each card, so the line of 25 on card 6001 issued by
    // staff 509 gives "6001:5:25:509".
    for (const Json& t : list)
      cards.append(QString("%1:%2:%3:%4").arg(QString::fromStdString(t["cardNumber"].get<std::string>()))
                       .arg(t["tranType"].get<qint64>()).arg(t["amt"].get<double>()).arg(t["issueBy"].get<qint64>()));
    note("cloud " + cards.join(","));
    // The refusal lies in the body's code, 9 instead of 0, so the caller has to look at the code
    // to notice it.
    return cloudTakes ? FakeReply::json(Json{{"code", 0}}) : FakeReply::json(Json{{"code", 9}, {"message", "no"}});
  });

  // Both cards go in a single request, each with the amount of its own line, so they are reversed
  // together or not at all.
  const QString reversal = "cloud 6001:5:25:509,6002:5:15:509";
  const struct {
    const char* name;
    bool cloud, lock, voids;
    QStringList refused;
    // The complete log in order. A cloud refusal ends it after one entry, with no unlock. A
    // declined card skips the lock and any later card but still ends in "unlock", and so does a
    // refused lock.
    QStringList steps;
    // Part of the alert's text. For a stopped void it includes what was already done: if R2 is
    // declined, the reversed balances and card 1111.
    QString failure;  // empty: none
    bool voided;
  } rows[] = {
      {"every step passes", true, true, true, {},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock",
        "void by Robin: Customer changed mind", "unlock"},
       "", true},
      {"the cloud refuses the reversal: nothing else", false, true, true, {}, {reversal}, i18n("cardOrderPage.giftCardVoidFailed"), false},
      {"the first card stays charged", true, true, true, {"R1"}, {reversal, "cards", "terminal R1", "unlock"},
       i18n("cardOrderPage.voidStopped", {{"done", i18n("cardOrderPage.balancesReversed")}}), false},
      {"the second card stays charged", true, true, true, {"R2"},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "unlock"},
       i18n("cardOrderPage.voidStopped",
            {{"done", i18n("cardOrderPage.balancesReversed") + "; " + i18n("cardOrderPage.cardsVoided", {{"cards", "1111"}})}}),
       false},
      {"the card order cannot be locked", true, false, true, {},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock", "unlock"},
       i18n("alert.voidError"), false},
      {"the store server refuses the void", true, true, false, {},
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock",
        "void by Robin: Customer changed mind", "unlock"},
       i18n("alert.voidError"), false},
  };
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  // Fetched once and used for all voids below, since the page stays open underneath the dialogs.
  auto* page = top<CardOrderGiftCardPage>();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Each row voids a card order as freshly paid: no card of it reversed or voided before.
    ASSERT_TRUE(KeptWrites(CardOrderGiftCardHistoryPage::kReversedCardsFile).remove("co-v"));
    {
      // The handlers read this state on another thread, so the reset is made under their lock and
      // before the void is started.
      std::lock_guard lock(stateLock);
      cardsRecordedVoid.clear();
      state = _paidGiftCardOrder(created, "Robin");
      cloudTakes = row.cloud;
      lockTakes = row.lock;
      voidTakes = row.voids;
    }
    terminal->refused = row.refused;
    {
      std::lock_guard lock(*m);
      // Entries left from the row before would satisfy the wait on the number of steps too early.
      log->clear();
    }
    ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }));
    press(page, "CardOrderHistoryRow0");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }));
    press(topDialog()->widget(), "CardOrderPreviewVoid");
    ASSERT_TRUE(waitFor([&] { return dialogOf<DeleteReasonView>() != nullptr; })) << "the creator needs no passcode";
    // No reason is typed; the view's preset one is sent, which is why the steps say "Customer
    // changed mind".
    tap(dialogOf<DeleteReasonView>(), "DeleteReasonViewOk");
    // Waiting for the count alone would miss a step too many, so the pause after it gives a late
    // one time to arrive before the whole list is compared.
    ASSERT_TRUE(waitFor([&] { return events().size() >= row.steps.size(); })) << events().join(" | ").toStdString();
    settle(200);
    EXPECT_EQ(events(), row.steps);
    {
      std::lock_guard lock(stateLock);
      EXPECT_EQ(state["orderStatus"] == "void", row.voided);
    }
    if (!row.failure.isEmpty()) {
      // The alert may appear after the last noted step, so it is waited for.
      EXPECT_TRUE(waitFor([&] {
        for (const QString& a : alerts("FailedAlert"))
          if (a.contains(row.failure)) return true;
        return false;
      })) << alerts("FailedAlert").join(" | ").toStdString();
    }
    if (!row.refused.isEmpty()) {
      // Staff know a card by its number, so the alert has to show 1111 for R1 and 2222 for R2
      // rather than the reference.
      EXPECT_TRUE(alerts("FailedAlert").join("|").contains(row.refused.first() == "R1" ? "1111" : "2222"))
          << "the card that stays charged is named";
    }
    if (row.voided) {
      EXPECT_TRUE(alerts("FailedAlert").isEmpty()) << alerts("FailedAlert").join(" | ").toStdString();
    }
    // While the overlay blocks input, the next row's presses would not get through.
    ASSERT_TRUE(waitFor([&] { return OverlayHost::current() && !OverlayHost::current()->blocksInput(); }))
        << "the overlay is gone";
    // The alerts run out before the next row.
    advance(6000);
    pump();
  }

  // The card order's own void fails after the cards' value was taken back and the card payments
  // voided; staff void again. The cloud takes no card's value a second time, and no card payment
  // goes to the terminal again: only the card order is voided.
  ASSERT_TRUE(KeptWrites(CardOrderGiftCardHistoryPage::kReversedCardsFile).remove("co-v"));
  {
    std::lock_guard lock(stateLock);
    // Cleared once, ahead of both attempts and not between them: the second has to find what the
    // first one left behind.
    cardsRecordedVoid.clear();
    state = _paidGiftCardOrder(created, "Robin");
  }
  terminal->refused = {};
  cloudTakes = true;
  lockTakes = true;
  // The first attempt is refused at the card order's own void. In the second, the kept record of
  // reversed cards does away with the cloud step, and the "Void" statuses do away with the
  // terminal and record steps. The cards are still read, since that is where the statuses come
  // from.
  const QList<std::pair<bool, QStringList>> attempts = {
      {false,
       {reversal, "cards", "terminal R1", "record R1 by Robin", "terminal R2", "record R2 by Robin", "lock",
        "void by Robin: Customer changed mind", "unlock"}},
      {true, {"cards", "lock", "void by Robin: Customer changed mind", "unlock"}},
  };
  for (const auto& attempt : attempts) {
    const bool takes = attempt.first;
    const QStringList& steps = attempt.second;
    SCOPED_TRACE(takes ? "the void again" : "the first void");
    voidTakes = takes;
    {
      std::lock_guard lock(*m);
      // Just the log is emptied here; the recorded card voids and the kept reversal stay for the
      // second attempt.
      log->clear();
    }
    ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }));
    press(page, "CardOrderHistoryRow0");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }));
    press(topDialog()->widget(), "CardOrderPreviewVoid");
    ASSERT_TRUE(waitFor([&] { return dialogOf<DeleteReasonView>() != nullptr; }));
    tap(dialogOf<DeleteReasonView>(), "DeleteReasonViewOk");
    ASSERT_TRUE(waitFor([&] { return events().size() >= steps.size(); })) << events().join(" | ").toStdString();
    settle(200);
    EXPECT_EQ(events(), steps);
    ASSERT_TRUE(waitFor([&] { return OverlayHost::current() && !OverlayHost::current()->blocksInput(); }));
    advance(6000);
    pump();
  }
  {
    std::lock_guard lock(stateLock);
    EXPECT_EQ(state["orderStatus"], "void");
  }
  // The entry has to outlive a failed void, to keep the cloud from being asked twice, and goes
  // once the card order is voided.
  EXPECT_FALSE(KeptWrites(CardOrderGiftCardHistoryPage::kReversedCardsFile).contains("co-v")) << "done with";
  PaymentTerminalApi::setDriverOverrideForTesting({});
}

// Staff leave the page while the cloud still holds its answer to the card order's void: the void
// goes on to its end, the card order is released and the mask goes, and what moved is told on the
// root navigator.
TEST_F(CardOrderPagesTest, AVoidWhosePageWentStillReleasesTheCardOrderAndTellsTheOutcome) {
  ASSERT_TRUE(openSignedIn(_staff(511, "Robin", {"giftCardSell", "voidOrders"})));
  const QString created = Clock::instance().now().addSeconds(-3600).toIso();
  Json paid = _paidGiftCardOrder(created, "Robin");
  // Paid in cash alone, so no terminal takes part and the cloud's answer is the one thing the void
  // waits for.
  paid["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 40.0}}});
  std::mutex stateLock;
  Json state = paid;
  // Set by the test and read on the cloud fake's thread, hence atomic.
  std::atomic<bool> cloudAnswers{false};
  std::atomic<int> unlocks{0};
  ASSERT_TRUE(KeptWrites(CardOrderGiftCardHistoryPage::kReversedCardsFile).remove("co-v"));
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({paid})));
  server->reply("GET", "/api/creditcard/transactions/card-order/co-v", FakeReply::json(Json::array()));
  server->handle("GET", "/api/cardorder/lock/co-v", [&](const FakeRequest&) {
    std::lock_guard lock(stateLock);
    return FakeReply::json(state);
  });
  server->handle("POST", "/api/cardorder/void", [&](const FakeRequest&) {
    std::lock_guard lock(stateLock);
    state["orderStatus"] = "void";
    return FakeReply::empty(200);
  });
  server->handle("GET", "/api/cardorder", [&](const FakeRequest&) {
    std::lock_guard lock(stateLock);
    return FakeReply::json(state);
  });
  server->handle("POST", "/api/cardorder/unlock", [&](const FakeRequest&) {
    ++unlocks;
    return FakeReply::empty(200);
  });
  server->reply("POST", "/v2/order/print", FakeReply::empty(200));
  cloud->handle("PUT", "/api/v1/gift-cards/adjust-multi", [&](const FakeRequest&) {
    // The cloud holds its answer until the page is gone (on the fake's own thread).
    for (int i = 0; i < 2000 && !cloudAnswers; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return FakeReply::json(Json{{"code", 0}});
  });

  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }));
  press(page, "CardOrderHistoryRow0");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }));
  press(topDialog()->widget(), "CardOrderPreviewVoid");
  ASSERT_TRUE(waitFor([&] { return dialogOf<DeleteReasonView>() != nullptr; }));
  tap(dialogOf<DeleteReasonView>(), "DeleteReasonViewOk");
  // A request at the cloud means the void is under way and held there; leaving the page sooner
  // could happen before it had begun.
  ASSERT_TRUE(waitFor([&] { return !cloud->requests().isEmpty(); }, 15000));

  // Takes the page away along with what lies above it, so `page` must not be used from here on.
  nav()->popUntil([](Route* r) { return r->name() == "MainRoute"; });
  ASSERT_TRUE(waitFor([&] { return top<CardOrderGiftCardPage>() == nullptr; }));
  // Released after the page is seen to be gone, so every later step of the void runs without it.
  cloudAnswers = true;
  // Unlocking is the last call of a void, so once it is counted the status below can be read
  // without another wait.
  ASSERT_TRUE(waitFor([&] { return unlocks.load() == 1; }, 20000)) << "the card order is released";
  {
    std::lock_guard lock(stateLock);
    EXPECT_EQ(state["orderStatus"], "void") << "the void went on to its end";
  }
  ASSERT_TRUE(waitFor([&] { return OverlayHost::current() && !OverlayHost::current()->blocksInput(); }, 20000))
      << "the mask is gone";
  // Clearing the kept reversal is also part of the void's end and must not depend on the page.
  EXPECT_FALSE(KeptWrites(CardOrderGiftCardHistoryPage::kReversedCardsFile).contains("co-v"));
}

// The 24-hour rule on the program's clock: a card order offered for voiding a second before its
// day ends is refused when Void is pressed after it; another staff member's card order asks for
// a passcode with the full-access right, and closing it sends nothing.
TEST_F(CardOrderPagesTest, AVoidIsRefusedAfter24HoursAndAnotherCreatorsNeedsAPasscode) {
  ASSERT_TRUE(openSignedIn(_staff(510, "Robin", {"giftCardSell", "voidOrders"})));
  // Created 86,399 seconds ago, which leaves one second of the allowed day.
  const QString almostDay = Clock::instance().now().addSeconds(-24 * 3600 + 1).toIso();
  const QString recent = Clock::instance().now().addSeconds(-3600).toIso();
  Json first = _paidGiftCardOrder(almostDay, "Robin");
  Json second = _paidGiftCardOrder(recent, "Casey");
  // A second id lets the two rows be told apart; Casey as creator is what brings in the
  // full-access right.
  second["id"] = "co-w";
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({first, second})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  // Waiting for the second row makes sure that both card orders are loaded before the rows are
  // read.
  ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow1") != nullptr; }));
  auto* history = page->findChild<CardOrderGiftCardHistoryPage*>();
  ASSERT_NE(history, nullptr);
  // The position is looked up because the page may sort the rows its own way; with two rows, the
  // other one is 1 - older.
  const int older = history->rows().first()->id == QString("co-v") ? 0 : 1;

  press(page, "CardOrderHistoryRow" + QString::number(older));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }))
      << "still within its day when the preview opens";
  // Two seconds use up the one that was left, so the age is now past 24 hours while the preview
  // still offers its button. The rule therefore has to be checked again at the press.
  advance(2000);
  press(topDialog()->widget(), "CardOrderPreviewVoid");
  ASSERT_TRUE(waitFor([&] { return alerts("InfoAlert").contains(i18n("cardOrderPage.todayVoidOnly")); }));
  EXPECT_EQ(dialogOf<TextInputDialog>(), nullptr);
  // The cloud reversal is the first step of a void, so no such request means that nothing was
  // started.
  EXPECT_TRUE(cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").isEmpty());
  // Lets the alert run out before the second card order is tried.
  advance(6000);

  press(page, "CardOrderHistoryRow" + QString::number(1 - older));
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewVoid"); }));
  press(topDialog()->widget(), "CardOrderPreviewVoid");
  // Robin holds voidOrders but not fullAccessOrder, and a card order created by Casey asks for
  // both.
  ASSERT_TRUE(waitFor([&] { return dialogOf<PosStaffPasscode>() != nullptr; })) << "Robin lacks the full-access right";
  // Closes the passcode dialog without an entry, as staff do when they give up.
  nav()->pop();
  // Something that should not happen cannot be waited for, so this pause gives a wrongly started
  // void time to show itself.
  settle(200);
  EXPECT_EQ(dialogOf<TextInputDialog>(), nullptr);
  EXPECT_TRUE(cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").isEmpty());
  advance(6000);
}
