#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_credit_card_page.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QThread>

#include "services/payment_terminal/payment_test_base.h"
#include "services/secondary_screen_service/secondary_screen_payment_service.h"
#include "services/store/payment/card_approval_journal.h"
#include "services/store/payment/payment_order_host.h"
#include "services/store/payment/payment_service.h"
#include "services/store/payment/tender_gate.h"
#include "support/fake_pax_terminal.h"
#include "support/run_task.h"
#include "ui/shared_widgets/secondary_screen_credit_card_error_alert.h"
#include "ui/shared_widgets/secondary_screen_header.h"
#include "ui/front_ends/presentation_display/credit_card_page/secondary_screen_number_input_popup.h"
#include "ui/runtime/loading_widget.h"
#include "ui/shared_widgets/button.h"
#include "ui/shared_widgets/credit_card_page_swipe_alert.h"
#include "ui/shared_widgets/kit_style.h"
#include "ui/shared_widgets/kit_test_support.h"
#include "ui/shared_widgets/signature_pad.h"
#include "utils/async/debouncer.h"
#include "utils/async/fake_clock.h"

namespace {

using namespace presentation;

using Page = SecondaryScreenCreditCardPage;
using Service = SecondaryScreenPaymentService;
const QString kErrorAlert = SecondaryScreenCreditCardErrorAlert::kDialogName;


QByteArray paxReply(const QByteArray& code, const QByteArray& message) {
  return FakePaxTerminal::frame({"0", "T01", "1.28", code, message, FakePaxTerminal::group({"000000", "APPROVAL", "AUTH42", "HREF"}), "01",
                                 FakePaxTerminal::group({"2491", "", "315"}), FakePaxTerminal::group({"4242", "1", "1230", "", "", "", "01", "JANE DOE"}),
                                 FakePaxTerminal::group({"7", "ORDER-2024-00017", "20240102"}), "", "", "", "EDCTYPE=CREDIT"});
}

PaymentDataTipSelection choice(double percentage, double amount, bool isDefault = false) {
  PaymentDataTipSelection c;
  c.percentage = percentage;
  c.amount = amount;
  c.isDefaultTip = isDefault;
  return c;
}

// The presentation display's card page on a 1280 x 720 design canvas, with the store server,
// a PAX terminal on the loopback and the program's clock in the test's hands.
class SecondaryScreenCreditCardPageTest : public PaymentTestBase {
 protected:
  void SetUp() override {
    PaymentTestBase::SetUp();
    // Requests answer in real time while the test moves the program's clock.
    HttpClient::setDefaultDeadlineMs(600000);
    use = std::make_unique<ScopedClock>(clock);
    frame = std::make_unique<KitFrame>(QSize(1280, 720), QSizeF(1280, 720));
    OverlayHost::install(&frame->window);
    pax = std::make_unique<FakePaxTerminal>();
    for (const char* path : {"/api/log/info", "/api/log/error", "/v2/notification"})
      server->reply("POST", path, FakeReply::json(Json::object()));
    // What the store holds of the order's card payments, asked before a record that may be there.
    server->reply("GET", Service::kHeldTransactionsPath, FakeReply::json(Json::array()));
  }
  void TearDown() override {
    Debouncer::reset();
    LoadingWidget::dismiss();
    delete page.data();
    pump(200);
    frame.reset();
    pax.reset();
    use.reset();
    PaymentTestBase::TearDown();
  }

