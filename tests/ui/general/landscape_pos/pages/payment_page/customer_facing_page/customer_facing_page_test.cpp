#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/customer_facing_page.h"

#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QSslCertificate>

#include "models/general/pos_terminal_setting.h"
#include "providers/app_wide_provider/app_wide_providers.h"
#include "services/http/http_client.h"
#include "services/payment_terminal/payment_terminal_api.h"
#include "services/vesk/payment/signature_uploads.h"
#include "support/fake_cloud_server.h"
#include "ui/general/landscape_pos/landscape_pos.h"
#include "ui/general/landscape_pos/landscape_pos_router.h"
#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/receipt_selection_page.h"
#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/signature_page.h"
#include "ui/general/landscape_pos/pages/payment_page/customer_facing_page/tip_selection_page.h"
#include "ui/general/landscape_pos/pages/payment_page/payment_pane_test_support.h"
#include "ui/general/landscape_pos/pages/payment_page/scripted_terminal.h"
#include "ui/general/landscape_pos/widgets/pos_staff_passcode/pos_staff_passcode.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/signature_pad.h"
#include "ui/general/landscape_pos/pages/payment_page/widgets/card_tender.h"
#include "utils/math_utils.h"

using namespace landscape;

// The customer-facing payment on the cashier's screen, at a scripted MagTek terminal: the order
// on screen locked at the fake store server, which records card payments as a store server
// does; e-receipts go to a fake e-receipt service; the overlay layer of the landscape root
// draws the payment-in-progress pop-up.
class CustomerFacingPageTest : public PaymentPaneTest {
 protected:
  void SetUp() override {
    PaymentPaneTest::SetUp();
    takeTenders();
    receipts = std::make_unique<FakeCloudServer>();
    HttpClient::setExtraCaCertificates(QSslCertificate::fromData(receipts->caPem(), QSsl::Pem));
    _oldReceiptUrl = qgetenv("POS_ERECEIPT_BASE_URL");
    qputenv("POS_ERECEIPT_BASE_URL", receipts->baseUrl().toUtf8());
    receipts->reply("POST", "/api/receipt/send", FakeReply::json(Json{{"sent", true}}));
    EXPECT_TRUE(LocalStorage::setBranch(Branch{.id = kBranchId, .companyID = "c-1"}));
    terminal = std::make_shared<ScriptedTerminal>();
    PaymentTerminalApi::setDriverOverrideForTesting([this](const QString&) -> std::shared_ptr<CardTerminalClient> { return terminal; });
    PosTerminalSetting setting;
    setting.paymentSetting.terminalType = QStringLiteral("magtek");
    setting.paymentSetting.magtekSetting = QStringLiteral("Current Screen");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    overlay = new OverlayWidget(window.get());
    overlay->setGeometry(window->rect());
    overlay->show();
  }
  void TearDown() override {
    while (nav && nav->canPop()) nav->pop();
    PaymentTerminalApi::setDriverOverrideForTesting(nullptr);
    QFile::remove(SignatureUploads::read()->path());
    receipts.reset();
    if (_oldReceiptUrl.isEmpty()) qunsetenv("POS_ERECEIPT_BASE_URL");
    else qputenv("POS_ERECEIPT_BASE_URL", _oldReceiptUrl);
    HttpClient::setExtraCaCertificates({});
    PaymentPaneTest::TearDown();
  }

