// Membership top-ups sold and paid on the card payment page, and redemptions sent and shown.
#include "services/cloud_service/cloud_service.h"
#include "ui/front_ends/landscape/pages/card_order_page/card_order_membership_page_test_support.h"

// The top-up: a closed keypad sells nothing; an amount fetches the customer record, makes the
// card order with its name and first phone, adds the credit line with the member's balance and
// opens the card payment page over this one.
TEST_F(MembershipPageTest, ATopUpIsSoldAndPaidOnTheCardPaymentPage) {
  openForMember({"rewardReload"});
  cloud->reply("GET", "/api/v1/customers/m-1", FakeReply::json(Json{{"code", 0}, {"data", member(120, 35.5)}}));
  server->reply("POST", "/api/cardorder", FakeReply::json(Json{{"id", "co-m1"}, {"cardOrderType", "membership"},
                                                               {"detailsList", Json::array()}}));
  server->reply("POST", "/api/cardorder/detail/membership",
                FakeReply::json(Json{{"id", "co-m1"}, {"cardOrderType", "membership"}, {"totalAmount", 25.0},
                                     {"balanceAmount", 25.0},
                                     {"detailsList", Json::array({Json{{"id", "d1"}, {"cardNumber", "m-1"}, {"quantity", 1},
                                                                       {"subtotalAmount", 25.0}, {"totalAmount", 25.0}}})}}));
  press(page(), "MembershipReloadCredits");
  enterAmount({});
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder").isEmpty());

  press(page(), "MembershipReloadCredits");
  enterAmount({"2", "5", "0", "0"});
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
  const Json body = server->last("POST", "/api/cardorder")->json();
  EXPECT_EQ(body["staff"], 701);
  EXPECT_EQ(body["cardOrderType"], "membership");
  EXPECT_EQ(body["customerId"], "m-1");
  EXPECT_EQ(body["customerName"], "Ana Reyes");
  EXPECT_EQ(body["customerPhone"], "5550199") << "the first phone that is not empty";
  const auto line = server->last("POST", "/api/cardorder/detail/membership");
  ASSERT_TRUE(line.has_value());
  EXPECT_DOUBLE_EQ(line->query("balance").value_or("").toDouble(), 35.5);
  EXPECT_DOUBLE_EQ(line->query("reload_amount").value_or("").toDouble(), 25.0);
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().id, QString("co-m1"));
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"CardOrderMembershipRoute", "CardPaymentRoute"}));
}