  SecondaryScreenPaymentData data(bool signature = false) const {
    SecondaryScreenPaymentData d;
    auto o = std::make_shared<Order>();
    o->id = QStringLiteral("ORDER-2024-00017-b3f9");
    o->subtotalAmount = 20;
    o->totalTaxAmount = 1;
    o->totalAmount = 21;
    o->balanceAmount = 21;
    d.order = o;
    d.ccSurcharge = 0.75;
    d.tipsSetting = ReadOnlyList<PaymentDataTipSelection>(
        QList<PaymentDataTipSelection>{choice(15, 3.15, true), choice(18, 3.78), choice(20, 4.2)});
    d.terminalName = QStringLiteral("Front");
    d.posId = QStringLiteral("pos-front");
    d.serverIp = server->host();
    d.versionNumber = QStringLiteral("1.2.3");
    d.companyId = QStringLiteral("c-1");
    d.branchId = QStringLiteral("b-1");
    d.terminalType = QStringLiteral("pax");
    d.terminalIp = pax->host();
    d.requiredSignature = signature;
    d.staffId = 31;
    return d;
  }
  void open(const SecondaryScreenPaymentData& d) {
    page = frame->place(new Page(d, kitTheme()), {0, 0}, {1280, 720});
    pump(50);
  }
  // Runs the event loop and the program's clock together, in steps of 10 ms.
  void pump(qint64 ms) {
    for (qint64 done = 0; done < ms; done += 10) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
      clock.advance(10);
    }
    QCoreApplication::processEvents();
  }
  // Runs the event loop until the condition holds (at most 5 s of real time) while the
  // network answers in real time; the program's clock moves only for its short pauses (the
  // recording's retry, debounces), never through a request's deadline.
  bool pumpUntil(const std::function<bool()>& condition) {
    QElapsedTimer t;
    t.start();
    while (!condition()) {
      if (t.elapsed() > 5000) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
      QThread::msleep(1);
      if (clock.pendingTimersDueWithin(600) > 0) clock.advance(10);
    }
    return true;
  }
  QString headerTitle() const {
    auto* header = page->findChild<SecondaryScreenSecondaryHeader*>();
    return header ? header->title() : QStringLiteral("<no header>");
  }
  QString text(const QString& name) const {
    auto* label = page->findChild<QLabel*>(name);
    return label ? label->text() : QStringLiteral("<none: %1>").arg(name);
  }
  void press(const QString& name) {
    tap(page, name);
    pump(Page::kButtonDebounceMs + 20);
  }
  // The message of the error alert on top; empty when none is.
  QString alertText() const {
    if (topRoute() != kErrorAlert) return {};
    QWidget* top = frame->nav->top()->widget();
    auto* alert = qobject_cast<SecondaryScreenCreditCardErrorAlert*>(top);
    if (!alert) alert = top->findChild<SecondaryScreenCreditCardErrorAlert*>();
    return alert ? alert->text() : QString();
  }
  QString topRoute() const { return frame->nav->top() ? frame->nav->top()->name() : QString(); }
  QList<FakeRequest> notifications() const { return server->requests("POST", "/v2/notification"); }
  QList<FakeRequest> recordings() const { return server->requests("POST", Service::kCreditCardPath); }
  void sign() {
    SignaturePad* pad = page->signaturePad();
    ASSERT_NE(pad, nullptr);
    const int y = pad->height() / 2;
    QTest::mousePress(pad, Qt::LeftButton, {}, QPoint(40, y));
    for (int x = 50; x < pad->width() - 40; x += 20) QTest::mouseMove(pad, QPoint(x, y + (x / 20 % 2 ? 20 : -20)));
    QTest::mouseRelease(pad, Qt::LeftButton, {}, QPoint(pad->width() - 40, y));
    pump(20);
  }

  FakeClock clock;
  std::unique_ptr<ScopedClock> use;
  std::unique_ptr<KitFrame> frame;
  std::unique_ptr<FakePaxTerminal> pax;
  QPointer<Page> page;
};