  // The order on screen, locked here, and the flow for that amount.
  void open(const Json& o, double amount) {
    server->putOrder(o);
    server->lock("pos-1", QString::fromStdString(o["id"].get<std::string>()));
    show(o);
    page = new CustomerFacingPage(amount);
    Route* r = nav->pushWidget(page, LandscapePosRouter::customerFacingRoute(amount));
    route = r;
    answer = std::make_unique<RouteResult>(r->result());
    overlay->raise();
    pump();
  }
  template <class W>
  W* step() const {
    return page ? qobject_cast<W*>(page->currentStep()) : nullptr;
  }
  QWidget* find(const QString& name) const { return page ? page->findChild<QWidget*>(name) : nullptr; }
  QString text(const QString& name) const {
    if (auto* label = page->findChild<QLabel*>(name)) return label->text();
    return QStringLiteral("<none: %1>").arg(name);
  }
  void settleFor(qint64 ms, qint64 stepMs = 10) {
    for (qint64 done = 0; done < ms; done += stepMs) {
      clock.advance(std::min(stepMs, ms - done));
      QCoreApplication::processEvents();
    }
  }
  void pressDone() {
    click(find("TipSelectionDone"));
    settleFor(TipSelectionPage::kDoneMs + 20);
  }
  // A signature drawn with the mouse: a stroke across the pad and a dot.
  void sign() {
    auto* pad = page->findChild<SignaturePad*>();
    ASSERT_NE(pad, nullptr);
    const int y = pad->height() / 2;
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(20, y));
    for (int x = 30; x < pad->width() - 20; x += 15) QTest::mouseMove(pad, QPoint(x, y + (x / 15 % 2 ? 12 : -12)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 20, y));
    QTest::mouseClick(pad, Qt::LeftButton, {}, QPoint(40, y + 30));
    pump();
  }
  bool isNoReceipt() const { return Providers::read<IsNoReceipt>(AppWideProviders::isNoReceipt)->state(); }
  static Json numbered(Json o) {
    o["orderNumber"] = "42";
    return o;
  }

  std::unique_ptr<FakeCloudServer> receipts;
  std::shared_ptr<ScriptedTerminal> terminal;
  QPointer<OverlayWidget> overlay;
  QPointer<CustomerFacingPage> page;
  QPointer<Route> route;
  std::unique_ptr<RouteResult> answer;

 private:
  QByteArray _oldReceiptUrl;
};