// The credit line goes only onto the card order made for the top-up.
TEST_F(MembershipPageTest, NoCreditLineWithoutTheCardOrderMadeForIt) {
  openForMember({"rewardReload"});
  const struct {
    const char* name;
    bool customerFound;
    int createStatus;
    bool lineSent;
  } rows[] = {{"no customer record", false, 200, false},
              {"the card order was not made", true, 500, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    cloud->reply("GET", "/api/v1/customers/m-1",
                 FakeReply::json(Json{{"code", 0}, {"data", row.customerFound ? member(120, 35.5) : Json()}}));
    server->reply("POST", "/api/cardorder",
                  row.createStatus == 200 ? FakeReply::json(Json{{"id", "co-m2"}, {"detailsList", Json::array()}})
                                          : FakeReply::text("busy", row.createStatus));
    server->reply("POST", "/api/cardorder/detail/membership", FakeReply::json(Json{{"id", "co-m2"}, {"detailsList", Json::array()}}));
    press(page(), "MembershipReloadCredits");
    enterAmount({"$10"});
    ASSERT_TRUE(cloud->waitForRequests(1));
    settle(300);
    EXPECT_EQ(server->requests("POST", "/api/cardorder").isEmpty(), !row.customerFound);
    EXPECT_EQ(server->requests("POST", "/api/cardorder/detail/membership").size(), row.lineSent ? 1 : 0);
    EXPECT_EQ(top<CardPaymentPage>(), nullptr);
    advance(5000);
  }
}

// A redemption by taps: the offers' units within the member's points, the transaction sent
// alone with the member, the staff member and the redemption type in the record's key order,
// the member reloaded and the result dialog with the new balances; a refused one shows the
// failure and keeps the member.
TEST_F(MembershipPageTest, ARedemptionIsSentAndItsResultShown) {
  openForMember({"rewardReload"}, 100, 5.0);
  cloud->reply("GET", "/api/v1/reward-setting",
               FakeReply::json(Json{{"code", 0},
                                    {"data", {{"rewardCredits", Json::array({Json{{"id", "r1"}, {"title", "Coffee credit"},
                                                                                  {"amount", 2.5}, {"points", 30}},
                                                                             Json{{"id", "r2"}, {"title", "Lunch credit"},
                                                                                  {"amount", 10.0}, {"points", 50}}})}}}}));
  cloud->reply("POST", "/api/v1/reward-transaction/multi", FakeReply::json(Json{{"code", 0}}));
  press(page(), "MembershipRedeemPoints");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
  auto* dialog = dialogOf<MembershipRedeemDialog>();
  auto* confirm = dialog->findChild<QPushButton*>("MembershipRedeemConfirm");
  ASSERT_NE(confirm, nullptr);
  EXPECT_FALSE(confirm->isEnabled());
  auto* coffee = dialog->findChild<QWidget*>("MembershipRedeemOffer-0");
  auto* lunch = dialog->findChild<QWidget*>("MembershipRedeemOffer-1");
  press(coffee, "MembershipRedeemPlus");
  press(lunch, "MembershipRedeemPlus");
  press(coffee, "MembershipRedeemPlus");  // 30 + 50 + 30 would leave -10: refused
  press(lunch, "MembershipRedeemMinus");
  press(lunch, "MembershipRedeemMinus");  // at 0: nothing
  press(lunch, "MembershipRedeemPlus");
  EXPECT_EQ(dialog->choice().pointsInUse(), 80);
  EXPECT_EQ(coffee->findChild<QLabel*>("MembershipRedeemOfferPoints")->text(), "30 pts (x1)");
  EXPECT_TRUE(confirm->isEnabled());
  screenshot(window.get(), "membership_redeem_dialog");

  serveMember(20, 17.5);  // the member as the cloud keeps it after the redemption
  cloud->clearRequests();
  press(dialog, "MembershipRedeemConfirm");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemResultDialog>() != nullptr; }));
  const auto sent = cloud->requests("POST", "/api/v1/reward-transaction/multi");
  ASSERT_EQ(sent.size(), 1);
  const Json list = sent.first().json();
  ASSERT_EQ(list.size(), 1u) << "the redemption alone";
  const Json& t = list[0];
  QStringList keys;
  for (auto it = t.begin(); it != t.end(); ++it) keys.append(QString::fromStdString(it.key()));
  EXPECT_EQ(keys, (QStringList{"id", "customerID", "companyID", "branchID", "branchName", "activityTypeID",
                               "deviceTypeID", "points", "pointsSnapshot", "prepaidAmt", "prepaidAmtSnapshot",
                               "creationDate", "staffID", "orderID"}));
  EXPECT_EQ(t["customerID"], "m-1");
  EXPECT_EQ(t["staffID"], 701);
  EXPECT_EQ(t["activityTypeID"], 1);
  EXPECT_EQ(t["deviceTypeID"], 1);
  EXPECT_EQ(t["points"], 80);
  EXPECT_DOUBLE_EQ(t["prepaidAmt"].get<double>(), 12.5);
  EXPECT_EQ(t["companyID"], kCompanyId.toStdString());
  EXPECT_EQ(t["branchID"], kBranchId.toStdString());
  EXPECT_EQ(t["branchName"], "Demo Noodle House");
  EXPECT_EQ(t["creationDate"], Clock::instance().nowUtc().toIso().toStdString());
  EXPECT_EQ(t["id"].get<std::string>().size(), 36u) << "a new UUID";
  EXPECT_EQ(cloud->requests("GET", "/api/v1/reward-customer/find").last().query("searchTerm"), "m1") << "reloaded";
  auto* result = dialogOf<MembershipRedeemResultDialog>();
  EXPECT_TRUE(result->showsSuccess());
  EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemNewPointsValue")->text(), "20");
  EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemNewCreditValue")->text(), "$17.50");
  screenshot(window.get(), "membership_redeem_result");
  QTest::mouseClick(result->closeButton(), Qt::LeftButton);
  pump();
  ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  EXPECT_EQ(shown("MembershipPoints"), "20");

  // A refused redemption: the failure body, the member unchanged.
  cloud->reply("POST", "/api/v1/reward-transaction/multi", FakeReply::json(Json{{"code", 7}, {"message", "no"}}));
  press(page(), "MembershipRedeemPoints");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
  EXPECT_EQ(dialogOf<MembershipRedeemDialog>()->choice().memberPoints(), 20);
  press(dialogOf<MembershipRedeemDialog>()->findChild<QWidget*>("MembershipRedeemOffer-0"), "MembershipRedeemPlus");
  EXPECT_EQ(dialogOf<MembershipRedeemDialog>()->choice().units(), 0) << "20 points buy no 30-point unit";
  QTest::mouseClick(dialogOf<MembershipRedeemDialog>()->closeButton(), Qt::LeftButton);
  pump();
  settle(100);
  EXPECT_EQ(topDialog(), nullptr) << "closed without choices: nothing sent, no result";
  serveMember(100, 5.0);
  press(page(), "MembershipCustomerButton");
  enterText("m-1");
  ASSERT_TRUE(waitFor([&] { return shown("MembershipPoints") == "100"; }));
  const int before = int(cloud->requests("POST", "/api/v1/reward-transaction/multi").size());
  press(page(), "MembershipRedeemPoints");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
  press(dialogOf<MembershipRedeemDialog>()->findChild<QWidget*>("MembershipRedeemOffer-1"), "MembershipRedeemPlus");
  press(dialogOf<MembershipRedeemDialog>(), "MembershipRedeemConfirm");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemResultDialog>() != nullptr; }));
  EXPECT_EQ(cloud->requests("POST", "/api/v1/reward-transaction/multi").size(), before + 1);
  EXPECT_FALSE(dialogOf<MembershipRedeemResultDialog>()->showsSuccess());
  EXPECT_NE(dialogOf<MembershipRedeemResultDialog>()->findChild<QLabel*>("MembershipRedeemFailed"), nullptr);
  screenshot(window.get(), "membership_redeem_failed");
  EXPECT_EQ(page()->member()->customerMembership->points, 100);
}

