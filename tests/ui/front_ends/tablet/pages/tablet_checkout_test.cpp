// The tablet's payment choice and card payment by taps, against the fake store server and a
// PAX terminal on loopback, with the countdowns on the program's clock: the adjustment and the
// amounts of both choices, the tip tiles and the custom tip, a sale with its tip, two retries
// and the change to cash, an approval whose recording fails (kept, recorded again, never sent
// to the counter as unpaid), a sale the terminal did not confirm (never a failure, never cash),
// and a retry limit the on-screen keyboard cannot reset.
#include "ui/front_ends/tablet/pages/credit_card_page/tablet_credit_card_page.h"
#include "ui/front_ends/tablet/pages/payment_page/tablet_payment_page.h"

#include "ui/front_ends/tablet/pages/tablet_cart_test_base.h"

#include "hooks/use_keyboard_visible.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/tender_gate.h"
#include "support/fake_pax_terminal.h"
#include "ui/front_ends/tablet/pages/payment_page/checkout_countdown.h"
#include "ui/front_ends/tablet/widgets/cash_view/cash_view.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "utils/async/spawn.h"
#include "utils/math_utils.h"

namespace {

using tablet::CreditCardPageChange2Cash;
using tablet::CreditCardPageErrorAlert;
using tablet::TabletOrderCreditCardPage;
using tablet::TabletOrderPaymentPage;

QByteArray approval() {
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                 "01", FakePaxTerminal::group({"2000", "", "300"}),
                                 FakePaxTerminal::group({"4242", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 FakePaxTerminal::group({"7", "o-1", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}
QByteArray decline() { return FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}); }

class TabletCheckoutTest : public TabletCartTest {
 protected:
  void open(const std::function<void(Json&)>& edit = {}) {
    serve(edit);
    setMode("selfOrder");
    openTablet();
    ASSERT_TRUE(settleUntil([&] { return topPath() == "TabletOrderHomeRoute"; }));
    ASSERT_TRUE(settleUntil([&] { return homeReady(); }));
    // A to-go order of 20.00 in all.
    orderWith(Json::array({line("d1", 1001, 2, "new", 9.25)}), [](Json& o) {
      o["totalTaxAmount"] = 1.5;
      o["totalAmount"] = 20.0;
      o["balanceAmount"] = 20.0;
    });
    for (const Staff& staff : DataService::storeData()->staffs)
      if (staff.nickName == "Manager") spawn(StaffService::read()->setStaff(staff), nullptr);
    settleFor(50);
    server->clearRequests();
  }
  void usePax() {
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
    server->onLockedOrder("POST", "/v2/payment/credit-card", [this](Json& o, const FakeRequest& r) -> std::optional<FakeReply> {
      if (refuseRecords > 0) {
        --refuseRecords;
        return FakeReply::text("The store is busy", 500);
      }
      const Json body = r.json();
      if (recordWithoutPaying) {
        // The store keeps the payment but the order stays open with a balance.
        o["paymentList"].push_back(Json{{"id", "pay-card"}, {"paymentType", "credit"}, {"paidAmount", 5.0},
                                        {"posReferenceNumber", body["POSReferenceNumber"]}});
        o["paidAmount"] = 5.0;
        o["balanceAmount"] = 15.0;
        return std::nullopt;
      }
      o["paymentList"].push_back(Json{{"id", "pay-card"}, {"paymentType", "credit"}, {"paidAmount", body["totalAmount"]},
                                      {"tipsAmount", body["tipAmount"]}, {"posReferenceNumber", body["POSReferenceNumber"]}});
      o["tipsAmount"] = body["tipAmount"];
      o["paidAmount"] = o["totalAmount"];
      o["balanceAmount"] = 0.0;
      o["orderStatus"] = "paid";
      return std::nullopt;
    });
  }
  TabletOrderCreditCardPage* openCard() {
    nav()->pushRoute(RouteSettings::named("/cc-payment"));
    EXPECT_TRUE(settleUntil([&] { return page<TabletOrderCreditCardPage>() != nullptr; }));
    settleFor(50);
    return page<TabletOrderCreditCardPage>();
  }
  void pay() {
    tapShown("CreditCardPageFooterPay");
    settleFor(TabletOrderCreditCardPage::kPayDebounceMs + 20);
  }
  void tearDownPax() { pax.reset(); }
  void TearDown() override {
    window.reset();
    settleFor(200);
    pax.reset();
    TabletCartTest::TearDown();
  }
  std::unique_ptr<FakePaxTerminal> pax;
  int refuseRecords = 0;
  bool recordWithoutPaying = false;
};

TEST_F(TabletCheckoutTest, ThePaymentPageShowsTheAdjustmentAndWhatEachChoiceCosts) {
  const struct {
    const char* name;
    qint64 type;  // 0 card fee, 1 cash discount, 2 neither
    const char* row;
    const char* cash;
    const char* card;
  } rows[] = {{"cash discount", 1, "Cash Discount: $1.50", "$18.50", "$20.00"},
              {"card fee", 0, "Card Surcharge: $0.60", "$20.00", "$20.60"},
              {"neither", 2, nullptr, nullptr, nullptr}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    open([&](Json& p) {
      p["tipsSetting"]["paymentAdjustmentType"] = row.type;
      p["tipsSetting"]["cashDiscountFlag"] = 1;
      p["tipsSetting"]["cashDiscountValue"] = 1.5;
      p["tipsSetting"]["ccSurchargeFlag"] = 1;
      p["tipsSetting"]["ccSurchargeValue"] = 0.6;
    });
    nav()->pushRoute(RouteSettings::named("/payment"));
    ASSERT_TRUE(settleUntil([&] { return page<TabletOrderPaymentPage>() != nullptr; }));
    EXPECT_EQ(shown("TabletOrderPaymentPageCash"), nullptr) << "nothing but the total before the adjustment";
    settleFor(TabletOrderPaymentPage::kAdjustDelayMs + 10);
    ASSERT_TRUE(page<TabletOrderPaymentPage>()->adjusted());
    EXPECT_EQ(shown<QLabel>("TabletOrderPaymentPageTotal")->text(), i18n("kiosk.payment.total") + ": $20.00");
    ASSERT_NE(shown("TabletOrderPaymentPageCash"), nullptr);
    ASSERT_NE(shown("TabletOrderPaymentPageCard"), nullptr);
    EXPECT_EQ(shown("PaymentPageDiscountCharge") != nullptr, row.row != nullptr);
    if (row.row) {
      EXPECT_EQ(shown<QLabel>("PaymentPageDiscountChargeText")->text(), row.row);
      EXPECT_EQ(shown<QLabel>("TabletOrderPaymentPageCashAmount")->text(), row.cash);
      EXPECT_EQ(shown<QLabel>("TabletOrderPaymentPageCardAmount")->text(), row.card);
      if (row.type == 1) screenshot(window.get(), "tablet_payment_page");
    } else {
      EXPECT_EQ(shown("TabletOrderPaymentPageCashAmount"), nullptr);
    }
    window.reset();
    settleFor(100);
  }
}

TEST_F(TabletCheckoutTest, ThreeQuickCashTapsPayOnceAndACardTapNeedsCardsOn) {
  FakePrinter front, packer;
  usePrinters(packer, &front);
  open([](Json& p) { p["selfOrderSetting"]["directSendKitchen"] = false; });
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, false));
  nav()->pushRoute(RouteSettings::named("/payment"));
  ASSERT_TRUE(settleUntil([&] { return page<TabletOrderPaymentPage>() && page<TabletOrderPaymentPage>()->adjusted(); }));
  settleFor(20);
  EXPECT_FALSE(shown("TabletOrderPaymentPageCard")->property("on").toBool()) << "the card disc is grey";
  tapShown("TabletOrderPaymentPageCard");
  settleFor(100);
  EXPECT_EQ(topName(), "TabletOrderPaymentRoute") << "cards are off: nothing opens";
  for (int i = 0; i < 3; ++i) {
    tapShown("TabletOrderPaymentPageCash");
    settleFor(100);
  }
  EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty()) << "nothing before 300 ms after the last tap";
  ASSERT_TRUE(settleUntil([&] { return topName() == "Cash"; }));
  EXPECT_EQ(server->requests("GET", "/api/order/hold").size(), 1);
  tapShown("CashOk");
  settleFor(tablet::CheckoutCountdown::kOkDebounceMs + 20);
  ASSERT_TRUE(settleUntil([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::acceptCreditCardPayment, true));
}

TEST_F(TabletCheckoutTest, ADoubleTapOnTheCardDiscOpensOneCardPageAndACashTapJustBeforeGivesWay) {
  open();
  const auto cardPages = [this] {
    int count = 0;
    for (Route* route : nav()->stack()) count += route->name() == "TabletOrderCreditCardRoute" || route->path() == "/cc-payment";
    return count;
  };
  nav()->pushRoute(RouteSettings::named("/payment"));
  ASSERT_TRUE(settleUntil([&] { return page<TabletOrderPaymentPage>() && page<TabletOrderPaymentPage>()->adjusted(); }));
  settleFor(20);
  QWidget* disc = shown("TabletOrderPaymentPageCard");
  ASSERT_NE(disc, nullptr);
  QTest::mouseClick(disc, Qt::LeftButton, {}, disc->rect().center());
  QTest::mouseClick(disc, Qt::LeftButton, {}, disc->rect().center());
  ASSERT_TRUE(settleUntil([&] { return page<TabletOrderCreditCardPage>() != nullptr; }));
  settleFor(400);
  EXPECT_EQ(cardPages(), 1) << "two quick taps, one card page";

  // Cash, then the card disc within the cash tap's rest: the card page opens and no cash hold
  // is made under it.
  nav()->pop();
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderPaymentRoute"; }));
  server->clearRequests();
  tapShown("TabletOrderPaymentPageCash");
  settleFor(50);
  tapShown("TabletOrderPaymentPageCard");
  ASSERT_TRUE(settleUntil([&] { return page<TabletOrderCreditCardPage>() != nullptr; }));
  settleFor(500);
  EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty()) << "no cash payment over the card page";
  EXPECT_EQ(cardPages(), 1);
}