TEST_F(SecondaryScreenCreditCardPageTest, StartingTipIsTheOneDefaultChoice) {
  struct Case {
    const char* name;
    QList<PaymentDataTipSelection> choices;
    std::optional<double> tip;
  };
  const Case cases[] = {
      {"one default", {choice(15, 3, true), choice(18, 4)}, 3.0},
      {"none marked", {choice(15, 3), choice(18, 4)}, std::nullopt},
      {"two marked", {choice(15, 3, true), choice(18, 4, true)}, std::nullopt},
      {"no choices", {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecondaryScreenPaymentData d = data();
    d.tipsSetting = ReadOnlyList<PaymentDataTipSelection>(c.choices);
    EXPECT_EQ(Page::defaultTip(d), c.tip);
  }
}

// Tiles, the custom amount on the pad and "No Tip", each changing the total the customer
// sees; the surcharge stays out of the tip view's total when the store does not ask for it.
TEST_F(SecondaryScreenCreditCardPageTest, TipTilesCustomAmountAndNoTip) {
  open(data());
  EXPECT_EQ(headerTitle(), "Select Tip");
  EXPECT_EQ(page->tip(), 3.15);
  EXPECT_EQ(text("SecondaryScreenCreditCardTotal"), "Total: $24.15");
  const QImage shot = screenshot(page, "secondary_screen_card_tips");
  EXPECT_EQ(shot.size(), QSize(1280, 720));
  EXPECT_GT(pixelsNear(shot, QColor(0x2E, 0x9C, 0x9E)), 1000) << "the default tile in the primary colour";

  tap(page, "SecondaryScreenCreditCardTipTile-1");
  pump(20);
  EXPECT_EQ(page->tip(), 3.78);
  EXPECT_EQ(text("SecondaryScreenCreditCardTotal"), "Total: $24.78");

  // A custom amount through the pad: 5, 0, 0 gives $5.00.
  tap(page, "SecondaryScreenCreditCardCustomTip");
  pump(Page::kButtonDebounceMs + 20);
  ASSERT_EQ(topRoute(), "SecondaryScreenNumberInputPopup");
  QWidget* popup = frame->nav->top()->widget();
  for (const char* key : {"5", "0", "0"}) tap(popup, QStringLiteral("NumberInputButton-") + key);
  tap(popup, "SecondaryScreenNumberInputPopupConfirm");
  pump(20);
  EXPECT_TRUE(page->customSelected());
  EXPECT_EQ(page->tip(), 5.0);
  EXPECT_EQ(text("SecondaryScreenCreditCardCustomTipText"), "$5.00");
  EXPECT_EQ(text("SecondaryScreenCreditCardTotal"), "Total: $26.00");

  // 0 on the pad and the close glyph change nothing.
  for (const char* way : {"SecondaryScreenNumberInputPopupConfirm", "SecondaryScreenNumberInputPopupClose"}) {
    SCOPED_TRACE(way);
    tap(page, "SecondaryScreenCreditCardCustomTip");
    pump(Page::kButtonDebounceMs + 20);
    ASSERT_EQ(topRoute(), "SecondaryScreenNumberInputPopup");
    tap(frame->nav->top()->widget(), way);
    pump(20);
    EXPECT_EQ(page->tip(), 5.0);
    EXPECT_TRUE(page->customSelected());
  }

  // A tile after a custom amount: the box shows "Custom" again.
  tap(page, "SecondaryScreenCreditCardTipTile-2");
  pump(20);
  EXPECT_FALSE(page->customSelected());
  EXPECT_EQ(text("SecondaryScreenCreditCardCustomTipText"), "Custom");
  EXPECT_EQ(page->tip(), 4.2);

  tap(page, "SecondaryScreenCreditCardNoTip");
  pump(20);
  EXPECT_EQ(page->tip(), 0.0);
  EXPECT_EQ(text("SecondaryScreenCreditCardTotal"), "Total: $21.00");
}

// A new theme reaches the tip step already on screen: the page's ground, the chosen and the
// other tiles with their texts, the custom box and the Cancel button take the new colours.
TEST_F(SecondaryScreenCreditCardPageTest, ANewThemeReachesTheTipStepOnScreen) {
  open(data());
  AppTheme other = kitTheme();
  other.primaryColor = 0xFF8E24AA;
  other.disabledFillColor = 0xFFFFE0B2;
  other.secondaryTextColor = 0xFF1B5E20;
  other.scaffoldBackgroundColor = 0xFFE3F2FD;
  other.cardFillColor = 0xFFFCE4EC;
  other.colorScheme.onPrimary = 0xFFFFF59D;
  // The fill of a tile's face, as its frame says.
  const auto filled = [&](const char* name, quint32 colour) {
    auto* box = page->findChild<QWidget*>(name);
    return box && box->styleSheet().contains(KitStyle::css(AppTheme::color(colour)));
  };
  const auto inks = [&](const char* box, const char* label, quint32 colour) {
    auto* parent = page->findChild<QWidget*>(box);
    auto* text = parent ? parent->findChild<QLabel*>(label) : nullptr;
    return text && text->styleSheet().contains(KitStyle::css(AppTheme::color(colour)));
  };
  ASSERT_FALSE(filled("SecondaryScreenCreditCardTipTile-0", other.primaryColor));
  page->setTheme(other);
  const auto button = [&](const char* name) { return page->findChild<Button*>(name); };
  expectEachRowShows({
      {"the page's ground",
       [&] { return page->styleSheet().contains(KitStyle::css(AppTheme::color(other.scaffoldBackgroundColor))); }},
      {"the chosen tile", [&] { return filled("SecondaryScreenCreditCardTipTile-0", other.primaryColor); }},
      {"the chosen tile's text",
       [&] { return inks("SecondaryScreenCreditCardTipTile-0", "SecondaryScreenCreditCardTipAmount", other.colorScheme.onPrimary); }},
      {"another tile",
       [&] { return filled("SecondaryScreenCreditCardTipTile-1", other.disabledFillColor); }},
      {"another tile's text",
       [&] { return inks("SecondaryScreenCreditCardTipTile-1", "SecondaryScreenCreditCardTipAmount", other.secondaryTextColor); }},
      {"the custom box", [&] { return filled("SecondaryScreenCreditCardCustomTip", other.disabledFillColor); }},
      {"the Cancel button",
       [&] { return button("SecondaryScreenCreditCardCancel") &&
                    button("SecondaryScreenCreditCardCancel")->faceColor() == AppTheme::color(other.cardFillColor); }},
  });
  screenshot(page, "secondary_screen_card_tips_new_theme");
}

// An approval that asks for a signature: the insert-card prompt while the terminal runs, the
// signature step with the surcharge in its total, an empty pad refused, and two quick presses
// of "Done" recording the sale once.
TEST_F(SecondaryScreenCreditCardPageTest, ApprovalThenSignatureRecordsOnce) {
  server->reply("POST", Service::kCreditCardPath, FakeReply::json(Json::object()));
  pax->replyOnce(FakePaxTerminal::answer(paxReply("000000", "OK")).after(300));
  open(data(true));
  tap(page, "SecondaryScreenCreditCardPay");
  pump(Page::kButtonDebounceMs + 20);
  EXPECT_EQ(topRoute(), CreditCardPageSwipeAlert::kRouteName);
  screenshot(frame->nav, "secondary_screen_card_insert_prompt");
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 1; }));
  pump(20);
  EXPECT_NE(topRoute(), CreditCardPageSwipeAlert::kRouteName);
  EXPECT_EQ(pax->frames().size(), 1);
  EXPECT_EQ(headerTitle(), "Signature");
  EXPECT_EQ(text("SecondaryScreenSignatureTotal"), "Total: $24.90");  // 21 + 0.75 + 3.15
  EXPECT_DOUBLE_EQ(page->signaturePad()->penWidth(), 5);

  tap(page, "SecondaryScreenSignatureDone");
  pump(Page::kDoneDebounceMs + 20);
  EXPECT_EQ(OverlayHost::current()->text(), "Please sign your name");
  EXPECT_TRUE(recordings().isEmpty());

  pump(1200);  // the pad has grown in
  sign();
  screenshot(page, "secondary_screen_card_signature");
  tap(page, "SecondaryScreenSignatureDone");
  pump(100);
  tap(page, "SecondaryScreenSignatureDone");
  pump(Page::kDoneDebounceMs + 20);
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 2; }));
  pump(20);
  EXPECT_EQ(recordings().size(), 1);
  const Json body = recordings()[0].json();
  EXPECT_TRUE(QString::fromStdString(body["signature"].get<std::string>()).startsWith("iVBOR")) << "a PNG";
  EXPECT_EQ(body["tipAmount"], 3.15);
  EXPECT_EQ(headerTitle(), "");
  EXPECT_EQ(page->findChild<QWidget*>("SecondaryScreenSignatureFooter"), nullptr);
  ASSERT_TRUE(pumpUntil([&] { return notifications().size() == 1; }));
  EXPECT_EQ(notifications()[0].json()["notificationType"], "REQUEST_TO_REFETCH_ORDER");
}

