// The house-account page: the account lookup loop, the summary, the pay-off sold as a card
// order and the account's history, driven by taps against the store-server and cloud fakes.
#include "ui/general/landscape_pos/pages/card_order_page/card_order_house_account_page.h"

#include <QLabel>

#include "extensions/date_time_extension.h"

#include "ui/general/landscape_pos/pages/card_order_page/card_order_data_table.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_hub_page.h"
#include "ui/general/landscape_pos/pages/card_order_page/card_order_test_support.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/card_payment_page.h"
#include "ui/shared_widgets/pop_over_date_picker.h"

using namespace landscape;

// Checks the lookup rules as plain functions first, then the page itself through taps and typed
// text, with the fakes recording what it sends. SetUp installs answers that find no account and no
// history, and a test replaces them before the tap that triggers the request. openWithAccount
// walks from the hub to a loaded account, the starting point of the pay-off and history tests,
// while serveCardOrders prepares the two store-server answers a pay-off needs. Answers arrive
// asynchronously, so steps wait for a state or a request before they assert, and settle() leaves
// time for something that must not happen.
TEST(HouseAccountLookupRules, SearchTextRangeOrderAndRows) {
  // The sample has a leading blank, a dash, an inner blank and a trailing tab, so both the ends
  // and the middle are covered. The lower-case "b" shows that letter case is kept.
  EXPECT_EQ(HouseAccountLookup::searchText(" HA-10 02 b\t"), "HA1002b") << "dashes and blanks removed";

  // The current time is passed in, so the expected range does not depend on the day the test runs.
  const DateTime now = DateTime::fromFields(2026, 3, 20, 15, 30);
  const auto [from, to] = HouseAccountLookup::historyRange(std::nullopt, now);
  // Without a chosen day the range runs from 90 days back to one day ahead, here from December 20,
  // 2025 to March 21, 2026. The time of day is still in these values; TheHistoryByDay compares the
  // request with the same values put through DateTimeExtension::date.
  EXPECT_EQ(from, now.addDays(-90));
  EXPECT_EQ(to, now.addDays(1));
  const DateTime march5 = DateTime::fromFields(2026, 3, 5);
  const auto [dayFrom, dayTo] = HouseAccountLookup::historyRange(march5, now);
  EXPECT_EQ(dayFrom, march5);
  // A chosen day ends at the start of the next one, March 6, and not at a last moment of March 5.
  EXPECT_EQ(dayTo, DateTime::fromFields(2026, 3, 6));

  // Derives the balance from the amount, so one argument gives two different figures in the row:
  // 12.5 leaves a balance of 87.5.
  const auto entry = [](qint64 type, std::optional<DateTime> time, double amount) {
    HouseAccountHistory h;
    h.transactionType = type;
    h.transactionTime = time;
    h.transactionAmount = amount;
    h.balance = 100 - amount;
    return h;
  };
  // The amounts 1 to 4 serve as labels for the entries. Entries 1 and 3 fall on the same day, so
  // only a comparison that includes the time puts 18:45 before 09:00, and the entry without a time
  // starts in the middle so that its last place must come from the sort.
  const QList<HouseAccountHistory> sorted = HouseAccountLookup::newestFirst(
      {entry(1, DateTime::fromFields(2026, 3, 5, 9, 0), 1), entry(2, std::nullopt, 2),
       entry(3, DateTime::fromFields(2026, 3, 5, 18, 45), 3), entry(4, DateTime::fromFields(2026, 3, 4, 8, 0), 4)});
  QList<double> amounts;
  for (const auto& h : sorted) amounts.append(h.transactionAmount);
  EXPECT_EQ(amounts, (QList<double>{3, 1, 4, 2})) << "newest first, an entry without a time last";

  // Codes 1 to 3 have a name of their own; 4 and 0 lie on either side of them and both fall back
  // to "None".
  const struct {
    qint64 type;
    const char* shown;
  } types[] = {{1, "Credit"}, {2, "Payment"}, {3, "Refund"}, {4, "None"}, {0, "None"}};
  for (const auto& row : types) {
    SCOPED_TRACE(row.type);
    EXPECT_EQ(HouseAccountLookup::historyRow(entry(row.type, std::nullopt, 0)).first(), row.shown);
  }
  // The entry has no location, which the row shows as "N/A" rather than as an empty cell. 18:45
  // becomes 06:45 PM, and both money columns get two decimals.
  EXPECT_EQ(HouseAccountLookup::historyRow(entry(3, DateTime::fromFields(2026, 3, 5, 18, 45), 12.5)),
            (QStringList{"Refund", "03/05/2026 06:45 PM", "N/A", "$12.50", "$87.50"}));
}

