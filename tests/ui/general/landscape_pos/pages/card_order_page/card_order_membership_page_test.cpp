// The membership page: the member lookup and its link dialog, the value tab with the top-up
// sold as a card order, the redemption sent to the loyalty cloud and the history tab, driven by
// taps against the store-server and cloud fakes.
#include "ui/general/landscape_pos/pages/card_order_page/card_order_membership_page.h"

#include <QLabel>
#include <QPushButton>

#include "extensions/date_time_extension.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_hub_page.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_test_support.h"
#include "ui/general/landscape_pos/pages/card_order_page/membership_redeem_dialog.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/general/landscape_pos/widgets/dialogs/notice_dialog.h"

using namespace landscape;

// Checks the membership rules as plain functions first, then drives the page from lookup to
// top-up, redemption and history. SetUp answers each lookup with no member and each history
// request with no rows; serveMember installs a member, and openForMember opens the page with one
// loaded. A top-up passes through three requests in order, customer record, card order and credit
// line, before the payment page opens. A redemption goes to the cloud alone and then reloads the
// member. Sorting and day filtering are done by the cloud, so the history test reads queries and
// decides which of two overlapping answers may be shown.
TEST(MembershipRules, SortCodesSendingTimesAndRows) {
  // The table column is not the cloud's sort code: columns 0 and 1 are swapped to 2 and 1, and
  // column 2 becomes 3. A column outside these, above or below, falls back to 1, the sort by time.
  const struct {
    int column;
    qint64 code;
  } codes[] = {{0, 2}, {1, 1}, {2, 3}, {3, 1}, {-1, 1}};
  for (const auto& row : codes) {
    SCOPED_TRACE(row.column);
    EXPECT_EQ(MembershipRules::sortCode(row.column), row.code);
  }
  RewardTransaction t;
  // Either value alone makes a transaction worth sending; only the case with both at 0 is held
  // back.
  EXPECT_FALSE(MembershipRules::worthSending(t)) << "0 points and 0 credit";
  t.points = 10;
  EXPECT_TRUE(MembershipRules::worthSending(t));
  t.points = 0;
  t.prepaidAmt = 0.5;
  EXPECT_TRUE(MembershipRules::worthSending(t));

  // Blanks at the ends, the inner blank and the dash go, while the letter stays as typed.
  EXPECT_EQ(MembershipRules::searchText(" 55-50 19a "), "555019a");
  // The expected text is built from the same moment in UTC and converted here, so the test holds
  // in any time zone the machine is set to.
  const QString local = DateTimeExtension::format(DateTime::fromFields(2026, 3, 5, 18, 7, 9, 0, 0, true).toLocal(),
                                                  "MM/dd/yyyy hh:mm a");
  EXPECT_EQ(MembershipRules::historyTime("03/05/2026 18:07:09"), local) << "read as UTC, shown in local time";
  EXPECT_EQ(MembershipRules::historyTime("2026-03-05T18:07:09Z"), "") << "another form does not read";
  // The right form with month 13 also gives an empty text, so a bad date from the cloud leaves an
  // empty cell.
  EXPECT_EQ(MembershipRules::historyTime("13/05/2026 18:07:09"), "");

  // Code 7 has no name and must show "None" instead of failing.
  const struct {
    qint64 activity;
    const char* shown;
  } activities[] = {{1, "Redemption"}, {2, "Earned"}, {3, "Payment"}, {4, "Reload"}, {5, "Adjustment"}, {7, "None"}};
  for (const auto& row : activities) {
    SCOPED_TRACE(row.activity);
    RewardTransaction r;
    r.activityTypeID = row.activity;
    EXPECT_EQ(MembershipRules::historyRow(r).first(), row.shown);
  }
  // Gives every column its own value, so two swapped cells would show. Credit is written as money
  // and points as plain whole numbers with their sign, -30 here, each followed by the balance
  // after the transaction.
  RewardTransaction r;
  r.activityTypeID = 4;
  r.creationDate = "03/05/2026 18:07:09";
  r.branchName = "Harbour Street";
  r.prepaidAmt = 20;
  r.prepaidAmtSnapshot = 55.5;
  r.points = -30;
  r.pointsSnapshot = 90;
  EXPECT_EQ(MembershipRules::historyRow(r), (QStringList{"Reload", local, "Harbour Street", "$20.00", "$55.50", "-30", "90"}));
}