// The store server refuses the recording of an approved sale without a signature step: the
// page says so and stays, and the next "Pay" records the same approval without a second charge.
TEST_F(SecondaryScreenCreditCardPageTest, UnrecordedApprovalIsRecordedAgainNeverChargedAgain) {
  server->reply("POST", Service::kCreditCardPath, FakeReply::text("busy", 500));
  pax->reply(paxReply("000000", "OK"));
  open(data(false));
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return topRoute() == kErrorAlert; }));
  EXPECT_EQ(page->step(), 0);
  EXPECT_TRUE(page->holdsUnrecordedApproval());
  EXPECT_EQ(recordings().size(), 2);  // the first attempt and its retry
  EXPECT_EQ(pax->frames().size(), 1);
  EXPECT_TRUE(alertText().contains("not recorded"));
  screenshot(frame->nav, "secondary_screen_card_not_recorded");
  pump(SecondaryScreenCreditCardErrorAlert::kShownMs);
  EXPECT_NE(topRoute(), kErrorAlert);
  EXPECT_TRUE(notifications().isEmpty());

  server->clearScripts();
  for (const char* path : {"/api/log/info", "/api/log/error", "/v2/notification"})
    server->reply("POST", path, FakeReply::json(Json::object()));
  server->reply("GET", Service::kHeldTransactionsPath, FakeReply::json(Json::array()));
  server->reply("POST", Service::kCreditCardPath, FakeReply::json(Json::object()));
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 2; }));
  EXPECT_EQ(pax->frames().size(), 1) << "the card is not charged again";
  EXPECT_EQ(recordings().size(), 3);
  EXPECT_EQ(recordings()[2].json()["authCode"], "AUTH42");
  EXPECT_FALSE(page->holdsUnrecordedApproval());
  ASSERT_TRUE(pumpUntil([&] { return notifications().size() == 1; }));
  EXPECT_TRUE(logged("approved card sale not recorded - orderId: ORDER-2024-00017-b3f9"));
}

