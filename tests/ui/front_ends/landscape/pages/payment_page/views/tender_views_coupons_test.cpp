// Coupons by percentage and by amount, and certificates from the customer cloud.
#include "ui/front_ends/landscape/pages/payment_page/views/tender_views_test_support.h"

// By clicks: a suggested 15 % is sent as 0.15 and closes the panel after the payment; an
// amount typed on the keypad is sent in dollars; Enter at 0 closes the panel and sends
// nothing; switching the mode discards what was typed.
TEST_F(TenderViewsTest, CouponsByPercentageAndByAmount) {
  // The fake works the coupon out of the request's own fields, so a wrong type or unit sent by the
  // page shows up as a wrong balance.
  server->onLockedOrder("POST", "/v2/payment/coupon", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    const Json body = r.json();
    const double value = body["value"].get<double>();
    // A percentage is taken from the order total and rounded to cents: 40 × 0.15 = 6.00. An amount
    // is used as it comes, in dollars.
    applyPayment(o, "coupon", body["couponType"] == "percent" ? std::round(o["totalAmount"].get<double>() * value * 100) / 100 : value);
    return std::nullopt;
  });
  showPane(payable(40, 40));
  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCouponView") != nullptr; }));
  EXPECT_EQ(text("CouponInput"), "0 %");
  click(find("CouponSuggestionButton-15"));
  EXPECT_EQ(text("CouponInput"), "15 %");
  screenshot(pane, "payment_coupon_view");
  click(find("CouponViewEnterButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/coupon"));
  Json body = server->last("POST", "/v2/payment/coupon")->json();
  EXPECT_EQ(body["couponType"], "percent");
  EXPECT_DOUBLE_EQ(body["value"].get<double>(), 0.15);
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // The field is refilled with the new balance, in cents: 40.00 - 6.00 = 34.00.
  EXPECT_EQ(tendered->cents(), 3400);

  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCouponView") != nullptr; }));
  click(find("CouponByAmount"));
  ASSERT_TRUE(waitFor([&] { return text("CouponInput") == "$ 0.00"; }));
  // The suggestion buttons keep their keys in both modes; only their meaning changes, so button 20
  // now stands for dollars.
  EXPECT_EQ(text("CouponSuggestionButton-20"), "$20.00");
  // Digits come in from the cents side: 1 gives 0.01, 2 makes it 0.12 and 00 makes it 12.00.
  for (const char* k : {"1", "2", "00"}) click(find(QString("PinpadNumber-") + k));
  EXPECT_EQ(text("CouponInput"), "$ 12.00");
  click(find("CouponByPercentage"));
  ASSERT_TRUE(waitFor([&] { return text("CouponInput") == "0 %"; })) << "the typed amount is discarded";
  // Going back to amounts must show 0.00 too; otherwise the 12.00 typed earlier would merely have
  // been hidden and the next digits would add to it.
  click(find("CouponByAmount"));
  ASSERT_TRUE(waitFor([&] { return text("CouponInput") == "$ 0.00"; }));
  for (const char* k : {"1", "2", "00"}) click(find(QString("PinpadNumber-") + k));
  click(find("CouponViewEnterButton"));
  // The count includes the percentage coupon sent before, so the second request is the one by
  // amount. It takes 12.00 off 34.00 and leaves 22.00.
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/coupon", 2));
  body = server->last("POST", "/v2/payment/coupon")->json();
  EXPECT_EQ(body["couponType"], "amount");
  EXPECT_DOUBLE_EQ(body["value"].get<double>(), 12.0);
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 2200; }));

  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCouponView") != nullptr; }));
  click(find("CouponViewEnterButton"));
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // Something that must not happen cannot be waited for, so a stray request gets 100 ms to arrive
  // before the count is checked.
  settle(100);
  EXPECT_EQ(server->requests("POST", "/v2/payment/coupon").size(), 2);
}

