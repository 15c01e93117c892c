// The card-order payment page in the landscape POS, driven by taps, against the fake store
// server's card-order resource and the customer-cloud fake: the tender controls as tables, the
// tendered amount, tenders and their dialogs, the completion's cloud writes in their order, a
// failed write that is retried without repeating the ones that succeeded, and the way home.
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/card_payment_page.h"

#include <QLabel>
#include <QSslCertificate>

#include "models/vesk/data/data.h"
#include "support/fake_cloud_server.h"
#include "ui/general/landscape_pos/landscape_print_support.h"
#include "ui/general/landscape_pos/landscape_test_support.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/widgets/payment_buttons_widget.h"
#include "ui/general/landscape_pos/pages/payment_page/card_order_payment_page/widgets/payment_input_and_cash_widget.h"
#include "ui/general/landscape_pos/widgets/dialogs/payment_complete_dialog.h"
#include "ui/general/landscape_pos/widgets/dialogs/text_input_dialog.h"
#include "ui/runtime/status_alert.h"

using namespace landscape;

namespace {

// A gift-card sale of one new card (25.00) and one reload (40.00).
Json _giftCardOrder(const QString& status = "open", double balance = 65.0) {
  // Each line carries the same figure as subtotal and total, so no tax or discount enters the
  // sums, and isNew is the flag that later decides which cloud write the line goes to.
  const auto line = [](const char* id, const char* number, double amount, bool isNew) {
    return Json{{"id", id}, {"cardNumber", number}, {"displayedCardNumber", number}, {"quantity", 1},
                {"subtotalAmount", amount}, {"totalAmount", amount}, {"isNewCard", isNew}};
  };
  // The paid amount is derived from the fixed total of 65.00, so a caller gives only the balance:
  // 45.0 yields a paid amount of 20.0, and 0 yields 65.0. The status is independent of the
  // balance, so a paid order needs both arguments.
  return Json{{"id", "co-7"},
              {"cardOrderType", "gift card"},
              {"createdBy", "Manager"},
              {"orderStatus", status.toStdString()},
              {"subtotalAmount", 65.0},
              {"totalAmount", 65.0},
              {"balanceAmount", balance},
              {"paidAmount", 65.0 - balance},
              {"detailsList", Json::array({line("l1", "6001", 25.0, true), line("l2", "6002", 40.0, false)})}};
}

}  // namespace

// The types are listed out of index order on purpose: the strip has to sort them by index, not by
// type ID or by position in the list. Cash (index 1) therefore comes before Credit (index 2),
// although Credit is added first.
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
    // The glyph arrives as hexadecimal text and must come out as the code point 0xf2c5, not as the
    // text's characters.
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
  // The tender name is looked up by type ID alone; type 8 is not in the table above and needs no
  // entry in the data.
  EXPECT_EQ(PaymentButtonsWidget::tenderName(8), "third party account");
}

// The expected amounts are the due amount rounded up to ever larger steps, with duplicates
// dropped. 12.34 gives 13, 15, 20, 50 and 100, where 20 is the next multiple of both 10 and 20 but
// appears once. 20.0 collapses to three buttons, 101.0 is cut after five, before 200, and 0 offers
// the smallest steps instead of a button for nothing.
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
  QList<int> digits;
  int deletes = 0, pays = 0;
  QList<double> set;
  // The widget holds no amount here; it reports through these callbacks. They capture the locals
  // by reference, so the counters and lists are declared before the widget and outlive it.
  PaymentInputAndCashWidget cash(10, 10, 10,
                                 {.inputDigit = [&](int d) { digits.append(d); }, .deleteDigit = [&] { ++deletes; },
                                  .setTendered = [&](double x) { set.append(x); }, .payCash = [&] { ++pays; }});
  cash.inputNumber("7");
  // The double-zero key arrives as two separate digit actions, so the page needs no special case
  // for it.
  cash.inputNumber("00");
  cash.deleteNumber();
  EXPECT_EQ(digits, (QList<int>{7, 0, 0}));
  EXPECT_EQ(deletes, 1);
  // A quick-cash tap both sets the amount and pays, so there is no second tap to confirm. The two
  // effects are recorded separately, so this test does not check which comes first.
  cash.quickPay(20);
  EXPECT_EQ(set, QList<double>{20});
  EXPECT_EQ(pays, 1);
}