// A redemption whose answer was lost is tried again with its own write id, so the cloud takes
// the points once; once one is taken, the next redemption has a new id.
TEST_F(MembershipPageTest, ARedemptionTriedAgainAfterALostAnswerCarriesTheSameWriteId) {
  openForMember({"rewardReload"}, 100, 5.0);
  cloud->reply("GET", "/api/v1/reward-setting",
               FakeReply::json(Json{{"code", 0},
                                    {"data", {{"rewardCredits", Json::array({Json{{"id", "r2"}, {"title", "Lunch credit"},
                                                                                  {"amount", 10.0}, {"points", 50}}})}}}}));
  const auto redeemLunch = [&] {
    press(page(), "MembershipRedeemPoints");
    ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
    press(dialogOf<MembershipRedeemDialog>()->findChild<QWidget*>("MembershipRedeemOffer-0"), "MembershipRedeemPlus");
    press(dialogOf<MembershipRedeemDialog>(), "MembershipRedeemConfirm");
    ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemResultDialog>() != nullptr; }, 15000));
    QTest::mouseClick(dialogOf<MembershipRedeemResultDialog>()->closeButton(), Qt::LeftButton);
    pump();
    ASSERT_TRUE(waitFor([&] { return topDialog() == nullptr; }));
  };
  const auto keys = [&] {
    QList<QByteArray> out;
    for (const FakeRequest& r : cloud->requests("POST", "/api/v1/reward-transaction/multi"))
      out.append(r.header(CloudService::kWriteIdHeader));
    return out;
  };
  cloud->reply("POST", "/api/v1/reward-transaction/multi", FakeReply::dropped());
  redeemLunch();
  cloud->reply("POST", "/api/v1/reward-transaction/multi", FakeReply::json(Json{{"code", 0}}));
  redeemLunch();
  const QList<QByteArray> tried = keys();
  ASSERT_GE(tried.size(), 2);
  EXPECT_FALSE(tried.first().isEmpty());
  for (const QByteArray& key : tried) EXPECT_EQ(key, tried.first()) << "the same redemption, the same id";
  redeemLunch();
  const QList<QByteArray> after = keys().mid(tried.size());
  ASSERT_FALSE(after.isEmpty());
  EXPECT_NE(after.first(), tried.first()) << "a new redemption after one was taken";
}

