// The card page's cancel on the MagTek reader, against the local bridge on its fixed port, the
// reader's device channel and the local store server: the reader is asked to cancel 4 seconds
// after the tap, only while that attempt still runs; an attempt that ended before (the reader
// declined it) takes its cancel with it, so a try-again within those seconds is never cancelled.
#include "ui/front_ends/kiosk/pages/credit_card_page/kiosk_credit_card_page.h"

#include "platform/fake_device_channel.h"
#include "support/fake_magtek_bridge.h"
#include "ui/front_ends/kiosk/kiosk_card_fixture.h"
#include "ui/front_ends/kiosk/kiosk_routes.h"
#include "ui/runtime/guarded_action.h"

namespace {

FakeReply readerDeclinesAfter(int afterMs) {
  return FakeReply::json({{"isSuccess", false}, {"message", "Card Declined"}}).after(afterMs);
}

// Named with the prefix that gives these tests the lock of the bridge's fixed port.
class MagtekBridgePortKioskCardCancelTest : public KioskCardTest {
 protected:
  void SetUp() override {
    KioskCardTest::SetUp();
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, false));
    bridge = std::make_unique<FakeMagtekBridge>();
    channel = std::make_shared<FakeDeviceChannel>(QStringLiteral("magtek"));
    channel->answer = [](const FakeDeviceChannel::Call& call) -> Json {
      if (call.method == "connect") return true;
      return nullptr;
    };
    DeviceChannel::install(channel);
    PosTerminalSetting setting = PosTerminalSettings::getPosTerminalSetting();
    setting.paymentSetting.terminalType = QStringLiteral("magtek");
    ASSERT_TRUE(LocalStorage::setPosTerminalSetting(setting));
    ASSERT_TRUE(LocalStorage::setMagtekDevice(Json{{"name", "Reader A"}, {"macAddress", "00:11"}}));
  }
  void TearDown() override {
    ASSERT_TRUE(SpUtil::putBool(LocalStorage::Keys::requestSignature, true));
    KioskCardTest::TearDown();
    DeviceChannel::uninstall(QStringLiteral("magtek"));
    bridge.reset();
  }
  void openPage() {
    serveStore(false, false, Json::array(), Json{{"displayCustomerName", false}},
               Json{{"tipsSetting", Json{{"paymentAdjustmentType", 2}}}});
    ASSERT_NO_FATAL_FAILURE(serveLocally());
    ASSERT_NO_FATAL_FAILURE(openAtHome({1080, 1920}));
    ASSERT_NO_FATAL_FAILURE(makeOrder(QStringLiteral("to go"), {1022, 1004}));
    kiosk::KioskCreditCardRouteArgs args;
    args.selectedTip = 0.0;
    nav()->pushRoute(RouteSettings::of("KioskCreditCardRoute", QString(), args));
    ASSERT_TRUE(waitForPath("/cc-payment"));
  }
  kiosk::KioskCreditCardPage* cardPage() const { return page<kiosk::KioskCreditCardPage>(); }
  int cancels() const {
    int n = 0;
    for (const auto& call : channel->calls) n += call.method == QLatin1String("cancelTransaction") ? 1 : 0;
    return n;
  }
  // Runs the event loop for `ms` of real time.
  static void pumpFor(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }

  std::unique_ptr<FakeMagtekBridge> bridge;
  std::shared_ptr<FakeDeviceChannel> channel;
};

// The reader takes its time: the tap's cancel reaches it once, after the pause.
TEST_F(MagtekBridgePortKioskCardCancelTest, ACancelReachesTheReaderWhileItsAttemptRuns) {
  bridge->replyOnce("POST", "/device/pay", readerDeclinesAfter(8000));
  ASSERT_NO_FATAL_FAILURE(openPage());
  ASSERT_TRUE(bridge->waitForRequests(1, 15000));
  tapShown("KioskCreditCardPageCancel");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageCancelling") != nullptr; }));
  EXPECT_EQ(cancels(), 0) << "not before the pause";
  EXPECT_TRUE(waitFor([&] { return cancels() == 1; }, 15000));
  pumpFor(300);
  EXPECT_EQ(cancels(), 1) << "asked once";
}

// The reader declines at once after the tap; the guest tries again within the pause. The
// second attempt is not cancelled, and runs to its own end.
TEST_F(MagtekBridgePortKioskCardCancelTest, ACancelDiesWithItsAttemptAndNeverReachesTheNext) {
  bridge->replyOnce("POST", "/device/pay", readerDeclinesAfter(300));
  bridge->replyOnce("POST", "/device/pay", readerDeclinesAfter(kiosk::KioskCreditCardPage::kCancelDelayMs + 3000));
  ASSERT_NO_FATAL_FAILURE(openPage());
  ASSERT_TRUE(bridge->waitForRequests(1, 15000));
  tapShown("KioskCreditCardPageCancel");
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }, 15000));
  tapShown("KioskCreditCardPageWarningDialogOk");
  tapShown("KioskCreditCardPageTryAgain");
  ASSERT_TRUE(bridge->waitForRequests(2, 15000));
  ASSERT_TRUE(cardPage()->chargeAction()->isRunning());
  EXPECT_NE(shown<QWidget>("KioskCreditCardPageCancel"), nullptr) << "the new attempt can be cancelled in its turn";
  // Past the first tap's pause, with the second attempt still at the reader.
  pumpFor(int(kiosk::KioskCreditCardPage::kCancelDelayMs) + 500);
  EXPECT_TRUE(cardPage()->chargeAction()->isRunning());
  EXPECT_EQ(cancels(), 0) << "the first attempt's cancel never reaches the second";
  ASSERT_TRUE(waitFor([&] { return shown<QWidget>("KioskCreditCardPageWarningDialogOk") != nullptr; }, 15000));
  EXPECT_EQ(cardPage()->attemptCount(), 3) << "two declines and one try-again, no cancelled attempt among them";
  EXPECT_EQ(cancels(), 0);
}

}  // namespace