// The whole road of a full card payment: a suggested tip chosen, the charge approved at the
// terminal and recorded with its tip before the signature, the signature drawn by mouse and
// stored (its first upload refused, kept and sent again), the e-mail receipt asked of the
// e-receipt service for the address as the guest meant it, the thank-you step, and the route
// answering true 3 seconds later. Each step's look is kept.
TEST_F(CustomerFacingPageTest, ACardPaymentWithTipSignatureAndEmailReceipt) {
  open(numbered(payable(30, 30)), 30);
  ASSERT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_FALSE(page->flow()->partialPayment);
  const QList<TipSelection> tips = TipSelect::read()->state();
  ASSERT_GE(tips.size(), 3);
  screenshot(page, "customer_facing_tip");

  click(find("TipTile-2"));
  const double tip = tips[2].tip;
  EXPECT_EQ(text("TipSelectionTotal"), "Total: " + MathUtils::currencyFormat(30 + tip));
  EXPECT_EQ(text("TipSelectionBreakdown"), "$30.00 + Tip " + MathUtils::currencyFormat(tip));
  terminal->answers = {ScriptedTerminal::approval(30 + tip, tip)};
  server->replyOnce("POST", "/v2/creditcard/signature", FakeReply::text("store busy", 500));
  server->reply("POST", "/v2/creditcard/signature", FakeReply::json(Json::object()));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 1);
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 30.0);
  EXPECT_DOUBLE_EQ(terminal->sales[0].tip.value_or(-1), tip);
  const QString reference = terminal->sales[0].ecrRefNum.value_or("");
  EXPECT_EQ(reference.size(), 12);
  const auto recorded = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(recorded.size(), 1) << "recorded before the signature";
  EXPECT_DOUBLE_EQ(recorded[0].json()["tipAmount"].get<double>(), tip);
  EXPECT_EQ(recorded[0].json()["POSReferenceNumber"], reference.toStdString());
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);

  // Done waits for the first stroke.
  auto* done = qobject_cast<Button*>(find("SignatureDone"));
  ASSERT_NE(done, nullptr);
  click(done);
  settleFor(SignaturePage::kDebounceMs + 20);
  EXPECT_NE(step<SignaturePage>(), nullptr);
  sign();
  EXPECT_FALSE(step<SignaturePage>()->isEmpty());
  settleFor(SignatureWidget::kGrowDelayMs + 10);
  QTest::qWait(SignatureWidget::kGrowMs + 100);  // the pad's growth runs on the animation clock
  screenshot(page, "customer_facing_signature");
  click(done);
  click(done);  // a second press within the quiet period counts once
  settleFor(SignaturePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<ReceiptSelectionPage>() != nullptr; }));
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature"));
  settle(200);
  EXPECT_EQ(server->requests("POST", "/v2/creditcard/signature").size(), 1);
  EXPECT_EQ(SignatureUploads::read()->pendingTransactions(), QList<QString>{reference}) << "the refused signature is kept";
  closeDialogs();  // the store server's refusal, shown by the client
  settleFor(SignatureUploads::kRetryMs + 100, 500);
  ASSERT_TRUE(server->waitForRequests("POST", "/v2/creditcard/signature", 2));
  settle(200);
  const auto signatures = server->requests("POST", "/v2/creditcard/signature");
  ASSERT_EQ(signatures.size(), 2);
  EXPECT_EQ(signatures[1].body, signatures[0].body) << "the same signature again";
  EXPECT_EQ(signatures[1].json()["transactionID"], reference.toStdString());
  const QImage png = QImage::fromData(QByteArray::fromBase64(
      QByteArray::fromStdString(signatures[1].json()["signature"].get<std::string>())), "PNG");
  ASSERT_FALSE(png.isNull());
  EXPECT_GT(png.width(), 100);
  EXPECT_GT(pixelsNear(png, Qt::black, 60), 40) << "the strokes are in the image";
  EXPECT_GT(pixelsNear(png, Qt::white), png.width() * png.height() / 2);
  EXPECT_TRUE(SignatureUploads::read()->pendingTransactions().isEmpty());

  // The receipt: e-mail, an address refused, then one taken.
  EXPECT_EQ(text("ReceiptOrderNumber"), "Order #42");
  EXPECT_EQ(text("ReceiptBillAmount"), "Bill Amount: " + MathUtils::currencyFormat(30 + tip));
  screenshot(page, "customer_facing_receipt");
  click(find("ReceiptButton-Email"));
  ASSERT_TRUE(waitFor([&] { return step<EmailPhonePage>() != nullptr; }));
  EXPECT_TRUE(isNoReceipt());
  auto* contact = step<EmailPhonePage>();
  EXPECT_FALSE(find("ContactClear")->isVisible()) << "nothing to clear yet";
  QTest::keyClicks(contact->field(), "jane..doe@mail.example");
  EXPECT_TRUE(find("ContactClear")->isVisible());
  click(find("ContactDone"));
  settleFor(EmailPhonePage::kDebounceMs + 20);
  EXPECT_EQ(contact->errorText(), "Email address invalid");
  contact->field()->clear();
  QTest::keyClicks(contact->field(), " jane.doe+pos@mail.example.com ");
  EXPECT_EQ(contact->errorText(), "") << "typing clears the message";
  screenshot(page, "customer_facing_contact");
  click(find("ContactDone"));
  settleFor(EmailPhonePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<CompletePage>() != nullptr; }));
  ASSERT_TRUE(receipts->waitForRequests(1));
  const Json asked = receipts->requests("POST", "/api/receipt/send").value(0).json();
  EXPECT_EQ(asked["destination"], "jane.doe+pos@mail.example.com");
  EXPECT_EQ(asked["sendType"], "email");
  EXPECT_EQ(asked["orderID"], "o1");

  // Thank you, and the route answers true once, 3 seconds later.
  pump();
  EXPECT_EQ(text("CompletePageSent"), i18n("kiosk.orderComplete.sent", {{"address", "jane.doe+pos@mail.example.com"}}));
  EXPECT_EQ(text("CompletePageOrderNumber"), "Order #42");
  QTest::qWait(CustomerFacingPage::kSlideMs + 50);  // the slide in
  screenshot(page, "customer_facing_thank_you");
  settleFor(CompletePage::kDismissMs - 100, 100);
  EXPECT_FALSE(answer->isDone());
  settleFor(200, 100);
  ASSERT_TRUE(answer->isDone());
  EXPECT_EQ(answer->value(), QVariant(true));
  EXPECT_EQ(orderOnScreen()->orderStatus, "paid");
  EXPECT_TRUE(journal().pending().isEmpty());
}

