// EBT food stamps: amounts, balance and payment, and an order without food-stamp lines.
#include "ui/front_ends/landscape/pages/payment_page/views/tender_views_test_support.h"

#include "services/store/payment/card_sale.h"
#include "ui/runtime/translations.h"

namespace {

// A to-go order of a food-stamp line (20.00 + 1.78 tax), another line (10.00 + 0.89 tax) and
// a line whose item the store does not know.
Json ebtOrder() {
  Json food = OrderWidgetsTest::line("d1", 1001, 2, 20);
  food["totalAmount"] = 21.78;
  food["taxAmount"] = 1.78;
  Json other = OrderWidgetsTest::line("d2", 1002, 1, 10);
  other["totalAmount"] = 10.89;
  other["taxAmount"] = 0.89;
  Json unknown = OrderWidgetsTest::line("d3", 999999, 1, 5);
  unknown["totalAmount"] = 5.44;
  unknown["taxAmount"] = 0.44;
  Json o = OrderWidgetsTest::order("to go", Json::array({OrderWidgetsTest::seat(0, Json::array({food, other, unknown}))}));
  o["subtotalAmount"] = 35.0;
  o["totalAmount"] = 38.11;
  o["balanceAmount"] = 38.11;
  o["orderStatus"] = "open";
  return o;
}

}  // namespace

// The lines by kind (the unknown item in neither half, the headers without tax, the rows at
// their subtotals), the amount entry's rule, the kinds' full amounts, the balance check at the
// terminal, and Pay EBT, which charges the EBT card and records the payment on the order.
TEST_F(TenderViewsTest, EbtFoodStampsAmountsBalanceAndPayment) {
  auto terminal = std::make_shared<ScriptedTerminal>();
  useTerminal("pax", terminal);
  showPane(ebtOrder());
  pressTender(12);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr; }));
  EXPECT_EQ(text("EbtStampItemsTitle"), i18n("payment.ebtPage.stampItems") + " (2)");
  EXPECT_EQ(text("EbtStampItemsTotal"), i18n("payment.ebtPage.itemTotal") + ": $20.00");
  EXPECT_EQ(text("EbtOtherItemsTotal"), i18n("payment.ebtPage.itemTotal") + ": $10.00");
  EXPECT_NE(find("EbtStampItemsRow-0"), nullptr);
  EXPECT_EQ(find("EbtStampItemsRow-1"), nullptr);
  EXPECT_NE(find("EbtOtherItemsRow-0"), nullptr);
  EXPECT_EQ(find("EbtOtherItemsRow-1"), nullptr) << "the unknown item is in neither half";
  EXPECT_EQ(text("EbtAmount"), "$20.00");
  screenshot(pane, "payment_ebt_view_food");

  const struct {
    const char* name;
    QStringList keys;
    QString amount;
  } entries[] = {
      {"above the full amount resets it", {"2", "5", "00"}, "$20.00"},
      {"below the current amount lowers it", {"1", "2", "5", "0"}, "$12.50"},
      {"above the lowered amount resets it", {"1", "5", "00"}, "$20.00"},
  };
  for (const auto& row : entries) {
    SCOPED_TRACE(row.name);
    click(find("EbtAmount"));
    enterInDialog("ebtAmount", row.keys);
    ASSERT_TRUE(waitFor([&] { return text("EbtAmount") == row.amount; })) << text("EbtAmount").toStdString();
  }
  click(find("EbtAmount"));
  enterInDialog("ebtAmount", {"5", "00"});
  ASSERT_TRUE(waitFor([&] { return text("EbtAmount") == "$5.00"; }));
  click(find("EbtCashSegment"));
  ASSERT_TRUE(waitFor([&] { return find("EbtCashView") != nullptr; }));
  EXPECT_EQ(text("EbtAmount"), "$38.11");
  EXPECT_EQ(text("EbtCashTotalAmount"), "$38.11");
  screenshot(pane, "payment_ebt_view_cash");
  click(find("EbtFoodSegment"));
  ASSERT_TRUE(waitFor([&] { return find("EbtFoodStampItemView") != nullptr; }));
  EXPECT_EQ(text("EbtAmount"), "$20.00") << "switching kinds discards the lowered amount";

  // The balance of the kind shown, from the terminal.
  auto balance = std::make_shared<PaymentResponse>();
  balance->isSuccess = true;
  balance->ebtFoodBalance = 123.45;
  balance->ebtCashBalance = 7;
  terminal->balance = PaymentResult::success(balance);
  click(find("EbtCheckBalance"));
  ASSERT_TRUE(waitFor([&] { return !infoAlerts().isEmpty(); }));
  EXPECT_EQ(infoAlerts(), QStringList{"EBT balance is $123.45"});
  ASSERT_EQ(terminal->inquiries.size(), 1);
  EXPECT_EQ(terminal->inquiries[0].ebtType.value_or(""), "food");
  EXPECT_EQ(terminal->inquiries[0].ecrRefNum.value_or("").size(), 16);
  closeDialogs();
  // A terminal type without an inquiry says so; "none" says nothing.
  {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = "spin";
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  click(find("EbtCheckBalance"));
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }));
  EXPECT_TRUE(failedAlerts().value(0).startsWith(EbtView::kBalanceException)) << failedAlerts().join('|').toStdString();
  closeDialogs();
  {
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = "none";
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  click(find("EbtCheckBalance"));
  settle(200);
  EXPECT_TRUE(failedAlerts().isEmpty());
  EXPECT_TRUE(infoAlerts().isEmpty());

  // A declined EBT sale records nothing; an approved one is on the order.
  useTerminal("pax", terminal);
  terminal->answers = {PaymentResult::failure("DECLINED"), ScriptedTerminal::approval(20)};
  click(find("EbtPay"));
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kDeclinedKey)); }))
      << failedAlerts().join('|').toStdString();
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(pane->tenderViewKey(), "ebt");
  closeDialogs();
  click(find("EbtPay"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/credit-card"));
  ASSERT_EQ(terminal->sales.size(), 2);
  EXPECT_EQ(terminal->sales[1].ebtType.value_or(""), "food");
  EXPECT_DOUBLE_EQ(terminal->sales[1].amount, 20.0);
  EXPECT_DOUBLE_EQ(terminal->sales[1].tip.value_or(0), 0.0);
  const Json recorded = server->last("POST", "/v2/payment/credit-card")->json();
  EXPECT_EQ(recorded["transactionType"], "ebt");
  EXPECT_DOUBLE_EQ(recorded["totalAmount"].get<double>(), 20.0);
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  EXPECT_EQ(tendered->cents(), 1811);
  EXPECT_TRUE(journal().pending().isEmpty());

  // The PAX terminal takes the sale in its EBT frame, of the benefit asked for.
  PaymentTerminalRequest request;
  request.amount = 20;
  request.ecrRefNum = "abc123";
  request.ebtType = "food";
  const QByteArray frame = PaxUtils::ebtSaleFrame(request);
  EXPECT_TRUE(frame.contains("T04")) << frame.toStdString();
  EXPECT_TRUE(frame.contains("2000")) << frame.toStdString();
  EXPECT_EQ(PaxUtils::ebtSaleFrame(request).mid(1, 3), "T04");
}

// An order without food-stamp lines opens with 0.00 and Pay EBT disabled; cash proposes the balance.
TEST_F(TenderViewsTest, EbtWithoutFoodStampLines) {
  Json o = payable(12.5, 12.5);
  o["seatList"][0]["detailsList"][0]["menuItemID"] = 1002;
  showPane(o);
  pressTender(12);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr; }));
  EXPECT_EQ(text("EbtAmount"), "$0.00");
  EXPECT_FALSE(find("EbtPay")->isEnabled());
  click(find("EbtCashSegment"));
  ASSERT_TRUE(waitFor([&] { return text("EbtAmount") == "$12.50"; }));
  EXPECT_TRUE(find("EbtPay")->isEnabled());
}