// The terminal's link drops after the sale went: the card may have been charged. The guest reads
// that it is not confirmed (never a decline), and "Pay" asks the terminal for no second sale.
TEST_F(SecondaryScreenCreditCardPageTest, ASaleTheTerminalDidNotConfirmIsNeverChargedAgain) {
  pax->replyOnce(FakeReply::dropped());
  open(data());
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return page->holdsUnconfirmedSale(); }));
  ASSERT_TRUE(pumpUntil([&] { return topRoute() == kErrorAlert; }));
  EXPECT_EQ(alertText(), i18n(CardSale::kUnconfirmedKey));
  EXPECT_EQ(page->failureCount(), 0) << "not a decline";
  EXPECT_EQ(pax->frames().size(), 1);
  pump(SecondaryScreenCreditCardErrorAlert::kShownMs + 100);
  EXPECT_NE(topRoute(), kErrorAlert);

  pax->reply(paxReply("000000", "OK"));
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return topRoute() == kErrorAlert; }));
  EXPECT_EQ(alertText(), i18n(CardSale::kUnconfirmedKey));
  EXPECT_EQ(pax->frames().size(), 1) << "no second sale";
  EXPECT_TRUE(recordings().isEmpty());
  EXPECT_EQ(page->step(), 0);
}

// Declines: the first two show the alert with the terminal's message, the third only logs;
// the page stays on the tip step and "Pay" stays available.
TEST_F(SecondaryScreenCreditCardPageTest, FailureCounterShowsTwoAlertsThenOnlyLogs) {
  pax->reply(paxReply("000100", "DECLINE"));
  open(data());
  for (int attempt = 1; attempt <= 3; ++attempt) {
    SCOPED_TRACE(attempt);
    press("SecondaryScreenCreditCardPay");
    ASSERT_TRUE(pumpUntil([&] { return page->failureCount() == attempt; }));
    pump(20);
    if (attempt <= 2) {
      ASSERT_EQ(topRoute(), kErrorAlert);
      EXPECT_EQ(alertText(), i18n(CardSale::kDeclinedKey)) << "told as every card sale tells a decline";
      pump(SecondaryScreenCreditCardErrorAlert::kShownMs - 100);
      EXPECT_EQ(topRoute(), kErrorAlert) << "a tap outside does not close it; time does";
      pump(200);
    }
    EXPECT_NE(topRoute(), kErrorAlert);
    EXPECT_EQ(page->step(), 0);
  }
  EXPECT_EQ(pax->frames().size(), 3);
  EXPECT_TRUE(logged("Credit card payment retry 1"));
  EXPECT_TRUE(logged("Credit card payment retry 2"));
  EXPECT_TRUE(logged("Credit card payment exceed retry limit"));
  for (const QString& line : logLines()) EXPECT_FALSE(line.contains("JANE DOE")) << line.toStdString();
}

