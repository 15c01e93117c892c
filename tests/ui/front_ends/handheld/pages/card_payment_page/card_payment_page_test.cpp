// The hand-held card tender on its payment page, reached from the floor and the order's preview:
// the sums of a sale, the tip page and the custom tip driven by taps, sales on the device's
// reader or a network PAX terminal recorded at the local store server, a decline, a double tap,
// an approval whose recording fails (or whose answer is lost) and is sent again by the next
// page, and an order another terminal has just paid.
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment_page.h"

#include <QLabel>

#include "ui/front_ends/handheld/dialogs/credit_card_receipt_page.h"
#include "support/money_entry_cases.h"
#include "ui/front_ends/handheld/dialogs/credit_card_tips.h"
#include "ui/front_ends/handheld/handheld_payment_test_base.h"
#include "ui/front_ends/handheld/pages/card_payment_page/credit_card_payment.h"
#include "ui/front_ends/handheld/pages/card_payment_page/payment_page_bottom_credit_card_button.h"
#include "ui/front_ends/handheld/pages/payment_page/payment_page_bottom.h"
#include "ui/runtime/guarded_action.h"
#include "ui/runtime/translations.h"
#include "services/payment_terminal/card_terminal_client.h"
#include "services/store/payment/card_sale.h"
#include "services/store/payment/tender_gate.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "support/card_sale_road_terminal.h"
#include "support/fake_pax_terminal.h"
#include "providers/pos_terminal_settings_provider/pos_terminal_settings.h"
#include "tools/store_server/store_server_test_support.h"

using handpos::CreditCardPayment;
using handpos::CreditCardPaymentPage;
using handpos::CreditCardTips;
using handpos::PaymentPageBottomCreditCardButton;

TEST(HandheldCardTipKeysTest, CustomTipKeysEnterCentsFromTheRight) {
  const struct {
    qint64 start;
    QStringList keys;
    qint64 value;
  } rows[] = {
      {0, {"1", "2", "5"}, 125},
      {0, {"1", "2", "5", "00"}, 12500},
      {1234, {"back"}, 123},
      // $12.36 back is $1.23: the 6 goes, the rest is not rounded up to $1.24.
      {1236, {"back"}, 123},
      {1, {"2", "3", "6", "back"}, 123},
      {0, {"back"}, 0},
      {5, {"0"}, 50},
      // Past the tip's seven digits a key is refused.
      {9999999, {"9"}, 9999999},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.keys.join(' ').toStdString());
    qint64 v = row.start;
    for (const QString& k : row.keys) v = CreditCardTips::keyOn(v, k);
    EXPECT_EQ(v, row.value);
  }
  EXPECT_EQ(CreditCardTips::percentOf(3000, 18), 540);
  EXPECT_EQ(CreditCardTips::percentOf(1099, 15), 165);
}

// The shared rows of a tip, by taps on the tip keypad.
TEST(HandheldCardChargeRulesTest, TheTipKeypadRunsTheMoneyEntryRows) {
  for (const MoneyEntryCase& row : moneyEntryCases(MoneyEntry::Field::tip, false)) {
    SCOPED_TRACE(row.name);
    CreditCardTips tips(row.start, 3000, [](qint64) {});
    tips.show();
    for (const QString& key : row.keys) tap(&tips, "CreditCardTipsKey-" + key);
    EXPECT_EQ(tips.value(), row.cents);
  }
}

class HandheldCardPaymentTest : public HandheldPaymentTest {
 protected:
  void SetUp() override {
    HandheldPaymentTest::SetUp();
    usePaxReader();
  }
  // The payment page of the order at T1, with `typedCents` typed.
  void openButton(qint64 typedCents = 0) {
    ASSERT_NO_FATAL_FAILURE(openPayment(QStringLiteral("T1"), typedCents));
    button = qobject_cast<PaymentPageBottomCreditCardButton*>(visibleNamed("PaymentPageBottomCreditCardButton"));
    ASSERT_NE(button, nullptr);
  }
  CreditCardPaymentPage* tipPage() const { return page<CreditCardPaymentPage>(); }
  void openTipPage(qint64 typedCents = 0) {
    ASSERT_NO_FATAL_FAILURE(openButton(typedCents));
    tapNamed("PaymentPageBottomCreditCardButton");
    ASSERT_TRUE(settleUntil([&] { return tipPage() != nullptr; }));
  }
  std::string sale(int i, const char* key) const {
    return i < reader->sales.size() ? reader->sales[i].value(key, std::string("<none>")) : std::string("<no sale>");
  }
  QPointer<PaymentPageBottomCreditCardButton> button;
};

