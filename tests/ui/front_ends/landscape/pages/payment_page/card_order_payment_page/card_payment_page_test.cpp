// The card-order payment page in the landscape POS, driven by taps, against the fake store
// server's card-order resource and the customer-cloud fake: the tender controls as tables, the
// tendered amount, tenders and their dialogs, the completion's cloud writes in their order, a
// failed write that is retried without repeating the ones that succeeded, and the way home.
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/card_payment_page_test_support.h"

#include <cmath>

#include "support/money_entry_cases.h"
#include "ui/front_ends/landscape/pages/payment_page/card_order_payment_page/widgets/payment_coupon_widget.h"
#include "ui/shared_widgets/number_keyboard.h"

TEST(CardOrderTenderControls, TheTenderStripLeavesOutWhatCannotPayACardOrder) {
  Data data;
  const struct {
    qint64 typeId, index;
    const char* name;
  } types[] = {{12, 0, "EBT"}, {3, 2, "Credit"}, {1, 1, "Cash"}, {2, 3, "Voucher"}, {4, 4, "Certificate"},
               {10, 5, "House Account"}, {13, 6, "Mystery"}, {6, 7, "Coupon"}};
  for (const auto& t : types) {
    auto type = std::make_shared<PaymentTypeSort>();
    type->typeID = t.typeId;
    type->index = t.index;
    type->name = t.name;
    type->unicode = "f2c5";
    data.paymentTypesBranch.append(type);
  }
  QStringList shown, tenders;
  for (const PaymentButtonsWidget::Entry& e : PaymentButtonsWidget::getPaymentButtons(&data)) {
    shown.append(e.name);
    tenders.append(e.tender);
    EXPECT_EQ(e.glyph, char32_t(0xf2c5));
  }
  EXPECT_EQ(shown, (QStringList{"Cash", "Credit", "Mystery", "Coupon"}));
  EXPECT_EQ(tenders, (QStringList{"cash", "credit", "cash", "coupon"})) << "an unknown type pays as cash";
  EXPECT_EQ(PaymentButtonsWidget::tenderName(8), "third party account");
}

TEST(CardOrderTenderControls, QuickCashAmountsRiseAndStopAtFive) {
  const struct {
    double amount;
    QList<double> expected;
  } rows[] = {{12.34, {13, 15, 20, 50, 100}}, {0, {1, 5, 10, 20, 50}}, {20.0, {20, 50, 100}}, {101.0, {101, 105, 110, 120, 150}}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.amount);
    EXPECT_EQ(PaymentQuickCashWidget::getQuickPayButtons(row.amount), row.expected);
  }
}

TEST(CardOrderTenderControls, KeysAndQuickCashReachThePageAsItsActions) {
  QStringList keys;
  int deletes = 0, pays = 0;
  QList<double> set;
  PaymentInputAndCashWidget cash(10, 10, 10,
                                 {.inputKey = [&](const QString& k) { keys.append(k); }, .deleteDigit = [&] { ++deletes; },
                                  .setTendered = [&](double x) { set.append(x); }, .payCash = [&] { ++pays; }});
  cash.inputNumber("7");
  cash.inputNumber("00");
  cash.deleteNumber();
  EXPECT_EQ(keys, (QStringList{"7", "00"})) << "a key reaches the page whole";
  EXPECT_EQ(deletes, 1);
  cash.quickPay(20);
  EXPECT_EQ(set, QList<double>{20});
  EXPECT_EQ(pays, 1);
}

TEST(CardOrderTenderControls, TheCouponEntryAsATable) {
  const struct {
    const char* name;
    bool percentage;
    QStringList keys;  // "<" deletes, "s20" takes suggestion 20, "m" switches the mode
    QString text;
    double value;
  } rows[] = {
      {"percent takes 100", true, {"1", "0", "0"}, "100%", 1.0},
      {"a percent key past 100 is refused", true, {"1", "5", "0"}, "15%", 0.15},
      {"a percent deleted", true, {"7", "<"}, "0%", 0.0},
      {"an amount from the right", false, {"1", "2", "5"}, "$1.25", 1.25},
      {"an amount suggestion", false, {"s20"}, "$20.00", 20.0},
      {"a switch drops the value", true, {"4", "m"}, "$0.00", 0.0},
      {"the amount's ceiling", false, {"9999", "9999", "9999"}, "$9,999,999.99", 9999999.99},
      {"enter at 0", true, {}, "0%", 0.0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    PaymentCouponEntry entry;
    entry.setPercentage(row.percentage);
    for (const QString& k : row.keys) {
      if (k == "<") {
        entry.deleteNumber();
      } else if (k == "m") {
        entry.setPercentage(!entry.isPercentage());
      } else if (k.startsWith('s')) {
        entry.setInput(k.mid(1).toInt());
      } else {
        for (const QChar c : k) entry.inputNumber(QString(c));
      }
    }
    EXPECT_EQ(entry.text(), row.text);
    EXPECT_NEAR(entry.response().value, row.value, 1e-9);
  }
}

// The shared rows of a whole percentage, by the coupon entry's keys in its percentage mode.
TEST(CardOrderTenderControls, TheCouponEntryRunsTheWholePercentRows) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::wholePercent, false)) {
    SCOPED_TRACE(row.name);
    std::optional<CouponPaymentResponse> entered;
    PaymentCouponWidget coupon([&entered](CouponPaymentResponse r) { entered = r; });
    coupon.resize(900, 900);
    coupon.show();
    for (const QString& key : row.keys)
      tap(&coupon, key == "back" ? QStringLiteral("BackSpaceButton") : PinpadNumber::keyName(key));
    tap(&coupon, "CouponEnter");
    ASSERT_TRUE(entered.has_value());
    EXPECT_TRUE(entered->isPercentage);
    EXPECT_EQ(std::llround(entered->value * 100), row.cents);
  }
}

