// A manager adjusts tips, closes the batch and closes out the day.
#include "ui/front_ends/landscape/pages/closeout_page/closeout_page_test_support.h"

// The end of a day by taps: the manager types a tip on the keypad, pushes it to the PAX terminal,
// closes the batch, then closes out the day; the check list is all green and the close-out
// report prints.
TEST_F(CloseoutPageTest, AManagerAdjustsTipsClosesTheBatchAndClosesOutTheDay) {
  FakePaxTerminal pax;
  pax.reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK"}));
  usePrinter();
  Json card{{"POSReferenceNumber", "P1"}, {"invoiceNumber", "301"}, {"serverName", "Manager"}, {"cardType", "VISA"},
            {"authCode", "A1"}, {"cardNum", "4242"}, {"nameOnCard", ""}, {"status", "Approved"}, {"saleAmount", 40.0},
            {"tipAmount", 0.0}, {"totalAmount", 40.0}, {"isBatchClosed", false}, {"isReturned", false},
            {"transactionTime", "2026-05-14T12:00:00.000"}, {"creditTerminalType", "pax"},
            {"terminalIP", pax.host().toStdString()}, {"RefNum", "N-1"}};
  bool batched = false;
  server->handle("GET", "/v2/creditcard/transactions/unbatched",
                 [&](const FakeRequest&) { return FakeReply::json(batched ? Json::array() : Json::array({card})); });
  server->handle("POST", "/v2/creditcard/tip/adjust", [&](const FakeRequest& r) {
    card["tipAmount"] = r.json()["tip"];
    card["totalAmount"] = 40.0 + r.json()["tip"].get<double>();
    card["status"] = "Pending Adjust";
    return FakeReply::json(card);
  });
  server->handle("POST", "/api/creditcard/tip/mark-adjusted", [&](const FakeRequest&) {
    card["status"] = "Tip Adjust";
    return FakeReply::json(true);
  });
  server->handle("POST", "/api/creditcard/batch", [&](const FakeRequest&) {
    batched = true;
    return FakeReply::json(true);
  });
  server->reply("GET", "/v2/external-order", FakeReply::json(Json{{"newOrders", Json::array()}}));
  server->reply("GET", "/api/order/date", FakeReply::json(Json::array()));
  server->reply("POST", "/api/report/last-closeout-time", FakeReply::empty(200));
  Json store = payload();
  store["posOtherSetting"]["creditCardDeviceBatchCloseSetting"] = "none";  // the terminals settle themselves
  Json office = store["printers"][0];
  office["id"] = "office";
  office["virtualReceiptID"] = "vr-closeout";
  store["printers"].push_back(office);
  server->reply("GET", "/api/data", FakeReply::json(store));
  open();
  ASSERT_TRUE(waitForHome());
  signIn(staffWithPin("1234"));

  nav()->pushRoute(LandscapePosRouter::byPath("/cc-transaction"));
  CcTransactionBody* cards = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    Route* top = nav()->topPage();
    auto* p = top ? qobject_cast<CcTransactionPage*>(top->widget()) : nullptr;
    cards = p ? p->body() : nullptr;
    return cards && cards->isLoaded();
  }, 8000));
  pump();
  tap(cards, "CcTransactionCell-P1-2");
  pump();
  auto* keypad = cards->findChild<QWidget*>("CcTransactionKeypad");
  ASSERT_NE(keypad, nullptr);
  for (const QString key : {"8", "00"})
    for (QPushButton* b : keypad->findChildren<QPushButton*>())
      if (b->text() == key) QTest::mouseClick(b, Qt::LeftButton);
  pump();
  tap(cards, "CcTransactionAction-tipAdjust");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    return alerts("SuccessfulAlert").contains(i18n("ccTransactionPage.tipAdjustSuccess"));
  }, 10000));
  EXPECT_DOUBLE_EQ(server->requests("POST", "/v2/creditcard/tip/adjust").first().json()["tip"].get<double>(), 8.0);
  EXPECT_EQ(card["status"], "Tip Adjust") << "adjusted on the terminal and marked";

  tap(cards, "CcTransactionAction-batch");
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return dialogOf<ConfirmDialog>() != nullptr;
  }));
  tap(top(), "ConfirmDialogYes");
  BatchSummaryView* summary = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    if (clock.hasTimerDueIn(CcTransaction::kTipAdjustPauseMs)) clock.advance(CcTransaction::kTipAdjustPauseMs);
    if (clock.hasTimerDueIn(CcTransaction::kCapturePauseMs)) clock.advance(CcTransaction::kCapturePauseMs);
    summary = dialogOf<BatchSummaryView>();
    return summary != nullptr;
  }, 10000));
  EXPECT_EQ(summary->findChild<QLabel*>("BatchSummaryCell-0-3")->text(), "$8.00") << "the adjusted tip";
  tap(summary, "BatchSummaryClose");
  pump();

  nav()->pushRoute(LandscapePosRouter::byPath("/closeout"));
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    return page() && action()->isReady();
  }, 8000));
  pump();
  tap(action(), "CloseoutButton");
  CloseoutCheckListDialog* checks = nullptr;
  ASSERT_TRUE(waitFor([&] {
    pump(1);
    checks = dialogOf<CloseoutCheckListDialog>();
    return checks != nullptr;
  }));
  for (const char* row : {"orders-overview", "online-order", "cc-transaction"})
    EXPECT_TRUE(checks->findChild<QLabel*>(QString("CloseoutCheckListMark-") + row)->property("passed").toBool()) << row;
  tap(checks, "CloseoutCheckListCloseout");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/report/last-closeout-time"));
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    pump(1);
    return !report.received().isEmpty() && pool->pendingJobIds(report.address()).isEmpty();
  }, 8000));
  settle(200);
  EXPECT_TRUE(decodeEscPos(report.received()).lines().join('\n').contains("Close Out Report"));
}