// The card payment of an order made and sent at the store as this hand-held makes one: a Spring
// Rolls and a Scallion Pancake at T1, 6.95 + 7.25 and 1.26 tax, 15.46 in all.
class HandheldCardPaymentStoreTest : public HandheldCardPaymentTest {
 protected:
  void SetUp() override {
    HandheldCardPaymentTest::SetUp();
    order = makeOrder({1001, 1003}, QStringLiteral("stay"), true, QStringLiteral("T1"));
    ASSERT_DOUBLE_EQ(order["totalAmount"].get<double>(), 15.46) << order.dump();
  }
  Json order;
};

// The tip page's custom tip by taps; the sale with the chosen tip and the surcharge goes to the
// reader, is recorded with the terminal's own address and port, and the receipt choice comes
// before the completion.
TEST_F(HandheldCardPaymentTest, ASaleWithATipAndSurchargeIsRecordedThenTheReceiptIsAsked) {
  ASSERT_NO_FATAL_FAILURE(serveStore([](Json& data) {
    data["tipsSetting"]["paymentAdjustmentType"] = 0;
    data["tipsSetting"]["ccSurchargeValue"] = 3.5;
    data["tipsSetting"]["ccSurchargeFlag"] = 0;
    data["tipsSetting"]["ccSurchargeDisplayOnly"] = false;
  }));
  ASSERT_TRUE(LocalStorage::setDeviceIP(QStringLiteral("127.0.0.1")));
  // A Spring Rolls at T1: 6.95 and 0.62 tax, 7.57; its 3.5 % surcharge is 0.26495, cut to 0.26.
  makeOrder({1001}, QStringLiteral("stay"), true, QStringLiteral("T1"));
  ASSERT_NO_FATAL_FAILURE(openTipPage());
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TipPageTotal"))->text(), "Total: $7.83");
  screenshot("card_tip_page");

  // The custom tip: 1, 2, 5 make 1.25; Add hands it to the page, which is in custom mode then.
  tapNamed("TipCustom");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("CreditCardTips") != nullptr; }));
  for (const char* k : {"1", "2", "5"}) tapNamed(QStringLiteral("CreditCardTipsKey-") + k);
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("CreditCardTipsAmount"))->text(), "$1.25");
  screenshot("card_custom_tip");
  tapNamed("CreditCardTipsAdd");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("CreditCardTips") == nullptr; }));
  EXPECT_TRUE(tipPage()->customMode());
  EXPECT_EQ(tipPage()->selectedTip(), 125);
  EXPECT_EQ(qobject_cast<QLabel*>(visibleNamed("TipPageTip"))->text(), "TIP $1.25");

  reader->standing = FakePaxReader::approval(908, 125);
  tapNamed("TipProceed");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; }))
      << alerts().join('|').toStdString() << "\n"
      << (local->requests("POST", "/v2/payment/credit-card").isEmpty() ? std::string()
                                                                         : lastBody("POST", "/v2/payment/credit-card").dump());
  ASSERT_EQ(reader->sales.size(), 1);
  // 7.57 charged with its 0.26 surcharge, the 1.25 tip beside it; the order's first card sale.
  EXPECT_EQ(sale(0, "saleAmount"), "783");
  EXPECT_EQ(sale(0, "tipAmount"), "125");
  EXPECT_EQ(sale(0, "ticketNum"), std::to_string(sequence));
  const Json recorded = lastBody("POST", "/v2/payment/credit-card");
  EXPECT_EQ(recorded["creditTerminalType"], "pax-autobatch");
  EXPECT_EQ(recorded["terminalIP"], "127.0.0.1");
  EXPECT_EQ(recorded["terminalPort"], "10009");
  EXPECT_NEAR(recorded["creditCardSurchargeCharge"].get<double>(), 0.26, 1e-9);
  EXPECT_NEAR(recorded["tipAmount"].get<double>(), 1.25, 1e-9);
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_EQ(completeDialogs(), 0) << "the completion waits for the receipt choice";
  EXPECT_TRUE(AppWideProviders::holder<IsNoReceipt>(AppWideProviders::isNoReceipt)->state());
  screenshot("card_receipt_choice");

  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }));
  EXPECT_EQ(tipPage(), nullptr);
  EXPECT_TRUE(paid());
  ASSERT_EQ(stored()->paymentList.size(), 1) << "one payment at the store";
  EXPECT_EQ(stored()->orderStatus, "paid");
}