// Percentages are typed as whole numbers but returned as a fraction, and a value above the limit
// is held at it: 1, 0, 0 would reach 100 and becomes 99%, or 0.99. Amounts are typed in cents, so
// 1, 2, 5 is $1.25, whereas a suggestion is in whole dollars, so 20 is $20.00.
TEST(CardOrderTenderControls, TheCouponEntryAsATable) {
  const struct {
    const char* name;
    bool percentage;
    QStringList keys;  // "<" deletes, "s20" takes suggestion 20, "m" switches the mode
    QString text;
    double value;
  } rows[] = {
      {"percent stops at 99", true, {"1", "0", "0"}, "99%", 0.99},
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
    // The mode is set before any key is replayed, because changing it drops whatever has been
    // entered.
    entry.setPercentage(row.percentage);
    for (const QString& k : row.keys) {
      if (k == "<") {
        entry.deleteNumber();
      } else if (k == "m") {
        entry.setPercentage(!entry.isPercentage());
      } else if (k.startsWith('s')) {
        entry.setInput(k.mid(1).toInt());
      } else {
        // A longer string is only shorthand for single presses: the three "9999" keys make twelve
        // presses, enough to run past the nine digits of the ceiling.
        for (const QChar c : k) entry.inputNumber(QString(c));
      }
    }
    EXPECT_EQ(entry.text(), row.text);
    // The comparison allows a tiny difference because fractions such as 0.99 have no exact binary
    // form.
    EXPECT_NEAR(entry.response().value, row.value, 1e-9);
  }
}

// Dropping the last two digits of the microseconds leaves steps of 100 µs, so two references taken
// within the same step are equal. Tests that expect a new reference therefore move the clock
// forward first.
TEST(CardOrderTenderControls, TheChargeReferenceIsDigitsTwoToThirteenInHexadecimal) {
  // 1747251120123456 µs: characters 2 to 13 are "472511201234".
  EXPECT_EQ(CardPaymentPage::generateNewTimestamp(1747251120123456), QString::number(472511201234LL, 16).toUpper());
}