// Fixture for the page tests. It holds the account answer, the walk to a loaded page and the
// card-order answers, so that a test states only what differs for it.
class HouseAccountPageTest : public CardOrderTest {
 protected:
  void SetUp() override {
    CardOrderTest::SetUp();
    // Code 0 with null data is the answer for a term that matches nothing. It is installed with
    // reply(), so it stays in force and also answers any lookup that comes after a replyOnce() has
    // been used up.
    cloud->reply("GET", "/api/v1/house-account/pos", FakeReply::json(Json{{"code", 0}, {"data", nullptr}}));
    cloud->reply("GET", "/api/v1/house-account/pos/transactions", FakeReply::json(Json{{"code", 0}, {"data", Json::array()}}));
  }
  // Only the phones vary, because the tests need accounts with none, one and two. The figures
  // agree with each other: 500.00 limit less 120.25 balance leaves 379.75 available.
  static Json account(Json phones) {
    return Json{{"code", 0},
                {"data",
                 {{"customerId", "cust-77"}, {"houseAccountNumber", "HA1002"}, {"creditLimit", 500.0},
                  {"currentBalance", 120.25}, {"currentAvailableCredit", 379.75}, {"customerName", "Mira Okafor"},
                  {"email", "mira@example.com"}, {"phones", phones}}}};
  }
  // Opens the page from the hub and finds the account "HA1002" on the first try.
  void openWithAccount(Json phones) {
    // ASSERT_ macros need a function returning void, so this helper hands nothing back and the
    // tests reach the result through page(). The staff id 601 turns up again in the card order's
    // body.
    ASSERT_TRUE(openSignedIn(cardOrderStaff(601, "Robin", {"createHouseAccount"})));
    // Must be in place before the text is entered, since the lookup takes whatever answer is
    // installed when it arrives. It serves one lookup; the next one finds nothing again.
    cloud->replyOnce("GET", "/api/v1/house-account/pos", FakeReply::json(account(phones)));
    nav()->pushRoute(LandscapePosRouter::byPath("/card-order-hub"));
    ASSERT_TRUE(waitFor([&] { return top<CardOrderHubPage>() != nullptr; }));
    pump();
    press(top<CardOrderHubPage>(), "CardOrderHubButton-card-order-house-account");
    ASSERT_TRUE(waitFor([&] { return top<CardOrderHouseAccountPage>() != nullptr; }));
    enterText("HA-1002");
    // page() is tested first because it is null whenever another page is on top.
    ASSERT_TRUE(waitFor([&] { return page() && page()->account().has_value(); }));
    pump();
  }
  // Null unless the house-account page is the top page, which the tests also use to tell that the
  // page has gone.
  CardOrderHouseAccountPage* page() const { return top<CardOrderHouseAccountPage>(); }
  QString shown(const QString& key) const {
    auto* label = page()->findChild<QLabel*>(key);
    return label ? label->text() : QStringLiteral("<none>");
  }
  // The store server's card orders: created with the id given, the line answered by `lineOrderId`.
  void serveCardOrders(int createStatus, const char* lineOrderId = "co-h1") {
    // Status 200 creates the card order "co-h1"; any other status answers with a plain text body
    // and no card order.
    server->reply("POST", "/api/cardorder",
                  createStatus == 200 ? FakeReply::json(Json{{"id", "co-h1"}, {"cardOrderType", "house account"},
                                                             {"detailsList", Json::array()}})
                                      : FakeReply::text("busy", createStatus));
    // The answer reports 20.0 whatever amount was asked for, so a test of the amount has to read
    // the query of the request and not this body.
    server->reply("POST", "/api/cardorder/detail/house-account",
                  FakeReply::json(Json{{"id", lineOrderId}, {"cardOrderType", "house account"}, {"totalAmount", 20.0},
                                       {"balanceAmount", 20.0},
                                       {"detailsList", Json::array({Json{{"id", "d1"}, {"cardNumber", "HA1002"},
                                                                         {"quantity", 1}, {"subtotalAmount", 20.0},
                                                                         {"totalAmount", 20.0}}})}}));
  }
};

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
  // The toggle itself has moved to "History", but without an account there is nothing to load: no
  // history view is built and the details remain.
  EXPECT_TRUE(page()->historyShown());
  EXPECT_EQ(page()->historyView(), nullptr);
  EXPECT_NE(page()->details(), nullptr);
  // Goes back to the summary so that the lookup below ends on the tab whose labels are read.
  QTest::mouseClick(page()->findChild<QWidget*>("IndividualToggleButton_0"), Qt::LeftButton);
  pump();
  enterText("no-such 1");
  ASSERT_TRUE(cloud->waitForRequests(1));
  // The typed "no-such 1" goes out through the same clean-up that the first test checks on
  // searchText.
  EXPECT_EQ(cloud->requests().last().query("searchTerm"), "nosuch1");
  ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; })) << "asked again";
  EXPECT_EQ(dialogOf<TextInputDialog>()->findChild<QLabel*>("TextInputDialogMessage")->text(), "")
      << "without the message";
  cloud->replyOnce("GET", "/api/v1/house-account/pos", FakeReply::json(account(Json::array({"555-0101", "555-0102"}))));
  enterText("HA 1002");
  ASSERT_TRUE(waitFor([&] { return page()->account().has_value(); }));
  EXPECT_EQ(cloud->requests().last().query("searchTerm"), "HA1002");
  pump();
  // A found account ends the loop, so no further dialog may be open.
  EXPECT_EQ(topDialog(), nullptr);
  auto* number = page()->findChild<QPushButton*>("HouseAccountNumberButton");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->text(), "HA1002");
  EXPECT_EQ(shown("HouseAccountName"), "Mira Okafor");
  // Two phones share one label, one per line.
  EXPECT_EQ(shown("HouseAccountPhone"), "555-0101\n555-0102");
  EXPECT_EQ(shown("HouseAccountEmail"), "mira@example.com");
  EXPECT_EQ(shown("HouseAccountCreditLimit"), "$500.00");
  EXPECT_EQ(shown("HouseAccountCurrentBalance"), "$120.25");
  EXPECT_EQ(shown("HouseAccountAvailableCredit"), "$379.75");
  screenshot(window.get(), "card_order_house_account");

  // Another lookup that finds nothing, then Cancel: the account shown stays.
  press(page(), "HouseAccountNumberButton");
  // The single account answer has been used up, so "zz" gets the standing empty answer and the
  // dialog comes back. The null string on the next line then cancels that second dialog.
  enterText("zz");
  enterText(QString());
  // Waiting for a condition cannot show that nothing happens, so the test gives a wrong pop or a
  // cleared account time to appear before it looks.
  settle(100);
  ASSERT_NE(page(), nullptr);
  EXPECT_EQ(page()->account()->houseAccountNumber, "HA1002");
}

