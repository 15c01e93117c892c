// The QR-code payment page by taps on the program's clock: it shows the total with the tip,
// keeps the scanner's typing to itself, and asks the fake store server whether the order was
// paid, one question at a time and never after the page has gone; paid goes to the receipt
// choice, a failed question is said and asked again, and no payment in time sends the guest back
// to the tip page.
#include "ui/front_ends/kiosk/pages/qr_code_payment_page/kiosk_qr_code_payment_page.h"

#include <QLabel>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "utils/async/fake_clock.h"

namespace {

using kiosk::KioskQRCodePaymentPage;

class KioskQRCodePaymentPageTest : public KioskStoreTest {
 protected:
  static constexpr const char* kOrderPath = "/api/order/o-qr";

  Json openOrder() const {
    Json order = FakeStoreServer::newOrder("o-qr");
    order["orderType"] = "to go";
    order["subtotalAmount"] = 20.0;
    order["tipsAmount"] = 3.0;
    order["totalAmount"] = 23.0;
    order["balanceAmount"] = 23.0;
    order["sequenceNumber"] = 41;
    return order;
  }
  // The tip page (its tip already set on the order) and the QR page over it.
  void openQrPage() {
    serveStore(false, false, Json::array(), Json{{"acceptCitconPmt", true}});
    openAtHome({1080, 1920});
    server->putOrder(openOrder());
    server->lock(LocalStorage::deviceId(), "o-qr");
    OrderService::read()->setState(Order::fromJson(openOrder()));
    kiosk::KioskTipInputRouteArgs tips;
    tips.type = "qrcode";
    nav()->pushRoute(RouteSettings::of(QStringLiteral("KioskTipInputRoute"), QString(), tips));
    ASSERT_TRUE(waitForPath("/tips"));
    nav()->pushRoute(RouteSettings::named(QStringLiteral("/qrcodePay")));
    ASSERT_TRUE(waitForPath("/qrcodePay"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskQRCodePaymentPageTitle") != nullptr; }));
  }
  KioskQRCodePaymentPage* qrPage() const {
    for (Route* route : nav()->stack())
      if (auto* page = qobject_cast<KioskQRCodePaymentPage*>(route->widget())) return page;
    return nullptr;
  }
  qsizetype polls() const { return server->requests("GET", kOrderPath).size(); }
  // One round: the clock reaches the next question, and its answer is waited for.
  void nextPoll(FakeClock& clock) {
    const qsizetype before = polls();
    ASSERT_TRUE(waitFor([&] { return clock.hasTimerDueIn(KioskQRCodePaymentPage::kPollMs) || !qrPage() || !qrPage()->polling(); }));
    clock.advance(KioskQRCodePaymentPage::kPollMs);
    ASSERT_TRUE(waitFor([&] { return polls() > before; }));
    ASSERT_TRUE(waitFor([&] { return !qrPage() || !qrPage()->polling(); }));
    settle(50);
  }
  QString statusText() const {
    auto* label = shown<QLabel>("KioskQRCodePaymentPageStatus");
    return label ? label->text() : QString();
  }
};

TEST_F(KioskQRCodePaymentPageTest, APaymentThatArrivesLeadsToTheReceiptChoice) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  openQrPage();
  const QList<kiosk::TopTotalView*> totals = window->findChildren<kiosk::TopTotalView*>();
  bool withTip = false;
  for (auto* view : totals)
    if (view->isVisible() && view->text().contains("23.00")) withTip = true;
  EXPECT_TRUE(withTip) << "the total includes the tip set on the tip page";
  screenshot(window.get(), "kiosk_qr_payment");
  EXPECT_EQ(polls(), 0) << "nothing is asked before the first wait";
  nextPoll(clock);
  EXPECT_EQ(path(), "/qrcodePay") << "still open: the page waits";
  EXPECT_TRUE(server->requests("GET", "/api/order/lock/o-qr").isEmpty()) << "the checks do not lock";
  Json paid = openOrder();
  paid["orderStatus"] = "paid";
  paid["paidAmount"] = 23.0;
  paid["balanceAmount"] = 0.0;
  server->putOrder(paid);
  nextPoll(clock);
  ASSERT_TRUE(waitForPath("/receipt"));
  EXPECT_EQ(qrPage()->outcome(), KioskQRCodePaymentPage::Outcome::paid);
  const qsizetype asked = polls();
  clock.advance(KioskQRCodePaymentPage::kPollMs * 3);
  settle(200);
  EXPECT_EQ(polls(), asked) << "no question after the payment";
}

TEST_F(KioskQRCodePaymentPageTest, AQuestionNeverOverlapsTheOneBeforeAndStopsWhenThePageGoes) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  openQrPage();
  // The store answers slowly; the clock runs on meanwhile.
  server->reply("GET", kOrderPath, FakeReply::json(openOrder()).after(600));
  clock.advance(KioskQRCodePaymentPage::kPollMs);
  ASSERT_TRUE(waitFor([&] { return polls() == 1; }));
  for (int i = 0; i < 4; ++i) clock.advance(KioskQRCodePaymentPage::kPollMs);  // within the request's deadline
  EXPECT_EQ(polls(), 1) << "one question at a time";
  ASSERT_TRUE(waitFor([&] { return !qrPage()->polling(); }));
  nextPoll(clock);
  EXPECT_EQ(polls(), 2);
  // Back to the tip page as the guest left it: the questions end with the page.
  tapShown("KioskQRCodePaymentPageBack");
  ASSERT_TRUE(waitForPath("/tips"));
  settle(100);
  const qsizetype asked = polls();
  for (int i = 0; i < 4; ++i) clock.advance(KioskQRCodePaymentPage::kPollMs);
  settle(300);
  EXPECT_EQ(polls(), asked);
  EXPECT_EQ(OrderService::read()->state()->tipsAmount, 3.0) << "the tip set stays on the order";
}

TEST_F(KioskQRCodePaymentPageTest, AFailedQuestionIsSaidAndAskedAgain) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  openQrPage();
  EXPECT_EQ(statusText(), i18n(QStringLiteral("kiosk.qrCodePay.waiting")));
  server->reply("GET", kOrderPath, FakeReply::text("store busy", 500));
  nextPoll(clock);
  EXPECT_TRUE(qrPage()->checkFailed());
  EXPECT_EQ(statusText(), i18n(QStringLiteral("kiosk.qrCodePay.checkFailed")));
  EXPECT_EQ(path(), "/qrcodePay");
  nextPoll(clock);
  EXPECT_EQ(polls(), 2) << "asked again after a failure";
  Json paid = openOrder();
  paid["orderStatus"] = "paid";
  server->reply("GET", kOrderPath, FakeReply::json(paid));
  nextPoll(clock);
  ASSERT_TRUE(waitForPath("/receipt"));
}