// Runs the real page against two fakes: the store server from the base fixture and a cloud server
// of its own. Tests sign in, adjust the settings, open the page with an order, and then register
// the reply that the tender will get.
class CardPaymentPageTest : public LandscapeTest {
 protected:
  void SetUp() override {
    LandscapeTest::SetUp();
    pool = startTestPrinterPool();
    cloud = std::make_unique<FakeCloudServer>();
    // The cloud fake presents a certificate from its own authority, so the client has to be given
    // that authority before the first cloud request, or the TLS handshake is refused.
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(cloud->caPem(), QSsl::Pem));
    // The previous host is read before it is overwritten, so that TearDown can put it back for the
    // tests that follow in the same process.
    _oldHost = qgetenv("POS_CLOUD_HOST");
    qputenv("POS_CLOUD_HOST", cloud->authority().toUtf8());
    EXPECT_TRUE(LocalStorage::setPosMode("pos"));
    // These default replies cover the calls around a payment. A test registers only the tender's
    // reply and whichever answer it wants to differ.
    server->reply("POST", "/api/log/*", FakeReply::empty(200));
    server->reply("POST", "/api/cardorder/unlock", FakeReply::empty(200));
    server->reply("GET", "/api/creditcard/transactions/cardorder/*", FakeReply::json(Json::array()));
    for (const char* path : {"/api/v1/gift-cards/purchase-multi", "/api/v1/reward-transaction/multi",
                             "/api/v1/house-account/pos/transactions"})
      cloud->reply("POST", path, _cloudOk());
    cloud->reply("PUT", "/api/v1/gift-cards/adjust-multi", _cloudOk());
  }
  // The window goes first and the loop gets a moment to settle while both fakes still exist, so
  // that work left by the page does not meet a destroyed server. The base fixture is taken down
  // last, mirroring SetUp.
  void TearDown() override {
    window.reset();
    settle(100);
    // An empty value stands for a variable that was not set, since qgetenv returns an empty array
    // in that case, so it is removed instead of being set to nothing.
    if (_oldHost.isEmpty()) qunsetenv("POS_CLOUD_HOST");
    else qputenv("POS_CLOUD_HOST", _oldHost);
    HttpClient::setExtraCaCertificates({});
    cloud.reset();
    endTestPrinterPool(pool);
    LandscapeTest::TearDown();
  }
  static FakeReply _cloudOk() { return FakeReply::json(Json{{"code", 0}, {"data", nullptr}}); }

  // Edits a copy of the store payload and loads it again. The tests call it after signing in and
  // before opening the page.
  static void noReceipts() {
    Json data = payload();
    data["printerSetting"]["autoSalesReceipt"] = false;
    data["printerSetting"]["ccReceiptPrintAction"] = 3;
    useStore(data);
  }
  // Starts from the stored setting, or a default one if none is stored, and changes only the
  // terminal type, so the other terminal settings are written back as they were.
  static void useTerminalType(const QString& type) {
    PosTerminalSetting setting = LocalStorage::posTerminalSetting().value_or(PosTerminalSetting{});
    setting.paymentSetting.terminalType = type;
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  bool openSignedIn() {
    if (!openHome()) return false;
    signIn(staffWithPin("1234"));
    return true;
  }
  // The same JSON goes to the route and to the server's GET reply, so a reload by the page finds
  // the order it was opened with. The order must parse, since the result is dereferenced
  // unchecked. The function returns void because ASSERT macros need that.
  void openPage(const Json& cardOrder) {
    server->reply("GET", "/api/cardorder", FakeReply::json(cardOrder));
    nav()->pushRoute(LandscapePosRouter::cardPaymentRoute(*CardOrder::fromJson(cardOrder)));
    ASSERT_TRUE(waitFor([&] { return page() != nullptr; }));
    pump();
  }
  // Looked up afresh on each call, because the page is replaced when a test goes home and opens
  // another. The result is null while some other page is on top.
  CardPaymentPage* page() const {
    Route* top = nav()->topPage();
    return top ? qobject_cast<CardPaymentPage*>(top->widget()) : nullptr;
  }
  // Several rounds are run because handling one event can post another. This does not wait for
  // time to pass or for a reply to arrive; tests use waitFor for that.
  static void pump(int rounds = 4) {
    for (int i = 0; i < rounds; ++i) QCoreApplication::processEvents();
  }
  // The key is the widget's object name. A missing root is reported as a failure with that name
  // instead of being tapped.
  void press(QWidget* root, const QString& key) {
    ASSERT_NE(root, nullptr) << key.toStdString();
    tap(root, key);
    pump();
  }
  void pressTender(qint64 typeId) { press(page(), "CardPaymentButton" + QString::number(typeId)); }
  // The kind is matched against the alert's object name, and hidden alerts are skipped, so an
  // alert that has already gone does not count.
  QStringList alerts(const char* kind = "FailedAlert") const {
    QStringList out;
    for (auto* alert : nav()->findChildren<StatusAlertView*>(kind))
      if (alert->isVisible()) out.append(alert->message());
    return out;
  }
  // Lists the requests of all methods together in the order received, so a test can check both the
  // sequence of writes and that nothing else was sent.
  QStringList cloudWrites() const {
    QStringList out;
    for (const FakeRequest& r : cloud->requests()) out.append(QString::fromLatin1(r.method) + " " + r.path);
    return out;
  }

  std::unique_ptr<PrinterPool> pool;
  std::unique_ptr<FakeCloudServer> cloud;

 private:
  QByteArray _oldHost;
};