TEST_F(TabletCheckoutTest, TipTilesTheCustomTipAndNoTipSetTheAmountToCharge) {
  open();
  TabletOrderCreditCardPage* card = openCard();
  ASSERT_NE(card, nullptr);
  // The demo store's default suggestion is 18 % of the 18.50 subtotal.
  ASSERT_TRUE(card->chosenTip().has_value());
  EXPECT_EQ(qRound64(*card->chosenTip() * 100), 333);
  EXPECT_EQ(shown<QLabel>("CreditCardPageTotal")->text(),
            i18n("kiosk.creditCard.total", {{"args", MathUtils::currencyFormat(23.33)}}));
  int chosen = 0;
  for (int i = 0; i < 4; ++i)
    if (QWidget* tile = shown(QString("CreditCardPageContentTipSelection_%1").arg(i)); tile && tile->property("chosen").toBool()) {
      ++chosen;
      EXPECT_EQ(qRound64(tile->property("tip").toDouble() * 100), 333);
    }
  EXPECT_EQ(chosen, 1);
  screenshot(window.get(), "tablet_card_page");
  // Digits fill from the right; spaces and a minus change nothing.
  auto* field = shown<QLineEdit>("CreditCardPageCustomTip");
  ASSERT_NE(field, nullptr);
  for (const QString& edit : {QStringLiteral("1"), QStringLiteral("$0.015"), QStringLiteral("$0.150")}) card->customEdited(edit);
  EXPECT_EQ(field->text(), "$1.50");
  EXPECT_TRUE(card->customTip());
  EXPECT_FALSE(card->customEdited("$1.50 "));
  EXPECT_FALSE(card->customEdited("-$1.50"));
  EXPECT_EQ(qRound64(*card->chosenTip() * 100), 150);
  for (const char* tile : {"CreditCardPageContentTipSelection_0", "CreditCardPageContentTipSelection_1",
                           "CreditCardPageContentTipSelection_2"})
    EXPECT_FALSE(shown(tile)->property("chosen").toBool()) << "a custom tip selects no tile";
  tapShown("CreditCardPageContentTipSelection_0");
  EXPECT_EQ(field->text(), "") << "a tile empties the custom field";
  EXPECT_TRUE(shown("CreditCardPageContentTipSelection_0")->property("chosen").toBool());
  tapShown("CreditCardPageNoTip");
  EXPECT_EQ(*card->chosenTip(), 0.0);
  EXPECT_EQ(shown<QLabel>("CreditCardPageTotal")->text(), i18n("kiosk.creditCard.total", {{"args", MathUtils::currencyFormat(20.0)}}));
  // A tap on the custom field opens the tablet's own number pad; its keys fill the tip from the
  // right and change the amount to charge, its backspace takes the last digit off.
  EXPECT_EQ(shown("CreditCardPageTipKeypad"), nullptr) << "no pad before the field is tapped";
  tapShown("CreditCardPageCustomTip");
  ASSERT_TRUE(settleUntil([&] { return shown("CreditCardPageTipKeypad") != nullptr; })) << "the tap opens a keypad";
  for (const char* key : {"NumberKeyPad_1", "NumberKeyPad_2", "NumberKeyPad_5"}) tapShown(key);
  EXPECT_EQ(shown<QLineEdit>("CreditCardPageCustomTip")->text(), "$1.25");
  EXPECT_TRUE(card->customTip());
  EXPECT_EQ(qRound64(*card->chosenTip() * 100), 125);
  EXPECT_EQ(shown<QLabel>("CreditCardPageTotal")->text(), i18n("kiosk.creditCard.total", {{"args", MathUtils::currencyFormat(21.25)}}));
  {
    // The whole pad shows, above the footer.
    QWidget* pad = shown("CreditCardPageTipKeypad");
    QWidget* footer = shown("CreditCardPageFooter");
    ASSERT_NE(footer, nullptr);
    const QRect padBox(pad->mapTo(window.get(), QPoint(0, 0)), pad->size());
    const QRect footerBox(footer->mapTo(window.get(), QPoint(0, 0)), footer->size());
    EXPECT_EQ(pad->height(), pad->heightForWidth(pad->width())) << "all four rows of keys";
    EXPECT_LE(padBox.bottom(), footerBox.top());
  }
  screenshot(window.get(), "tablet_card_custom_tip_keypad");
  tapShown("NumberKeyPad_backspace");
  EXPECT_EQ(shown<QLineEdit>("CreditCardPageCustomTip")->text(), "$0.12");
  tapShown("CreditCardPageContentTipSelection_0");
  EXPECT_EQ(shown("CreditCardPageTipKeypad"), nullptr) << "a tile closes the pad";
  // The keyboard takes the footer away and gives it back; the custom field it came up for is
  // the same one, not one made again without the focus.
  QPointer<QLineEdit> custom = shown<QLineEdit>("CreditCardPageCustomTip");
  useKeyboardVisible(card)->update(400);
  settleFor(20);
  EXPECT_EQ(shown("CreditCardPageFooter"), nullptr);
  ASSERT_TRUE(custom) << "the field is never destroyed by the keyboard";
  EXPECT_EQ(shown<QLineEdit>("CreditCardPageCustomTip"), custom.data());
  useKeyboardVisible(card)->update(0);
  settleFor(20);
  EXPECT_NE(shown("CreditCardPageFooter"), nullptr);
}

