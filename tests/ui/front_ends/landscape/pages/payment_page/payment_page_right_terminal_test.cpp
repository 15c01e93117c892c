// The right pane with the card terminal: a reader not ready, approvals recorded again, captures,
// hand-overs, quiet periods and refused rights.
#include "ui/front_ends/landscape/pages/payment_page/payment_page_right_test_support.h"

#include <QTest>

#include "platform/fake_device_channel.h"
#include "support/fake_magtek_bridge.h"
#include "ui/front_ends/landscape/landscape_pos.h"
#include "ui/front_ends/landscape/pages/payment_page/widgets/magtek_sale_views.h"
#include "ui/runtime/overlay.h"
#include "ui/runtime/translations.h"
#include "services/store/payment/tender_gate.h"
#include "support/run_task.h"
#include "ui/shared_pages/staff_passcode_dialog/staff_passcode_dialog.h"
#include "ui/shared_widgets/unconfirmed_sale_dialog.h"

// A MagTek reader that is not ready keeps the wait on screen and the sale is tried again a
// second later; a reader that never becomes ready ends the wait with its message.
TEST_F(PaymentPageRightStoreTest, AReaderThatIsNotReadyIsTriedAgain) {
  auto terminal = std::make_shared<AnsweringTerminal>(CardTender::kReaderNotReady);
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("magtek");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  const Json order = storeOrder();
  showPaneOf(order);
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }));
  pump();
  EXPECT_TRUE(pane->retryTrigger());
  EXPECT_NE(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_TRUE(failedAlerts().isEmpty());
  settleFor(PaymentPageRight::kRetryMs + 2000 + 100, 50);
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 2; }));
  // Each retry waits on the program's clock, then reads the order at the store in real time.
  for (int i = 0; i < PaymentPageRight::kReaderRetries + 2 && failedAlerts().isEmpty(); ++i) {
    const qsizetype before = terminal->sales.size();
    settleFor(PaymentPageRight::kRetryMs + 2000 + 100, 50);
    waitFor([&] { return terminal->sales.size() > before || !failedAlerts().isEmpty(); }, 10000);
    pump();
  }
  EXPECT_EQ(failedAlerts(), QStringList{CardTender::kReaderNotReady});
  EXPECT_EQ(terminal->sales.size(), 1 + PaymentPageRight::kReaderRetries);
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_FALSE(pane->retryTrigger());
  EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_TRUE(stored(order)->paymentList.isEmpty());
}

// A card approval whose recording fails is kept in the journal and says so; the next card
// press sends it again before any new sale, and, recorded now, it pays the order without a
// second charge.
TEST_F(PaymentPageRightStoreTest, AnApprovalWhoseRecordingFailsIsSentAgain) {
  usePax();
  const Json order = storeOrder();
  ASSERT_EQ(centsOf(order, "balanceAmount"), "1546");
  showPaneOf(order);
  pax->reply(saleApproval("1546"));
  local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kNotRecordedKey)); }, 10000));
  EXPECT_EQ(journal().pending().size(), 1);
  EXPECT_DOUBLE_EQ(orderOnScreen()->balanceAmount, 15.46);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tendered->cents(), 1546);
  EXPECT_TRUE(stored(order)->paymentList.isEmpty()) << "the store recorded nothing";
  closeDialogs();

  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 10000));
  const auto posts = local->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(bodyOf(posts[1])["POSReferenceNumber"], bodyOf(posts[0])["POSReferenceNumber"]);
  EXPECT_EQ(pax->frames().size(), 1);  // no second charge
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_TRUE(infoAlerts().contains(CardTender::kEarlierRecorded));
  ASSERT_EQ(stored(order)->paymentList.size(), 1) << "recorded once at the store";
  EXPECT_EQ(stored(order)->orderStatus, "paid");
}

// The answer to the card's recording is lost on the way back (the store recorded it, the
// connection closed unanswered): the terminal says the payment is not on the order yet and keeps
// it; the next press finds it recorded at the store, so the guest is charged once and the store
// holds one payment.
TEST_F(PaymentPageRightStoreTest, AnApprovalWhoseRecordingAnswerIsLostIsRecordedOnce) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  pax->reply(saleApproval("1546"));
  local->faults().dropNext("POST", "/v2/payment/credit-card");
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kNotRecordedKey)); }, 10000));
  EXPECT_EQ(local->faults().pending(), 0) << "the answer was lost";
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1) << "sent once";
  EXPECT_EQ(stored(order)->paymentList.size(), 1) << "the store did record it";
  EXPECT_EQ(journal().pending().size(), 1);
  EXPECT_EQ(completions, 0);
  closeDialogs();

  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 10000)) << failedAlerts().join('|').toStdString();
  EXPECT_TRUE(infoAlerts().contains(CardTender::kEarlierRecorded));
  EXPECT_EQ(pax->frames().size(), 1) << "one charge";
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_EQ(stored(order)->paymentList.size(), 1) << "one payment at the store";
  EXPECT_EQ(stored(order)->orderStatus, "paid");
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
}