// A decline is told with the reader's words; nothing is recorded, the sale's entry is settled
// and the tip page closes without the completion.
TEST_F(HandheldCardPaymentStoreTest, ADeclineRecordsNothing) {
  ASSERT_NO_FATAL_FAILURE(openTipPage());
  reader->standing = FakePaxReader::decline("DECLINE");
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return alerts().contains(i18n(CardSale::kDeclinedKey)); })) << alerts().join('|').toStdString();
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  EXPECT_EQ(reader->sales.size(), 1);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_TRUE(run(PaymentService::read()->inFlightFor(id)).isEmpty());
  EXPECT_EQ(completeDialogs(), 0);
  ASSERT_NE(orderOnScreen(), nullptr);
  EXPECT_DOUBLE_EQ(orderOnScreen()->balanceAmount, 15.46);
  EXPECT_TRUE(stored()->paymentList.isEmpty());
}

// Taps while a sale runs charge nothing more: a second confirm within the quiet period replaces
// the first, and one after it finds the guarded run under way.
TEST_F(HandheldCardPaymentStoreTest, ADoubleTapChargesOnce) {
  ASSERT_NO_FATAL_FAILURE(openTipPage());
  reader->standing = FakePaxReader::approval(1546);
  reader->delayMs = 2000;
  tapNamed("TipSkip");
  settleFor(100);
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return reader->sales.size() == 1; }));
  ASSERT_TRUE(tipPage()->chargeAction()->isRunning());
  tipPage()->confirm();
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; }));
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }));
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 100);
  EXPECT_EQ(reader->sales.size(), 1);
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1);
  EXPECT_EQ(completeDialogs(), 1);
  ASSERT_EQ(stored()->paymentList.size(), 1);
  EXPECT_EQ(stored()->orderStatus, "paid");
}

// An approval the store server does not take stays in the journal; the tip page opened again
// finds it and sends it, and the order is paid without a second charge.
TEST_F(HandheldCardPaymentStoreTest, AnApprovalWhoseRecordingFailsIsSentByTheNextPage) {
  ASSERT_NO_FATAL_FAILURE(openTipPage());
  reader->standing = FakePaxReader::approval(1546);
  local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return alerts().contains(i18n(CardSale::kNotRecordedKey)); }))
      << alerts().join('|').toStdString();
  EXPECT_EQ(journal().pending().size(), 1);
  EXPECT_EQ(completeDialogs(), 0);
  EXPECT_TRUE(stored()->paymentList.isEmpty());
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  closeAlerts();

  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return local->requests("POST", "/v2/payment/credit-card").size() == 2; }));
  ASSERT_TRUE(settleUntil([&] { return journal().pending().isEmpty(); }));
  const auto posts = local->requests("POST", "/v2/payment/credit-card");
  EXPECT_EQ(bodyOf(posts[1])["POSReferenceNumber"], bodyOf(posts[0])["POSReferenceNumber"]);
  EXPECT_EQ(reader->sales.size(), 1) << "no second charge";
  ASSERT_TRUE(settleUntil([&] { return paid(); }));
  // The tip page opened for the old balance closes and says why.
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  EXPECT_EQ(toast(), CreditCardPayment::kEarlierRecorded);
  ASSERT_EQ(stored()->paymentList.size(), 1) << "recorded once at the store";
  EXPECT_EQ(stored()->orderStatus, "paid");
}