// Fixture for the page tests. The member's points and credit are parameters because the redemption
// test has to change them between two lookups.
class MembershipPageTest : public CardOrderTest {
 protected:
  void SetUp() override {
    CardOrderTest::SetUp();
    // Code 0 with null data means that the lookup worked and found nobody, which is a different
    // case from a failed request.
    cloud->reply("GET", "/api/v1/reward-customer/find", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
    // Lets the history tab open in any test without an answer of its own.
    cloud->reply("GET", "/api/v1/reward-transaction", FakeReply::json(Json{{"code", 0}, {"data", {{"Count", 0}, {"rewardTransactions", Json::array()}}}}));
  }
  // The first phone is empty on purpose: the top-up has to skip it and take "5550199".
  static Json member(qint64 points, double credit) {
    return Json{{"id", "m-1"},
                {"fName", "Ana"},
                {"lName", "Reyes"},
                {"phoneNumbers", Json::array({Json{{"id", 1}, {"phone", ""}}, Json{{"id", 2}, {"phone", "5550199"}}})},
                {"customerMembership",
                 {{"customerID", "m-1"}, {"points", points}, {"prepaidAmt", credit}, {"rewardLv", {{"name", "Gold"}}}}}};
  }
  void serveMember(qint64 points, double credit) {
    // Stays in force until replaced, because the page looks the member up again after a
    // redemption.
    cloud->reply("GET", "/api/v1/reward-customer/find", FakeReply::json(Json{{"code", 0}, {"data", member(points, credit)}}));
  }
  // Null while another page is on top, so conditions that may run during a page change test it
  // before using it.
  CardOrderMembershipPage* page() const { return top<CardOrderMembershipPage>(); }
  QString shown(const QString& key) const {
    auto* label = page()->findChild<QLabel*>(key);
    // Tells a label that does not exist apart from one that is empty.
    return label ? label->text() : QStringLiteral("<none>");
  }
  // Opens the page for the customer "m-1" and waits for the member.
  void openForMember(const QStringList& rights, qint64 points = 120, double credit = 35.5) {
    // The rights are a parameter since the page acts on them. The staff id 701 is expected again
    // in the card order and in the redemption.
    ASSERT_TRUE(openSignedIn(cardOrderStaff(701, "Robin", rights)));
    // Comes before the route is pushed, because a page opened with a customer id starts its lookup
    // without any input.
    serveMember(points, credit);
    nav()->pushRoute(LandscapePosRouter::cardOrderMembershipRoute(QString("m-1")));
    ASSERT_TRUE(waitFor([&] { return page() && page()->member() != nullptr; }));
    pump();
  }
};

// From the hub the scan dialog opens at once and "Cancel" leaves the page.
TEST_F(MembershipPageTest, FromTheHubTheScanDialogOpensAndCancelLeaves) {
  // No member is served here; the test ends before a lookup could need one.
  ASSERT_TRUE(openSignedIn(cardOrderStaff(702, "Robin", {"rewardReload"})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-membership");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  EXPECT_EQ(dialogOf<TextInputDialog>()->titleLabel()->text(), "Membership");
  ASSERT_NE(page(), nullptr);
  EXPECT_NE(page()->findChild<QWidget*>("MembershipLoadingIndicator"), nullptr) << "no member yet";
  // A null string stands for Cancel, as opposed to a confirmed empty text.
  enterText(QString());
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  EXPECT_EQ(pageNames().last(), "CardOrderHubRoute");
  // Cancelling must not send a lookup first.
  EXPECT_TRUE(cloud->requests("GET", "/api/v1/reward-customer/find").isEmpty());
}

// Opened for a customer: the lookup runs with its id, no dialog opens, the value tab shows the
// member; "History" before a member falls back to the progress indicator.
TEST_F(MembershipPageTest, OpenedForACustomerShowsTheMember) {
  openForMember({"rewardReload"});
  // The id given to the route runs through the same clean-up as typed text, so "m-1" is searched
  // as "m1".
  EXPECT_EQ(cloud->requests("GET", "/api/v1/reward-customer/find").last().query("searchTerm"), "m1");
  EXPECT_EQ(topDialog(), nullptr);
  // The name is a button because it also starts another lookup, which later tests use to change
  // the member.
  auto* name = page()->findChild<QPushButton*>("MembershipCustomerButton");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), "Ana Reyes");
  EXPECT_EQ(shown("MembershipTier"), "Gold");
  EXPECT_EQ(shown("MembershipCreditBalance"), "$35.50");
  EXPECT_EQ(shown("MembershipPoints"), "120");
  screenshot(window.get(), "card_order_membership");
}

// A value that finds no member: with the customer right the link dialog quotes it as typed and
// its confirm opens the customer page in this page's place with the lookup phone cleared; without
// the right a fresh page leaves, a page with a member stays.
TEST_F(MembershipPageTest, AValueWithoutAMemberOffersTheLink) {
  // The customerInfo right decides between the two outcomes; the second part of the test signs in
  // without it.
  ASSERT_TRUE(openSignedIn(cardOrderStaff(703, "Robin", {"rewardReload", "customerInfo"})));
  // The holder gets a value first, since otherwise the check that it is cleared would pass without
  // anything having been done.
  auto phone = AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  phone->setCustomerPhoneNumber(QString("5550000"));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-membership"));
  enterText("77-12 30");
  ASSERT_TRUE(cloud->waitForRequests(1));
  // The search uses the cleaned text, while the dialog below must quote "77-12 30" just as it was
  // typed.
  EXPECT_EQ(cloud->requests().last().query("searchTerm"), "771230");
  ASSERT_TRUE(waitFor([&] { return dialogOf<NoticeDialog>() != nullptr; }));
  auto* text = dialogOf<NoticeDialog>()->findChild<QLabel*>("NoticeDialogText");
  ASSERT_NE(text, nullptr);
  EXPECT_TRUE(text->text().contains("77-12 30")) << text->text().toStdString();
  screenshot(window.get(), "card_order_membership_link");
  press(dialogOf<NoticeDialog>(), "NoticeDialogConfirm");
  ASSERT_TRUE(waitFor([&] { return pageNames().last() == "CustomerRoute"; }));
  EXPECT_FALSE(pageNames().contains("CardOrderMembershipRoute")) << "replaced";
  EXPECT_EQ(phone->state(), std::nullopt);

  // Without the right: a fresh page leaves at once.
  signIn(Staff::fromJson(cardOrderStaff(703, "Robin", {"rewardReload"})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-membership"));
  // No member is served yet, so this value finds nobody either. This time no link dialog is waited
  // for and the page itself goes.
  enterText("4411");
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  // The customer page opened in the first part is still on the stack, so it is what comes back
  // when the fresh page leaves.
  EXPECT_EQ(pageNames().last(), "CustomerRoute");

  // With a member loaded, a value without a member changes nothing.
  serveMember(50, 0);
  nav()->pushRoute(LandscapePosRouter::cardOrderMembershipRoute(QString("m-1")));
  ASSERT_TRUE(waitFor([&] { return page() && page()->member() != nullptr; }));
  // Only this one lookup finds nobody; the standing answer is still the member "m-1".
  cloud->replyOnce("GET", "/api/v1/reward-customer/find", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
  press(page(), "MembershipCustomerButton");
  enterText("9999");
  // The page should do nothing at all here, so there is no event to wait for, only time to let a
  // wrong one happen.
  settle(200);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->member()->id, QString("m-1"));
}

// The top-up: a closed keypad sells nothing; an amount fetches the customer record, makes the
// card order with its name and first phone, adds the credit line with the member's balance and
// opens the card payment page over this one.
TEST_F(MembershipPageTest, ATopUpIsSoldAndPaidOnTheCardPaymentPage) {
  // Opens with the default 120 points and a credit of 35.5; the credit is what the line must carry
  // as its balance.
  openForMember({"rewardReload"});
  // The top-up reads the customer from this address and not from the lookup, so it needs an answer
  // of its own. The name and phone in the card order are checked against it.
  cloud->reply("GET", "/api/v1/customers/m-1", FakeReply::json(Json{{"code", 0}, {"data", member(120, 35.5)}}));
  server->reply("POST", "/api/cardorder", FakeReply::json(Json{{"id", "co-m1"}, {"cardOrderType", "membership"},
                                                               {"detailsList", Json::array()}}));
  // Answers with the same id "co-m1" as the card order above, which is the case in which the
  // payment may go ahead.
  server->reply("POST", "/api/cardorder/detail/membership",
                FakeReply::json(Json{{"id", "co-m1"}, {"cardOrderType", "membership"}, {"totalAmount", 25.0},
                                     {"balanceAmount", 25.0},
                                     {"detailsList", Json::array({Json{{"id", "d1"}, {"cardNumber", "m-1"}, {"quantity", 1},
                                                                       {"subtotalAmount", 25.0}, {"totalAmount", 25.0}}})}}));
  press(page(), "MembershipReloadCredits");
  enterAmount({});
  // Leaves time for a card order to be sent by mistake after the keypad was closed.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder").isEmpty());

  press(page(), "MembershipReloadCredits");
  // Digits fill the amount from the cents up, so 2, 5, 0, 0 make 25.00 and not 2500.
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
  // Query values are text, so they are compared as numbers. A parameter that is not there reads as
  // 0 and fails the check.
  EXPECT_DOUBLE_EQ(line->query("balance").value_or("").toDouble(), 35.5);
  EXPECT_DOUBLE_EQ(line->query("reload_amount").value_or("").toDouble(), 25.0);
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().id, QString("co-m1"));
  // The membership page stays below the payment page, so closing the payment returns to the
  // member. The house-account page, in contrast, is replaced.
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"CardOrderMembershipRoute", "CardPaymentRoute"}));
}