// The same for a part of the balance: the next press finds the part recorded and the store
// holds one payment of it, the rest still owed.
TEST_F(PaymentPageRightStoreTest, APartPaymentWhoseRecordingAnswerIsLostIsRecordedOnce) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  for (const char* k : {"5", "00"}) key(k);
  ASSERT_EQ(tendered->cents(), 500);
  pax->reply(saleApproval("500"));
  local->faults().dropNext("POST", "/v2/payment/credit-card");
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kNotRecordedKey)); }, 10000));
  EXPECT_EQ(local->faults().pending(), 0) << "the answer was lost";
  EXPECT_EQ(pax->frames().size(), 1);
  closeDialogs();

  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kEarlierRecorded); }, 10000))
      << failedAlerts().join('|').toStdString();
  settle(300);
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1) << "never recorded twice";
  ASSERT_EQ(stored(order)->paymentList.size(), 1) << "one payment at the store";
  EXPECT_DOUBLE_EQ(stored(order)->paymentList[0].paidAmount, 5.0);
  EXPECT_DOUBLE_EQ(stored(order)->balanceAmount, 10.46);
}

// While the store server stays down, the approval it has not recorded holds the order: a second
// press of Card says why and sends no sale to the terminal (the guest is not charged twice).
TEST_F(PaymentPageRightStoreTest, ASecondCardPressWhileAnApprovalIsNotRecordedChargesNothing) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  pax->reply(saleApproval("1546"));
  // The store stays down for the test's length.
  local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"), 100);
  local->faults().refuseNext("GET", "/api/creditcard/transactions/order", 500, QStringLiteral("store busy"), 100);
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kNotRecordedKey)); }, 10000));
  closeDialogs();

  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(TenderGate::kMoneyInFlightKey)); }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_EQ(pax->frames().size(), 1) << "no second sale reached the terminal";
  EXPECT_EQ(journal().pending().size(), 1);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(stored(order)->paymentList.isEmpty());
}

// The capture of a held bar-tab authorisation ("Authorized CC") charges the amount on the PAX
// terminal that holds it, without a surcharge the store only shows, records it and, with a
// balance left, takes the authorisation off the order.
TEST_F(PaymentPageRightTest, ACaptureHonoursAShownOnlySurcharge) {
  usePax();
  Json data = payload();
  data["tipsSetting"]["paymentAdjustmentType"] = 0;
  data["tipsSetting"]["ccSurchargeValue"] = 3.0;
  data["tipsSetting"]["ccSurchargeFlag"] = 0;
  data["tipsSetting"]["ccSurchargeDisplayOnly"] = true;
  useStore(data);
  server->onLockedOrder("POST", "/v2/order/bar-tab-auth", [](Json& o, const FakeRequest&) -> std::optional<FakeReply> {
    o["ecrRefNum"] = nullptr;
    o["transactionNum"] = nullptr;
    return std::nullopt;
  });
  Json o = payable(30, 30);
  o["ecrRefNum"] = "ab12cd34ef56";
  o["transactionNum"] = "77";
  o["terminalIp"] = pax->host().toStdString();
  showPane(o);
  for (const char* k : {"2", "0", "00"}) key(k);
  pax->reply(saleApproval("2000"));
  pressTender(98);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/order/bar-tab-auth", 1, 10000));
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(pax->frames()[0].contains("2000")) << pax->frames()[0].toStdString();
  EXPECT_FALSE(pax->frames()[0].contains("2060")) << pax->frames()[0].toStdString();
  const auto recorded = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1);
  ASSERT_TRUE(waitFor([&] { return !orderOnScreen()->ecrRefNum.has_value() || orderOnScreen()->ecrRefNum->isEmpty(); }));
  EXPECT_EQ(orderOnScreen()->balanceAmount, 10);
  EXPECT_EQ(completions, 0);
}

