/*
 * Drives the voucher tender through the drawn pane against a scripted store server, then checks
 * the coupon entry by itself, with no pane shown. The voucher test is one running story: each
 * stage starts from the balance the stage before left, 20.00 due, then 10.00, then 20.00 again and
 * at last nothing, so its blocks depend on their order. The coupon rows are independent of each
 * other.
 */
#include "ui/front_ends/landscape/pages/payment_page/views/tender_views_test_support.h"

// A voucher typed with blanks around it is sent as typed and listed with its amount; a blank
// code is refused by the form, a refused voucher changes nothing, the delete glyph takes one
// off again without refilling the amount, and vouchers that pay the whole balance complete
// the order.
TEST_F(TenderViewsTest, VouchersAppliedRefusedRemovedAndPaying) {
  // The refusal compares the trimmed code, so " BAD " is refused too, while an accepted code is
  // stored untrimmed as the payment's note, which the delete handler below matches exactly.
  server->onLockedOrder("POST", "/v2/payment/voucher", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const QString code = r.query("voucher").value_or("");
    if (code.trimmed() == "BAD") return FakeReply::json(Json{{"message", "Unknown voucher"}}, 400);
    applyPayment(o, "voucher", 10);
    o["paymentList"].back()["paymentTypeNote"] = code.toStdString();
    return std::nullopt;
  });
  server->onLockedOrder("DELETE", "/v2/payment/voucher", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json kept = Json::array();
    // A payment without a note reads as empty, so it stays when a code is given. One that is taken
    // off returns its amount to the balance: 10.00 + 10.00 gives 20.00.
    for (const Json& p : o["paymentList"])
      if (p.value("paymentTypeNote", std::string()) != r.query("voucher").value_or("").toStdString()) kept.push_back(p);
      else o["balanceAmount"] = o["balanceAmount"].get<double>() + p["paidAmount"].get<double>();
    o["paymentList"] = kept;
    return std::nullopt;
  });
  Json o = payable(25, 25);
  applyPayment(o, "cash", 5);
  showPane(o);
  pressTender(2);
  ASSERT_TRUE(waitFor([&] { return find("PaymentVoucherView") != nullptr; }));
  EXPECT_EQ(text("VoucherViewAmountDueAmount"), "$20.00");
  EXPECT_EQ(text("VoucherViewVoucherAmountAmount"), "$0.00") << "the cash payment is no voucher";
  EXPECT_EQ(find("VoucherRowCode-0"), nullptr);

  auto* field = find<QLineEdit>("VoucherCodeInput");
  ASSERT_NE(field, nullptr);
  field->setText("   ");
  click(find("VoucherSearchButton"));
  EXPECT_TRUE(find("VoucherCodeError")->isVisible());
  EXPECT_EQ(text("VoucherCodeError"), i18n(VoucherView::kRequiredKey));
  // The wait gives a wrongly sent request time to arrive; checked at once, the list could be empty
  // too early.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/voucher").isEmpty());

  // The field is looked up again for each code, since a new order redraws the pane and an older
  // pointer may no longer be the field on screen.
  find<QLineEdit>("VoucherCodeInput")->setText(" BAD ");
  click(find("VoucherSearchButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/voucher"));
  settle(200);
  EXPECT_EQ(orderOnScreen()->balanceAmount, 20);
  EXPECT_EQ(tendered->cents(), 2000);

  find<QLineEdit>("VoucherCodeInput")->setText("  V-100 ");
  click(find("VoucherSearchButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/voucher", 2));
  EXPECT_EQ(server->last("POST", "/v2/payment/voucher")->query("voucher").value_or(""), "  V-100 ");
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 1000; }));
  pump();
  EXPECT_EQ(text("VoucherRowCode-0"), "  V-100 ");
  EXPECT_EQ(text("VoucherRowAmount-0"), "$10.00");
  EXPECT_EQ(text("VoucherViewVoucherAmountAmount"), "$10.00");
  EXPECT_EQ(text("VoucherCodeInput"), "  V-100 ") << "the code stays across the redraw";
  EXPECT_EQ(completions, 0);
  screenshot(pane, "payment_voucher_view");

  click(find("VoucherRowDelete-0"));
  ASSERT_TRUE(server->waitForRequests("DELETE", "/v2/payment/voucher"));
  ASSERT_TRUE(waitFor([&] { return find("VoucherRowCode-0") == nullptr; }));
  EXPECT_EQ(server->last("DELETE", "/v2/payment/voucher")->query("voucher").value_or(""), "  V-100 ");
  EXPECT_EQ(text("VoucherViewVoucherAmountAmount"), "$0.00");
  EXPECT_EQ(tendered->cents(), 1000) << "removing does not refill the amount";

  // With 20.00 due again, V-1 leaves 10.00 and V-2 leaves nothing. Waiting for each count puts the
  // first voucher on the order before the second is sent.
  for (const char* code : {"V-1", "V-2"}) {
    find<QLineEdit>("VoucherCodeInput")->setText(code);
    click(find("VoucherSearchButton"));
    ASSERT_TRUE(waitFor([&] { return VoucherView::voucherPayments(*orderOnScreen()).size() == (code[2] == '1' ? 1 : 2); }));
    pump();
  }
  ASSERT_TRUE(waitFor([&] { return completions == 1; }));
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
}

// The coupon entry as the keypad and the suggestions drive it.
TEST_F(TenderViewsTest, CouponEntryKeys) {
  using Mode = CouponEntry::Mode;
  // Percent digits build a whole number, and a result over 100 becomes 99: 5 then 00 makes 500,
  // shown as 99. Amount digits count cents: 1, 2, 5 is 1.25, and backspace leaves 12 cents.
  const struct {
    const char* name;
    Mode mode;
    QStringList keys;
    QString text;
    double value;
  } rows[] = {
      {"100 % can be typed", Mode::percentage, {"1", "0", "0"}, "100 %", 100},
      {"past 100 gives 99", Mode::percentage, {"1", "0", "0", "0"}, "99 %", 99},
      {"00 after 5 is over 100", Mode::percentage, {"5", "00"}, "99 %", 99},
      {"backspace on 15 %", Mode::percentage, {"1", "5", "backspace"}, "1 %", 1},
      {"backspace on the only digit empties it", Mode::percentage, {"5", "backspace"}, "", 0},
      {"a digit after an empty entry", Mode::percentage, {"5", "backspace", "3"}, "3 %", 3},
      {"amounts from the right", Mode::amount, {"1", "2", "5"}, "$ 1.25", 1.25},
      {"amount backspace", Mode::amount, {"1", "2", "5", "backspace"}, "$ 0.12", 0.12},
      {"other keys do nothing", Mode::amount, {"1", ".", "x"}, "$ 0.01", 0.01},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    CouponEntry entry(row.mode);
    for (const QString& k : row.keys) entry.press(k);
    EXPECT_EQ(entry.text(), row.text);
    EXPECT_DOUBLE_EQ(entry.value(), row.value);
  }
  CouponEntry amount(Mode::amount);
  // A suggestion is a whole value, not key presses: 20 gives 20.00, where typing 2 and 0 would
  // give 0.20.
  amount.suggest(20);
  EXPECT_EQ(amount.text(), "$ 20.00");
  CouponEntry percent(Mode::percentage);
  percent.suggest(20);
  EXPECT_EQ(percent.text(), "20 %");
}