// A declined charge shows the terminal's text and stays on the tip step; the next Done charges
// under a new reference. "Print" leaves the no-receipt flag off, after "Text" and Cancel had set it.
TEST_F(CustomerFacingPageTest, ADeclinedChargeAndARetry) {
  Json o = payable(25, 25);
  o["orderNumber"] = "";
  open(o, 25);
  terminal->answers = {PaymentResult::failure("DECLINE"), ScriptedTerminal::approval(25)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains("DECLINE"); }, 10000));
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_TRUE(server->requests("POST", "/v2/payment/credit-card").isEmpty());
  closeDialogs();
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 2);
  EXPECT_NE(terminal->sales[0].ecrRefNum, terminal->sales[1].ecrRefNum);
  EXPECT_DOUBLE_EQ(terminal->sales[1].tip.value_or(-1), 0.0);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);

  sign();
  click(find("SignatureDone"));
  settleFor(SignaturePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<ReceiptSelectionPage>() != nullptr; }));
  click(find("ReceiptButton-Text"));
  ASSERT_TRUE(waitFor([&] { return step<EmailPhonePage>() != nullptr; }));
  EXPECT_TRUE(isNoReceipt());
  click(find("ContactCancel"));
  ASSERT_TRUE(waitFor([&] { return step<ReceiptSelectionPage>() != nullptr; }));
  click(find("ReceiptButton-Print"));
  ASSERT_TRUE(waitFor([&] { return step<CompletePage>() != nullptr; }));
  EXPECT_FALSE(isNoReceipt()) << "the last choice counts";
  EXPECT_EQ(find("CompletePageSent"), nullptr);
  EXPECT_EQ(find("CompletePageOrderNumber"), nullptr) << "an order without a number";
  settleFor(CompletePage::kDismissMs + 100, 100);
  ASSERT_TRUE(answer->isDone());
  EXPECT_TRUE(receipts->requests("POST", "/api/receipt/send").isEmpty());
}

// A charge approved at the terminal whose recording fails is not charged again: the next Done
// records the same approval and the flow goes on.
TEST_F(CustomerFacingPageTest, AnApprovalNotRecordedIsRecordedAgainNotChargedAgain) {
  open(payable(20, 20), 20);
  terminal->answers = {ScriptedTerminal::approval(20)};
  server->replyOnce("POST", "/v2/payment/credit-card", FakeReply::text("store busy", 500));
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(CardTender::kNotRecorded); }, 10000));
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
  EXPECT_EQ(journal().pending().size(), 1);
  closeDialogs();
  server->reply("GET", "/api/creditcard/transactions/order", FakeReply::json(Json::array()));
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  EXPECT_EQ(terminal->sales.size(), 1) << "no second charge";
  const auto posts = server->requests("POST", "/v2/payment/credit-card");
  ASSERT_EQ(posts.size(), 2);
  EXPECT_EQ(posts[1].json()["POSReferenceNumber"], posts[0].json()["POSReferenceNumber"]);
  EXPECT_TRUE(journal().pending().isEmpty());
}