TEST_F(HouseAccountPageTest, LeavingTheFirstLookupLeavesThePage) {
  // A null QString and an empty one are different values in Qt: the first presses Cancel, the
  // second confirms without text. Both must end in the same way.
  const struct {
    const char* name;
    QString typed;  // null: Cancel
  } rows[] = {{"cancel", QString()}, {"an empty text", QString("")}};
  // One sign-in serves both rows, since each row pushes a new page and waits until it is gone.
  ASSERT_TRUE(openSignedIn(cardOrderStaff(603, "Robin", {"createHouseAccount"})));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    nav()->pushRoute(LandscapePosRouter::byPath("/card-order-house-account"));
    ASSERT_TRUE(waitFor([&] { return dialogOf<TextInputDialog>() != nullptr; }));
    enterText(row.typed);
    ASSERT_TRUE(waitFor([&] { return page() == nullptr; }));
    // Neither way out may send a lookup, not even one with an empty search term.
    EXPECT_TRUE(cloud->requests("GET", "/api/v1/house-account/pos").isEmpty());
  }
}

// Pay-off: a closed keypad or 0 sells nothing; an amount makes the card order with the account's
// holder (no phone: an empty one) and its payment line, and the payment page replaces the page.
TEST_F(HouseAccountPageTest, APayOffIsSoldAndPaidOnTheCardPaymentPage) {
  openWithAccount(Json::array());
  serveCardOrders(200);
  press(page(), "HouseAccountPayoff");
  enterAmount({});
  press(page(), "HouseAccountPayoff");
  enterAmount({"0"});
  // Both attempts are checked together after the pause: the closed keypad and the confirmed 0 must
  // have left the store server without a request.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder").isEmpty()) << "nothing sold for no amount";

  press(page(), "HouseAccountPayoff");
  ASSERT_TRUE(waitFor([&] { return dialogOf<AmountKeypadDialog>() != nullptr; }));
  EXPECT_EQ(dialogOf<AmountKeypadDialog>()->titleLabel()->text(), "Amount");
  // "$20" is pressed as a single key and stands for 20.00, as the reload_amount below confirms.
  enterAmount({"$20"});
  ASSERT_TRUE(waitFor([&] { return top<CardPaymentPage>() != nullptr; }));
  const Json body = server->last("POST", "/api/cardorder")->json();
  EXPECT_EQ(body["staff"], 601);
  EXPECT_EQ(body["cardOrderType"], "house account");
  EXPECT_EQ(body["customerId"], "cust-77");
  EXPECT_EQ(body["customerName"], "Mira Okafor");
  EXPECT_EQ(body["customerPhone"], "") << "an account without phones";
  const auto line = server->last("POST", "/api/cardorder/detail/house-account");
  ASSERT_TRUE(line.has_value());
  // Compares numbers, so the way the query writes them does not matter. A missing parameter reads
  // as 0 and fails, because none of the expected values is 0.
  EXPECT_DOUBLE_EQ(line->query("balance").value_or("").toDouble(), 120.25);
  EXPECT_DOUBLE_EQ(line->query("reload_amount").value_or("").toDouble(), 20.0);
  EXPECT_DOUBLE_EQ(line->query("credit_limit").value_or("").toDouble(), 500.0);
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().id, QString("co-h1"));
  // Only the last two pages are compared. With the hub directly below the payment page, leaving
  // the payment does not lead back to an account whose balance may have changed.
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"CardOrderHubRoute", "CardPaymentRoute"}))
      << "the payment page takes the house-account page's place";
}

