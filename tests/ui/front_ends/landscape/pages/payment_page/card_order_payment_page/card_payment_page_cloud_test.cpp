// The card-order payment page writes its records to the customer cloud: gift cards sold at the
// counter, failed writes retried and each kind of card order.
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_test_support.h"

#include "services/store/payment/kept_writes.h"

// A gift card sold at the counter and paid in cash: the new card goes to the cloud through the
// purchase, the reload through the adjustment, in that order; then the dialog, the unlock and
// home.
TEST_F(CardPaymentPageTest, AGiftCardSoldAtTheCounterIsPaidAndWrittenToTheCloud) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  openPage(_giftCardOrder());
  Json paid = _giftCardOrder("paid", 0);
  paid["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 65.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
  press(page(), "CardPayCash");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(cloudWrites(), (QStringList{"POST /api/v1/gift-cards/purchase-multi", "PUT /api/v1/gift-cards/adjust-multi"}));
  const Json created = cloud->requests("POST", "/api/v1/gift-cards/purchase-multi").first().json();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["cardNumber"], "6001");
  EXPECT_EQ(created[0]["tranType"], 1);
  EXPECT_EQ(created[0]["isActivated"], true);
  EXPECT_DOUBLE_EQ(created[0]["amt"].get<double>(), 25.0);
  EXPECT_EQ(created[0]["issueBy"], signedIn()->id.value_or(-1));
  const Json reloaded = cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").first().json();
  ASSERT_EQ(reloaded.size(), 1u);
  EXPECT_EQ(reloaded[0]["cardNumber"], "6002");
  EXPECT_EQ(reloaded[0]["tranType"], 2);
  screenshot(window.get(), "card_order_payment_complete");
  press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }));
}

// A cloud write that fails says so and keeps the paid card order on the page with a retry; the
// retry sends only what was not written, and the dialog follows.
TEST_F(CardPaymentPageTest, AFailedCloudWriteSaysSoAndIsRetriedWithoutRepeatingTheOthers) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  openPage(_giftCardOrder());
  cloud->replyOnce("PUT", "/api/v1/gift-cards/adjust-multi", FakeReply::json(Json{{"code", 1}, {"message", "down"}}, 500));
  Json paid = _giftCardOrder("paid", 0);
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
  press(page(), "CardPayCash");
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("CardOrderRetryCloudWrite") != nullptr; }, 8000));
  ASSERT_TRUE(waitFor([&] { return !alerts().isEmpty(); }));
  EXPECT_TRUE(alerts().first().contains("gift card reloads")) << alerts().join("|").toStdString();
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>(), nullptr) << "no dialog before the cards are written";
  EXPECT_TRUE(page()->completionPending());
  screenshot(window.get(), "card_order_payment_retry");

  cloud->clearRequests();
  advance(4000);
  press(page(), "CardOrderRetryCloudWrite");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(cloudWrites(), QStringList{"PUT /api/v1/gift-cards/adjust-multi"}) << "the purchase is not sent twice";
  EXPECT_FALSE(page()->completionPending());
}

// A certificate writes nothing to the cloud; a membership top-up writes its credit with the
// order and customer; a house-account pay-off its adjustment.
TEST_F(CardPaymentPageTest, EachKindOfCardOrderWritesItsOwnRecords) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  const struct {
    const char* name;
    const char* type;
    QStringList writes;
  } rows[] = {
      {"certificate", "certificate", {}},
      {"membership", "membership", {"POST /api/v1/reward-transaction/multi"}},
      {"house account", "house account", {"POST /api/v1/house-account/pos/transactions"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    cloud->clearRequests();
    Json open = _giftCardOrder();
    open["cardOrderType"] = row.type;
    open["customerID"] = "cu-9";
    open["detailsList"] = Json::array({open["detailsList"][0]});
    openPage(open);
    Json paid = open;
    paid["orderStatus"] = "paid";
    paid["balanceAmount"] = 0;
    server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
    press(page(), "CardPayCash");
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
    EXPECT_EQ(cloudWrites(), row.writes);
    if (QString(row.type) == "membership") {
      const Json reward = cloud->requests("POST", "/api/v1/reward-transaction/multi").first().json()[0];
      EXPECT_EQ(reward["customerID"], "cu-9");
      EXPECT_EQ(reward["orderID"], "co-7");
      EXPECT_DOUBLE_EQ(reward["prepaidAmt"].get<double>(), 25.0);
      EXPECT_EQ(reward["activityTypeID"], 4);
    }
    if (QString(row.type) == "house account") {
      const Json payOff = cloud->requests("POST", "/api/v1/house-account/pos/transactions").first().json()[0];
      EXPECT_EQ(payOff["customerID"], "cu-9");
      EXPECT_DOUBLE_EQ(payOff["creditAdjustment"].get<double>(), 25.0);
      EXPECT_EQ(payOff["activity"], 1);
    }
    press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
    ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }));
  }
}

// The cloud takes a gift-card reload but its answer is lost. Every try of that write carries the
// same id, so the cloud applies it once; what is still owed is kept on the terminal, so that
// leaving the page loses nothing: the card-order pages send it again later (without the purchase
// that went through), and then nothing is kept.
TEST_F(CardPaymentPageTest, AReloadWhoseAnswerIsLostGoesAgainUnderItsOwnIdEvenAfterLeaving) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  openPage(_giftCardOrder());
  const QString cardOrderId = page()->cardOrder().id.value_or(QString());
  ASSERT_FALSE(cardOrderId.isEmpty());
  cloud->replyOnce("PUT", "/api/v1/gift-cards/adjust-multi", FakeReply::text("gateway timeout", 504));
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(_giftCardOrder("paid", 0)));
  press(page(), "CardPayCash");
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("CardOrderRetryCloudWrite") != nullptr; }, 8000));
  const QByteArray purchaseId = cloud->requests("POST", "/api/v1/gift-cards/purchase-multi").first().header("Idempotency-Key");
  const QByteArray reloadId = cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").first().header("Idempotency-Key");
  EXPECT_FALSE(purchaseId.isEmpty()) << "each write carries its own id";
  EXPECT_FALSE(reloadId.isEmpty());
  EXPECT_NE(purchaseId, reloadId);
  EXPECT_TRUE(KeptWrites(CardOrderCompletion::kKeptFile).contains(cardOrderId)) << "the reload is owed";

  // Staff leave the page without pressing Retry, and come back to the card orders later.
  advance(4000);
  cloud->clearRequests();
  nav()->pushAndRemoveUntil(LandscapePosRouter::byPath("/card-order-hub"), [](Route*) { return false; });
  ASSERT_TRUE(waitFor([&] { return !cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").isEmpty(); }, 8000));
  settle(200);
  EXPECT_EQ(cloudWrites(), QStringList{"PUT /api/v1/gift-cards/adjust-multi"}) << "the purchase is not sent twice";
  EXPECT_EQ(cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").first().header("Idempotency-Key"), reloadId)
      << "the same write, the same id";
  EXPECT_FALSE(KeptWrites(CardOrderCompletion::kKeptFile).contains(cardOrderId)) << "nothing owed any more";
}