TEST_F(TabletCheckoutTest, AnApprovedSaleWithItsTipIsRecordedAndTheReceiptChoiceFollows) {
  FakePrinter packer;
  usePrinters(packer);
  open();
  usePax();
  pax->reply(approval());
  TabletOrderCreditCardPage* card = openCard();
  tapShown("CreditCardPageContentTipSelection_0");
  const double tip = *card->chosenTip();
  pay();
  pay();  // a second press while the sale runs
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderReceiptRoute"; }, 20000)) << topName().toStdString();
  ASSERT_EQ(pax->frames().size(), 1) << "one sale";
  EXPECT_TRUE(pax->frames()[0].contains(QByteArray::number(qRound64(tip * 100)))) << "the tip goes to the terminal";
  ASSERT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(server->order("o-1")->value("orderStatus", ""), "paid");
  EXPECT_FALSE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "a paid tablet order goes to the kitchen";
  EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty());
}

// The store records the approval but the order is still not paid: no receipt choice and no
// thank-you; the guest is told the card was approved and to show the order number at the
// counter, and the order is not sent to the kitchen as a paid one.
TEST_F(TabletCheckoutTest, AnApprovalRecordedWithoutPayingTheOrderSendsTheGuestToTheCounterNotToTheReceipt) {
  open();
  usePax();
  pax->reply(approval());
  recordWithoutPaying = true;
  openCard();
  tapShown("CreditCardPageNoTip");
  pay();
  ASSERT_TRUE(settleUntil([&] { return shown<tablet::Cash>("Cash") != nullptr; }, 20000)) << topName().toStdString();
  EXPECT_EQ(shown<QLabel>("CashLine")->text(), i18n(tablet::Cash::kApprovedKeptKey));
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(server->order("o-1")->value("orderStatus", ""), "open");
  EXPECT_TRUE(server->requests("POST", "/v2/details/send/new").isEmpty()) << "no paid order's send";
  for (const QString& name : {QStringLiteral("TabletOrderReceiptRoute"), QStringLiteral("TabletOrderCompleteRoute")})
    EXPECT_NE(topName(), name);
  screenshot(window.get(), "tablet_card_recorded_not_paid");
  // OK: the tablet starts again for the next guest, never at the receipt choice.
  tapShown("CashOk");
  ASSERT_TRUE(settleUntil([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
}

// The approval stays in the journal when its recording fails; Pay records it again without a
// new charge, and the order is never held unpaid nor the guest sent to the counter.
TEST_F(TabletCheckoutTest, AnApprovalWhoseRecordingFailsIsKeptAndRecordedAgainNeverChargedTwice) {
  open();
  usePax();
  pax->reply(approval());
  refuseRecords = 3;  // the sale records at once, then the completion tries twice
  TabletOrderCreditCardPage* card = openCard();
  pay();
  ASSERT_TRUE(settleUntil([&] { return !failedAlert().isEmpty(); }, 20000));
  EXPECT_EQ(failedAlert(), i18n(CardSale::kNotRecordedKey));
  EXPECT_TRUE(card->approvalWaiting());
  EXPECT_EQ(PaymentService::read()->journal().pending().size(), 1) << "the approval is kept";
  EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty()) << "never held as unpaid";
  EXPECT_EQ(shown(CreditCardPageChange2Cash::kRouteName), nullptr);
  EXPECT_EQ(shown("Cash"), nullptr);
  EXPECT_EQ(server->order("o-1")->value("orderStatus", ""), "open");
  auto* cancel = window->findChild<QWidget*>("CreditCardPageFooterCancel");
  ASSERT_NE(cancel, nullptr);
  EXPECT_FALSE(cancel->isEnabled()) << "the guest cannot leave to pay again";
  screenshot(window.get(), "tablet_card_not_recorded");
  nav()->pop();  // the alert
  settleFor(50);
  pay();
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderReceiptRoute"; }, 20000)) << topName().toStdString();
  EXPECT_EQ(pax->frames().size(), 1) << "recorded again, never charged again";
  EXPECT_EQ(server->order("o-1")->value("orderStatus", ""), "paid");
  EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
}

TEST_F(TabletCheckoutTest, TwoDeclinesGiveRetryAlertsWithTheirCountdownTheThirdChangesToCash) {
  open();
  usePax();
  pax->reply(decline());
  TabletOrderCreditCardPage* card = openCard();
  pay();
  ASSERT_TRUE(settleUntil([&] { return topName() == CreditCardPageErrorAlert::kRouteName; }, 20000));
  EXPECT_EQ(card->failures(), 1);
  EXPECT_EQ(shown<QLabel>("CreditCardPageErrorAlertMessage")->text(), i18n(CardSale::kDeclinedKey));
  EXPECT_EQ(shown<QPushButton>("CreditCardPageErrorAlertOk")->text(), i18n("ok") + " (15 s)");
  screenshot(window.get(), "tablet_card_retry");
  // Left alone, the alert acts as OK on the tick after 0 s.
  settleFor(15 * 1000 + 50);
  EXPECT_EQ(topName(), CreditCardPageErrorAlert::kRouteName);
  EXPECT_EQ(shown<QPushButton>("CreditCardPageErrorAlertOk")->text(), i18n("ok") + " (0 s)");
  settleFor(1000);
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderCreditCardRoute"; }));

  // The keyboard comes and goes: the count stays.
  useKeyboardVisible(card)->update(400);
  settleFor(20);
  useKeyboardVisible(card)->update(0);
  settleFor(20);
  EXPECT_EQ(card->failures(), 1);

  pay();
  ASSERT_TRUE(settleUntil([&] { return topName() == CreditCardPageErrorAlert::kRouteName; }, 20000));
  EXPECT_EQ(card->failures(), 2);
  tapShown("CreditCardPageErrorAlertOk");
  settleFor(tablet::CheckoutCountdown::kOkDebounceMs + 20);
  ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderCreditCardRoute"; }));
  pay();
  ASSERT_TRUE(settleUntil([&] { return topName() == CreditCardPageChange2Cash::kRouteName; }, 20000));
  EXPECT_EQ(pax->frames().size(), 3);
  EXPECT_NE(shown("CreditCardPageChange2CashPrint"), nullptr) << "the store prints unpaid receipts on failure";
  EXPECT_EQ(shown<QLabel>("CreditCardPageChange2CashOrder")->text(), i18n("kiosk.payment.order") + "42");
  screenshot(window.get(), "tablet_card_change_to_cash");
  tapShown("CreditCardPageChange2CashOk");
  settleFor(tablet::CheckoutCountdown::kOkDebounceMs + 20);
  ASSERT_TRUE(settleUntil([&] { return topPath() == "TabletOrderHomeRoute" && nav()->stack().size() == 1; }));
  // The guest pays at the counter: the order is held for the cashier and let go, once.
  ASSERT_TRUE(server->waitForRequests("GET", "/api/order/unlock"));
  settleFor(100);
  EXPECT_EQ(server->requests("GET", "/api/order/hold").size(), 1);
  EXPECT_EQ(server->requests("GET", "/api/order/unlock").size(), 1);
  for (const FakeRequest& r : server->requests()) EXPECT_FALSE(r.path.contains("void")) << r.path.toStdString();
}

// The link to the terminal drops after the sale went out: the card may have been charged. The
// guest is told so and to ask staff; it is no failure, so no retry is counted and no change to
// cash follows, and another Pay starts no second sale while the journal holds the first.
TEST_F(TabletCheckoutTest, ASaleTheTerminalDidNotConfirmIsNeverAFailureNorCash) {
  open();
  usePax();
  pax->server().handle([](const FakeRequest&) { return FakeReply::dropped(); });
  TabletOrderCreditCardPage* card = openCard();
  for (int press = 0; press < 3; ++press) {
    SCOPED_TRACE(press);
    pay();
    ASSERT_TRUE(settleUntil([&] { return topName() == CreditCardPageErrorAlert::kRouteName; }, 20000)) << topName().toStdString();
    const QString expected = press == 0 ? i18n(CardSale::kUnconfirmedKey) : i18n(TenderGate::kMoneyInFlightKey);
    EXPECT_EQ(shown<QLabel>("CreditCardPageErrorAlertMessage")->text(), expected);
    if (press == 0) screenshot(window.get(), "tablet_card_unconfirmed");
    tapShown("CreditCardPageErrorAlertOk");
    settleFor(tablet::CheckoutCountdown::kOkDebounceMs + 20);
    ASSERT_TRUE(settleUntil([&] { return topName() == "TabletOrderCreditCardRoute"; }));
  }
  EXPECT_EQ(card->failures(), 0);
  EXPECT_EQ(pax->frames().size(), 1) << "one sale";
  EXPECT_EQ(shown(CreditCardPageChange2Cash::kRouteName), nullptr);
  EXPECT_TRUE(server->requests("GET", "/api/order/hold").isEmpty()) << "never sent to the counter as unpaid";
  EXPECT_EQ(run(PaymentService::read()->inFlightFor("o-1")).size(), 1) << "the sale stays open for staff";
}

// The card page opened straight from the cart, with no payment page before it, shows what the
// terminal is asked for: the balance, the tip and the store's 3 % card fee on this order.
TEST_F(TabletCheckoutTest, TheCardPageShowsWhatTheTerminalIsAskedForWithoutThePaymentPage) {
  open([](Json& p) {
    p["tipsSetting"]["paymentAdjustmentType"] = 0;
    p["tipsSetting"]["ccSurchargeFlag"] = 0;
    p["tipsSetting"]["ccSurchargeValue"] = 3;
    p["tipsSetting"]["ccSurchargeDisplayOnly"] = false;
  });
  usePax();
  pax->reply(approval());
  TabletOrderCreditCardPage* card = openCard();
  tapShown("CreditCardPageNoTip");
  ASSERT_EQ(*card->chosenTip(), 0.0);
  // 20.00 and its 0.60 fee.
  EXPECT_EQ(shown<QLabel>("CreditCardPageTotal")->text(), i18n("kiosk.creditCard.total", {{"args", MathUtils::currencyFormat(20.60)}}));
  pay();
  ASSERT_TRUE(settleUntil([&] { return pax->frames().size() == 1; }, 20000));
  const QList<QByteArray> fields = pax->frames()[0].split('\x1c');
  ASSERT_GT(fields.size(), 3);
  EXPECT_EQ(fields[3], "2060") << "the terminal is asked for the amount shown, with no tip";
}

}  // namespace
