#include "ui/general/landscape_pos/pages/payment_page/payment_pane_test_support.h"

#include <QLabel>
#include <QScrollArea>

#include "models/general/pos_terminal_setting.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include <QSslCertificate>

#include "support/fake_cloud_server.h"
#include "support/fake_pax_terminal.h"
#include "services/http/http_client.h"
#include "ui/general/landscape_pos/pages/payment_page/widgets/card_tender.h"
#include "ui/general/landscape_pos/pages/payment_page/widgets/cash_view.h"
#include "ui/shared_widgets/stacked_button.h"

using landscape::CardTender;
using landscape::PaymentPageRight;

namespace {

// An approval of the PAX terminal for a sale of `cents`.
QByteArray saleApproval(const QByteArray& cents, const QByteArray& tipCents = "0") {
  auto part = [](const QList<QByteArray>& parts) { return parts.join('\x1f'); };
  return FakePaxTerminal::frame({"0", "T01", "1.28", "000000", "OK", part({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 part({cents, "", "0", "", "", "", "", "", tipCents}),
                                 part({"1111", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 part({"77", "R1", "20261216"}), "", "", "", "EDCTYPE=CREDIT"});
}

// A terminal that answers every sale with one message.
class AnsweringTerminal : public CardTerminalClient {
 public:
  explicit AnsweringTerminal(QString message) : _message(std::move(message)) {}
  QCoro::Task<PaymentResult> pay(PaymentTerminalRequest request) override {
    sales.append(request);
    co_return PaymentResult::failure(_message);
  }
  QCoro::Task<PaymentResult> voidTransaction(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> ccRefund(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> tipAdjust(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> getEbtBalance(PaymentTerminalRequest) override { co_return PaymentResult::failure("no"); }
  QCoro::Task<PaymentResult> batchClose(QString) override { co_return PaymentResult::failure("no"); }
  QList<PaymentTerminalRequest> sales;

 private:
  QString _message;
};

}  // namespace

class PaymentPageRightTest : public PaymentPaneTest {
 protected:
  void SetUp() override {
    PaymentPaneTest::SetUp();
    takeTenders();
  }
  void TearDown() override {
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    PaymentPageRight::setTenderViewFactory(nullptr);
    pax.reset();
    PaymentPaneTest::TearDown();
  }
  void usePax() {
    pax = std::make_unique<FakePaxTerminal>();
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("pax");
    setting.paymentSetting.ipAddress = pax->host();
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }
  std::unique_ptr<FakePaxTerminal> pax;
};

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

// Cash with change: the cashier types 20.00 over a balance of 18.50 (the first key replaces
// the prefilled balance) and pays; the whole 20.00 goes to the store server, the order comes
// back paid with 1.50 change, the completion runs once and the field shows the new balance.
TEST_F(PaymentPageRightTest, ACashPaymentWithChange) {
  showPane(payable(18.50, 18.50));
  EXPECT_EQ(fieldText(), "$ 18.50");
  for (const char* k : {"2", "0", "0", "0"}) key(k);
  EXPECT_EQ(fieldText(), "$ 20.00");
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
  const auto cash = server->requests("POST", "/v2/payment/cash");
  ASSERT_EQ(cash.size(), 1);
  EXPECT_DOUBLE_EQ(cash[0].query("paid_amount").value_or("").toDouble(), 20.0);
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_DOUBLE_EQ(orderOnScreen()->changeAmount, 1.50);
  EXPECT_EQ(tendered->cents(), 0);
  settle(100);
  EXPECT_EQ(completions, 1);
}

// A cash payment the store server refuses is no payment: the refusal is shown and the amount
// typed stays in the field for another try.
TEST_F(PaymentPageRightTest, ARefusedCashPaymentKeepsTheAmount) {
  showPane(payable(18.50, 18.50));
  server->replyOnce("POST", "/v2/payment/cash", FakeReply::json(Json{{"message", "Till closed"}}, 400));
  for (const char* k : {"2", "0", "00"}) key(k);
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/payment/cash"));
  settle(300);
  EXPECT_EQ(tendered->cents(), 2000);
  EXPECT_EQ(orderOnScreen()->balanceAmount, 18.50);
  EXPECT_EQ(completions, 0);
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

// A split tender: 10.00 in cash leaves 20.00 in the field, then the card pays the 20.00 at the
// PAX terminal; the approval is journaled, recorded, the order is paid and completed once.
TEST_F(PaymentPageRightTest, ASplitTenderOfCashAndCard) {
  usePax();
  showPane(payable(30, 30));
  for (const char* k : {"1", "0", "00"}) key(k);
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return orderOnScreen()->balanceAmount == 20; }));
  ASSERT_TRUE(waitFor([&] { return tendered->cents() == 2000; }));
  EXPECT_EQ(completions, 0);

  pax->reply(saleApproval("2000"));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 10000));
  ASSERT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(pax->frames()[0].contains("2000")) << pax->frames()[0].toStdString();
  const auto recorded = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1);
  EXPECT_EQ(recorded[0].json()["invoiceId"], "o1");
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_TRUE(journal().pending().isEmpty());
  settle(100);
  EXPECT_EQ(completions, 1);
}

// A declined card shows the terminal's text; nothing is recorded and the field keeps the amount.
TEST_F(PaymentPageRightTest, ADeclinedCard) {
  usePax();
  showPane(payable(30, 30));
  pax->reply(FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return !failedAlerts().isEmpty(); }, 10000));
  EXPECT_TRUE(failedAlerts().join(' ').contains("DECLINE")) << failedAlerts().join('|').toStdString();
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(tendered->cents(), 3000);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
}