// Keys type from the right in cents, the first one replacing the balance; a tender refreshes
// the amount to the new balance and the next key starts afresh; the credit and coupon tenders
// switch between the entries without paying.
TEST_F(CardPaymentPageTest, TheTenderedAmountAndTheEntriesByTaps) {
  ASSERT_TRUE(openSignedIn());
  openPage(_giftCardOrder());
  EXPECT_EQ(page()->tenderedCents(), 6500);
  EXPECT_NE(page()->findChild<QWidget*>("CardPaymentButton1"), nullptr);
  screenshot(window.get(), "card_order_payment_cash");
  // The amount passes through 1 and 12 to 123 cents, that is 1.23; the opening 6500 is not
  // extended by the first key.
  for (const char* k : {"1", "2", "3"}) press(page(), "PinpadNumber-" + QString(k));
  EXPECT_EQ(page()->tenderedCents(), 123);
  press(page(), "BackSpaceButton");
  EXPECT_EQ(page()->tenderedCents(), 12);

  // The fake's answer is fixed in advance and does not follow from the amount sent: 80.00 is
  // tendered below, yet the order comes back with 20.00 paid and 45.00 open.
  Json partly = _giftCardOrder("open", 45.0);
  partly["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 20.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(partly));
  // The button number counts from zero in 65, 70, 80, 100. The buttons follow the balance of
  // 65.00, not the 12 cents typed just before.
  press(page(), "CardQuickCash2");  // 65.00 rounded up to 20s
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/cash"));
  EXPECT_DOUBLE_EQ(server->requests("POST", "/api/cardorder/payment/cash").first().query("paid_amount").value_or("").toDouble(), 80.0);
  // The next key must wait for this refresh; typed earlier, it would be overwritten by the new
  // balance.
  ASSERT_TRUE(waitFor([&] { return page()->tenderedCents() == 4500; }));
  press(page(), "PinpadNumber-5");
  EXPECT_EQ(page()->tenderedCents(), 5) << "after a tender the next key starts from nothing";

  pressTender(6);
  EXPECT_EQ(page()->paymentState(), "coupon");
  ASSERT_NE(page()->findChild<QWidget*>("PaymentCouponWidget"), nullptr);
  screenshot(window.get(), "card_order_payment_coupon");
  pressTender(3);
  EXPECT_EQ(page()->paymentState(), "cash") << "a tender pressed on the coupon entry only brings the cash entry back";
  // A request that must not happen cannot be waited for, so the loop is given time in which a
  // wrong one would show up.
  settle(100);
  EXPECT_TRUE(server->requests("POST", "/api/cardorder/payment/credit-card").isEmpty());

  pressTender(6);
  server->reply("POST", "/api/cardorder/payment/coupon", FakeReply::json(partly));
  // The mode is chosen before the digits, as a switch would clear them. The keys then build 125
  // cents, which is sent as 1.25.
  press(page(), "CouponByAmount");
  for (const char* k : {"1", "2", "5"}) press(page(), "PinpadNumber-" + QString(k));
  press(page(), "CouponEnter");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/coupon"));
  const FakeRequest coupon = server->requests("POST", "/api/cardorder/payment/coupon").first();
  EXPECT_EQ(coupon.query("coupon_type"), "amount");
  EXPECT_DOUBLE_EQ(coupon.query("value").value_or("").toDouble(), 1.25);
  ASSERT_TRUE(waitFor([&] { return page()->paymentState() == "cash"; }));
}

// Without a card terminal the card tender records an offline payment of the balance at once,
// with the tips still owed as its tip; the reference changes after the approval.
TEST_F(CardPaymentPageTest, WithoutATerminalACardPaymentIsRecordedOffline) {
  ASSERT_TRUE(openSignedIn());
  useTerminalType("none");
  // The balance is the 65.00 of goods plus the 5.00 of tips, so the sale amount expected below
  // already includes the tip.
  Json order = _giftCardOrder("open", 70.0);
  order["tipsAmount"] = 5.0;
  order["totalAmount"] = 70.0;
  openPage(order);
  const QString firstReference = page()->chargeReference();
  // The reply leaves one cent open, so the order is not complete and the page remains for the
  // reference to be compared.
  server->reply("POST", "/api/cardorder/payment/credit-card", FakeReply::json(_giftCardOrder("open", 0.01)));
  // A tendered amount above the balance makes the two distinguishable in the request.
  page()->setTenderedValue(100.0);
  advance(1000);  // the approval comes later than the page opened
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/credit-card"));
  const Json body = server->requests("POST", "/api/cardorder/payment/credit-card").first().json();
  EXPECT_EQ(body["cardType"], "Offline Payment");
  EXPECT_DOUBLE_EQ(body["saleAmount"].get<double>(), 70.0) << "the balance, not the tendered 100.00";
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
  // Only the first recording fails. The reply for the second is registered after the failure has
  // been seen, so the two attempts cannot be mixed up.
  server->replyOnce("POST", "/api/cardorder/payment/credit-card", FakeReply::text("busy", 500));
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/credit-card"));
  ASSERT_TRUE(waitFor([&] { return page()->unrecordedCharge().has_value(); }));
  // Read after the failure: the reference belongs to the kept approval and may change only once
  // that is recorded.
  const QString reference = page()->chargeReference();
  server->reply("POST", "/api/cardorder/payment/credit-card", FakeReply::json(_giftCardOrder("open", 0.5)));
  advance(4000);  // the alert goes, and the recording comes later than the page opened
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/payment/credit-card", 2));
  ASSERT_TRUE(waitFor([&] { return !page()->unrecordedCharge(); }));
  const QList<FakeRequest> sent = server->requests("POST", "/api/cardorder/payment/credit-card");
  // The whole bodies are compared, so a new reference or any other changed field in the second
  // request would fail the test.
  EXPECT_EQ(sent[1].json(), sent[0].json()) << "the same approval, not a second charge";
  EXPECT_NE(page()->chargeReference(), reference);
}

// A gift card sold at the counter and paid in cash: the new card goes to the cloud through the
// purchase, the reload through the adjustment, in that order; then the dialog, the unlock and
// home.
TEST_F(CardPaymentPageTest, AGiftCardSoldAtTheCounterIsPaidAndWrittenToTheCloud) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  openPage(_giftCardOrder());
  Json paid = _giftCardOrder("paid", 0);
  paid["paymentList"] = Json::array({Json{{"paymentType", "cash"}, {"paidAmount", 65.0}}});
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
  press(page(), "CardPayCash");
  // The dialog is the sign that the cloud writes are done, so the requests can be read without
  // further waiting.
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(cloudWrites(), (QStringList{"POST /api/v1/gift-cards/purchase-multi", "PUT /api/v1/gift-cards/adjust-multi"}));
  const Json created = cloud->requests("POST", "/api/v1/gift-cards/purchase-multi").first().json();
  // The order's two lines are split by their new-card flag: the purchase holds only card 6001 and
  // the adjustment only card 6002, with different transaction types.
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0]["cardNumber"], "6001");
  EXPECT_EQ(created[0]["tranType"], 1);
  EXPECT_EQ(created[0]["isActivated"], true);
  EXPECT_DOUBLE_EQ(created[0]["amt"].get<double>(), 25.0);
  // The fallback of -1 makes a missing staff ID show up as a mismatch instead of an exception.
  EXPECT_EQ(created[0]["issueBy"], signedIn()->id.value_or(-1));
  const Json reloaded = cloud->requests("PUT", "/api/v1/gift-cards/adjust-multi").first().json();
  ASSERT_EQ(reloaded.size(), 1u);
  EXPECT_EQ(reloaded[0]["cardNumber"], "6002");
  EXPECT_EQ(reloaded[0]["tranType"], 2);
  screenshot(window.get(), "card_order_payment_complete");
  press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
  ASSERT_TRUE(server->waitForRequests("POST", "/api/cardorder/unlock"));
  ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }));
}