// The company's certificates from the customer cloud: quantities set through the quantity
// pop-up (an empty entry is 0, Clear sets 0), the total follows, OK with nothing chosen does
// nothing, and OK sends one id per unit in list order.
TEST_F(TenderViewsTest, CertificatesFromTheCustomerCloud) {
  // The cloud is a fake server with its own certificate authority, which the HTTP client has to
  // accept before any request. The host comes from the process environment, which later tests
  // share, so the old value is kept for the end.
  FakeCloudServer cloud;
  HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud.caPem(), QSsl::Pem));
  const QByteArray oldHost = qgetenv("POS_CLOUD_HOST");
  qputenv("POS_CLOUD_HOST", cloud.authority().toUtf8());
  cloud.reply("GET", "/api/v1/certificates",
              FakeReply::json(Json{{"code", 0},
                                   {"data", Json::array({Json{{"id", 7}, {"name", "Lunch for one"}, {"amt", 25}},
                                                         Json{{"id", 9}, {"name", "Dessert"}, {"amt", 10.0}},
                                                         Json{{"id", 11}, {"name", "Brunch"}, {"amt", 15.5}}})}}));
  server->onLockedOrder("POST", "/v2/payment/certificate", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    // Takes a flat 10.00 per certificate whatever its face value, so the balance afterwards
    // differs from what the panel's own total would give.
    applyPayment(o, "certificate", 10.0 * double(r.json()["certificates"].size()));
    return std::nullopt;
  });
  showPane(payable(80, 80));
  pressTender(4);
  // Waiting for the last row means the whole list has been drawn before the rows are read.
  ASSERT_TRUE(waitFor([&] { return find("CertificateName-2") != nullptr; }, 10000));
  EXPECT_EQ(text("CertificateName-0"), "Lunch for one");
  EXPECT_EQ(text("CertificateAmount-2"), "$15.50");
  EXPECT_EQ(text("CertificateQuantity-0"), "0");
  EXPECT_EQ(text("CertificateViewAmountDueAmount"), "$80.00");

  // The panel has to stay open after this click, as the steps below go on using its rows.
  click(find("CertificateOkButton"));
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/certificate").isEmpty()) << "nothing chosen, nothing sent";

  click(find("CertificateQuantity-0"));
  enterInDialog("certificateQuantity", {"2"});
  ASSERT_TRUE(waitFor([&] { return text("CertificateQuantity-0") == "2"; }));
  click(find("CertificateQuantity-1"));
  enterInDialog("certificateQuantity", {"1"});
  click(find("CertificateQuantity-2"));
  enterInDialog("certificateQuantity", {"3"});
  // 2 × 25.00 + 1 × 10.00 + 3 × 15.50 = 106.50; clearing the third row takes 46.50 off and leaves
  // 60.00.
  ASSERT_TRUE(waitFor([&] { return text("CertificateViewTotalAmount") == "$106.50"; }));
  click(find("CertificateClear-2"));
  ASSERT_TRUE(waitFor([&] { return text("CertificateViewTotalAmount") == "$60.00"; }));
  click(find("CertificateQuantity-2"));
  enterInDialog("certificateQuantity", {});
  ASSERT_TRUE(waitFor([&] { return text("CertificateQuantity-2") == "0"; })) << "an empty entry is 0";
  screenshot(pane, "payment_certificate_view");

  click(find("CertificateOkButton"));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/certificate"));
  // Two units of 7 and one of 9 give three ids; 11 is back at quantity 0 and does not appear.
  EXPECT_EQ(server->last("POST", "/v2/payment/certificate")->json()["certificates"], Json::array({7, 7, 9}));
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey().isEmpty(); }));
  // Three certificates at the fake's flat 10.00 leave 80.00 - 30.00 = 50.00. The panel's total of
  // 60.00 would have left 20.00, so the field follows the server's balance.
  EXPECT_EQ(tendered->cents(), 5000);
  // With 50.00 still due the order is not paid, so the completion action must not have run.
  EXPECT_EQ(completions, 0);

  // An answer without a list leaves the table empty.
  cloud.reply("GET", "/api/v1/certificates", FakeReply::json(Json{{"code", 0}}));
  pressTender(4);
  ASSERT_TRUE(waitFor([&] { return find("PaymentCertificateView") != nullptr; }));
  settle(300);
  EXPECT_EQ(find("CertificateName-0"), nullptr);
  // The sum over no rows is 0 and needs no special case by the caller.
  EXPECT_EQ(CertificateView::certificateTotal({}), 0);

  // An empty old value is treated as a variable that was not set, so it is removed instead of
  // being left behind empty.
  if (oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
  else qputenv("POS_CLOUD_HOST", oldHost);
  HttpClient::setExtraCaCertificates({});
}