TEST_F(KioskQRCodePaymentPageTest, NoPaymentInTimeSendsTheGuestBackToPayAnotherWay) {
  FakeClock clock;
  ScopedClock installedClock(clock);
  openQrPage();
  const int rounds = int(KioskQRCodePaymentPage::kWaitMs / KioskQRCodePaymentPage::kPollMs);
  for (int i = 0; i < rounds; ++i) {
    nextPoll(clock);
    if (exclusiveDialog()) break;
  }
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskQRCodePaymentExpiredOk") != nullptr; }));
  EXPECT_EQ(qrPage()->outcome(), KioskQRCodePaymentPage::Outcome::expired);
  EXPECT_EQ(polls(), rounds);
  screenshot(window.get(), "kiosk_qr_payment_expired");
  tapShown("KioskQRCodePaymentExpiredOk");
  ASSERT_TRUE(waitForPath("/tips"));
  EXPECT_EQ(server->order("o-qr")->at("orderStatus"), "open") << "the order is left for another way to pay";
}

TEST_F(KioskQRCodePaymentPageTest, ScannerTypingStaysHiddenAndTheHelpClosesByATap) {
  // On the program's clock, held still: no question to the store (whose answer builds the page
  // again) falls between the two pictures compared below, however slow the machine. The
  // scanner's input has the focus as soon as the page is open, not only after a first answer.
  FakeClock clock;
  ScopedClock installedClock(clock);
  openQrPage();
  KioskQRCodePaymentPage* page = qrPage();
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == page->scanInput(); }));
  settle(100);
  EXPECT_FALSE(page->scanInput()->testAttribute(Qt::WA_InputMethodEnabled)) << "no on-screen keyboard";
  const QImage before = window->grab().toImage();
  QTest::keyClicks(QApplication::focusWidget(), "WALLET-CODE-1234567890");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle(100);
  EXPECT_EQ(page->scanInput()->text(), "WALLET-CODE-1234567890") << "the scanner's text lands in the hidden input";
  EXPECT_EQ(window->grab().toImage(), before) << "and nothing on screen changes";
  EXPECT_FALSE(page->scanInput()->isVisible() && page->rect().intersects(page->scanInput()->geometry()));
  for (const FakeRequest& r : server->requests()) EXPECT_FALSE(requestText(r).contains("WALLET-CODE")) << "never sent";

  tapShown("KioskQRCodePaymentPageHelp");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskQRCodePaymentHelpClose") != nullptr; }));
  EXPECT_EQ(shown<QWidget>("KioskQRCodePaymentHelpClose")->width(), 800);
  // The barrier does not close it; a tap on the picture does.
  QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(5, 5));
  settle(100);
  EXPECT_NE(shown<QWidget>("KioskQRCodePaymentHelpClose"), nullptr);
  tapShown("KioskQRCodePaymentHelpClose");
  ASSERT_TRUE(waitFor([&] { return exclusiveDialog() == nullptr; }));
  EXPECT_EQ(path(), "/qrcodePay");
}

}  // namespace