// The answer to the recording is lost after the store recorded the approval: the hand-held says
// it is not on the order yet and keeps it; the next tap on Card reads the order again, finds it
// paid and shows it so, without a tip page or a second charge, and the store holds one payment.
TEST_F(HandheldCardPaymentStoreTest, AnApprovalWhoseRecordingAnswerIsLostIsNotChargedAgain) {
  ASSERT_NO_FATAL_FAILURE(openTipPage());
  reader->standing = FakePaxReader::approval(1546);
  local->faults().dropNext("POST", "/v2/payment/credit-card");
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return alerts().contains(i18n(CardSale::kNotRecordedKey)); }))
      << alerts().join('|').toStdString();
  EXPECT_EQ(local->faults().pending(), 0) << "the answer was lost";
  EXPECT_EQ(stored()->paymentList.size(), 1) << "the store did record it";
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  closeAlerts();

  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return toast() == handpos::PaymentPageBottom::kPaidElsewhere; }))
      << toast().toStdString();
  ASSERT_TRUE(settleUntil([&] { return journal().pending().isEmpty(); }));
  ASSERT_TRUE(settleUntil([&] { return paid(); })) << "the order on screen shows it paid";
  EXPECT_EQ(tipPage(), nullptr);
  EXPECT_EQ(reader->sales.size(), 1) << "no second charge";
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1) << "never recorded twice";
  EXPECT_EQ(stored()->paymentList.size(), 1) << "one payment at the store";
  EXPECT_EQ(stored()->orderStatus, "paid");
}

// A driver that takes the sale and then fails in a way nobody foresaw: the shared one.
using ThrowingCardDriver = card_sale_road::ThrowingTerminal;

// A driver exception after the sale went out is no decline: the card may have been charged, so
// the hand-held says it is not confirmed, the journal keeps the sale open and the next tap on
// the order starts no second sale: it shows the sale to settle. A manager who looked at the
// terminal settles it as not charged with their passcode, and the order takes a card again.
TEST_F(HandheldCardPaymentStoreTest, ADriverExceptionIsNotConfirmedUntilAManagerSettlesIt) {
  auto driver = std::make_shared<ThrowingCardDriver>();
  PaymentTerminalApi::setDriverOverrideForTesting([driver](const QString& type) -> std::shared_ptr<CardTerminalClient> {
    return type == QLatin1String("pax") ? driver : nullptr;
  });
  ASSERT_NO_FATAL_FAILURE(openTipPage());
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return alerts().contains(i18n(CardSale::kUnconfirmedKey)); })) << alerts().join('|').toStdString();
  ASSERT_EQ(driver->sales.size(), 1);
  EXPECT_EQ(run(PaymentService::read()->inFlightFor(id)).size(), 1) << "the sale stays open";
  ASSERT_TRUE(settleUntil([&] { return tipPage() == nullptr; }));
  closeAlerts();

  // Another tap: no tip page, no sale; the sale to settle, which Close leaves as it is.
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("UnconfirmedSaleDialog") != nullptr; }));
  EXPECT_EQ(tipPage(), nullptr);
  screenshot("card_unconfirmed_sale_to_settle");
  tapNamed("UnconfirmedSaleDialogClose");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("UnconfirmedSaleDialog") == nullptr; }));
  EXPECT_EQ(tipPage(), nullptr);
  EXPECT_EQ(driver->sales.size(), 1) << "no second sale";
  EXPECT_EQ(run(PaymentService::read()->inFlightFor(id)).size(), 1);

  // The manager looked at the terminal: not charged.
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("UnconfirmedSaleDialog") != nullptr; }));
  tapNamed("UnconfirmedSaleDialogNotCharged-0");
  ASSERT_TRUE(settleUntil([&] { return visibleNamed("PasscodeWidget") != nullptr; }));
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"})
    tapNamed(key);
  ASSERT_TRUE(settleUntil([&] { return tipPage() != nullptr; })) << "the order takes a card again";
  EXPECT_TRUE(run(PaymentService::read()->inFlightFor(id)).isEmpty()) << "settled in the journal";
  PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
  reader->standing = FakePaxReader::approval(1546);
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; })) << alerts().join('|').toStdString();
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }));
  EXPECT_EQ(driver->sales.size(), 1);
  EXPECT_EQ(reader->sales.size(), 1);
  EXPECT_EQ(stored()->orderStatus, "paid");
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1);
}