// A capture the PAX terminal takes and never answers is not confirmed: its intent was on disk
// before the terminal was asked, the cashier is told the card may have been charged, and a
// second press of "Authorized CC" sends no second capture until a manager settles the sale.
TEST_F(PaymentPageRightTest, ACaptureWithoutAnAnswerIsNeverCapturedAgain) {
  usePax();
  Json o = payable(30, 30);
  o["ecrRefNum"] = "ab12cd34ef56";
  o["transactionNum"] = "77";
  o["terminalIp"] = pax->host().toStdString();
  showPane(o);
  pax->server().handle([](const FakeRequest&) { return FakeReply::dropped(); });
  pressTender(98);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kUnconfirmedKey)); }, 15000))
      << failedAlerts().join('|').toStdString();
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(journal().open().size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  closeDialogs();

  pressTender(98);
  ASSERT_TRUE(waitFor([&] { return topDialog() && topDialog()->name() == UnconfirmedSaleDialog::kRouteName; }, 10000))
      << failedAlerts().join('|').toStdString();
  EXPECT_EQ(pax->frames().size(), 1) << "no second capture";
  closeDialogs();
  EXPECT_EQ(completions, 0);
}

// A balance made only of tip (everything else paid in cash) is charged by card: the sale part is
// zero and the tip goes as the tip, and the payment is recorded on the order.
TEST_F(PaymentPageRightTest, ABalanceOfTipAloneIsChargedAsTheTip) {
  usePax();
  showPane(payable(35, 5, 5));
  // The approval: 5.00 approved, all of it tip.
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}),
                                     "01", part({"500", "", "500"}), part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                     part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"}));
  pressTender(3);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/credit-card", 1, 10000))
      << failedAlerts().join('|').toStdString();
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(pax->frames()[0].contains("500")) << "the tip goes to the terminal";
  EXPECT_FALSE(failedAlerts().contains(i18n(CardSale::kNothingDueKey)));
  const Json recorded = server->last("POST", "/v2/payment/credit-card")->json();
  EXPECT_DOUBLE_EQ(recorded["tipAmount"].get<double>(), 5.0);
}

// A payment meant for the customer's window, with no window open, says so and charges nothing.
TEST_F(PaymentPageRightStoreTest, AHandOverWithoutACustomerWindowSaysSo) {
  usePax();
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.deviceSetting.secondDisplaySignature = true;
  setting.paymentSetting.requestTip = true;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  showPaneOf(storeOrder());
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kNoCustomerWindow); }, 10000));
  EXPECT_TRUE(pax->frames().isEmpty());
  EXPECT_EQ(completions, 0);
}

// Of a card press and a cash press within 200 ms, only the cash tender runs.
TEST_F(PaymentPageRightStoreTest, OnlyTheLastPressWithinTheQuietPeriodRuns) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  tapOnly(3);
  settleFor(100);
  tapOnly(1);
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
  EXPECT_EQ(local->requests("POST", "/v2/payment/cash").size(), 1);
  EXPECT_TRUE(pax->frames().isEmpty());
  EXPECT_EQ(stored(order)->orderStatus, "paid");
  ASSERT_EQ(stored(order)->paymentList.size(), 1);
  EXPECT_EQ(stored(order)->paymentList[0].paymentType, "cash");
}