// What each kind may pay: food never more than the balance left, cash the balance, and neither
// below zero.
TEST(EbtAmountLimit, FoodIsCappedAtTheBalance) {
  const struct {
    const char* name;
    QString kind;
    double foodStampTotal;
    double balance;
    double limit;
  } rows[] = {
      {"food below the balance", EbtView::kFood, 20, 30, 20},
      {"a part paid in cash first leaves less than the food", EbtView::kFood, 20, 5, 5},
      {"food equal to the balance", EbtView::kFood, 12.5, 12.5, 12.5},
      {"nothing left to pay", EbtView::kFood, 20, 0, 0},
      {"an overpaid order", EbtView::kFood, 20, -3, 0},
      {"no food lines", EbtView::kFood, 0, 30, 0},
      {"cash pays the balance", EbtView::kCash, 20, 30, 30},
      {"cash of an overpaid order", EbtView::kCash, 20, -1, 0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_DOUBLE_EQ(EbtView::amountLimit(row.kind, row.foodStampTotal, row.balance), row.limit);
  }
}

// The guest paid most of the order in cash: the EBT food amount proposed and charged is the
// balance, not the food lines' 20.00; an amount kept for a larger balance is worked out again
// when the balance drops.
TEST_F(TenderViewsTest, EbtFoodAfterACashPartChargesAtMostTheBalance) {
  auto terminal = std::make_shared<ScriptedTerminal>();
  useTerminal("pax", terminal);
  showPane(ebtOrder());
  pressTender(12);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr; }));
  EXPECT_EQ(text("EbtAmount"), "$20.00");

  Order paidInPart = *orderOnScreen();
  paidInPart.balanceAmount = 5.0;
  pane->setOrder(paidInPart);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr && text("EbtAmount") == "$5.00"; }))
      << text("EbtAmount").toStdString();

  terminal->answers = {ScriptedTerminal::approval(5)};
  click(find("EbtPay"));
  ASSERT_TRUE(waitFor([&] { return !terminal->sales.isEmpty(); }));
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 5.0);
}

// EBT Pay is a guarded payment of the pane: a second tap while the terminal works the sale (on
// the view as first drawn or as drawn again meanwhile) starts nothing and shows nothing over it,
// and the button takes taps again once the sale is answered.
TEST_F(TenderViewsTest, EbtPayTappedTwiceWhileTheTerminalWorksChargesOnce) {
  auto terminal = std::make_shared<ScriptedTerminal>();
  terminal->delayMs = 8000;
  terminal->answers = {PaymentResult::failure("DECLINED")};
  useTerminal("pax", terminal);
  showPane(ebtOrder());
  pressTender(12);
  ASSERT_TRUE(waitFor([&] { return find("PaymentEbtView") != nullptr; }));
  click(find("EbtPay"));
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }));
  click(find("EbtPay"));
  settleFor(1000);
  EXPECT_EQ(terminal->sales.size(), 1);
  EXPECT_TRUE(failedAlerts().isEmpty()) << failedAlerts().join('|').toStdString();
  settleFor(8000);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kDeclinedKey)); }))
      << failedAlerts().join('|').toStdString();
  EXPECT_EQ(terminal->sales.size(), 1);
  closeDialogs();
  ASSERT_TRUE(waitFor([&] { return find("EbtPay") && find("EbtPay")->isEnabled(); }));
}