// A part payment goes from the signature straight to the thank-you step; the contact rules.
TEST_F(CustomerFacingPageTest, APartPaymentSkipsTheReceiptAndTheContactRules) {
  open(payable(30, 30), 10);
  EXPECT_TRUE(page->flow()->partialPayment);
  // The part payment with the store's default tip (18 % of the order's tip base).
  const double preset = TipSelectionPage::defaultTip(TipSelect::read()->state());
  EXPECT_GT(preset, 0);
  EXPECT_EQ(text("TipSelectionTotal"), "Total: " + MathUtils::currencyFormat(10 + preset));
  terminal->answers = {ScriptedTerminal::approval(10)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  EXPECT_DOUBLE_EQ(terminal->sales[0].amount, 10.0);
  sign();
  click(find("SignatureDone"));
  settleFor(SignaturePage::kDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return step<CompletePage>() != nullptr; }));

  const struct {
    const char* name;
    QString kind;
    QString text;
    QString message;
  } rows[] = {
      {"an empty e-mail", "email", "   ", "Email address can’t be empty"},
      {"dot and plus in the name, two dots in the domain", "email", "a.b+c@mail.example.com", ""},
      {"no dot after the at sign", "email", "ann@example", "Email address invalid"},
      {"two dots in a row", "email", "ann..lee@example.com", "Email address invalid"},
      {"blanks around an address", "email", "  ann@example.com ", ""},
      {"an empty phone", "text", "", "Phone number can’t be empty"},
      {"nine digits", "text", "212-555-010", "Phone number invalid"},
      {"ten digits", "text", "212-555-0100", ""},
      {"commas the service would not take", "text", "212,555,0100", "Phone number invalid"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(EmailPhonePage::validate(row.kind, row.text), row.message);
  }
  EXPECT_EQ(EmailPhonePage::shapePhone("2125550100"), "212-555-0100");
  EXPECT_EQ(EmailPhonePage::shapePhone("(212) 555"), "212-555");
}

// The charge's surcharge and tip, as a table.
TEST_F(CustomerFacingPageTest, TheChargeOfATip) {
  const auto order = [](double balance, double tips) {
    Json o = payable(balance, balance, tips);
    return Order::fromJson(o);
  };
  TipsSetting percent;
  percent.paymentAdjustmentType = 0;
  percent.ccSurchargeValue = 3.5;
  TipsSetting fixed = percent;
  fixed.ccSurchargeFlag = 1;
  fixed.ccSurchargeValue = 1.25;
  TipsSetting shown = percent;
  shown.ccSurchargeDisplayOnly = true;
  TipsSetting discount = percent;
  discount.paymentAdjustmentType = 1;
  const struct {
    const char* name;
    Order::Ptr order;
    double paymentAmount;
    bool partial;
    double tipTotal;
    std::optional<TipsSetting> tips;
    double amount, tip, surcharge;
  } rows[] = {
      {"a percentage is cut to cents", order(19.99, 0), 19.99, false, 0, percent, 20.68, 0, 0.69},
      {"a fixed surcharge", order(50, 0), 50, false, 5, fixed, 51.25, 5, 1.25},
      {"shown only", order(50, 0), 50, false, 5, shown, 50, 5, 0},
      {"a cash discount store", order(50, 0), 50, false, 0, discount, 50, 0, 0},
      {"a part payment charges its amount", order(50, 0), 20, true, 3, percent, 20.70, 3, 0.70},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    const CustomerCharge c = TipSelectionPage::charge(*row.order, row.paymentAmount, row.partial, row.tipTotal, row.tips);
    EXPECT_DOUBLE_EQ(c.amount, row.amount);
    EXPECT_DOUBLE_EQ(c.tip, row.tip);
    EXPECT_DOUBLE_EQ(c.surcharge, row.surcharge);
  }
  EXPECT_DOUBLE_EQ(TipSelectionPage::defaultTip({{.tip = 1, .isDefault = true}, {.tip = 2}}), 1);
  EXPECT_DOUBLE_EQ(TipSelectionPage::defaultTip({{.tip = 1, .isDefault = true}, {.tip = 2, .isDefault = true}}), 0);
}