// The store answers the top-up's credit line with another card order: staff read that the
// top-up was not applied and are asked to check the member's account.
TEST_F(MembershipPageTest, ATopUpAnsweredWithAnotherCardOrderSaysItWasNotApplied) {
  openForMember({"rewardReload"});
  cloud->reply("GET", "/api/v1/customers/m-1", FakeReply::json(Json{{"code", 0}, {"data", member(120, 35.5)}}));
  server->reply("POST", "/api/cardorder", FakeReply::json(Json{{"id", "co-m2"}, {"detailsList", Json::array()}}));
  server->reply("POST", "/api/cardorder/detail/membership",
                FakeReply::json(Json{{"id", "co-old"}, {"detailsList", Json::array()}}));
  press(page(), "MembershipReloadCredits");
  enterAmount({"$10"});
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/detail/membership"));
  ASSERT_TRUE(waitFor([&] { return !alerts("FailedAlert").isEmpty(); })) << "said nothing";
  const QString shown = alerts("FailedAlert").value(0);
  EXPECT_TRUE(shown.contains("not applied") && shown.contains("check", Qt::CaseInsensitive)) << shown.toStdString();
  EXPECT_EQ(top<CardPaymentPage>(), nullptr);
}

// The cloud takes a redemption but the member's reload fails: the result says the redemption
// went through and that the new balance did not load. It never quotes the balance from before
// as the new one, and no link-customer dialog (with the member's internal id) opens.
TEST_F(MembershipPageTest, ARedemptionWhoseReloadFailsNeverShowsTheOldBalance) {
  openForMember({"rewardReload"}, 100, 5.0);
  cloud->reply("GET", "/api/v1/reward-setting",
               FakeReply::json(Json{{"code", 0},
                                    {"data", {{"rewardCredits", Json::array({Json{{"id", "r1"}, {"title", "Coffee credit"},
                                                                                  {"amount", 2.5}, {"points", 30}}})}}}}));
  cloud->reply("POST", "/api/v1/reward-transaction/multi", FakeReply::json(Json{{"code", 0}}));
  press(page(), "MembershipRedeemPoints");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
  press(dialogOf<MembershipRedeemDialog>()->findChild<QWidget*>("MembershipRedeemOffer-0"), "MembershipRedeemPlus");
  cloud->reply("GET", "/api/v1/reward-customer/find", FakeReply::text("busy", 500));
  press(dialogOf<MembershipRedeemDialog>(), "MembershipRedeemConfirm");
  ASSERT_TRUE(waitFor([&] {
    return dialogOf<MembershipRedeemResultDialog>() != nullptr || dialogOf<NoticeDialog>() != nullptr;
  }));
  EXPECT_EQ(dialogOf<NoticeDialog>(), nullptr) << "no link-customer dialog after a redemption";
  auto* result = dialogOf<MembershipRedeemResultDialog>();
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(result->showsSuccess()) << "the cloud took the redemption";
  EXPECT_EQ(result->findChild<QLabel*>("MembershipRedeemNewPointsValue"), nullptr) << "the old 100 points";
  EXPECT_NE(result->findChild<QLabel*>("MembershipRedeemBalanceNotLoaded"), nullptr);
  screenshot(window.get(), "membership_redeem_balance_not_loaded");
}