TEST_F(SecondaryScreenCreditCardPageTest, CancelAsksThePosTerminalToCancelAndThePageStays) {
  open(data());
  press("SecondaryScreenCreditCardCancel");
  ASSERT_TRUE(pumpUntil([&] { return notifications().size() == 1; }));
  EXPECT_EQ(notifications()[0].json()["notificationType"], "REQUEST_TO_CANCEL_CURRENT_PAYMENT");
  EXPECT_EQ(notifications()[0].json()["posIDs"], Json::array({"pos-front"}));
  EXPECT_EQ(page->step(), 0);
  EXPECT_TRUE(pax->requests().isEmpty());
}

// No terminal: the sale is recorded as an offline payment of the order's total and the tip.
TEST_F(SecondaryScreenCreditCardPageTest, OfflinePaymentReachesNoTerminal) {
  server->reply("POST", Service::kCreditCardPath, FakeReply::json(Json::object()));
  SecondaryScreenPaymentData d = data(false);
  d.terminalType = QStringLiteral("none");
  open(d);
  press("SecondaryScreenCreditCardNoTip");
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 2; }));
  EXPECT_TRUE(pax->requests().isEmpty());
  ASSERT_EQ(recordings().size(), 1);
  const Json body = recordings()[0].json();
  EXPECT_EQ(body["cardType"], "Offline Payment");
  EXPECT_EQ(body["totalAmount"], 21.0);
  EXPECT_EQ(body["tipAmount"], 0.0);
}

