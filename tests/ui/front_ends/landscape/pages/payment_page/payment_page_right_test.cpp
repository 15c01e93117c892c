#include "ui/front_ends/landscape/pages/payment_page/payment_page_right_test_support.h"
#include "ui/runtime/translations.h"

// The row holds the store's payment types by ascending index whatever order they arrive in,
// an unknown type labelled as cash; "Authorized CC" comes first only while a pre-authorisation
// is held.
TEST_F(PaymentPageRightTest, TheTenderRowFollowsTheStoreOrder) {
  Json data = payload();
  data["paymentTypesBranch"] = Json::array({Json{{"typeID", 3}, {"index", 2}, {"unicode", "e901"}, {"name", "Card"}},
                                            Json{{"typeID", 1}, {"index", 0}, {"unicode", "e900"}, {"name", "Cash"}},
                                            Json{{"typeID", 42}, {"index", 5}, {"unicode", "e909"}, {"name", "Odd"}},
                                            Json{{"typeID", 10}, {"index", 1}, {"unicode", "e904"}, {"name", "HA"}}});
  useStore(data);
  showPane(payable(20, 20));
  auto* scroller = pane->findChild<QScrollArea*>("PaymentScroller");
  ASSERT_NE(scroller, nullptr);
  const auto names = [&] {
    QStringList out;
    for (auto* b : scroller->widget()->findChildren<BrelmIconTextButton*>(Qt::FindDirectChildrenOnly)) out.append(b->objectName());
    return out;
  };
  EXPECT_EQ(names(), (QStringList{"PaymentButton1", "PaymentButton10", "PaymentButton3", "PaymentButton42"}));
  EXPECT_EQ(PaymentPageRight::buttonText(42), PaymentPageRight::buttonText(1));

  Json held = payable(20, 20);
  held["ecrRefNum"] = "ab12cd34ef56";
  held["transactionNum"] = "77";
  held["terminalIp"] = "127.0.0.1";
  show(held);
  pane->setOrder(*orderOnScreen());
  pump();
  EXPECT_EQ(names().value(0), "PaymentButton98");
  EXPECT_EQ(PaymentPageRight::buttonText(98), "Authorized CC");

  // A type the table does not know only runs the after-payment step.
  pressTender(42);
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/*").isEmpty());
  EXPECT_EQ(completions, 0);
}

// Cash with change: the cashier types 20.00 over a balance of 15.46 (the first key replaces
// the prefilled balance) and pays; the whole 20.00 goes to the store server, the order comes
// back paid with 4.54 change, the completion runs once and the field shows the new balance.
TEST_F(PaymentPageRightStoreTest, ACashPaymentWithChange) {
  const Json order = storeOrder();
  showPaneOf(order);
  EXPECT_EQ(fieldText(), "$ 15.46");
  for (const char* k : {"2", "0", "0", "0"}) key(k);
  EXPECT_EQ(fieldText(), "$ 20.00");
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
  const auto cash = local->requests("POST", "/v2/payment/cash");
  ASSERT_EQ(cash.size(), 1);
  EXPECT_DOUBLE_EQ(cash[0].queryValue("paid_amount").value_or("").toDouble(), 20.0);
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_DOUBLE_EQ(orderOnScreen()->changeAmount, 4.54);
  EXPECT_EQ(tendered->cents(), 0);
  settle(100);
  EXPECT_EQ(completions, 1);
  EXPECT_EQ(stored(order)->orderStatus, "paid");
  EXPECT_DOUBLE_EQ(stored(order)->changeAmount, 4.54);
}

// A cash payment the store server refuses is no payment: the refusal is shown and the amount
// typed stays in the field for another try.
TEST_F(PaymentPageRightStoreTest, ARefusedCashPaymentKeepsTheAmount) {
  const Json order = storeOrder();
  showPaneOf(order);
  local->faults().refuseNext("POST", "/v2/payment/cash", store_server::HttpAnswer::json(R"({"message":"Till closed"})", 400));
  for (const char* k : {"2", "0", "00"}) key(k);
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(local->waitForRequests("POST", "/v2/payment/cash"));
  settle(300);
  EXPECT_EQ(tendered->cents(), 2000);
  EXPECT_DOUBLE_EQ(orderOnScreen()->balanceAmount, 15.46);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(local->faults().pending(), 0);
  EXPECT_TRUE(stored(order)->paymentList.isEmpty());
}

// The keypad's money enters from the right; the first key replaces the prefilled amount and
// backspace drops the last digit; the quick-cash buttons pay their amount.
TEST_F(PaymentPageRightTest, KeypadAndQuickCash) {
  showPane(payable(48.20, 48.20));
  key("5");
  EXPECT_EQ(fieldText(), "$ 0.05");
  click(pane->findChild<QWidget*>("BackSpaceButton"));
  EXPECT_EQ(fieldText(), "$ 0.00");
  key("1");
  key("2");
  key("00");
  EXPECT_EQ(fieldText(), "$ 12.00");
  // 48.20: 49, 50, 60 and 100 (10 and 50 give 50 again).
  auto* fifty = pane->findChild<QPushButton*>("CashViewQuickCash1");
  ASSERT_NE(fifty, nullptr);
  EXPECT_EQ(fifty->text(), "$50.00");
  ASSERT_NE(pane->findChild<QPushButton*>("CashViewQuickCash3"), nullptr);
  EXPECT_EQ(pane->findChild<QPushButton*>("CashViewQuickCash3")->text(), "$100.00");
  EXPECT_EQ(pane->findChild<QPushButton*>("CashViewQuickCash4"), nullptr);
  click(fifty);
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
  EXPECT_DOUBLE_EQ(server->last("POST", "/v2/payment/cash")->query("paid_amount").value_or("").toDouble(), 50.0);
}

// A split tender: 10.00 in cash leaves 5.46 in the field, then the card pays the 5.46 at the
// PAX terminal; the approval is journaled, recorded, the order is paid and completed once.
TEST_F(PaymentPageRightStoreTest, ASplitTenderOfCashAndCard) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  for (const char* k : {"1", "0", "00"}) key(k);
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return std::llround(orderOnScreen()->balanceAmount * 100) == 546; }));
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 546; }));
  EXPECT_EQ(completions, 0);

  pax->reply(saleApproval("546"));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 10000));
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(pax->frames()[0].contains("546")) << pax->frames()[0].toStdString();
  const auto recorded = local->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1);
  EXPECT_EQ(bodyOf(recorded[0])["invoiceId"], idOf(order).toStdString());
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_TRUE(journal().pending().isEmpty());
  settle(100);
  EXPECT_EQ(completions, 1);
  ASSERT_EQ(stored(order)->paymentList.size(), 2);
  EXPECT_EQ(stored(order)->paymentList[0].paymentType, "cash");
  EXPECT_EQ(stored(order)->paymentList[1].paymentType, "credit");
  EXPECT_DOUBLE_EQ(stored(order)->paymentList[1].paidAmount, 5.46);
  EXPECT_EQ(stored(order)->orderStatus, "paid");
}

// A declined card says so in the card sale's words; nothing is recorded and the field keeps the amount.
TEST_F(PaymentPageRightStoreTest, ADeclinedCard) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }, 10000));
  EXPECT_EQ(failedAlerts(), QStringList{i18n(CardSale::kDeclinedKey)}) << "the card sale's words";
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(tendered->cents(), 1546);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_TRUE(stored(order)->paymentList.isEmpty());
}

// "Payment Canceled" is an information, not a failure; nothing is recorded.
TEST_F(PaymentPageRightStoreTest, PaymentCanceledIsAnInformation) {
  auto terminal = std::make_shared<AnsweringTerminal>(CardTender::kCanceled);
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("dejavoo");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  showPaneOf(storeOrder());
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return !infoAlerts().isEmpty(); }, 10000));
  EXPECT_EQ(infoAlerts(), QStringList{CardTender::kCanceled});
  EXPECT_TRUE(failedAlerts().isEmpty());
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 15.46);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(completions, 0);
}

// A tender pressed again after its quiet period, while the store server is still answering the
// first payment, pays nothing more: one payment runs at a time, whichever button it came from,
// and the next press after the answer pays again.
TEST_F(PaymentPageRightStoreTest, ATenderPressedAgainWhileItsPaymentRunsPaysOnce) {
  for (const char* button : {"payCash", "PaymentButton1"}) {
    SCOPED_TRACE(button);
    const Json order = storeOrder();
    showPaneOf(order);
    // The store is slow with the first payment.
    local->faults().delayNext("POST", "/v2/payment/cash", 600);
    for (const char* k : {"1", "0", "0", "0"}) key(k);
    click(pane->findChild<QWidget*>(button));
    settleFor(PaymentPageRight::kDebounceMs + 10);
    ASSERT_TRUE(local->waitForRequests("POST", "/v2/payment/cash"));
    click(pane->findChild<QWidget*>(button));
    settleFor(PaymentPageRight::kDebounceMs + 10);
    ASSERT_TRUE(waitFor([&] { return tendered->cents() == 546; }, 5000)) << "the first payment's after-payment step";
    settle(700);
    EXPECT_EQ(local->requests("POST", "/v2/payment/cash").size(), 1) << "two presses, one payment";
    EXPECT_DOUBLE_EQ(orderOnScreen()->balanceAmount, 5.46);
    EXPECT_EQ(stored(order)->paymentList.size(), 1);

    click(pane->findChild<QWidget*>(button));
    settleFor(PaymentPageRight::kDebounceMs + 10);
    EXPECT_TRUE(local->waitForRequests("POST", "/v2/payment/cash", 2)) << "a press after the answer pays again";
    settle(800);
    EXPECT_EQ(stored(order)->orderStatus, "paid");
  }
}
