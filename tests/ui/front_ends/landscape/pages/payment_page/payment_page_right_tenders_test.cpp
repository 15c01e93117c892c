// The right pane's other tenders: house accounts, custom payment types, gift cards, the tender views
// and the pane's screenshot.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right_test_support.h"

// A house account with 30.00 of credit and a charge of 50.00: the alert names 30.00 and 30.00
// is what is sent, added to the account's earlier 20.00 on this order when the cashier adds.
TEST_F(PaymentPageRightTest, AHouseAccountChargeIsCappedAtTheCreditItNames) {
  FakeCloudServer cloud;
  HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud.caPem(), QSsl::Pem));
  const QByteArray oldHost = qgetenv("POS_CLOUD_HOST");
  qputenv("POS_CLOUD_HOST", cloud.authority().toUtf8());
  cloud.reply("GET", "/api/v1/house-account/pos",
              FakeReply::json(Json{{"code", 0},
                                   {"data", Json{{"customerId", "cu1"}, {"currentAvailableCredit", 30.0}}}}));
  server->onLockedOrder("POST", "/v2/payment/house-account", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    applyPayment(o, "house account", r.json()["paidAmount"].get<double>());
    return std::nullopt;
  });
  Json o = payable(70, 50);
  o["paymentList"] = Json::array({Json{{"paymentType", "house account"}, {"paidAmount", 20.0}, {"customerID", "cu1"}}});
  showPane(o);
  pressTender(10);
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "houseAccount"; }));
  auto* field = topDialog()->widget()->findChild<QLineEdit*>("TextInputField");
  ASSERT_NE(field, nullptr);
  field->setText("555-0100");
  tap(topDialog()->widget(), "TextInputDialogConfirmButton");
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "NoticeDialog"; }, 10000));
  EXPECT_TRUE(infoAlerts().contains("Insufficient funds, Remaining balance of $30.00 is Paid."));
  EXPECT_EQ(cloud.requests("GET", "/api/v1/house-account/pos").value(0).query("searchTerm").value_or(""), "555-0100");
  tap(topDialog()->widget(), "NoticeDialogConfirm");  // "Add to previous"
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/house-account"));
  EXPECT_DOUBLE_EQ(server->last("POST", "/v2/payment/house-account")->json()["paidAmount"].get<double>(), 50.0);
  settle(100);
  if (oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
  else qputenv("POS_CLOUD_HOST", oldHost);
  HttpClient::setExtraCaCertificates({});
}

// A custom payment type without a name is offered and recorded as "N/A", with the amount as
// entered even above the balance.
TEST_F(PaymentPageRightTest, ACustomPaymentTypeWithoutANameIsNA) {
  Json data = payload();
  data["paymentTypesCustom"] = Json::array({Json{{"name", "Company Check"}}, Json{{"name", nullptr}}});
  useStore(data);
  server->onLockedOrder("POST", "/v2/payment/third-party-account", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    applyPayment(o, "custom", r.json()["paidAmount"].get<double>());
    return std::nullopt;
  });
  showPane(payable(30, 30));
  for (const char* k : {"4", "0", "00"}) key(k);
  pressTender(8);
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "customPaymentType"; }));
  QWidget* dialog = topDialog()->widget();
  auto* second = dialog->findChild<QPushButton*>("SelectionDialogItem_1");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->text(), "N/A");
  click(second);
  tap(dialog, "SelectionDialogOkButton");
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
  const Json body = server->last("POST", "/v2/payment/third-party-account")->json();
  EXPECT_EQ(body["accountName"], "N/A");
  EXPECT_DOUBLE_EQ(body["paidAmount"].get<double>(), 40.0);
}

// A gift card that held less than the charge pays what it held and says so; the charge is at
// most the balance.
TEST_F(PaymentPageRightTest, AGiftCardThatHeldLessSaysWhatItPaid) {
  server->onLockedOrder("POST", "/v2/payment/gift-card", [](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
    Json p = Json{{"paymentType", "gift card"}, {"paidAmount", 12.5}, {"giftCardNumber", r.json()["giftCardNumber"]}};
    o["paymentList"].push_back(p);
    o["balanceAmount"] = 7.5;
    return std::nullopt;
  });
  showPane(payable(20, 20));
  for (const char* k : {"5", "0", "00"}) key(k);
  pressTender(5);
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == "enterGiftCard"; }));
  QWidget* dialog = topDialog()->widget();
  for (const char* digit : {"7", "7", "0", "1"}) tap(dialog, QString("NumberInputButton_") + digit);
  tap(dialog, "NumberInputConfirmButton");
  ASSERT_TRUE(waitFor([&] { return !infoAlerts().isEmpty(); }, 10000));
  EXPECT_EQ(infoAlerts(), QStringList{"Insufficient funds, Account Balance 12.5 is Paid."});
  const Json body = server->last("POST", "/v2/payment/gift-card")->json();
  EXPECT_EQ(body["giftCardNumber"], "7701");
  EXPECT_DOUBLE_EQ(body["paidAmount"].get<double>(), 20.0);
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 750; }));
  EXPECT_EQ(completions, 0);
}

// A tender that needs its own view asks for its own right first, then shows its view in place
// of the cash view; the view's close action brings the cash view back.
TEST_F(PaymentPageRightTest, TenderViewsTakeTheTopAfterTheirRight) {
  PaymentPageRight::TenderViewActions given;
  PaymentPageRight::setTenderViewFactory(
      [&given](const QString& key, const Order&, PaymentPageRight::TenderViewActions actions, QWidget* parent) -> QWidget* {
        given = std::move(actions);
        auto* view = new QLabel(key, parent);
        view->setObjectName("TenderView-" + key);
        return view;
      });
  Json data = payload();
  data["paymentTypesBranch"].push_back(Json{{"typeID", 2}, {"index", 9}, {"unicode", "e905"}, {"name", "Voucher"}});
  useStore(data);
  showPane(payable(30, 30));
  // The manager may take coupons but not vouchers.
  pressTender(2);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  nav->pop();
  pump();
  EXPECT_EQ(pane->tenderViewKey(), "");
  EXPECT_NE(pane->cashView(), nullptr);

  pressTender(6);
  ASSERT_TRUE(waitFor([&] { return pane->tenderViewKey() == "coupon"; }));
  pump();
  EXPECT_NE(pane->findChild<QLabel*>("TenderView-coupon"), nullptr);
  EXPECT_EQ(pane->cashView(), nullptr);
  ASSERT_TRUE(given.close);
  given.close();
  pump();
  EXPECT_EQ(pane->tenderViewKey(), "");
  EXPECT_NE(pane->cashView(), nullptr);
  PaymentPageRight::setTenderViewFactory(nullptr);
}

// The pane with the cash view and the tender row, as the page shows it.
TEST_F(PaymentPageRightTest, Screenshot) {
  Json data = payload();
  data["tipsSetting"]["paymentAdjustmentType"] = 1;
  useStore(data);
  showPane(payable(42.75, 42.75));
  pump(6);
  const QImage shot = screenshot(pane, "payment_page_right_cash");
  EXPECT_GT(pixelsNear(shot, QColor(Qt::white)), shot.width() * shot.height() / 4);
  EXPECT_NE(pane->findChild<QWidget*>("CashViewCashPrice"), nullptr);
}