// Cancel needs a passcode with the right to the payment page: a closed dialog keeps the page;
// the manager's passcode closes the route with false, and nothing is charged.
TEST_F(CustomerFacingPageTest, CancelWithAStaffPasscode) {
  open(payable(20, 20), 20);
  click(find("TipSelectionCancel"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<PosStaffPasscode*>(topDialog()->widget()); }));
  nav->pop();
  pump();
  settle(50);
  EXPECT_FALSE(answer->isDone());
  click(find("TipSelectionCancel"));
  ASSERT_TRUE(waitFor([&] { return topDialog() && qobject_cast<PosStaffPasscode*>(topDialog()->widget()); }));
  auto* dialog = qobject_cast<PosStaffPasscode*>(topDialog()->widget());
  for (QChar c : QString("1234")) tap(dialog, QString("PosPasscodeNumberButton_") + c);
  tap(dialog, "PosPasscodeEnterButton");
  settleFor(PosStaffPasscode::kSubmitDebounceMs + 20);
  ASSERT_TRUE(waitFor([&] { return answer->isDone(); }));
  EXPECT_EQ(answer->value(), QVariant(false));
  EXPECT_TRUE(terminal->sales.isEmpty());
}

// A CodePay terminal: Done hands the charge to the processing step, which charges once; a
// failure with no text goes back to the tip step with "Unknown Error", and the next Done
// charges under a new reference and goes on to the signature.
TEST_F(CustomerFacingPageTest, ACodepayChargeOnTheProcessingStep) {
  PosTerminalSetting setting = *LocalStorage::posTerminalSetting();
  setting.paymentSetting.terminalType = QStringLiteral("codepay");
  ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  open(payable(20, 20), 20);
  terminal->answers = {PaymentResult::failure(QString()), ScriptedTerminal::approval(20)};
  click(find("NoTipButton"));
  pressDone();
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr) << "no pop-up for CodePay";
  ASSERT_TRUE(waitFor([&] { return failedAlerts().contains(CardTender::kUnknownError); }, 10000));
  EXPECT_NE(step<TipSelectionPage>(), nullptr) << "back on the tip step";
  ASSERT_EQ(terminal->sales.size(), 1);
  closeDialogs();
  clock.advance(1000);
  pressDone();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }, 10000));
  ASSERT_EQ(terminal->sales.size(), 2);
  EXPECT_NE(terminal->sales[0].ecrRefNum, terminal->sales[1].ecrRefNum);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
}

// A MagTek reader that is not ready keeps the pop-up up and is tried again with a new
// reference; a cancel pressed while it gets ready ends the retries without a charge.
TEST_F(CustomerFacingPageTest, AReaderNotReadyIsTriedAgainUntilCancelled) {
  open(payable(20, 20), 20);
  terminal->answers = {PaymentResult::failure(CardTender::kReaderNotReady)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }, 10000));
  pump();
  EXPECT_NE(qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view()), nullptr)
      << "the pop-up stays up";
  EXPECT_TRUE(failedAlerts().isEmpty());
  settleFor(TipSelectionPage::kRetryMs + TipSelectionPage::kRetryWaitMs + 100, 50);
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 2; }, 10000));
  EXPECT_NE(terminal->sales[0].ecrRefNum, terminal->sales[1].ecrRefNum);
  auto* popup = qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view());
  ASSERT_NE(popup, nullptr);
  click(popup->findChild<QWidget*>("PaymentProcessPopupCancel"));
  pump();
  EXPECT_NE(popup->findChild<QWidget*>("PaymentProcessPopupCancelling"), nullptr) << "the cancelling box at once";
  settleFor(PaymentProcessPopup::kDotsMs * 2 + 10);
  EXPECT_EQ(popup->dots(), QString("••"));
  settleFor(TipSelectionPage::kRetryMs + TipSelectionPage::kRetryWaitMs + 100, 50);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kCanceled); }, 10000));
  EXPECT_EQ(terminal->sales.size(), 2) << "no charge after the cancel";
  EXPECT_EQ(Providers::read<Overlay>(Overlay::kProviderName)->view(), nullptr);
  EXPECT_NE(step<TipSelectionPage>(), nullptr);
}