// The payment line goes only onto the card order made for this pay-off: no line without one, and
// a line answered with another card order is not paid.
TEST_F(HouseAccountPageTest, NoPaymentWithoutTheCardOrderMadeForIt) {
  // The rows break the chain at different points. With status 500 there is no id to add a line to,
  // so no line is sent; in the second row the line is sent, but its answer names "co-old" while
  // the card order made was "co-h1".
  const struct {
    const char* name;
    int createStatus;
    const char* lineOrderId;
    bool lineSent;
  } rows[] = {{"the card order was not made", 500, "co-h1", false},
              {"the line landed on another card order", 200, "co-old", true}};
  // Opened once for both rows, so the second row also shows that the page can still sell after the
  // first failure.
  openWithAccount(Json::array({"555-0101"}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // Clears the record so that the counts below belong to this row alone.
    server->clearRequests();
    serveCardOrders(row.createStatus, row.lineOrderId);
    press(page(), "HouseAccountPayoff");
    enterAmount({"$10"});
    ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder"));
    // The line request would follow the card order's answer, so the pause comes after the first
    // request has been seen.
    settle(200);
    EXPECT_EQ(server->requests("POST", "/api/cardorder/detail/house-account").size(), row.lineSent ? 1 : 0);
    EXPECT_EQ(top<CardPaymentPage>(), nullptr);
    ASSERT_NE(page(), nullptr) << "the page stays";
    EXPECT_EQ(server->last("POST", "/api/cardorder")->json()["customerPhone"], "555-0101");
    advance(5000);  // the failure alert goes
  }
}

// The history: the last 90 days at first, newest first; a day from the picker asks for that day
// only; back on the summary the account stays and no dialog opens.
TEST_F(HouseAccountPageTest, TheHistoryByDay) {
  openWithAccount(Json::array());
  // The entries are served oldest first, so the order on the page must come from its own sorting.
  // The second has no location and is the one expected to show "N/A".
  const Json entries = Json::array(
      {Json{{"transactionType", 1}, {"transactionTime", "2023-12-20T10:15:00"}, {"transactionLocation", "Harbour Street"},
            {"transactionAmount", 50.0}, {"balance", 50.0}},
       Json{{"transactionType", 2}, {"transactionTime", "2023-12-28T19:05:00"}, {"transactionAmount", 20.0},
            {"balance", 30.0}}});
  cloud->reply("GET", "/api/v1/house-account/pos/transactions", FakeReply::json(Json{{"code", 0}, {"data", entries}}));
  press(page(), "IndividualToggleButton_1");
  ASSERT_TRUE(waitFor([&] { return page()->historyView() != nullptr; }));
  ASSERT_TRUE(waitFor([&] { return page()->historyView()->rows().size() == 2; }));
  auto first = cloud->requests("GET", "/api/v1/house-account/pos/transactions").last();
  // The history is asked for by customer id, not by the account number that was typed.
  EXPECT_EQ(first.query("SearchTerm"), "cust-77");
  // Reads the shared Clock, so the expected dates follow the time the application sees and not the
  // machine's.
  const DateTime now = Clock::instance().now();
  EXPECT_EQ(first.query("SDate"), DateTimeExtension::date(now.addDays(-90)).toIso());
  EXPECT_EQ(first.query("EDate"), DateTimeExtension::date(now.addDays(1)).toIso());
  EXPECT_EQ(page()->historyView()->rows()[0],
            (QStringList{"Payment", "12/28/2023 07:05 PM", "N/A", "$20.00", "$30.00"}));
  EXPECT_EQ(page()->historyView()->rows()[1].value(2), "Harbour Street");
  auto* cell = page()->findChild<QLabel*>("HouseAccountHistoryTableCell0_0");
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(cell->text(), "Payment");
  screenshot(window.get(), "card_order_house_account_history");

  // The test needs no fixed date here: it taps the picker's back button and then reads which day
  // the view has chosen.
  press(page(), "PopOverDatePickerBack");
  ASSERT_TRUE(waitFor([&] { return page()->historyView()->chosenDay().has_value(); }));
  // The first request loaded the 90 days, so the second is the one made for the chosen day.
  ASSERT_TRUE(waitFor([&] {
    return cloud->requests("GET", "/api/v1/house-account/pos/transactions").size() == 2;
  }));
  const FakeRequest day = cloud->requests("GET", "/api/v1/house-account/pos/transactions").last();
  const DateTime chosen = DateTimeExtension::date(*page()->historyView()->chosenDay());
  EXPECT_EQ(day.query("SDate"), chosen.toIso());
  EXPECT_EQ(day.query("EDate"), chosen.addDays(1).toIso()) << "that day only";

  press(page(), "IndividualToggleButton_0");
  ASSERT_TRUE(waitFor([&] { return page()->details() != nullptr; }));
  // Leaves time for a lookup dialog to open by mistake when the summary is built again.
  settle(100);
  EXPECT_EQ(topDialog(), nullptr) << "the summary keeps its account";
  EXPECT_EQ(page()->details()->account()->houseAccountNumber, "HA1002");
}
