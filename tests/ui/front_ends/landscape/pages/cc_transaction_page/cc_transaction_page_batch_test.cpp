// Batch closes from the card transaction page, after a failed tip adjust and without the terminals.
#include "ui/front_ends/landscape/pages/cc_transaction_page/cc_transaction_page_test_support.h"

// The whole end of a card day at fake PAX terminals, a cashier signed in and the manager
// approving: one tip adjustment is refused, so the batch close asks whether to go on; "No"
// leaves the batch open, "Yes" settles both terminals (the store says "follow"), records the
// batch under the manager who approved it, shows the summary and prints the batch receipt.
TEST_F(CcTransactionPageTest, ABatchCloseAfterAFailedTipAdjustAsksFirstThenSettlesAndPrints) {
  FakePaxTerminal a, b;
  const QByteArray refused = FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"});
  const QByteArray batched = FakePaxTerminal::frame({"0", "B01", "1.28", "000000", "BATCH OK"});
  a.replyOnce(refused);
  a.replyOnce(refused);
  a.reply(batched);
  b.reply(batched);
  usePrinters();
  Json first = _cardRow("P1", "201", 4.0, "Manager", "Pending Adjust");
  first["terminalIP"] = a.host().toStdString();
  Json second = _cardRow("P2", "202", 0, "Manager");
  second["terminalIP"] = b.host().toStdString();
  second["cardType"] = "MASTERCARD";
  rows = Json::array({first, second});
  server->reply("POST", "/api/creditcard/tip/mark-adjusted", FakeReply::json(true));
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "follow";
  for (Json& staff : store["staffs"])
    for (Json& entry : staff["permissionsList"])
      if (entry["staffType"]["name"] == "Cashier") entry["staffType"]["viewAllTransactions"] = true;
  openPage("3456", store);

  for (bool goOn : {false, true}) {
    SCOPED_TRACE(goOn ? "yes" : "no");
    press("batch");
    enterPasscode("1234");
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      return dialogOf<ConfirmDialog>() != nullptr;
    }));
    EXPECT_EQ(confirmMessage(), i18n("ccTransactionPage.sureBatchClose"));
    ASSERT_TRUE(answer(true));
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      return dialogOf<ConfirmDialog>() != nullptr;
    }, 10000));
    EXPECT_EQ(confirmMessage(), i18n("continueBatchClose"));
    ASSERT_TRUE(answer(goOn));
    if (!goOn) {
      settle(200);
      EXPECT_TRUE(server->requests("POST", "/api/creditcard/batch").isEmpty()) << "the batch stays open";
      EXPECT_TRUE(report.received().isEmpty()) << "no summary is printed";
    }
  }
  // After the MagTek captures' pause, each terminal settles.
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    return !server->requests("POST", "/api/creditcard/batch").isEmpty();
  }, 10000));
  const FakeRequest told = server->requests("POST", "/api/creditcard/batch").first();
  EXPECT_EQ(told.query("staff").value_or(""), "Manager") << "the approver, not the cashier signed in";
  EXPECT_EQ(signedIn()->nickName, "Casey");
  EXPECT_EQ(told.json().size(), 2u) << "both terminals settled";
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<BatchSummaryView>() != nullptr;
  }));
  screenshot(window.get(), "cc_transaction_batch_summary");
  auto* summary = dialogOf<BatchSummaryView>();
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-0-0")->text(), "VISA");
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-1-0")->text(), "MASTERCARD");
  ASSERT_TRUE(printed(report));
  const QString receipt = textAt(report);
  EXPECT_TRUE(receipt.contains("VISA")) << receipt.toStdString();
  EXPECT_TRUE(receipt.contains("Manager")) << receipt.toStdString();
  const int fetched = int(server->requests("GET", kUnbatchedPath).size());
  tap(summary, "BatchSummaryClose");
  ASSERT_TRUE(waitFor([&] { return int(server->requests("GET", kUnbatchedPath).size()) > fetched; }))
      << "the open transactions are loaded again";
}

// With the store's default, the batch close asks no terminal to settle; a tip adjustment with
// nothing refused says so.
TEST_F(CcTransactionPageTest, TipAdjustAndABatchCloseWithoutTheTerminals) {
  FakePaxTerminal a;
  a.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinters();
  Json first = _cardRow("P1", "201", 4.0, "Manager", "Pending Adjust");
  first["terminalIP"] = a.host().toStdString();
  rows = Json::array({first});
  server->reply("POST", "/api/creditcard/tip/mark-adjusted", FakeReply::json(true));
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "none";
  openPage("1234", store);
  press("tipAdjust");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.tipAdjustSuccess"));
  }, 10000));
  EXPECT_EQ(server->requests("POST", "/api/creditcard/tip/mark-adjusted").size(), 1);
  // The store server now holds the tip as adjusted.
  first["status"] = "Tip Adjust";
  rows = Json::array({first});
  server->reply("GET", kUnbatchedPath, FakeReply::json(rows));
  const qsizetype frames = a.requests().size();
  press("batch");
  ASSERT_TRUE(answer(true));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    return dialogOf<BatchSummaryView>() != nullptr;
  }, 10000));
  EXPECT_EQ(a.requests().size(), frames) << "no terminal is asked to settle";
  EXPECT_EQ(server->requests("POST", "/api/creditcard/batch").first().json().size(), 1u);
  tap(dialogOf<BatchSummaryView>(), "BatchSummaryClose");
  settle(100);
}