// A cancel pressed while the charge runs cannot stop an approval: it is recorded, the guest is
// told, and the flow goes on to the signature.
TEST_F(CustomerFacingPageTest, AnApprovalAfterACancelStands) {
  open(payable(20, 20), 20);
  terminal->delayMs = 3000;
  terminal->answers = {ScriptedTerminal::approval(20)};
  click(find("NoTipButton"));
  pressDone();
  ASSERT_TRUE(waitFor([&] { return terminal->sales.size() == 1; }, 10000));
  pump();
  auto* popup = qobject_cast<PaymentProcessPopup*>(Providers::read<Overlay>(Overlay::kProviderName)->view());
  ASSERT_NE(popup, nullptr);
  screenshot(window.get(), "customer_facing_payment_popup");
  click(popup->findChild<QWidget*>("PaymentProcessPopupCancel"));
  settleFor(3100, 50);
  ASSERT_TRUE(waitFor([&] { return infoAlerts().contains(CardTender::kCancelRefused); }, 10000));
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1) << "the approval is recorded";
  closeDialogs();
  ASSERT_TRUE(waitFor([&] { return step<SignaturePage>() != nullptr; }));
  // The popup's cancel waits its delay before it asks the reader: the approval still stands
  // once that has run out.
  settleFor(PaymentProcessPopup::kCancelDelayMs);
  EXPECT_NE(step<SignaturePage>(), nullptr);
  EXPECT_EQ(server->requests("POST", "/v2/payment/credit-card").size(), 1);
}

// A custom tip typed as cents from the right counts 300 ms after the last key; a tile chosen
// afterwards clears the field and its tip is the tile's; "No Tip" is 0.
TEST_F(CustomerFacingPageTest, ACustomTipThenATileThenNoTip) {
  open(payable(40, 40), 40);
  auto* picker = step<TipSelectionPage>()->picker();
  QTest::keyClicks(picker->customField(), "125");
  EXPECT_EQ(picker->customField()->text(), "$ 1.25");
  settleFor(TipSelectionWidget::kDebounceMs - 50);
  EXPECT_FALSE(picker->isCustom());
  settleFor(100);
  EXPECT_TRUE(picker->isCustom());
  EXPECT_DOUBLE_EQ(step<TipSelectionPage>()->tipTotal(), 1.25);
  EXPECT_EQ(text("TipSelectionTotal"), "Total: $41.25");
  EXPECT_FALSE(find("TipTile-0")->property("chosen").toBool()) << "no tile is marked while the tip is custom";
  click(find("TipTile-0"));
  EXPECT_TRUE(picker->customField()->text().isEmpty());
  EXPECT_FALSE(picker->isCustom());
  EXPECT_TRUE(find("TipTile-0")->property("chosen").toBool());
  EXPECT_DOUBLE_EQ(step<TipSelectionPage>()->tipTotal(), TipSelect::read()->state().value(0).tip);
  click(find("NoTipButton"));
  EXPECT_TRUE(picker->isNoTip());
  EXPECT_DOUBLE_EQ(step<TipSelectionPage>()->tipTotal(), 0);
  EXPECT_EQ(text("TipSelectionTotal"), "Total: $40.00");
  EXPECT_FALSE(find("TipSelectionBreakdown")->isVisible()) << "no breakdown without a tip";
}