// The shared rows of an amount, by the coupon entry's keys in its amount mode.
TEST(CardOrderTenderControls, TheCouponEntryRunsTheMoneyEntryRows) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::amount, false)) {
    if (row.start != 0) continue;
    SCOPED_TRACE(row.name);
    std::optional<CouponPaymentResponse> entered;
    PaymentCouponWidget coupon([&entered](CouponPaymentResponse r) { entered = r; });
    coupon.resize(900, 900);
    coupon.show();
    tap(&coupon, "CouponByAmount");
    for (const QString& key : row.keys)
      tap(&coupon, key == "back" ? QStringLiteral("BackSpaceButton") : PinpadNumber::keyName(key));
    tap(&coupon, "CouponEnter");
    ASSERT_TRUE(entered.has_value());
    EXPECT_FALSE(entered->isPercentage);
    EXPECT_EQ(std::llround(entered->value * 100), row.cents);
  }
}

TEST(CardOrderTenderControls, TheChargeReferenceIsDigitsTwoToThirteenInHexadecimal) {
  // 1747251120123456 µs: characters 2 to 13 are "472511201234".
  EXPECT_EQ(CardPaymentPage::generateNewTimestamp(1747251120123456), QString::number(472511201234LL, 16).toUpper());
}

// Keys type from the right in cents, the first one replacing the balance; a tender refreshes
// the amount to the new balance and the next key starts afresh; the credit and coupon tenders
// switch between the entries without paying.
TEST_F(CardPaymentPageTest, TheTenderedAmountAndTheEntriesByTaps) {
  ASSERT_TRUE(openSignedIn());
  openPage(_giftCardOrder());
  EXPECT_EQ(page()->tenderedCents(), 6500);
  EXPECT_NE(page()->findChild<QWidget*>("CardPaymentButton1"), nullptr);
  screenshot(window.get(), "card_order_payment_cash");
  for (const char* k : {"1", "2", "3"}) press(page(), "PinpadNumber-" + QString(k));
  EXPECT_EQ(page()->tenderedCents(), 123);
  press(page(), "BackSpaceButton");
  EXPECT_EQ(page()->tenderedCents(), 12);
  // The amount's limit is the shared entry's: nine digits, and a "00" past it changes nothing.
  for (const char* k : {"3", "4", "5", "6", "7", "8"}) press(page(), "PinpadNumber-" + QString(k));
  EXPECT_EQ(page()->tenderedCents(), 12345678);
  press(page(), "PinpadNumber-00");
  EXPECT_EQ(page()->tenderedCents(), 12345678);
  press(page(), "PinpadNumber-9");
  press(page(), "PinpadNumber-1");
  EXPECT_EQ(page()->tenderedCents(), 123456789);

  Json partly = _giftCardOrder("open", 45.0);
  partly["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(partly));
  press(page(), "CardQuickCash2");  // 65.00 rounded up to 20s
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/cash"));
  EXPECT_DOUBLE_EQ(server->requests("POST", "/api/cardorder/payment/cash").first().query("paid_amount").value_or("").toDouble(), 80.0);
  ASSERT_TRUE(waitFor([&] { return page()->tenderedCents() == 4500; }));
  press(page(), "PinpadNumber-5");
  EXPECT_EQ(page()->tenderedCents(), 5) << "after a tender the next key starts from nothing";

  pressTender(6);
  EXPECT_EQ(page()->paymentState(), "coupon");
  ASSERT_NE(page()->findChild<QWidget*>("PaymentCouponWidget"), nullptr);
  screenshot(window.get(), "card_order_payment_coupon");
  pressTender(3);
  EXPECT_EQ(page()->paymentState(), "cash") << "a tender pressed on the coupon entry only brings the cash entry back";
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/payment/credit-card").isEmpty());

  pressTender(6);
  server->reply("POST", "/api/cardorder/payment/coupon", FakeReply::json(partly));
  press(page(), "CouponByAmount");
  for (const char* k : {"1", "2", "5"}) press(page(), "PinpadNumber-" + QString(k));
  press(page(), "CouponEnter");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/coupon"));
  const FakeRequest coupon = server->requests("POST", "/api/cardorder/payment/coupon").first();
  EXPECT_EQ(coupon.query("coupon_type"), "amount");
  EXPECT_DOUBLE_EQ(coupon.query("value").value_or("").toDouble(), 1.25);
  ASSERT_TRUE(waitFor([&] { return page()->paymentState() == "cash"; }));
}

// Two taps on a quick-cash button while the store server is slow to answer pay once; a tap after
// the answer pays again.
TEST_F(CardPaymentPageTest, QuickTapsOnATenderWhileItIsAnsweredPayOnce) {
  ASSERT_TRUE(openSignedIn());
  openPage(_giftCardOrder());
  Json partly = _giftCardOrder("open", 45.0);
  partly["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(partly).after(400));
  press(page(), "CardQuickCash2");
  press(page(), "CardQuickCash2");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/cash"));
  ASSERT_TRUE(waitFor([&] { return page()->tenderedCents() == 4500; }));
  settle(500);
  EXPECT_EQ(server->requests("POST", "/api/cardorder/payment/cash").size(), 1) << "two taps, one payment";
  press(page(), "CardQuickCash1");
  EXPECT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/cash", 2)) << "the next tap after the answer pays";
  settle(500);
}

// Without a card terminal the card tender records an offline payment of the balance at once,
// with the tips still owed as its tip beside the sale (as every card sale carries its tip); the
// reference changes after the approval.
TEST_F(CardPaymentPageTest, WithoutATerminalACardPaymentIsRecordedOffline) {
  ASSERT_TRUE(openSignedIn());
  useTerminalType("none");
  Json order = _giftCardOrder("open", 70.0);
  order["tipsAmount"] = 5.0;
  order["totalAmount"] = 70.0;
  openPage(order);
  const QString firstReference = page()->chargeReference();
  server->reply("POST", "/api/cardorder/payment/credit-card", FakeReply::json(_giftCardOrder("open", 0.01)));
  page()->setTenderedValue(100.0);
  advance(1000);  // the approval comes later than the page opened
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/credit-card"));
  const Json body = server->requests("POST", "/api/cardorder/payment/credit-card").first().json();
  EXPECT_EQ(body["cardType"], "Offline Payment");
  EXPECT_DOUBLE_EQ(body["saleAmount"].get<double>(), 65.0) << "the balance less its tip, not the tendered 100.00";
  EXPECT_DOUBLE_EQ(body["totalAmount"].get<double>(), 70.0);
  EXPECT_DOUBLE_EQ(body["tipAmount"].get<double>(), 5.0);
  ASSERT_TRUE(waitFor([&] { return page()->chargeReference() != firstReference; }));
}

// A card approval the store server does not record is kept: the next press of the card tender
// records it without charging again.
TEST_F(CardPaymentPageTest, AnApprovalTheStoreServerDidNotRecordIsRecordedByTheNextPress) {
  ASSERT_TRUE(openSignedIn());
  useTerminalType("none");
  openPage(_giftCardOrder());
  server->replyOnce("POST", "/api/cardorder/payment/credit-card", FakeReply::text("busy", 500));
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/credit-card"));
  ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharges() == 1; }));
  const QString reference = page()->chargeReference();
  server->reply("POST", "/api/cardorder/payment/credit-card", FakeReply::json(_giftCardOrder("open", 0.5)));
  advance(4000);  // the alert goes, and the recording comes later than the page opened
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/credit-card", 2));
  ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharges() == 0; }));
  const QList<FakeRequest> sent = server->requests("POST", "/api/cardorder/payment/credit-card");
  EXPECT_EQ(sent[1].json(), sent[0].json()) << "the same approval, not a second charge";
  EXPECT_NE(page()->chargeReference(), reference);
}