// A staff member without the right to a payment type is asked for another's passcode; closing
// the dialog ends the tender: no entry dialog, no loading, nothing sent.
TEST_F(PaymentPageRightStoreTest, PaymentRightsRefused) {
  signIn("Sam");  // a server: cash, card and gift card only
  const Json order = storeOrder();
  showPaneOf(order);
  pressTender(7);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  EXPECT_TRUE(qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget())->isSupervisorMode());
  nav->pop();
  pump();
  settle(100);
  EXPECT_EQ(topDialog(), nullptr);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/*").isEmpty());
  EXPECT_EQ(tendered->cents(), 1546);

  // Cash is the server's own right: no dialog at all.
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
}

// ---- the MagTek sale against the local bridge on its fixed port and the reader's device channel ----

using landscape::MagtekDisconnectAlert;
using landscape::PaymentProcessPopup;

// Named with the prefix that gives these tests the lock of the bridge's fixed port.
class MagtekBridgePortCardTenderTest : public PaymentPageRightTest {
 protected:
  void SetUp() override {
    PaymentPageRightTest::SetUp();
    bridge = std::make_unique<FakeMagtekBridge>();
    channel = std::make_shared<FakeDeviceChannel>(QStringLiteral("magtek"));
    channel->answer = [](const FakeDeviceChannel::Call& call) -> Json {
      if (call.method == "connect") return true;
      return nullptr;
    };
    DeviceChannel::install(channel);
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("magtek");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    ASSERT_TRUE(LocalStorage::setMagtekDevice(Json{{"name", "Reader A"}, {"macAddress", "00:11"}}));
    // The page frame's overlay layer, which draws the pop-up.
    overlay = new landscape::OverlayWidget(window.get());
    overlay->setGeometry(window->rect());
    overlay->show();
  }
  void TearDown() override {
    closeDialogs();
    DeviceChannel::uninstall(QStringLiteral("magtek"));
    bridge.reset();
    PaymentPageRightTest::TearDown();
  }
  QStringList channelCalls() const {
    QStringList out;
    for (const auto& call : channel->calls) out << call.method;
    return out;
  }
  template <class W>
  W* dialogOf() const {
    Route* top = topDialog();
    if (!top || !top->widget()) return nullptr;
    if (auto* shown = qobject_cast<W*>(top->widget())) return shown;
    return top->widget()->findChild<W*>();
  }
  PaymentProcessPopup* popup() const {
    return qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view());
  }

  std::unique_ptr<FakeMagtekBridge> bridge;
  std::shared_ptr<FakeDeviceChannel> channel;
  QPointer<landscape::OverlayWidget> overlay;
};

// While the reader waits for the card, the pop-up offers Cancel. Two taps cancel once: the sale is
// marked as being cancelled, and 4 seconds later the reader is asked to cancel; its "Payment
// Canceled" ends the sale with an information alert, nothing recorded, the order not paid.
TEST_F(MagtekBridgePortCardTenderTest, ACancelOnThePopUpReachesTheReaderAndNothingIsPaid) {
  // The reader answers once it has taken the cancel (real time: the bridge is a real server).
  bridge->replyOnce("POST", "/device/pay",
                    FakeReply::json({{"isSuccess", false}, {"message", "Payment Canceled"}}).after(3000));
  showPane(payable(20, 20));
  pressTender(3);
  ASSERT_TRUE(bridge->waitForRequests(1));
  pump();
  ASSERT_NE(popup(), nullptr) << "the MagTek pop-up, not the complete-on-device view";
  EXPECT_FALSE(PaymentProcessPopup::isCancelling());
  EXPECT_EQ(popup()->findChild<QLabel*>("PaymentProcessPopupText")->text(),
            i18n("pos.paymentPage.completePaymentOnDevice"));
  screenshot(window.get(), "card_tender_magtek_popup");

  QPointer<QWidget> cancel = popup()->findChild<QWidget*>("PaymentProcessPopupCancel");
  ASSERT_NE(cancel, nullptr);
  // Two taps in a row: the second finds the cancel under way (its button waiting, then gone).
  QTest::mouseClick(cancel, Qt::LeftButton);
  if (cancel) QTest::mouseClick(cancel, Qt::LeftButton);
  pump();
  EXPECT_TRUE(PaymentProcessPopup::isCancelling());
  ASSERT_NE(popup(), nullptr);
  EXPECT_NE(popup()->findChild<QWidget*>("PaymentProcessPopupCancelling"), nullptr) << "cancelling, with its dots";
  EXPECT_FALSE(channelCalls().contains("cancelTransaction")) << "not before the pause";
  settleFor(PaymentProcessPopup::kCancelDelayMs + 100, 50);
  EXPECT_EQ(channelCalls().count("cancelTransaction"), 1) << "the reader is asked once";

  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kCanceled); }, 10000));
  EXPECT_TRUE(failedAlerts().isEmpty());
  EXPECT_EQ(popup(), nullptr) << "the pop-up has gone";
  EXPECT_EQ(bridge->requests().size(), 1);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty()) << "nothing recorded as paid";
  EXPECT_EQ(orderOnScreen()->balanceAmount, 20);
  EXPECT_EQ(completions, 0);
  EXPECT_TRUE(journal().pending().isEmpty()) << "the sale's entry is closed";
}

// A reader that answers "disconnected": the stored reader is connected again, and 2 seconds later
// the reconnected-reader dialog (not a failure alert) tells the cashier to try again; it stays
// until Continuous, and nothing is paid.
TEST_F(MagtekBridgePortCardTenderTest, ADisconnectedReaderIsConnectedAgainAndSaysSo) {
  bridge->replyOnce("POST", "/device/pay", FakeReply::json({{"isSuccess", false}, {"message", "disconnected"}}));
  showPane(payable(20, 20));
  pressTender(3);
  ASSERT_TRUE(bridge->waitForRequests(1));
  ASSERT_TRUE(waitFor([&] { return channelCalls().contains("connect"); }));
  EXPECT_EQ(channel->calls.first().arguments.dump().find("Reader A") != std::string::npos, true)
      << "the stored reader: " << channel->calls.first().arguments.dump();
  EXPECT_EQ(dialogOf<MagtekDisconnectAlert>(), nullptr) << "not before the pause";
  settleFor(2000 + 100, 50);
  ASSERT_TRUE(waitFor([&] { return dialogOf<MagtekDisconnectAlert>() != nullptr; }));
  EXPECT_TRUE(failedAlerts().isEmpty()) << "no failure alert";
  EXPECT_EQ(popup(), nullptr);
  EXPECT_EQ(dialogOf<MagtekDisconnectAlert>()->findChild<QLabel*>("MagtekDisconnectAlertText")->text(),
            MagtekDisconnectAlert::kText);
  screenshot(window.get(), "card_tender_magtek_reconnected");

  click(dialogOf<MagtekDisconnectAlert>()->findChild<QWidget*>("MagtekDisconnectAlertContinuous"));
  settleFor(300);
  ASSERT_TRUE(waitFor([&] { return dialogOf<MagtekDisconnectAlert>() == nullptr; }));
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(orderOnScreen()->balanceAmount, 20);
}

// The dialog after a "disconnected" answer says whether the reader came back: only a reader
// that was connected again says "reconnected"; one that refused the connection, or no stored
// reader at all, says it did not reconnect and how to connect it.
TEST_F(MagtekBridgePortCardTenderTest, TheDisconnectedDialogSaysWhetherTheReaderCameBack) {
  struct Case {
    const char* name;
    bool stored;
    bool connects;
    QString text;
  };
  const QList<Case> cases = {
      {"connected again", true, true, MagtekDisconnectAlert::kText},
      {"the reader refuses the connection", true, false, MagtekDisconnectAlert::kNotReconnectedText},
      {"no reader stored", false, true, MagtekDisconnectAlert::kNotReconnectedText},
  };
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const bool connects = row.connects;
    channel->calls.clear();
    channel->answer = [connects](const FakeDeviceChannel::Call& call) -> Json {
      if (call.method == "connect") return connects;
      return nullptr;
    };
    if (row.stored) {
      ASSERT_TRUE(LocalStorage::setMagtekDevice(Json{{"name", "Reader A"}, {"macAddress", "00:11"}}));
    } else {
      ASSERT_TRUE(LocalStorage::setMagtekDevice(std::nullopt));
    }
    bridge->replyOnce("POST", "/device/pay", FakeReply::json({{"isSuccess", false}, {"message", "disconnected"}}));
    const int asked = int(bridge->requests().size());
    showPane(payable(20, 20));
    pressTender(3);
    ASSERT_TRUE(bridge->waitForRequests(asked + 1));
    // The pause before the dialog starts once the reader has answered, which on a busy machine
    // may be after any fixed stretch of the test's clock: the clock goes on until it shows. It
    // goes on at most twenty times as fast as real time, so that the bridge's answer, which
    // comes on the real clock, is read long before the sale's own deadline on the test's clock.
    ASSERT_TRUE(waitFor([&] {
      settleFor(100, 50);
      QTest::qWait(5);
      return dialogOf<MagtekDisconnectAlert>() != nullptr;
    }, 20000));
    EXPECT_EQ(channelCalls().contains("connect"), row.stored);
    EXPECT_EQ(dialogOf<MagtekDisconnectAlert>()->findChild<QLabel*>("MagtekDisconnectAlertText")->text(), row.text);
    click(dialogOf<MagtekDisconnectAlert>()->findChild<QWidget*>("MagtekDisconnectAlertContinuous"));
    settleFor(300);
    ASSERT_TRUE(waitFor([&] { return dialogOf<MagtekDisconnectAlert>() == nullptr; }));
    EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
    delete pane.data();
  }
}

// A card payment of the order is not settled (an approval the store has not recorded, then a
// sale the terminal did not confirm): Cash and the other tenders are refused, and say why,
// until it is; the guest never pays twice.
TEST_F(PaymentPageRightStoreTest, NoOtherTenderWhileACardPaymentOfTheOrderIsNotSettled) {
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  pax->reply(saleApproval("1546"));
  local->faults().refuseNext("POST", "/v2/payment/credit-card", 500, QStringLiteral("store busy"));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(CardSale::kNotRecordedKey)); }, 10000));
  ASSERT_EQ(journal().pending().size(), 1);
  closeDialogs();
  // Cash, gift card, house account.
  for (const qint64 tender : {qint64(1), qint64(5), qint64(10)}) {
    SCOPED_TRACE(tender);
    pressTender(tender);
    ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(i18n(TenderGate::kMoneyInFlightKey)); }, 10000))
        << failedAlerts().join('|').toStdString();
    closeDialogs();
  }
  EXPECT_TRUE(local->requests("POST", "/v2/payment/cash").isEmpty()) << "no cash on a charged card";
  EXPECT_TRUE(local->requests("POST", "/v2/payment/gift-card").isEmpty());
  EXPECT_TRUE(stored(order)->paymentList.isEmpty());
  EXPECT_EQ(completions, 0);

  // Once the approval is recorded (by the next card press, without a second charge), the order
  // is paid; nothing more is taken.
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 10000)) << failedAlerts().join('|').toStdString();
  EXPECT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(stored(order)->paymentList.size(), 1);
}

// A sale the terminal did not confirm holds Cash too: Cash shows the sale to settle (the same
// dialog as Card), and Close takes no cash. A manager who looked at the terminal settles it as not
// charged with their passcode, and the cash tap goes on: the order is paid once, in cash.
TEST_F(PaymentPageRightStoreTest, NoCashWhileASaleOfTheOrderIsNotConfirmed) {
  StaffPasscodeDialog::install();
  usePax();
  const Json order = storeOrder();
  showPaneOf(order);
  const QString id = QString::fromStdString(order["id"].get<std::string>());
  const PaymentService::OpenedSale sale = runTask(PaymentService::read()->openCardSale(
      *Order::fromJson(order), QStringLiteral("REF-1"), 15.46, 0, QStringLiteral("pax")));
  ASSERT_TRUE(sale.started());
  auto closing = [](QCoro::Task<> t) -> QCoro::Task<bool> {
    co_await std::move(t);
    co_return true;
  };
  ASSERT_TRUE(runTask(closing(PaymentService::read()->closeCardSale(sale, PaymentResult::notConfirmed()))));
  const auto settleShown = [&] { return topDialog() && topDialog()->name() == UnconfirmedSaleDialog::kRouteName; };
  pressTender(1);
  ASSERT_TRUE(waitFor(settleShown, 10000)) << failedAlerts().join('|').toStdString();
  EXPECT_NE(topDialog()->widget()->findChild<QWidget*>("UnconfirmedSaleDialogCharged-0"), nullptr);
  screenshot(window.get(), "payment_page_cash_sale_to_settle");
  click(topDialog()->widget()->findChild<QWidget*>("UnconfirmedSaleDialogClose"));
  ASSERT_TRUE(waitFor([&] { return !settleShown(); }, 10000));
  settleFor(200);
  EXPECT_TRUE(local->requests("POST", "/v2/payment/cash").isEmpty());
  EXPECT_TRUE(stored(order)->paymentList.isEmpty());
  EXPECT_FALSE(TenderGate::running(id));
  EXPECT_EQ(journal().open().size(), 1) << "Close leaves it";

  // The manager's word: not charged. The cash goes through.
  bool shown = false;
  for (int tap = 0; tap < 4 && !shown; ++tap) {
    pressTender(1);
    shown = waitFor(settleShown, 5000);
  }
  ASSERT_TRUE(shown);
  click(topDialog()->widget()->findChild<QWidget*>("UnconfirmedSaleDialogNotCharged-0"));
  ASSERT_TRUE(waitFor([&] { return nav->findChild<QWidget*>("passcodeEnter") != nullptr; }, 10000));
  for (const char* key : {"passcodeKey_1", "passcodeKey_2", "passcodeKey_3", "passcodeKey_4", "passcodeEnter"}) {
    QWidget* pad = nullptr;
    for (QWidget* candidate : nav->findChildren<QWidget*>(key))
      if (candidate->isVisible()) pad = candidate;
    ASSERT_NE(pad, nullptr) << key;
    click(pad);
    settleFor(20);
  }
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 15000)) << failedAlerts().join('|').toStdString();
  EXPECT_EQ(local->requests("POST", "/v2/payment/cash").size(), 1);
  EXPECT_EQ(stored(order)->orderStatus, "paid");
  EXPECT_TRUE(journal().open().isEmpty()) << "settled by the manager";
  EXPECT_TRUE(pax->frames().isEmpty()) << "no card was asked";
}