// A cloud write that fails says so and keeps the paid card order on the page with a retry; the
// retry sends only what was not written, and the dialog follows.
TEST_F(CardPaymentPageTest, AFailedCloudWriteSaysSoAndIsRetriedWithoutRepeatingTheOthers) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  openPage(_giftCardOrder());
  // The failure applies to one request only; the retry falls back to the successful reply
  // registered in SetUp.
  cloud->replyOnce("PUT", "/api/v1/gift-cards/adjust-multi", FakeReply::json(Json{{"code", 1}, {"message", "down"}}, 500));
  Json paid = _giftCardOrder("paid", 0);
  server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
  press(page(), "CardPayCash");
  ASSERT_TRUE(waitFor([&] { return page()->findChild<QWidget*>("CardOrderRetryCloudWrite") != nullptr; }, 8000));
  ASSERT_TRUE(waitFor([&] { return !alerts().isEmpty(); }));
  EXPECT_TRUE(alerts().first().contains("gift card reloads")) << alerts().join("|").toStdString();
  EXPECT_EQ(dialogOf<PaymentCompleteDialog>(), nullptr) << "no dialog before the cards are written";
  EXPECT_TRUE(page()->completionPending());
  screenshot(window.get(), "card_order_payment_retry");

  // Clearing the log drops the purchase and the failed adjustment, so the list checked below holds
  // only what the retry sent.
  cloud->clearRequests();
  advance(4000);
  press(page(), "CardOrderRetryCloudWrite");
  ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
  EXPECT_EQ(cloudWrites(), QStringList{"PUT /api/v1/gift-cards/adjust-multi"}) << "the purchase is not sent twice";
  EXPECT_FALSE(page()->completionPending());
}