// A second tap on Batch, before the question and while the store records the close, asks
// nothing more and closes the batch once.
TEST_F(CcTransactionPageTest, TapsWhileABatchCloseIsUnderWayCloseTheBatchOnce) {
  usePrinters();
  Json first = _cardRow("P1", "201", 4.0, "Manager", "Tip Adjust");
  rows = Json::array({first});
  server->reply("POST", "/api/creditcard/batch", FakeReply::json(true).after(1000));
  server->reply("GET", "/api/report/last-closeout-time", FakeReply::text("2026-05-14T06:00:00"));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "none";
  openPage("1234", store);
  press("batch");
  press("batch");
  spawn(body()->action()->batchClose(), body()->action());  // a tap that beat the button's wait
  pump();
  int questions = 0;
  for (Route* r : nav()->stack()) questions += qobject_cast<ConfirmDialog*>(r->widget()) != nullptr;
  EXPECT_EQ(questions, 1) << "one question for one intent";
  ASSERT_TRUE(answer(true));
  // The pauses of the close run out on the program's clock; each turn gives the store's answers
  // real time first, so that moving the clock on never runs out a request's deadline.
  ASSERT_TRUE(waitFor([&] {
    settle(20);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    return !server->requests("POST", "/api/creditcard/batch").isEmpty();
  }, 10000));
  EXPECT_FALSE(body()->action()->findChild<QPushButton*>("CcTransactionAction-batch")->isEnabled())
      << "the button waits for the store's answer";
  press("batch");
  spawn(body()->action()->batchClose(), body()->action());
  pump();
  EXPECT_EQ(dialogOf<ConfirmDialog>(), nullptr) << "no question while the close is recorded";
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<BatchSummaryView>() != nullptr;
  }, 10000));
  settle(300);
  EXPECT_EQ(server->requests("POST", "/api/creditcard/batch").size(), 1) << "one batch close";
  tap(dialogOf<BatchSummaryView>(), "BatchSummaryClose");
  settle(100);
}

// Every button of the panel runs through one guarded action: a second tap on the same button, or
// a tap on another, while a void or a tip adjustment is on its way asks the store once and opens
// no second question.
TEST_F(CcTransactionPageTest, EachActionRunsOnceAndBlocksTheOthersMeanwhile) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinters();
  Json first = _cardRow("V1", "501", 4.0, "Manager");
  Json second = _cardRow("V3", "503", 4.0, "Manager");
  Json pending = _cardRow("V2", "502", 4.0, "Manager", "Pending Adjust");
  for (Json* row : {&first, &second, &pending}) (*row)["terminalIP"] = pax.host().toStdString();
  rows = Json::array({first, second, pending});
  // The store answers a void with the voided transaction.
  Json voided = first;
  voided["status"] = "Void";
  server->reply("POST", "/v2/creditcard/void", FakeReply::json(voided).after(400));
  server->reply("POST", "/api/creditcard/tip/mark-adjusted", FakeReply::json(true).after(400));
  openPage("1234");
  using B = CcTransactionAction::ActionButton;
  const struct {
    const char* name;
    const char* row;
    B first;
    B second;
    const char* path;
    bool asks;  // the action asks a question first
  } cases[] = {
      {"void twice", "V1", B::delete_, B::delete_, "/v2/creditcard/void", true},
      {"void then refund", "V3", B::delete_, B::refund, "/v2/creditcard/void", true},
      {"tip adjust twice", "V2", B::tipAdjust, B::tipAdjust, "/api/creditcard/tip/mark-adjusted", false},
      {"tip adjust then print", "V2", B::tipAdjust, B::print, "/api/creditcard/tip/mark-adjusted", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    server->clearRequests();
    tapRow(c.row);
    press(CcTransactionAction::nameOf(c.first));
    body()->action()->press(c.first);  // a tap that beat the button's wait
    if (c.asks) {
      ASSERT_TRUE(waitFor([&] {
        pump(1);
        return dialogOf<ConfirmDialog>() != nullptr;
      }));
      ASSERT_TRUE(answer(true));
    }
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      return !server->requests("POST", c.path).isEmpty();
    }, 10000));
    EXPECT_TRUE(body()->action()->isBusy());
    const QString other = "CcTransactionAction-" + CcTransactionAction::nameOf(c.second);
    EXPECT_FALSE(body()->action()->findChild<QPushButton*>(other)->isEnabled()) << "the other buttons wait";
    press(CcTransactionAction::nameOf(c.second));
    EXPECT_FALSE(body()->action()->press(c.second)) << "a tap that beat the wait";
    ASSERT_TRUE(waitFor([&] {
      pump(1);
      if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
      return !body()->action()->isBusy();
    }, 10000));
    settle(300);
    EXPECT_EQ(server->requests("POST", c.path).size(), 1);
    EXPECT_EQ(dialogOf<ConfirmDialog>(), nullptr) << "no second question";
    EXPECT_EQ(dialogOf<PosStaffPasscode>(), nullptr) << "no passcode for a second action";
    EXPECT_EQ(dialogOf<NumberInputPopup>(), nullptr) << "no refund amount asked meanwhile";
    nav()->popUntil([](Route* r) { return r->isPage(); });
    settle(100);
  }
}
