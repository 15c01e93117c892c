// The QR-code payment page by taps on the program's clock: it shows the total with the tip,
// keeps the scanner's typing to itself, and asks the local store server whether the order was
// paid, one question at a time and never after the page has gone; paid goes to the receipt
// choice, a failed question is said and asked again, and no payment in time sends the guest back
// to the tip page.
#include "ui/front_ends/kiosk/pages/qr_code_payment_page/kiosk_qr_code_payment_page.h"

#include <QPainter>
#include <QLabel>

#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/front_ends/kiosk/kiosk_store_fixture.h"
#include "ui/front_ends/kiosk/widgets/kiosk_banners.h"
#include "utils/async/fake_clock.h"

namespace {

using kiosk::KioskQRCodePaymentPage;

class KioskQRCodePaymentPageTest : public KioskStoreTest {
 protected:
  // The tip page (its tip of 3.00 already set on the order at the store) and the QR page over
  // it, on a to-go order the kiosk made at the local store server: Dan Dan Noodles and a Cucumber
  // Salad, 20.00 with 1.78 tax, 24.78 with the tip.
  void openQrPage() {
    serveStore(false, false, Json::array(), Json{{"acceptCitconPmt", true}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    openAtHome({1080, 1920});
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    const store_server_test::Answer tipped = local->call("POST", "/api/order/tips?tips=3", QByteArray(), LocalStorage::deviceId());
    ASSERT_EQ(tipped.status, 200) << tipped.text().toStdString();
    OrderService::read()->setState(Order::fromJson(tipped.json()));
    kiosk::KioskTipInputRouteArgs tips;
    tips.type = "qrcode";
    nav()->pushRoute(RouteSettings::of(QStringLiteral("KioskTipInputRoute"), QString(), tips));
    ASSERT_TRUE(waitForPath("/tips"));
    nav()->pushRoute(RouteSettings::named(QStringLiteral("/qrcodePay")));
    ASSERT_TRUE(waitForPath("/qrcodePay"));
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskQRCodePaymentPageTitle") != nullptr; }));
    local->faults().clearRequests();
  }
  QString orderPath() const { return QStringLiteral("/api/order/") + orderId; }
  // The guest's wallet pays: its payment reaches the store's order (as a tender of its own).
  void walletPays() {
    const store_server_test::Answer paid = local->call(
        "POST", "/v2/payment/third-party-account", Json{{"accountName", "Citcon"}, {"paidAmount", 24.78}}, LocalStorage::deviceId());
    ASSERT_EQ(paid.status, 200) << paid.text().toStdString();
    ASSERT_EQ(keptText("orderStatus"), "paid");
  }
  KioskQRCodePaymentPage* qrPage() const {
    for (Route* route : nav()->stack())
      if (auto* page = qobject_cast<KioskQRCodePaymentPage*>(route->widget())) return page;
    return nullptr;
  }
  qsizetype polls() const { return local->requests("GET", orderPath()).size(); }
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
    if (view->isVisible() && view->text().contains("24.78")) withTip = true;
  EXPECT_TRUE(withTip) << "the total includes the tip set on the tip page";
  screenshot(window.get(), "kiosk_qr_payment");
  EXPECT_EQ(polls(), 0) << "nothing is asked before the first wait";
  nextPoll(clock);
  EXPECT_EQ(path(), "/qrcodePay") << "still open: the page waits";
  EXPECT_TRUE(local->requests("GET", "/api/order/lock/*").isEmpty()) << "the checks do not lock";
  ASSERT_NO_FATAL_FAILURE(walletPays());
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
  local->faults().delayNext("GET", orderPath(), 600);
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
  local->faults().refuseNext("GET", orderPath(), 500, QStringLiteral("store busy"));
  nextPoll(clock);
  EXPECT_TRUE(qrPage()->checkFailed());
  EXPECT_EQ(statusText(), i18n(QStringLiteral("kiosk.qrCodePay.checkFailed")));
  EXPECT_EQ(path(), "/qrcodePay");
  nextPoll(clock);
  EXPECT_EQ(polls(), 2) << "asked again after a failure";
  ASSERT_NO_FATAL_FAILURE(walletPays());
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
  EXPECT_EQ(keptText("orderStatus"), "open") << "the order is left for another way to pay";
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
  // The moving picture changes on its own: the pictures compared leave its place out.
  const auto still = [&] {
    QImage shot = window->grab().toImage();
    if (auto* moving = shown<QWidget>("KioskQRCodePaymentPageAnimation")) {
      QPainter painter(&shot);
      painter.fillRect(QRect(moving->mapTo(window.get(), QPoint(0, 0)), moving->size()), Qt::black);
    }
    return shot;
  };
  const QImage before = still();
  QTest::keyClicks(QApplication::focusWidget(), "WALLET-CODE-1234567890");
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
  settle(100);
  EXPECT_EQ(page->scanInput()->text(), "WALLET-CODE-1234567890") << "the scanner's text lands in the hidden input";
  EXPECT_EQ(still(), before) << "and nothing on screen changes";
  EXPECT_FALSE(page->scanInput()->isVisible() && page->rect().intersects(page->scanInput()->geometry()));
  for (const store_server::HttpCall& r : local->faults().requests()) {
    QString sent = r.path + QString::fromUtf8(r.body);
    for (const auto& [key, value] : r.query) sent += key + value.value_or(QString());
    EXPECT_FALSE(sent.contains("WALLET-CODE")) << "never sent";
  }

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
