// The house-account page: the account lookup loop, the summary, the pay-off sold as a card
// order and the account's history, driven by taps against the store-server and cloud fakes.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_house_account_page_test_support.h"

TEST(HouseAccountLookupRules, SearchTextRangeOrderAndRows) {
  EXPECT_EQ(HouseAccountLookup::searchText(" HA-10 02 b\t"), "HA1002b") << "dashes and blanks removed";

  const DateTime now = DateTime::fromFields(2026, 3, 20, 15, 30);
  const auto [from, to] = HouseAccountLookup::historyRange(std::nullopt, now);
  EXPECT_EQ(from, now.addDays(-90));
  EXPECT_EQ(to, now.addDays(1));
  const DateTime march5 = DateTime::fromFields(2026, 3, 5);
  const auto [dayFrom, dayTo] = HouseAccountLookup::historyRange(march5, now);
  EXPECT_EQ(dayFrom, march5);
  EXPECT_EQ(dayTo, DateTime::fromFields(2026, 3, 6));

  const auto entry = [](qint64 type, std::optional<DateTime> time, double amount) {
    HouseAccountHistory h;
    h.transactionType = type;
    h.transactionTime = time;
    h.transactionAmount = amount;
    h.balance = 100 - amount;
    return h;
  };
  const QList<HouseAccountHistory> sorted = HouseAccountLookup::newestFirst(
      {entry(1, DateTime::fromFields(2026, 3, 5, 9, 0), 1), entry(2, std::nullopt, 2),
       entry(3, DateTime::fromFields(2026, 3, 5, 18, 45), 3), entry(4, DateTime::fromFields(2026, 3, 4, 8, 0), 4)});
  QList<double> amounts;
  for (const auto& h : sorted) amounts.append(h.transactionAmount);
  EXPECT_EQ(amounts, (QList<double>{3, 1, 4, 2})) << "newest first, an entry without a time last";

  const struct {
    qint64 type;
    const char* shown;
  } types[] = {{1, "Credit"}, {2, "Payment"}, {3, "Refund"}, {4, "None"}, {0, "None"}};
  for (const auto& row : types) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(HouseAccountLookup::historyRow(entry(row.type, std::nullopt, 0)).first(), row.shown);
  }
  EXPECT_EQ(HouseAccountLookup::historyRow(entry(3, DateTime::fromFields(2026, 3, 5, 18, 45), 12.5)),
            (QStringList{"Refund", "03/05/2026 06:45 PM", "N/A", "$12.50", "$87.50"}));
}

// A lookup that finds nothing asks again without the message; the found account fills the
// summary; "History" before any account keeps the summary.
TEST_F(HouseAccountPageTest, TheLookupLoopAndTheSummary) {
  ASSERT_TRUE(openSignedIn(cardOrderStaff(602, "Robin", {"createHouseAccount"})));
  nav()->pushRoute(LandscapePosRouter::byPath("/card-order-house-account"));
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
  EXPECT_EQ(dialogOf<TextInputDialog>()->titleLabel()->text(), "House Account");
  EXPECT_EQ(dialogOf<TextInputDialog>()->findChild<QLabel*>("TextInputDialogMessage")->text(), "Scan, swipe or type");
  // "History" before an account: the summary stays.
  QTest::mouseClick(page()->findChild<QWidget*>("IndividualToggleButton_1"), Qt::LeftButton);
  pump();
  EXPECT_TRUE(page()->historyShown());
  EXPECT_EQ(page()->historyView(), nullptr);
  EXPECT_NE(page()->details(), nullptr);
  QTest::mouseClick(page()->findChild<QWidget*>("IndividualToggleButton_0"), Qt::LeftButton);
  pump();
  enterText("no-such 1");
  ASSERT_TRUE(cloud->waitForRequests(1));
  EXPECT_EQ(cloud->requests().last().query("searchTerm"), "nosuch1");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; })) << "asked again";
  EXPECT_EQ(dialogOf<TextInputDialog>()->findChild<QLabel*>("TextInputDialogMessage")->text(), "")
      << "without the message";
  cloud->replyOnce("GET", "/api/v1/house-account/pos", FakeReply::json(account(Json::array({"555-0101", "555-0102"}))));
  enterText("HA 1002");
  ASSERT_TRUE(waitFor([&] { return page()->account().has_value(); }));
  EXPECT_EQ(cloud->requests().last().query("searchTerm"), "HA1002");
  pump();
  EXPECT_EQ(topDialog(), nullptr);
  auto* number = page()->findChild<QPushButton*>("HouseAccountNumberButton");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "HA1002");
  EXPECT_EQ(shown("HouseAccountName"), "Mira Okafor");
  EXPECT_EQ(shown("HouseAccountPhone"), "555-0101\n555-0102");
  EXPECT_EQ(shown("HouseAccountEmail"), "mira@example.com");
  EXPECT_EQ(shown("HouseAccountCreditLimit"), "$500.00");
  EXPECT_EQ(shown("HouseAccountCurrentBalance"), "$120.25");
  EXPECT_EQ(shown("HouseAccountAvailableCredit"), "$379.75");
  screenshot(window.get(), "card_order_house_account");

  // Another lookup that finds nothing, then Cancel: the account shown stays.
  press(page(), "HouseAccountNumberButton");
  enterText("zz");
  enterText(QString());
  settle(100);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->account()->houseAccountNumber, "HA1002");
}

TEST_F(HouseAccountPageTest, LeavingTheFirstLookupLeavesThePage) {
  const struct {
    const char* name;
    QString typed;  // null: Cancel
  } rows[] = {{"cancel", QString()}, {"an empty text", QString("")}};
  ASSERT_TRUE(openSignedIn(cardOrderStaff(603, "Robin", {"createHouseAccount"})));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nav()->pushRoute(LandscapePosRouter::byPath("/card-order-house-account"));
    ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
    enterText(row.typed);
    ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
    EXPECT_TRUE(cloud->requests("GET", "/api/v1/house-account/pos").isEmpty());
  }
}