// A certificate writes nothing to the cloud; a membership top-up writes its credit with the
// order and customer; a house-account pay-off its adjustment.
TEST_F(CardPaymentPageTest, EachKindOfCardOrderWritesItsOwnRecords) {
  ASSERT_TRUE(openSignedIn());
  noReceipts();
  const struct {
    const char* name;
    const char* type;
    QStringList writes;
  } rows[] = {
      {"certificate", "certificate", {}},
      {"membership", "membership", {"POST /api/v1/reward-transaction/multi"}},
      {"house account", "house account", {"POST /api/v1/house-account/pos/transactions"}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The fake is shared by all rows, so its log is emptied to keep one row's writes out of the
    // next row's check.
    cloud->clearRequests();
    Json open = _giftCardOrder();
    open["cardOrderType"] = row.type;
    open["customerID"] = "cu-9";
    // Only the first line, of 25.00, is kept while the order's total stays 65.00. The 25.00
    // expected below thus shows that the records take the line's amount, not the order's.
    open["detailsList"] = Json::array({open["detailsList"][0]});
    openPage(open);
    Json paid = open;
    paid["orderStatus"] = "paid";
    paid["balanceAmount"] = 0;
    server->reply("POST", "/api/cardorder/payment/cash", FakeReply::json(paid));
    press(page(), "CardPayCash");
    ASSERT_TRUE(waitFor([&] { return dialogOf<PaymentCompleteDialog>() != nullptr; }, 8000));
    // For the certificate the expected list is empty, and it is checked only after the dialog has
    // appeared, when a write would already have been logged.
    EXPECT_EQ(cloudWrites(), row.writes);
    if (QString(row.type) == "membership") {
      const Json reward = cloud->requests("POST", "/api/v1/reward-transaction/multi").first().json()[0];
      EXPECT_EQ(reward["customerID"], "cu-9");
      EXPECT_EQ(reward["orderID"], "co-7");
      EXPECT_DOUBLE_EQ(reward["prepaidAmt"].get<double>(), 25.0);
      EXPECT_EQ(reward["activityTypeID"], 4);
    }
    if (QString(row.type) == "house account") {
      const Json payOff = cloud->requests("POST", "/api/v1/house-account/pos/transactions").first().json()[0];
      EXPECT_EQ(payOff["customerID"], "cu-9");
      EXPECT_DOUBLE_EQ(payOff["creditAdjustment"].get<double>(), 25.0);
      EXPECT_EQ(payOff["activity"], 1);
    }
    // Going home takes the finished page off the top, so the next row's openPage waits for its own
    // page and does not find this one.
    press(dialogOf<PaymentCompleteDialog>(), "PaymentCompleteDone");
    ASSERT_TRUE(waitFor([&] { return LandscapePosRouter::currentName(nav()) == "MainRoute"; }));
  }
}