// "Payment Canceled" is an information, not a failure; nothing is recorded.
TEST_F(PaymentPageRightTest, PaymentCanceledIsAnInformation) {
  auto terminal = std::make_shared<AnsweringTerminal>(CardTender::kCanceled);
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("dejavoo");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  showPane(payable(30, 30));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return !infoAlerts().isEmpty(); }, 10000));
  EXPECT_EQ(infoAlerts(), QStringList{CardTender::kCanceled});
  EXPECT_TRUE(failedAlerts().isEmpty());
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 30.0);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  EXPECT_EQ(completions, 0);
}

// A MagTek reader that is not ready keeps the wait on screen and the sale is tried again a
// second later; a reader that never becomes ready ends the wait with its message.
TEST_F(PaymentPageRightTest, AReaderThatIsNotReadyIsTriedAgain) {
  auto terminal = std::make_shared<AnsweringTerminal>(CardTender::kReaderNotReady);
  PaymentTerminalApi::setDriverOverrideForTesting([terminal](const QString&) { return terminal; });
  PosTerminalSetting setting;
  setting.paymentSetting.terminalType = QStringLiteral("magtek");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  showPane(payable(30, 30));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }));
  pump();
  EXPECT_TRUE(pane->retryTrigger());
  EXPECT_NE(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_TRUE(failedAlerts().isEmpty());
  settleFor(PaymentPageRight::kRetryMs + 2000 + 100, 50);
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 2; }));
  for (int i = 0; i < PaymentPageRight::kReaderRetries + 2 && failedAlerts().isEmpty(); ++i) {
    settleFor(PaymentPageRight::kRetryMs + 2000 + 100, 50);
    pump();
  }
  EXPECT_EQ(failedAlerts(), QStringList{CardTender::kReaderNotReady});
  EXPECT_EQ(terminal->sales.size(), 1 + PaymentPageRight::kReaderRetries);
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_FALSE(pane->retryTrigger());
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
}

// A card approval whose recording fails is kept in the journal and says so; the next card
// press sends it again before any new sale, and, recorded now, it pays the order without a
// second charge.
TEST_F(PaymentPageRightTest, AnApprovalWhoseRecordingFailsIsSentAgain) {
  usePax();
  showPane(payable(20, 20));
  pax->reply(saleApproval("2000"));
  server->replyOnce("POST", "/v2/payment/credit-card", FakeReply::text("store busy", 500));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(CardTender::kNotRecorded); }, 10000));
  EXPECT_EQ(journal().pending().size(), 1);
  EXPECT_EQ(orderOnScreen()->balanceAmount, 20);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(tendered->cents(), 2000);
  closeDialogs();

  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }, 10000));
  const auto posts = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], posts[0].json()["POSReferenceNumber"]);
  EXPECT_EQ(pax->frames().size(), 1);  // no second charge
  EXPECT_TRUE(journal().pending().isEmpty());
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_TRUE(infoAlerts().contains(CardTender::kEarlierRecorded));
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

// A sale of nothing but tip is never sent to the terminal.
TEST_F(PaymentPageRightTest, NoSaleOfTipAloneReachesTheTerminal) {
  usePax();
  showPane(payable(30, 2, 5));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(CardTender::kNothingToCharge); }, 10000));
  EXPECT_TRUE(pax->frames().isEmpty());
}

// A payment meant for the customer's window, with no window open, says so and charges nothing.
TEST_F(PaymentPageRightTest, AHandOverWithoutACustomerWindowSaysSo) {
  usePax();
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.deviceSetting.secondDisplaySignature = true;
  setting.paymentSetting.requestTip = true;
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  showPane(payable(30, 30));
  pressTender(3);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kNoCustomerWindow); }, 10000));
  EXPECT_TRUE(pax->frames().isEmpty());
  EXPECT_EQ(completions, 0);
}

// Of a card press and a cash press within 200 ms, only the cash tender runs.
TEST_F(PaymentPageRightTest, OnlyTheLastPressWithinTheQuietPeriodRuns) {
  usePax();
  showPane(payable(30, 30));
  tapOnly(3);
  settleFor(100);
  tapOnly(1);
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
  EXPECT_EQ(server->requests("POST", "/v2/payment/cash").size(), 1);
  EXPECT_TRUE(pax->frames().isEmpty());
}

// A staff member without the right to a payment type is asked for another's passcode; closing
// the dialog ends the tender: no entry dialog, no loading, nothing sent.
TEST_F(PaymentPageRightTest, PaymentRightsRefused) {
  signIn("Sam");  // a server: cash, card and gift card only
  showPane(payable(30, 30));
  pressTender(7);
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget()); }));
  EXPECT_TRUE(qobject_cast<landscape::PosStaffPasscode*>(topDialog()->widget())->isSupervisorMode());
  nav->pop();
  pump();
  settle(100);
  EXPECT_EQ(topDialog(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/*").isEmpty());
  EXPECT_EQ(tendered->cents(), 3000);

  // Cash is the server's own right: no dialog at all.
  click(pane->findChild<QWidget*>("payCash"));
  settleFor(PaymentPageRight::kDebounceMs + 10);
  ASSERT_TRUE(waitFor([&] { return completions > 0; }));
}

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
