// The gift-card history tab and dialog, the tips notice and a sold card shown in its history, driven
// by taps against the fake store server's card order.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_pages_test_support.h"

// The history tab: the pop-up's way to it, the day's card orders newest first, and after the
// first switch the pop-up no longer offers it; the history button of a known card opens its
// cloud history, that of a new card does nothing.
TEST_F(CardOrderPagesTest, TheHistoryTabAndTheCardHistoryDialog) {
  ASSERT_TRUE(openSignedIn(_staff(506, "Robin", {"giftCardSell"})));
  const auto order = [](const char* id, const char* created, const char* number, double total) {
    return Json{{"id", id}, {"cardOrderType", "gift card"}, {"createdBy", "Robin"}, {"orderStatus", "paid"},
                {"created", created}, {"subtotalAmount", total}, {"totalAmount", total},
                {"paymentList", Json::array({Json{{"paymentType", "cash"}, {"paidAmount", total}}})},
                {"detailsList", Json::array({Json{{"id", "x"}, {"cardNumber", number}, {"displayedCardNumber", number},
                                                  {"quantity", 1}, {"subtotalAmount", total}, {"totalAmount", total}}})}};
  };
  server->reply("GET", "/api/cardorder/gift-card/orders",
                FakeReply::json(Json::array({order("co-a", "2026-12-17T09:00:00.000", "6001", 25.0),
                                             order("co-b", "2026-12-17T11:30:00.000", "6002", 40.0)})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->historyShown(); }));
  EXPECT_FALSE(page->orderHistoryButtonAllowed());
  ASSERT_TRUE(server->waitForRequests("GET", "/api/cardorder/gift-card/orders"));
  auto* history = page->findChild<CardOrderGiftCardHistoryPage*>();
  ASSERT_NE(history, nullptr);
  ASSERT_TRUE(waitFor([&] { return history->rows().size() == 2; }));
  EXPECT_EQ(history->rows().first()->id, QString("co-b")) << "newest first";
  auto* cell = page->findChild<QLabel*>("CardOrderHistoryCell0_3");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(), "6002");
  screenshot(window.get(), "card_order_gift_card_history");

  press(page, "CardOrderGiftCardTab");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  EXPECT_EQ(dialogOf<NumberInputPopup>()->findChild<QWidget*>("GiftCardPopupOrderHistory"), nullptr)
      << "after a tab switch the pop-up has no way to the history";
  knownCard("9777", 15.0);
  cloud->reply("GET", "/api/v1/gift-cards/" + kCompanyId + "/9777/tran-history",
               FakeReply::json(Json{{"code", 0},
                                    {"data", Json::array({Json{{"amt", 15.0}, {"balance", 15.0}, {"tranType", 1},
                                                               {"tranDate", "2026-01-04T10:30:00.000Z"}}})}}));
  enterCard("9777");
  enterAmount({"$5"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"9777=5"}; }));
  press(page, "GiftCardAddCard");
  enterCard("1234");
  enterAmount({"$5"});
  ASSERT_TRUE(waitFor([&] { return lineIds().size() == 2; }));

  cloud->clearRequests();
  press(page->findChild<QWidget*>("CardOrderPageGiftCardItem-l2"), "GiftCardItemHistory");
  settle(200);
  EXPECT_TRUE(cloud->requests().isEmpty()) << "a new card's history button does nothing";
  EXPECT_EQ(topDialog(), nullptr);

  press(page->findChild<QWidget*>("CardOrderPageGiftCardItem-l1"), "GiftCardItemHistory");
  ASSERT_TRUE(waitFor([&] { return dialogOf<GiftCardHistoryDialog>() != nullptr; }));
  auto* balance = dialogOf<GiftCardHistoryDialog>()->findChild<QLabel*>("GiftCardHistoryBalance");
  ASSERT_NE(balance, nullptr);
  EXPECT_EQ(balance->text(), "Current Balance: $15.00");
  auto* credit = dialogOf<GiftCardHistoryDialog>()->findChild<QLabel*>("GiftCardHistoryCell0_2");
  ASSERT_NE(credit, nullptr);
  EXPECT_EQ(credit->text(), "$15.00");
  screenshot(window.get(), "gift_card_history_dialog");
}