// An order whose earlier payment carries a tip goes to the reader at once, with at most the
// tips still due; the payment page rebuilds its panel as the recorded order comes back, and the
// sale still ends in the receipt choice, the completion and the order let go.
TEST_F(HandheldCardPaymentTest, AnEarlierTippedPaymentSkipsTheTipPageAndStillCompletes) {
  // 15.46 with 5.00 of tips due (20.46); an earlier card paid 10.00 of it with a tip of 3.00, so
  // 10.46 is left, 2.00 of it tips.
  makeOrder({1001, 1003}, QStringLiteral("stay"), true, QStringLiteral("T1"));
  ask("POST", "/api/order/tips?tips=5");
  const Json o = ask("POST", "/v2/payment/credit-card",
                     Json{{"totalAmount", 10.0}, {"saleAmount", 7.0}, {"tipAmount", 3.0}, {"POSReferenceNumber", "HH-EARLIER"},
                          {"creditTerminalType", "pax-autobatch"}});
  ASSERT_DOUBLE_EQ(o["balanceAmount"].get<double>(), 10.46) << o.dump();
  ASSERT_NO_FATAL_FAILURE(openButton());
  reader->standing = FakePaxReader::approval(1046, 200);
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; }))
      << alerts().join('|').toStdString();
  EXPECT_EQ(tipPage(), nullptr);
  ASSERT_EQ(reader->sales.size(), 1);
  // 10.46 less the 2.00 of tips still due is charged, the 2.00 go as the tip; "<n>-1" is the
  // second card payment of the order.
  EXPECT_EQ(sale(0, "saleAmount"), "846");
  EXPECT_EQ(sale(0, "tipAmount"), "200");
  EXPECT_EQ(sale(0, "ticketNum"), std::to_string(sequence) + "-1");
  screenshot("card_no_tip_page_receipt_choice");
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; })) << alerts().join('|').toStdString();
  ASSERT_EQ(stored()->paymentList.size(), 2);
  EXPECT_EQ(stored()->orderStatus, "paid");
  screenshot("card_no_tip_page_complete");
  // The way on from the completion: the floor, the order let go at the store.
  const QString way = visibleNamed("PaymentCompleteDialog_clearTable") ? QStringLiteral("PaymentCompleteDialog_clearTable")
                                                                        : QStringLiteral("PaymentCompleteDialog_done");
  tapNamed(way);
  ASSERT_TRUE(settleUntil([&] { return topPath() == QLatin1String("/dine-in"); })) << topPath().toStdString();
  EXPECT_TRUE(settleUntil([&] { return local->lockedOrderId("pos-1").isEmpty(); }));
  EXPECT_EQ(reader->sales.size(), 1) << "charged once";
}

// Another terminal pays the order while the payment page shows it: a tap on Card or Gift Card
// reads the order again, shows it paid and says so; no tip page, no sale at the reader, no
// gift-card number asked or looked up.
TEST_F(HandheldCardPaymentTest, AnOrderPaidElsewhereIsRefusedBeforeTheCardOrGiftCard) {
  trustCloud(true);
  const struct {
    const char* tender;
    const char* table;
  } rows[] = {{"PaymentPageBottomCreditCardButton", "T1"}, {"PaymentPageBottomGiftCardButton", "T2"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.tender);
    if (window) {
      ASSERT_NO_FATAL_FAILURE(closeHandheld());
    }
    makeOrder({1001, 1003}, QStringLiteral("stay"), true, QString::fromLatin1(row.table));
    ASSERT_NO_FATAL_FAILURE(openPayment(QString::fromLatin1(row.table)));
    // The store records the whole balance in cash, as the other terminal's payment lands.
    ask("POST", "/v2/payment/cash?paid_amount=15.46");
    ASSERT_EQ(stored()->orderStatus, "paid");
    ASSERT_FALSE(paid()) << "the screen has not heard of it";
    local->faults().clearRequests();
    tapNamed(row.tender);
    ASSERT_TRUE(settleUntil([&] { return toast() == handpos::PaymentPageBottom::kPaidElsewhere; }))
        << toast().toStdString();
    EXPECT_TRUE(settleUntil([&] { return paid(); })) << "the order on screen shows it paid";
    settleFor(200);
    EXPECT_EQ(tipPage(), nullptr);
    EXPECT_EQ(visibleNamed("EnterGiftCardField"), nullptr);
    EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
    EXPECT_TRUE(local->requests("POST", "/v2/payment/gift-card").isEmpty());
    ASSERT_EQ(stored()->paymentList.size(), 1);
  }
  EXPECT_TRUE(reader->sales.isEmpty());
  EXPECT_TRUE(cloud->requests("GET", "/api/v1/gift-cards/*").isEmpty());
}

