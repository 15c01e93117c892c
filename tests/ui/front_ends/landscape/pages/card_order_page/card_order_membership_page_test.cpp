// The membership page: the member lookup and its link dialog, the value tab with the top-up
// sold as a card order, the redemption sent to the loyalty cloud and the history tab, driven by
// taps against the store-server and cloud fakes.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_membership_page_test_support.h"

TEST(MembershipRules, SortCodesSendingTimesAndRows) {
  const struct {
    int column;
    qint64 code;
  } codes[] = {{0, 2}, {1, 1}, {2, 3}, {3, 1}, {-1, 1}};
  for (const auto& row : codes) {
    SCOPED_TRACE(row.column);
    EXPECT_EQ(MembershipRules::sortCode(row.column), row.code);
  }
  RewardTransaction t;
  EXPECT_FALSE(MembershipRules::worthSending(t)) << "0 points and 0 credit";
  t.points = 10;
  EXPECT_TRUE(MembershipRules::worthSending(t));
  t.points = 0;
  t.prepaidAmt = 0.5;
  EXPECT_TRUE(MembershipRules::worthSending(t));

  EXPECT_EQ(MembershipRules::searchText(" 55-50 19a "), "555019a");
  const QString local = DateTimeExtension::format(DateTime::fromFields(2026, 3, 5, 18, 7, 9, 0, 0, true).toLocal(),
                                                  "MM/dd/yyyy hh:mm a");
  EXPECT_EQ(MembershipRules::historyTime("03/05/2026 18:07:09"), local) << "read as UTC, shown in local time";
  EXPECT_EQ(MembershipRules::historyTime("2026-03-05T18:07:09Z"), "") << "another form does not read";
  EXPECT_EQ(MembershipRules::historyTime("13/05/2026 18:07:09"), "");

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

// From the hub the scan dialog opens at once and "Cancel" leaves the page.
TEST_F(MembershipPageTest, FromTheHubTheScanDialogOpensAndCancelLeaves) {
  ASSERT_TRUE(openSignedIn(cardOrderStaff(702, "Robin", {"rewardReload"})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
  ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
  pump();
  press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-membership");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  EXPECT_EQ(dialogOf<TextInputDialog>()->titleLabel()->text(), "Membership");
  ASSERT_NE(page(), nullptr);
  EXPECT_NE(page()->findChild<QWidget*>("MembershipLoadingIndicator"), nullptr) << "no member yet";
  enterText(QString());
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  EXPECT_EQ(pageNames().last(), "CardOrderHubRoute");
  EXPECT_TRUE(cloud->requests("GET", "/api/v1/reward-customer/find").isEmpty());
}

// Opened for a customer: the lookup runs with its id, no dialog opens, the value tab shows the
// member; "History" before a member falls back to the progress indicator.
TEST_F(MembershipPageTest, OpenedForACustomerShowsTheMember) {
  openForMember({"rewardReload"});
  EXPECT_EQ(cloud->requests("GET", "/api/v1/reward-customer/find").last().query("searchTerm"), "m1");
  EXPECT_EQ(topDialog(), nullptr);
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
  ASSERT_TRUE(openSignedIn(cardOrderStaff(703, "Robin", {"rewardReload", "customerInfo"})));
  auto phone = AppWideProviders::holder<CustomerPhoneNumber>(AppWideProviders::customerPhoneNumber);
  phone->setCustomerPhoneNumber(QString("5550000"));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-membership"));
  enterText("77-12 30");
  ASSERT_TRUE(cloud->waitForRequests(1));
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
  enterText("4411");
  ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
  EXPECT_EQ(pageNames().last(), "CustomerRoute");

  // With a member loaded, a value without a member changes nothing.
  serveMember(50, 0);
  nav()->pushRoute(LandscapePosRouter::cardOrderMembershipRoute(QString("m-1")));
  ASSERT_TRUE(waitFor([&] { return page() && page()->member() != nullptr; }));
  cloud->replyOnce("GET", "/api/v1/reward-customer/find", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
  press(page(), "MembershipCustomerButton");
  enterText("9999");
  settle(200);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->member()->id, QString("m-1"));
}

// The history tab: the first load by time, descending, without a day; a heading tap sorts on
// the cloud; a day asks for that day only; rows in the order received; an answer to an older
// request that comes in last does not replace the rows of the newest.
TEST_F(MembershipPageTest, TheHistorySortedAndFilteredByTheCloud) {
  openForMember({"rewardReload"});
  const auto reply = [](QList<std::pair<qint64, const char*>> rows) {
    Json list = Json::array();
    for (const auto& [type, branch] : rows)
      list.push_back(Json{{"activityTypeID", type}, {"branchName", branch}, {"creationDate", "12/30/2023 18:00:00"},
                          {"points", 10}, {"pointsSnapshot", 110}, {"prepaidAmt", 0.0}, {"prepaidAmtSnapshot", 35.5}});
    return FakeReply::json(Json{{"code", 0}, {"data", {{"Count", list.size()}, {"rewardTransactions", list}}}});
  };
  cloud->reply("GET", "/api/v1/reward-transaction", reply({{2, "Harbour Street"}, {7, "Mill Lane"}}));
  press(page(), "IndividualToggleButton_1");
  ASSERT_TRUE(waitFor([&] { return page()->historyView() && page()->historyView()->rows().size() == 2; }));
  FakeRequest first = cloud->requests("GET", "/api/v1/reward-transaction").last();
  EXPECT_EQ(first.query("customer_id"), "m-1");
  EXPECT_EQ(first.query("sortBy"), "1");
  EXPECT_EQ(first.query("ascending"), "false");
  EXPECT_EQ(first.query("limit"), "50");
  EXPECT_FALSE(first.query("filterStartDate").has_value()) << "no day";
  EXPECT_EQ(page()->historyView()->rows()[0].value(2), "Harbour Street") << "in the order received";
  EXPECT_EQ(page()->historyView()->rows()[1].value(0), "None") << "activity 7";
  auto* timeHead = page()->findChild<QPushButton*>("MembershipHistoryTableHead1");
  ASSERT_NE(timeHead, nullptr);
  EXPECT_TRUE(timeHead->text().endsWith(QStringLiteral("▼")));
  screenshot(window.get(), "card_order_membership_history");

  // Sorting by branch: ascending first. Its answer comes late; the day chosen meanwhile wins.
  cloud->replyOnce("GET", "/api/v1/reward-transaction", reply({{3, "Late answer"}}).after(600));
  press(page(), "MembershipHistoryTableHead2");
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/api/v1/reward-transaction").size() == 2; }));
  FakeRequest sorted = cloud->requests("GET", "/api/v1/reward-transaction").last();
  EXPECT_EQ(sorted.query("sortBy"), "3");
  EXPECT_EQ(sorted.query("ascending"), "true");
  cloud->reply("GET", "/api/v1/reward-transaction", reply({{4, "Day answer"}}));
  press(page(), "PopOverDatePickerBack");
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/api/v1/reward-transaction").size() == 3; }));
  FakeRequest day = cloud->requests("GET", "/api/v1/reward-transaction").last();
  ASSERT_TRUE(page()->historyView()->chosenDay().has_value());
  const DateTime chosen = DateTimeExtension::date(*page()->historyView()->chosenDay());
  EXPECT_EQ(day.query("filterStartDate"), chosen.toIso());
  EXPECT_EQ(day.query("filterendDate"), chosen.addDays(1).toIso());
  EXPECT_EQ(day.query("sortBy"), "3") << "the sort stays";
  ASSERT_TRUE(waitFor([&] { return page()->historyView()->rows().value(0).value(2) == "Day answer"; }));
  settle(900);
  EXPECT_EQ(page()->historyView()->rows().value(0).value(2), "Day answer") << "the late answer is not shown";
  EXPECT_EQ(page()->historyView()->rows().size(), 1);

  // Back and forth: the tab starts afresh.
  press(page(), "IndividualToggleButton_0");
  press(page(), "IndividualToggleButton_1");
  ASSERT_TRUE(waitFor([&] { return cloud->requests("GET", "/api/v1/reward-transaction").size() == 4; }));
  FakeRequest again = cloud->requests("GET", "/api/v1/reward-transaction").last();
  EXPECT_EQ(again.query("sortBy"), "1");
  EXPECT_FALSE(again.query("filterStartDate").has_value());
}