// The credit line goes only onto the card order made for the top-up.
TEST_F(MembershipPageTest, NoCreditLineWithoutTheCardOrderMadeForIt) {
  openForMember({"rewardReload"});
  // The rows stop the sequence one step apart: without a customer record not even the card order
  // is requested, and with the record but a 500 answer the sequence ends before the credit line.
  const struct {
    const char* name;
    bool customerFound;
    int createStatus;
    bool lineSent;
  } rows[] = {{"no customer record", false, 200, false},
              {"the card order was not made", true, 500, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Empties the store server's record, so the counts below cover this row only.
    server->clearRequests();
    // Null data is the answer for a customer that does not exist, with code 0 as in a successful
    // request.
    cloud->reply("GET", "/api/v1/customers/m-1",
                 FakeReply::json(Json{{"code", 0}, {"data", row.customerFound ? member(120, 35.5) : Json()}}));
    server->reply("POST", "/api/cardorder",
                  row.createStatus == 200 ? FakeReply::json(Json{{"id", "co-m2"}, {"detailsList", Json::array()}})
                                          : FakeReply::text("busy", row.createStatus));
    // The line would be accepted if it were sent, so its absence shows that the page itself
    // stopped.
    server->reply("POST", "/api/cardorder/detail/membership", FakeReply::json(Json{{"id", "co-m2"}, {"detailsList", Json::array()}}));
    press(page(), "MembershipReloadCredits");
    enterAmount({"$10"});
    ASSERT_TRUE(cloud->waitForRequests(1));
    settle(300);
    // A card order request is expected exactly when the customer was found, even though the server
    // then refuses it.
    EXPECT_EQ(server->requests("POST", "/api/cardorder").isEmpty(), !row.customerFound);
    EXPECT_EQ(server->requests("POST", "/api/cardorder/detail/membership").size(), row.lineSent ? 1 : 0);
    EXPECT_EQ(top<CardPaymentPage>(), nullptr);
    // Moves the clock on so that a message from this row does not reach into the next one.
    advance(5000);
  }
}

// A redemption by taps: the offers' units within the member's points, the transaction sent
// alone with the member, the staff member and the redemption type in the record's key order,
// the member reloaded and the result dialog with the new balances; a refused one shows the
// failure and keeps the member.
TEST_F(MembershipPageTest, ARedemptionIsSentAndItsResultShown) {
  // With 100 points, one unit at 30 and one at 50 fit together, but a further one of either does
  // not.
  openForMember({"rewardReload"}, 100, 5.0);
  cloud->reply("GET", "/api/v1/reward-setting",
               FakeReply::json(Json{{"code", 0},
                                    {"data", {{"rewardCredits", Json::array({Json{{"id", "r1"}, {"title", "Coffee credit"},
                                                                                  {"amount", 2.5}, {"points", 30}},
                                                                             Json{{"id", "r2"}, {"title", "Lunch credit"},
                                                                                  {"amount", 10.0}, {"points", 50}}})}}}}));
  // Code 0 accepts the redemption. The refused case further down changes only this answer.
  cloud->reply("POST", "/api/v1/reward-transaction/multi", FakeReply::json(Json{{"code", 0}}));
  press(page(), "MembershipRedeemPoints");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
  auto* dialog = dialogOf<MembershipRedeemDialog>();
  auto* confirm = dialog->findChild<QPushButton*>("MembershipRedeemConfirm");
  ASSERT_NE(confirm, nullptr);
  // With no unit chosen there is nothing to send, so the button starts disabled.
  EXPECT_FALSE(confirm->isEnabled());
  // Both offers name their plus and minus buttons alike, so the taps must start from the widget of
  // one offer.
  auto* coffee = dialog->findChild<QWidget*>("MembershipRedeemOffer-0");
  auto* lunch = dialog->findChild<QWidget*>("MembershipRedeemOffer-1");
  // Points in use after each tap: 30, 80, still 80 because 110 would exceed the 100, then 30 after
  // the minus, 30 again at zero units, and 80 after the last plus.
  press(coffee, "MembershipRedeemPlus");
  press(lunch, "MembershipRedeemPlus");
  press(coffee, "MembershipRedeemPlus");  // 30 + 50 + 30 would leave -10: refused
  press(lunch, "MembershipRedeemMinus");
  press(lunch, "MembershipRedeemMinus");  // at 0: nothing
  press(lunch, "MembershipRedeemPlus");
  EXPECT_EQ(dialog->choice().pointsInUse(), 80);
  // The count of one confirms that the refused tap left no trace in the offer either.
  EXPECT_EQ(coffee->findChild<QLabel*>("MembershipRedeemOfferPoints")->text(), "30 pts (x1)");
  EXPECT_TRUE(confirm->isEnabled());
  screenshot(window.get(), "membership_redeem_dialog");

  // 100 points less 80 leave 20, and 5.00 credit plus 2.50 and 10.00 make 17.50. The new member
  // must be served before the confirm, since the reload follows the redemption.
  serveMember(20, 17.5);  // the member as the cloud keeps it after the redemption
  // Clears the earlier lookups, so the one found below can only be the reload after the
  // redemption.
  cloud->clearRequests();
  press(dialog, "MembershipRedeemConfirm");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemResultDialog>() != nullptr; }));
  const auto sent = cloud->requests("POST", "/api/v1/reward-transaction/multi");
  ASSERT_EQ(sent.size(), 1);
  const Json list = sent.first().json();
  ASSERT_EQ(list.size(), 1u) << "the redemption alone";
  const Json& t = list[0];
  // The expected order is not alphabetical, so this check relies on a Json type that keeps keys in
  // the order they were written.
  QStringList keys;
  for (auto it = t.begin(); it != t.end(); ++it) keys.append(QString::fromStdString(it.key()));
  EXPECT_EQ(keys, (QStringList{"id", "customerID", "companyID", "branchID", "branchName", "activityTypeID",
                               "deviceTypeID", "points", "pointsSnapshot", "prepaidAmt", "prepaidAmtSnapshot",
                               "creationDate", "staffID", "orderID"}));
  EXPECT_EQ(t["customerID"], "m-1");
  EXPECT_EQ(t["staffID"], 701);
  // 1 is the code that historyRow shows as "Redemption".
  EXPECT_EQ(t["activityTypeID"], 1);
  EXPECT_EQ(t["deviceTypeID"], 1);
  // The points are sent as a positive number, although they are spent; the activity type tells the
  // direction.
  EXPECT_EQ(t["points"], 80);
  EXPECT_DOUBLE_EQ(t["prepaidAmt"].get<double>(), 12.5);
  EXPECT_EQ(t["companyID"], kCompanyId.toStdString());
  EXPECT_EQ(t["branchID"], kBranchId.toStdString());
  EXPECT_EQ(t["branchName"], "Demo Noodle House");
  // Exact equality holds only while the Clock does not move between the confirm and this line, so
  // nothing that advances it may be put in between.
  EXPECT_EQ(t["creationDate"], Clock::instance().nowUtc().toIso().toStdString());
  // The id is new on each run, so only its length can be checked: 32 hexadecimal digits and 4
  // hyphens.
  EXPECT_EQ(t["id"].get<std::string>().size(), 36u) << "a new UUID";
  EXPECT_EQ(cloud->requests("GET", "/api/v1/reward-customer/find").last().query("searchTerm"), "m1") << "reloaded";
  auto* result = dialogOf<MembershipRedeemResultDialog>();
  EXPECT_TRUE(result->showsSuccess());
  // The new balances match the member served for the reload.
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
  // The dialog starts from the reloaded member and not from the 100 points the page was opened
  // with.
  EXPECT_EQ(dialogOf<MembershipRedeemDialog>()->choice().memberPoints(), 20);
  press(dialogOf<MembershipRedeemDialog>()->findChild<QWidget*>("MembershipRedeemOffer-0"), "MembershipRedeemPlus");
  EXPECT_EQ(dialogOf<MembershipRedeemDialog>()->choice().units(), 0) << "20 points buy no 30-point unit";
  // Closing the dialog is a separate way out from confirming, and it must not lead to the result
  // dialog.
  QTest::mouseClick(dialogOf<MembershipRedeemDialog>()->closeButton(), Qt::LeftButton);
  pump();
  settle(100);
  EXPECT_EQ(topDialog(), nullptr) << "closed without choices: nothing sent, no result";
  // Changing the answer alone does not change the page; the lookup through the name button loads
  // the member with enough points for a unit.
  serveMember(100, 5.0);
  press(page(), "MembershipCustomerButton");
  enterText("m-1");
  ASSERT_TRUE(waitFor([&] { return shown("MembershipPoints") == "100"; }));
  // The record still holds the earlier redemption, so the test compares with the count before the
  // tap instead of clearing it.
  const int before = int(cloud->requests("POST", "/api/v1/reward-transaction/multi").size());
  press(page(), "MembershipRedeemPoints");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemDialog>() != nullptr; }));
  press(dialogOf<MembershipRedeemDialog>()->findChild<QWidget*>("MembershipRedeemOffer-1"), "MembershipRedeemPlus");
  press(dialogOf<MembershipRedeemDialog>(), "MembershipRedeemConfirm");
  ASSERT_TRUE(waitFor([&] { return dialogOf<MembershipRedeemResultDialog>() != nullptr; }));
  // The request was really sent, so the failure comes from the answer's code 7 and not from a
  // check inside the page.
  EXPECT_EQ(cloud->requests("POST", "/api/v1/reward-transaction/multi").size(), before + 1);
  EXPECT_FALSE(dialogOf<MembershipRedeemResultDialog>()->showsSuccess());
  EXPECT_NE(dialogOf<MembershipRedeemResultDialog>()->findChild<QLabel*>("MembershipRedeemFailed"), nullptr);
  screenshot(window.get(), "membership_redeem_failed");
  // One 50-point unit was chosen, so a deduction made before the cloud agreed would show 50 here.
  EXPECT_EQ(page()->member()->customerMembership->points, 100);
}

