// The kiosk's idle timer on the card page, against the fake PAX terminal and the local store
// server: the page is quiet while a sale is at the terminal (the reset waits for it and the
// guest goes on to the receipt); after a decline, or while an approved guest is asked a name,
// the guest who walked away is asked whether they are still there, and the reset voids the
// unpaid order or records the approval without a name and lets the paid order go, so that the
// next guest never finds the last guest's order on it. The sale runs on real time; the idle
// timer on the fake clock, installed once the page has opened.
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"

#include <QSignalSpy>

#include <algorithm>
#include <optional>

#include "support/fake_pax_terminal.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/runtime/guarded_action.h"
#include "utils/async/fake_clock.h"

namespace {

QByteArray idleTestDecline() { return FakePaxTerminal::frame({"0", "T01", "1.28", "100001", "DECLINE"}); }

class KioskCardPageIdleTest : public KioskCardTest {
 protected:
  void SetUp() override {
    KioskCardTest::SetUp();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, false));
  }
  void TearDown() override {
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
    KioskCardTest::TearDown();
    installed.reset();
    clock.reset();
  }
  // The card page over a to-go order of the kiosk's (Dan Dan Noodles and a Cucumber Salad,
  // 21.78, no tip); the guest's name is asked after an approval when `names`.
  void openPage(bool names) {
    serveStore(false, false, Json::array(), Json{{"displayCustomerName", names}},
               Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    local->faults().clearRequests();
    kiosk::KioskCreditCardRouteArgs args;
    args.selectedTip = 0.0;
    nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
    ASSERT_TRUE(waitForPath("/cc-payment"));
  }
  kiosk::KioskCreditCardPage* cardPage() const { return page<kiosk::KioskCreditCardPage>(); }
  // From here the kiosk's timers run on the fake clock.
  void useFakeClock() {
    clock.emplace();
    installed.emplace(*clock);
  }
  // Runs the event loop, the fake clock moving along with real time, until `condition` holds.
  // The clock goes at most five times as fast as real time: a store server slow to answer on a
  // loaded machine must not see its requests time out on the fake clock.
  bool waitAdvancing(ConditionRef condition, int ms = 20000) {
    QElapsedTimer timer;
    timer.start();
    qint64 advanced = 0;
    while (!condition() && timer.elapsed() < ms) {
      QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
      const qint64 step = std::min<qint64>(10, timer.elapsed() * 5 - advanced);
      if (step > 0) {
        clock->advance(step);
        advanced += step;
      }
    }
    return condition();
  }
  // A touch, then the idle minute without one.
  void walkAway() {
    touch();
    clock->advance(kiosk::PortraitKiosk::kIdleMs);
    QCoreApplication::processEvents();
  }
  bool promptShown() const { return shown<QWidget>("KioskIdlePrompt") != nullptr; }
  QString device() const { return LocalStorage::deviceId(); }

  std::optional<FakeClock> clock;
  std::optional<ScopedClock> installed;
};

// A guest leaves the page after a decline, or while the name is asked after an approval: the
// idle prompt comes, and its countdown ends in the reset. The unpaid order is voided; the
// approved one is recorded without a name and let go. Either way the next guest finds the start.
class KioskCardPageLeftTest : public KioskCardPageIdleTest, public ::testing::WithParamInterface<bool> {};

TEST_P(KioskCardPageLeftTest, TheResetLeavesNothingForTheNextGuestAndLosesNoApproval) {
  const bool approved = GetParam();
  if (approved) pax.replyOnce(kioskPaxApproval("2178", "0"));
  else pax.replyOnce(idleTestDecline());
  ASSERT_NO_FATAL_FAILURE(openPage(approved));
  if (approved) {
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskSignatureInputNameDialogConfirm") != nullptr; }, 20000));
    EXPECT_EQ(cardPage()->idleStep(), kiosk::KioskCreditCardPage::IdleStep::recordWithoutName);
    EXPECT_TRUE(cardPage()->isProcessing());
    EXPECT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageProgress") != nullptr; }))
        << "the approval is not recorded yet: the progress stays";
  } else {
    ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }, 20000));
    ASSERT_TRUE(waitFor([&] { return !cardPage()->chargeAction()->isRunning(); }, 15000));
    EXPECT_EQ(cardPage()->idleStep(), kiosk::KioskCreditCardPage::IdleStep::voidUnlessPaid);
  }
  useFakeClock();
  walkAway();
  ASSERT_TRUE(promptShown()) << "the card page is quiet only while a sale is at the terminal";
  QSignalSpy reset(kiosk.data(), &kiosk::PortraitKiosk::resetDone);
  clock->advance(kiosk::PortraitKiosk::kCountdownMs);
  ASSERT_TRUE(waitAdvancing([&] { return reset.count() == 1; }));
  EXPECT_TRUE(waitAdvancing([&] { return path() == "/home"; }));
  EXPECT_EQ(shown<QWidget>("KioskCreditCardPageTryAgain"), nullptr) << "no way to pay the last guest's order";
  EXPECT_EQ(shown<QWidget>("KioskSignatureInputNameDialogConfirm"), nullptr);
  EXPECT_EQ(pax.frames().size(), 1) << "one sale";
  if (approved) {
    EXPECT_EQ(local->requests("POST", "/v2/payment/credit-card").size(), 1) << "recorded without a name";
    EXPECT_TRUE(local->requests("POST", "/api/order/customer").isEmpty());
    EXPECT_EQ(keptText("orderStatus"), "paid");
    EXPECT_TRUE(PaymentService::read()->journal().pending().isEmpty());
  } else {
    EXPECT_EQ(keptText("orderStatus"), "void");
    EXPECT_TRUE(local->requests("POST", "/v2/payment/credit-card").isEmpty());
  }
  EXPECT_TRUE(waitAdvancing([&] { return local->lockedOrderId(device()).isEmpty(); })) << "the order is let go";
}

INSTANTIATE_TEST_SUITE_P(AfterADeclineOrAtTheName, KioskCardPageLeftTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "ApprovedAndAskedForAName" : "Declined");
                         });

// The idle minute runs out while the sale is at the terminal: no prompt and no reset; the
// minute starts again, and the approval goes on to the receipt.
TEST_F(KioskCardPageIdleTest, WhileTheSaleIsAtTheTerminalTheIdleTimerWaitsForIt) {
  pax.replyOnce(FakePaxTerminal::answer(kioskPaxApproval("2178", "0")).after(3000));
  ASSERT_NO_FATAL_FAILURE(openPage(false));
  ASSERT_TRUE(pax.waitForRequests(1, 15000));
  ASSERT_TRUE(cardPage()->chargeAction()->isRunning());
  useFakeClock();
  walkAway();
  EXPECT_FALSE(promptShown());
  EXPECT_EQ(cardPage()->idleStep(), kiosk::KioskCreditCardPage::IdleStep::wait);
  EXPECT_TRUE(kiosk->idleTimerArmed()) << "looked at again a minute later";
  EXPECT_TRUE(waitAdvancing([&] { return path() == "/receipt"; }));
  EXPECT_FALSE(promptShown());
  EXPECT_EQ(keptText("orderStatus"), "paid");
}

}  // namespace