// The recording fails on the signature step: the page stays with the pad as drawn, and
// "Done" records again.
TEST_F(SecondaryScreenCreditCardPageTest, SignatureStepStaysUntilTheRecordingGoesThrough) {
  server->reply("POST", Service::kCreditCardPath, FakeReply::text("busy", 500));
  pax->reply(paxReply("000000", "OK"));
  SecondaryScreenPaymentData d = data(true);
  open(d);
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 1; }));
  pump(1200);
  sign();
  press("SecondaryScreenSignatureDone");
  pump(Page::kDoneDebounceMs);
  ASSERT_TRUE(pumpUntil([&] { return recordings().size() == 2; }));
  pump(200);
  EXPECT_EQ(page->step(), 1);
  EXPECT_FALSE(page->signaturePad()->isEmpty());

  // A new route message keeps the state.
  d.terminalName = QStringLiteral("Front 2");
  page->setData(d);
  pump(20);
  EXPECT_EQ(page->step(), 1);
  EXPECT_FALSE(page->signaturePad()->isEmpty());

  server->clearScripts();
  for (const char* path : {"/api/log/info", "/api/log/error", "/v2/notification"})
    server->reply("POST", path, FakeReply::json(Json::object()));
  server->reply("GET", Service::kHeldTransactionsPath, FakeReply::json(Json::array()));
  server->reply("POST", Service::kCreditCardPath, FakeReply::json(Json::object()));
  press("SecondaryScreenSignatureDone");
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 2; }));
  EXPECT_EQ(recordings().size(), 3);
  EXPECT_EQ(recordings()[2].json()["posName"], "Front 2");
  EXPECT_EQ(pax->frames().size(), 1);
}

// The display keeps the terminal's card journal: the sale's intent is there while the terminal
// is asked, and the approval the moment it answers. The display goes at the signature step (its
// process killed, the approval recorded nowhere yet); the main window, started again on the same
// journal, records the approval exactly once and the order is free of it. No sale of the order
// starts on the display while the approval waits.
TEST_F(SecondaryScreenCreditCardPageTest, AnApprovalOfADisplayThatWentIsRecordedOnceFromTheJournal) {
  const SecondaryScreenPaymentData d = data(true);
  const QString orderId = d.order->id;
  QList<int> inFlightAtAsk;
  pax->server().handle([&](const FakeRequest&) {
    inFlightAtAsk.append(int(CardApprovalJournal().inFlightFor(orderId).size()));
    return FakePaxTerminal::answer(paxReply("000000", "OK"));
  });
  open(d);
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return page->step() == 1; }));
  EXPECT_EQ(inFlightAtAsk, QList<int>{1}) << "the intent is on disk before the terminal is asked";
  ASSERT_TRUE(pumpUntil([] { return CardApprovalJournal::workerIdle(); }));
  ASSERT_EQ(CardApprovalJournal().pending().size(), 1) << "journaled at the terminal's answer";
  EXPECT_TRUE(CardApprovalJournal().open().isEmpty());
  EXPECT_TRUE(recordings().isEmpty());

  // The display goes before its signature is taken.
  delete page.data();
  pump(50);

  // A display opened again on the order charges nothing while the approval waits.
  open(data(false));
  press("SecondaryScreenCreditCardPay");
  ASSERT_TRUE(pumpUntil([&] { return topRoute() == kErrorAlert; }));
  EXPECT_EQ(alertText(), i18n(TenderGate::kMoneyInFlightKey));
  EXPECT_EQ(pax->frames().size(), 1) << "no second charge";
  delete page.data();
  pump(50);

  // The main window started again, on the same journal and the order it holds.
  Json paid = FakeStoreServer::newOrder(orderId);
  paid["orderStatus"] = "paid";
  server->reply("POST", Service::kCreditCardPath, FakeReply::json(paid));
  auto host = std::make_shared<ApiPaymentOrderHost>();
  host->setCurrentOrder(d.order);
  PaymentService mainWindow(host, nullptr, CardApprovalJournal());
  EXPECT_EQ(runTask(mainWindow.sendUnrecordedApprovals()), 1);
  EXPECT_EQ(runTask(mainWindow.sendUnrecordedApprovals()), 0) << "recorded once";
  ASSERT_EQ(recordings().size(), 1);
  EXPECT_EQ(recordings()[0].json()["authCode"], "AUTH42");
  EXPECT_EQ(recordings()[0].json()["invoiceId"], orderId.toStdString());
  ASSERT_TRUE(pumpUntil([] { return CardApprovalJournal::workerIdle(); }));
  EXPECT_TRUE(CardApprovalJournal().inFlightFor(orderId).isEmpty()) << "the order is free of it";
}

}  // namespace
