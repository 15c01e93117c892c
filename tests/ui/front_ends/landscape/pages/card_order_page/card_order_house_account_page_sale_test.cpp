// House account pay-offs sold and paid on the card payment page, and the history by day.
#include "ui/front_ends/landscape/pages/card_order_page/card_order_house_account_page_test_support.h"

// Pay-off: a closed keypad or 0 sells nothing; an amount makes the card order with the account's
// holder (no phone: an empty one) and its payment line, and the payment page replaces the page.
TEST_F(HouseAccountPageTest, APayOffIsSoldAndPaidOnTheCardPaymentPage) {
  openWithAccount(Json::array());
  serveCardOrders(200);
  press(page(), "HouseAccountPayoff");
  enterAmount({});
  press(page(), "HouseAccountPayoff");
  enterAmount({"0"});
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder").isEmpty()) << "nothing sold for no amount";

  press(page(), "HouseAccountPayoff");
  ASSERT_TRUE(waitFor([&] { return dialogOf<AmountKeypadDialog>() != nullptr; }));
  EXPECT_EQ(dialogOf<AmountKeypadDialog>()->titleLabel()->text(), "Amount");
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
  EXPECT_DOUBLE_EQ(line->query("balance").value_or("").toDouble(), 120.25);
  EXPECT_DOUBLE_EQ(line->query("reload_amount").value_or("").toDouble(), 20.0);
  EXPECT_DOUBLE_EQ(line->query("credit_limit").value_or("").toDouble(), 500.0);
  EXPECT_EQ(top<CardPaymentPage>()->cardOrder().id, QString("co-h1"));
  EXPECT_EQ(pageNames().mid(pageNames().size() - 2), (QStringList{"CardOrderHubRoute", "CardPaymentRoute"}))
      << "the payment page takes the house-account page's place";
}

// The payment line goes only onto the card order made for this pay-off: no line without one, and
// a line answered with another card order is not paid.
TEST_F(HouseAccountPageTest, NoPaymentWithoutTheCardOrderMadeForIt) {
  const struct {
    const char* name;
    int createStatus;
    const char* lineOrderId;
    bool lineSent;
  } rows[] = {{"the card order was not made", 500, "co-h1", false},
              {"the line landed on another card order", 200, "co-old", true}};
  openWithAccount(Json::array({"555-0101"}));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    server->clearRequests();
    serveCardOrders(row.createStatus, row.lineOrderId);
    press(page(), "HouseAccountPayoff");
    enterAmount({"$10"});
    ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder"));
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
  EXPECT_EQ(first.query("SearchTerm"), "cust-77");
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

  press(page(), "PopOverDatePickerBack");
  ASSERT_TRUE(waitFor([&] { return page()->historyView()->chosenDay().has_value(); }));
  ASSERT_TRUE(waitFor([&] {
    return cloud->requests("GET", "/api/v1/house-account/pos/transactions").size() == 2;
  }));
  const FakeRequest day = cloud->requests("GET", "/api/v1/house-account/pos/transactions").last();
  const DateTime chosen = DateTimeExtension::date(*page()->historyView()->chosenDay());
  EXPECT_EQ(day.query("SDate"), chosen.toIso());
  EXPECT_EQ(day.query("EDate"), chosen.addDays(1).toIso()) << "that day only";

  press(page(), "IndividualToggleButton_0");
  ASSERT_TRUE(waitFor([&] { return page()->details() != nullptr; }));
  settle(100);
  EXPECT_EQ(topDialog(), nullptr) << "the summary keeps its account";
  EXPECT_EQ(page()->details()->account()->houseAccountNumber, "HA1002");
}

// The store answers the pay-off's payment line with another card order: staff read that the
// payment was not applied and are asked to check the account; nothing goes to the payment page.
TEST_F(HouseAccountPageTest, APayOffAnsweredWithAnotherCardOrderSaysItWasNotApplied) {
  openWithAccount(Json::array({"555-0101"}));
  serveCardOrders(200, "co-old");
  press(page(), "HouseAccountPayoff");
  enterAmount({"$10"});
  ASSERT_TRUE(waitFor([&] { return !alerts("FailedAlert").isEmpty(); })) << "said nothing";
  const QString shown = alerts("FailedAlert").value(0);
  EXPECT_TRUE(shown.contains("not applied") && shown.contains("check", Qt::CaseInsensitive)) << shown.toStdString();
  EXPECT_EQ(top<CardPaymentPage>(), nullptr);
}