// The history tab: the first load by time, descending, without a day; a heading tap sorts on
// the cloud; a day asks for that day only; rows in the order received; an answer to an older
// request that comes in last does not replace the rows of the newest.
TEST_F(MembershipPageTest, TheHistorySortedAndFilteredByTheCloud) {
  openForMember({"rewardReload"});
  // Rows differ only in activity and branch name, which lets the test tell from the branch which
  // answer is on the screen.
  const auto reply = [](QList<std::pair<qint64, const char*>> rows) {
    Json list = Json::array();
    for (const auto& [type, branch] : rows)
      list.push_back(Json{{"activityTypeID", type}, {"branchName", branch}, {"creationDate", "12/30/2023 18:00:00"},
                          {"points", 10}, {"pointsSnapshot", 110}, {"prepaidAmt", 0.0}, {"prepaidAmtSnapshot", 35.5}});
    return FakeReply::json(Json{{"code", 0}, {"data", {{"Count", list.size()}, {"rewardTransactions", list}}}});
  };
  cloud->reply("GET", "/api/v1/reward-transaction", reply({{2, "Harbour Street"}, {7, "Mill Lane"}}));
  press(page(), "IndividualToggleButton_1");
  // The view is null until the tab has been opened, so it is tested before its rows are read.
  ASSERT_TRUE(waitFor([&] { return page()->historyView() && page()->historyView()->rows().size() == 2; }));
  FakeRequest first = cloud->requests("GET", "/api/v1/reward-transaction").last();
  EXPECT_EQ(first.query("customer_id"), "m-1");
  // Code 1 is the time column, in line with the sort codes checked at the top.
  EXPECT_EQ(first.query("sortBy"), "1");
  EXPECT_EQ(first.query("ascending"), "false");
  EXPECT_EQ(first.query("limit"), "50");
  // The parameter must be left out altogether, not sent empty.
  EXPECT_FALSE(first.query("filterStartDate").has_value()) << "no day";
  EXPECT_EQ(page()->historyView()->rows()[0].value(2), "Harbour Street") << "in the order received";
  EXPECT_EQ(page()->historyView()->rows()[1].value(0), "None") << "activity 7";
  auto* timeHead = page()->findChild<QPushButton*>("MembershipHistoryTableHead1");
  ASSERT_NE(timeHead, nullptr);
  // The arrow on the heading shows the descending order that the request asked for.
  EXPECT_TRUE(timeHead->text().endsWith(QStringLiteral("▼")));
  screenshot(window.get(), "card_order_membership_history");

  // Sorting by branch: ascending first. Its answer comes late; the day chosen meanwhile wins.
  cloud->replyOnce("GET", "/api/v1/reward-transaction", reply({{3, "Late answer"}}).after(600));
  press(page(), "MembershipHistoryTableHead2");
  // The sort request has to arrive before the next answer is installed, as it must take the
  // delayed one. Without this wait the day request could get the late answer instead.
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/api/v1/reward-transaction").size() == 2; }));
  FakeRequest sorted = cloud->requests("GET", "/api/v1/reward-transaction").last();
  // The heading of column 2 sends sort code 3, another place where the column and the code differ.
  EXPECT_EQ(sorted.query("sortBy"), "3");
  EXPECT_EQ(sorted.query("ascending"), "true");
  cloud->reply("GET", "/api/v1/reward-transaction", reply({{4, "Day answer"}}));
  press(page(), "PopOverDatePickerBack");
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/api/v1/reward-transaction").size() == 3; }));
  FakeRequest day = cloud->requests("GET", "/api/v1/reward-transaction").last();
  ASSERT_TRUE(page()->historyView()->chosenDay().has_value());
  const DateTime chosen = DateTimeExtension::date(*page()->historyView()->chosenDay());
  EXPECT_EQ(day.query("filterStartDate"), chosen.toIso());
  // The end is the start of the following day, so the whole chosen day is covered. The key is
  // compared exactly as it is sent, with its small "e".
  EXPECT_EQ(day.query("filterendDate"), chosen.addDays(1).toIso());
  EXPECT_EQ(day.query("sortBy"), "3") << "the sort stays";
  ASSERT_TRUE(waitFor([&] { return page()->historyView()->rows().value(0).value(2) == "Day answer"; }));
  // The sort's answer is held back for 600, so waiting 900 makes sure that it has come in before
  // the rows are read again.
  settle(900);
  EXPECT_EQ(page()->historyView()->rows().value(0).value(2), "Day answer") << "the late answer is not shown";
  // A single row shows that the late answer was not added below the newest one either.
  EXPECT_EQ(page()->historyView()->rows().size(), 1);

  // Back and forth: the tab starts afresh.
  press(page(), "IndividualToggleButton_0");
  press(page(), "IndividualToggleButton_1");
  // Going back to the tab sends a fourth request instead of showing the rows it had before.
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/api/v1/reward-transaction").size() == 4; }));
  FakeRequest again = cloud->requests("GET", "/api/v1/reward-transaction").last();
  // Both the branch sort and the chosen day are gone, so neither is kept outside the view that was
  // left.
  EXPECT_EQ(again.query("sortBy"), "1");
  EXPECT_FALSE(again.query("filterStartDate").has_value());
}