// Cash tips of a paid card order from the history's preview: a card order that cannot be locked
// gets no tips and "Tips updated" is not shown; once it can be, the tips go out under the lock,
// the lock is released and the day is read again.
TEST_F(CardOrderPagesTest, TipsUpdatedIsShownOnlyWhenTheCashTipsWereSent) {
  ASSERT_TRUE(openSignedIn(_staff(507, "Robin", {"giftCardSell"})));
  const Json paid{{"id", "co-t"}, {"cardOrderType", "gift card"}, {"createdBy", "Robin"}, {"orderStatus", "paid"},
                  {"created", "2023-12-31T22:00:00.000"}, {"subtotalAmount", 25.0}, {"totalAmount", 25.0},
                  {"paymentList", Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 25.0}}})},
                  {"detailsList", Json::array({Json{{"id", "x"}, {"cardNumber", "6001"}, {"displayedCardNumber", "6001"},
                                                    {"quantity", 1}, {"subtotalAmount", 25.0}, {"totalAmount", 25.0}}})}};
  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({paid})));
  server->reply("GET", "/api/cardorder/lock/co-t", FakeReply::text("locked elsewhere", 400));
  server->reply("POST", "/api/cardorder/adjust/cash-tips", FakeReply::empty(200));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }));

  const auto tipByTaps = [&] {
    press(page, "CardOrderHistoryRow0");
    ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->widget()->findChild<QWidget*>("CardOrderPreviewTipAdjust"); }));
    press(topDialog()->widget(), "CardOrderPreviewTipAdjust");
    ASSERT_TRUE(waitFor([&] { return dialogOf<TipAdjustDialog>() != nullptr; }));
    for (const char* key : {"3", "0", "0"}) press(dialogOf<TipAdjustDialog>(), QString("NumberKeyPad_") + key);
    press(dialogOf<TipAdjustDialog>(), "TipAdjustDialogConfirmButton");
  };
  QPointer<QWidget> shownRow = page->findChild<QWidget*>("CardOrderHistoryRow0");
  tipByTaps();
  ASSERT_TRUE(server->waitForRequests("GET", "/api/cardorder/lock/co-t"));
  ASSERT_TRUE(waitFor([&] { return alerts("FailedAlert").contains("Tips were not updated"); }));
  EXPECT_FALSE(alerts("SuccessfulAlert").contains("Tips updated"));
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/adjust/cash-tips").isEmpty());
  // The day is read again after the failure too. Its rows must be back before virtual time runs
  // the alerts out: advancing it while the read is under way would run out the read's deadline.
  ASSERT_TRUE(waitFor([&] { return !shownRow && page->findChild<QWidget*>("CardOrderHistoryRow0") != nullptr; }))
      << "the day shown again";
  advance(5000);

  server->reply("GET", "/api/cardorder/lock/co-t", FakeReply::json(paid));
  server->clearRequests();
  tipByTaps();
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/adjust/cash-tips"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/api/cardorder/adjust/cash-tips")->query("tips").value_or("").toDouble(), 3.0);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  ASSERT_TRUE(waitFor([&] { return alerts("SuccessfulAlert").contains("Tips updated"); }));
  ASSERT_TRUE(server->waitForRequests("GET", "/api/cardorder/gift-card/orders")) << "the day is read again";
}

// A gift card from the hub to its history: sold by taps, paid in cash on the card payment page,
// its card-sales receipt printed on the terminal's sales printer, and listed in the day's
// gift-card orders afterwards.
TEST_F(CardOrderPagesTest, AGiftCardIsSoldPaidPrintedAndShownInItsHistory) {
  auto pool = startTestPrinterPool();
  FakePrinter front;
  const Json staff = _staff(511, "Robin", {"giftCardSell"});
  ASSERT_TRUE(openSignedIn(staff));
  Json data = payload();
  data["staffs"].push_back(staff);
  data["printerSetting"]["autoSalesReceipt"] = true;
  data["printerSetting"]["ccReceiptPrintAction"] = 3;
  useStore(data);
  PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
  setting.localPrinterSetting.salesPrinters =
      QList<PosTerminalLocalPrinterSettingOption>{testPrinterAt("demo-receipt", front.address())};
  setting.localPrinterSetting.runnerPrinters = {};
  setting.localPrinterSetting.packerPrinters = QList<PosTerminalLocalPrinterSettingOption>{};
  setting.localPrinterSetting.isBOPrinterFormat = false;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  EXPECT_TRUE(LocalStorage::setPosMode("pos"));
  cloud->reply("POST", "/api/v1/gift-cards/purchase-multi", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
  cloud->reply("PUT", "/api/v1/gift-cards/adjust-multi", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
  server->reply("GET", "/api/creditcard/transactions/card-order/*", FakeReply::json(Json::array()));

  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-gift-card");
  enterCard("7001");
  enterAmount({"$20"});
  ASSERT_TRUE(waitFor([&] { return lineIds() == QStringList{"7001=20"}; }));
  press(top<CardOrderGiftCardPage>(), "GiftCardPay");
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));

  Json paid = held;
  paid["orderStatus"] = "paid";
  paid["created"] = Clock::instance().now().toIso().toStdString();
  paid["balanceAmount"] = 0.0;
  paid["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
  server->handle("GET", "/api/cardorder", [paid](const FakeRequest&) { return FakeReply::json(paid); });
  press(top<CardPaymentPage>(), "CardPayCash");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(cloud->requests("POST", "/api/v1/gift-cards/purchase-multi").size(), 1) << "the new card is written";
  ASSERT_TRUE(waitFor([&] {
    pool->doPrintJobs();
    return pool->pendingJobIds(front.address()).isEmpty() && !front.received().isEmpty();
  }, 8000));
  settle(200);
  const QStringList lines = decodeEscPos(front.received()).lines();
  EXPECT_TRUE(lines.join("\n").contains("7001")) << lines.join("\n").toStdString();
  EXPECT_TRUE(lines.join("\n").contains("$20.00")) << lines.join("\n").toStdString();
  // The cash payment opens the drawer: its connection ends after the printer's 300-ms pause on
  // the program's clock, before the printer goes away with the test.
  advance(400, 50);
  EXPECT_TRUE(front.waitForClosed(front.connectionCount()));
  press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }));

  server->reply("GET", "/api/cardorder/gift-card/orders", FakeReply::json(Json::array({paid})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-gift-card"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<NumberInputPopup>() != nullptr; }));
  press(dialogOf<NumberInputPopup>(), "GiftCardPopupOrderHistory");
  auto* page = top<CardOrderGiftCardPage>();
  ASSERT_TRUE(waitFor([&] { return page->findChild<QLabel*>("CardOrderHistoryCell0_3") != nullptr; }));
  EXPECT_EQ(page->findChild<QLabel*>("CardOrderHistoryCell0_3")->text(), "7001");
  EXPECT_EQ(page->findChild<QLabel*>("CardOrderHistoryCell0_5")->text(), "$20.00");
  window.reset();
  settle(100);
  endTestPrinterPool(pool);
}