// A hand-held without the PAX device's own reader (a desktop, another make) takes cards on the
// network card terminal set on its terminal page; with none set, its Card button says so and
// takes no tap, instead of failing after the tip page.
class HandheldNetworkCardTest : public HandheldPaymentTest {
 protected:
  // The payment page of the order at T1.
  void openButton() {
    ASSERT_NO_FATAL_FAILURE(openPayment(QStringLiteral("T1")));
    button = qobject_cast<PaymentPageBottomCreditCardButton*>(visibleNamed("PaymentPageBottomCreditCardButton"));
    ASSERT_NE(button, nullptr);
  }
  // The terminal's approval of so many cents in all, none of it a tip.
  static QByteArray approval(const QByteArray& cents) {
    const auto sub = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
    return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", sub({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                   sub({cents, "", "0"}), sub({"1111", "1", "1230", "", "", "", "01", "JANE SAMPLE"}),
                                   sub({"7", "ABC123", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
  }
  FakePaxTerminal pax;
  QPointer<PaymentPageBottomCreditCardButton> button;
};

TEST_F(HandheldNetworkCardTest, WithNoCardTerminalTheCardButtonSaysSoAndOpensNoTipPage) {
  const struct {
    const char* what;
    const char* type;
    const char* address;
  } rows[] = {{"nothing set", nullptr, nullptr}, {"none", "none", ""}, {"a PAX terminal without its address", "pax", ""}};
  makeOrder({1001, 1003}, QStringLiteral("stay"), true, QStringLiteral("T1"));
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    if (window) {
      ASSERT_NO_FATAL_FAILURE(closeHandheld());
    }
    if (row.type) {
      PosTerminalSetting setting;
      setting.paymentSetting.terminalType = QString::fromLatin1(row.type);
      setting.paymentSetting.ipAddress = QString::fromLatin1(row.address);
      ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    }
    ASSERT_NO_FATAL_FAILURE(openButton());
    EXPECT_FALSE(button->isEnabled());
    EXPECT_TRUE(button->text().contains(i18n("handPos.payment.noCardTerminal"))) << button->text().toStdString();
    screenshot("card_no_terminal");
    tapNamed("PaymentPageBottomCreditCardButton");
    settleFor(100);
    EXPECT_EQ(page<CreditCardPaymentPage>(), nullptr);
  }
  EXPECT_TRUE(pax.frames().isEmpty());
}

TEST_F(HandheldNetworkCardTest, TheSaleGoesToTheCardTerminalAtItsAddressAndIsBookedAsThatTerminal) {
  ASSERT_FALSE(Paxpay::available()) << "no device reader on this machine";
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("pax");
  setting.paymentSetting.ipAddress = pax.host();
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  makeOrder({1001, 1003}, QStringLiteral("stay"), true, QStringLiteral("T1"));  // 15.46
  ASSERT_NO_FATAL_FAILURE(openButton());
  ASSERT_TRUE(button->isEnabled());
  tapNamed("PaymentPageBottomCreditCardButton");
  ASSERT_TRUE(settleUntil([&] { return page<CreditCardPaymentPage>() != nullptr; }));
  pax.reply(approval("1546"));
  tapNamed("TipSkip");
  settleFor(CreditCardPaymentPage::kConfirmDelayMs + 20);
  ASSERT_TRUE(settleUntil([&] { return page<handpos::CreditCardReceiptPage>() != nullptr; }, 20000))
      << alerts().join('|').toStdString();
  ASSERT_EQ(pax.frames().size(), 1) << "one sale at the card terminal";
  const Json recorded = lastBody("POST", "/v2/payment/credit-card");
  EXPECT_EQ(recorded["creditTerminalType"], "pax");
  EXPECT_EQ(recorded["terminalIP"], pax.host().toStdString());
  EXPECT_EQ(recorded["terminalPort"], "10009");
  EXPECT_TRUE(journal().pending().isEmpty());
  tapNamed("ReceiptOption-noReceipt");
  ASSERT_TRUE(settleUntil([&] { return completeDialogs() == 1; }));
  EXPECT_TRUE(paid());
  EXPECT_EQ(stored()->orderStatus, "paid");
}