// Two quick taps on a tender view's payment button while the store server is slow to answer
// ask it once, and the success road (the after-payment step, the panel closing) is taken once;
// the button works again after the answer. A refused payment leaves the panel open and the
// amount as it was.
TEST_F(TenderViewsTest, QuickTapsOnAViewsPaymentButtonPayOnce) {
  FakeCloudServer cloud;
  HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud.caPem(), QSsl::Pem));
  const QByteArray oldHost = qgetenv("POS_CLOUD_HOST");
  qputenv("POS_CLOUD_HOST", cloud.authority().toUtf8());
  cloud.reply("GET", "/api/v1/certificates",
              FakeReply::json(Json{{"code", 0}, {"data", Json::array({Json{{"id", 7}, {"name", "Lunch for one"}, {"amt", 10}}})}}));
  // The handlers hold this flag by reference and read it at each request, so flipping it changes
  // the next answer without registering them again.
  bool refuse = false;
  const auto slowPayment = [&refuse](const char* type) {
    return [&refuse, type](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
      // A refusal returns before applyPayment, so the order at the server keeps its balance.
      if (refuse) return FakeReply::json(Json{{"message", "Not today"}}, 400).after(300);
      applyPayment(o, type, 10);
      // The payment is applied at once but the answer is held back 400 ms. That is the window in
      // which the second tap has to fall.
      return FakeReply::json(o).after(400);
    };
  };
  server->onLockedOrder("POST", "/v2/payment/voucher", slowPayment("voucher"));
  server->onLockedOrder("POST", "/v2/payment/coupon", slowPayment("coupon"));
  server->onLockedOrder("POST", "/v2/payment/certificate", slowPayment("certificate"));

  // One tender view per row: how to open it, what to enter so that it can pay, and which button
  // pays. The fill step runs again whenever the panel has to be reopened.
  struct Row {
    const char* name;
    qint64 tender;
    QString view;
    QString path;
    std::function<void()> fill;
    QString button;
    bool closes;  // the success road closes the panel
  };
  const QList<Row> rows = {
      {"voucher", 2, "PaymentVoucherView", "/v2/payment/voucher",
       [&] { find<QLineEdit>("VoucherCodeInput")->setText("V-1"); }, "VoucherSearchButton", false},
      {"coupon", 6, "PaymentCouponView", "/v2/payment/coupon",
       [&] { click(find("CouponSuggestionButton-10")); }, "CouponViewEnterButton", true},
      {"certificate", 4, "PaymentCertificateView", "/v2/payment/certificate",
       [&] {
         ASSERT_TRUE(waitFor([&] { return find("CertificateQuantity-0") != nullptr; }, 10000));
         click(find("CertificateQuantity-0"));
         enterInDialog("certificateQuantity", {"1"});
         ASSERT_TRUE(waitFor([&] { return text("CertificateQuantity-0") == "1"; }));
       },
       "CertificateOkButton", true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    showPane(payable(50, 50));
    // The request counts below are 1, 2 and 3 within a row, so each row has to start from none.
    server->clearRequests();
    refuse = false;
    pressTender(row.tender);
    ASSERT_TRUE(waitFor([&] { return find(row.view) != nullptr; }));
    row.fill();
    QWidget* button = find(row.button);
    ASSERT_NE(button, nullptr);
    click(button);
    // 50 ms is well inside the 400 ms the answer takes. A pause longer than the answer would make
    // the second tap a payment of its own.
    settle(50);
    click(button);
    ASSERT_TRUE(server->waitForRequests("POST", row.path));
    ASSERT_TRUE(waitFor([&] { return tendered->cents() == 4000; }, 5000)) << "the after-payment step ran";
    // A second payment would come after the first answer if the tap had been queued, so the count
    // is taken only after a further pause.
    settle(300);
    EXPECT_EQ(server->requests("POST", row.path).size(), 1) << "two taps, one payment";
    if (row.closes) EXPECT_TRUE(pane->tenderViewKey().isEmpty());
    else EXPECT_FALSE(pane->tenderViewKey().isEmpty());

    // Refused: the panel stays with what was entered, the amount is not refilled.
    if (row.closes) {
      // A panel that closed has to be opened and filled again. The voucher panel is still there
      // with its code and can be used as it is.
      pressTender(row.tender);
      ASSERT_TRUE(waitFor([&] { return find(row.view) != nullptr; }));
      row.fill();
    }
    refuse = true;
    // 12.34 is neither the balance of 40.00 nor that of 30.00 after another payment, so a refill
    // of any kind would show.
    tendered->setCents(1234);
    click(find(row.button));
    ASSERT_TRUE(server->waitForRequests("POST", row.path, 2));
    // Longer than the refusal's 300 ms, so the checks below see the panel after the answer and not
    // while it is still waiting.
    settle(500);
    EXPECT_NE(find(row.view), nullptr) << "a refusal keeps the panel";
    EXPECT_EQ(tendered->cents(), 1234) << "a refusal takes no after-payment step";
    refuse = false;
    click(find(row.button));
    EXPECT_TRUE(server->waitForRequests("POST", row.path, 3)) << "the button works again after a refusal";
    // Lets the 400 ms answer to this last payment arrive before the next row replaces the pane or
    // the cloud host is put back.
    settle(600);
  }
  if (oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
  else qputenv("POS_CLOUD_HOST", oldHost);
  HttpClient::setExtraCaCertificates({});
}

// A new theme reaches the pane and the voucher view already drawn: the pane's card fill and the
// voucher's error text in the theme's danger colour.
TEST_F(TenderViewsTest, ThePaneAndTheVoucherViewTakeANewTheme) {
  showPane(payable(25, 25));
  pressTender(2);
  ASSERT_TRUE(waitFor([&] { return find("PaymentVoucherView") != nullptr; }));
  // A blank code brings up the error text without an answer from the server, and that text is what
  // shows the danger colour.
  find<QLineEdit>("VoucherCodeInput")->setText(" ");
  click(find("VoucherSearchButton"));
  ASSERT_TRUE(find("VoucherCodeError")->isVisible());
  AppTheme other = kitTheme();
  other.cardFillColor = QColor(0xFA, 0xF0, 0xE6).rgba();
  other.dangerColor = QColor(0x8B, 0x00, 0x10).rgba();
  // The theme is set on the window, above both widgets, so the change has to travel down to views
  // that were built under the old one.
  ThemeScope::set(window.get(), other);
  settle(50);
  // The two take the theme in different ways: the pane through its palette, the error text through
  // its style sheet. Each is therefore read where its colour ends up.
  EXPECT_EQ(pane->palette().color(QPalette::Window), QColor(0xFA, 0xF0, 0xE6));
  EXPECT_TRUE(find("VoucherCodeError")->styleSheet().contains(KitStyle::css(QColor(0x8B, 0x00, 0x10))))
      << find("VoucherCodeError")->styleSheet().toStdString();
  ThemeScope::set(window.get(), kitTheme());
  settle(50);
}