// A tendered amount above the balance: cash sends it whole (the store server works out the
// change); a house comp sends at most the balance less the tips still owed, with the reason typed.
TEST_F(CardPaymentPageTest, ATenderedAmountAboveTheBalanceGoesWholeInCashAndCappedAsAHouseComp) {
  ASSERT_TRUE(openSignedIn());
  Json o = _giftCardOrder("open", 65.0);
  o["tipsAmount"] = 5.0;
  openPage(o);
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(o));
  server->reply("POST", "/api/cardorder/payment/house-comp", FakeReply::json(o));

  page()->setTenderedValue(80.0);
  pressTender(1);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/cash"));
  EXPECT_DOUBLE_EQ(server->requests("POST", "/api/cardorder/payment/cash").first().query("paid_amount").value_or("").toDouble(),
                   80.0);
  ASSERT_TRUE(waitFor([&] { return page()->tenderedCents() == 6500; })) << "the answer's balance is tendered again";

  page()->setTenderedValue(80.0);
  pressTender(7);
  QLineEdit* reason = nullptr;
  ASSERT_TRUE(waitFor([&] { return (reason = nav()->findChild<QLineEdit*>("TextInputField")) != nullptr; }));
  QTest::keyClicks(reason, "manager ok");
  press(nav(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/house-comp"));
  const FakeRequest comp = server->requests("POST", "/api/cardorder/payment/house-comp").first();
  EXPECT_DOUBLE_EQ(comp.query("paid_amount").value_or("").toDouble(), 60.0) << "the balance less the tips still owed";
  EXPECT_EQ(comp.query("comp_reason"), "manager ok");
  settle(200);
}
