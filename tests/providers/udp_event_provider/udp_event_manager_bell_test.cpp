// The store events' bell and sounds: the continuous bell, the QR sound, silence settings, playback
// errors, loading and stopping.
#include "providers/udp_event_provider/udp_event_manager_test_support.h"

TEST_F(UdpEventManagerTest, ContinuousBellRunsUntilTheStopEventOnlyWhereTheModeIsPos) {
  setNotification(true, 3, true);
  FlavorUtils::setFlavorForTesting(QStringLiteral("kiosk_prod"));
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(9000);
  UdpEventManager::handleFrame(fx::kStopSound);  // not a "pos" build: ignored
  clock.advance(11000);
  EXPECT_EQ(bell->plays.size(), 11);
  EXPECT_GT(UdpEventManager::ooPlaysLeft(), 0);

  FlavorUtils::setFlavorForTesting(QStringLiteral("pos_prod"));
  UdpEventManager::handleFrame(fx::kStopSound);
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays.size(), 11);
  EXPECT_EQ(UdpEventManager::ooPlaysLeft(), 0);
}

TEST_F(UdpEventManagerTest, TheQrSoundPlaysItsCountAndHasNoStop) {
  UdpEventManager::handleFrame(fx::kQrOrder);
  UdpEventManager::handleFrame(fx::kStopSound);
  clock.advance(60 * 1000);
  EXPECT_EQ(qr->plays, (QList<qint64>{0, 2000, 4000}));
  EXPECT_TRUE(bell->plays.isEmpty());
}

TEST_F(UdpEventManagerTest, NothingPlaysWhileNotificationSoundIsOffOrNoSettingIsStored) {
  listenEverywhere();
  setNotification(false, 3, true);
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  UdpEventManager::handleFrame(fx::kQrOrder);
  EXPECT_TRUE(LocalStorage::setPosTerminalSetting(std::nullopt));
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  EXPECT_TRUE(bell->plays.isEmpty());
  EXPECT_TRUE(qr->plays.isEmpty());
  EXPECT_EQ(calls, (QList<QString>{"notification", "online-order", "notification", "notification", "online-order"}));
}

TEST_F(UdpEventManagerTest, APlaybackErrorEndsTheLoopAndASoundOfNoLengthWaitsOneSecond) {
  bell->error = QStringLiteral("no decoder");
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays.size(), 1);

  qr->durationMs = 0;
  UdpEventManager::handleFrame(fx::kQrOrder);
  clock.advance(60 * 1000);
  EXPECT_EQ(qr->plays, (QList<qint64>{60000, 61000, 62000}));
}

TEST_F(UdpEventManagerTest, InitAudioLoadsTheBellThenTheQrSound) {
  UdpEventManager::resetForTesting();
  QCoro::waitFor(UdpEventManager::initAudio());
  ASSERT_EQ(bell->loads.size(), 1);
  ASSERT_EQ(qr->loads.size(), 1);
  EXPECT_TRUE(bell->loads[0].endsWith("assets/sounds/oo_sound_bells.mp3"));
  EXPECT_TRUE(qr->loads[0].endsWith("assets/sounds/qr_sound.mp3"));

  bell->loadSucceeds = false;
  bool failed = false;
  auto attempt = []() -> QCoro::Task<bool> {
    try {
      co_await UdpEventManager::initAudio();
    } catch (const std::runtime_error&) {
      co_return true;
    }
    co_return false;
  };
  failed = QCoro::waitFor(attempt());
  EXPECT_TRUE(failed);
}

TEST_F(UdpEventManagerTest, StopSendsTheStopNotificationToTheStoreServerAndSilencesTheBell) {
  setNotification(true, 3, true);
  QTemporaryDir data;
  ASSERT_TRUE(data.isValid());
  store_server_test::LocalServer server(data.path());
  ASSERT_TRUE(LocalStorage::setServerIp(server.host()));
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(500);
  UdpEventManager::stopOONotificationSound();
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays.size(), 1);
  ASSERT_TRUE(server.waitForRequests("POST", "/v2/notification", 1, 15000));
  const store_server::HttpCall request = server.requests("POST", "/v2/notification").first();
  EXPECT_EQ(request.port, 5000);
  EXPECT_EQ(Json::parse(request.body.toStdString()), Json::parse(R"({"title":"STOP_NOTIFICATION_SOUND","description":null,"playSound":false,
      "orderId":null,"posIDs":null,"notificationType":"STOP_NOTIFICATION_SOUND"})"));
  // The store takes it, for every terminal (it names none), as a stop of the sound.
  ASSERT_TRUE(waitFor([&] {
    for (const Json& n : server.call("GET", "/v2/notification?is_read=false", QByteArray(), QStringLiteral("pos-B")).json())
      if (n.value("notificationType", "") == "STOP_NOTIFICATION_SOUND") return true;
    return false;
  }, 15000)) << "the store kept no stop of the sound";
}

TEST_F(UdpEventManagerTest, AFailedStopRequestStillSilencesTheBell) {
  EXPECT_TRUE(SpUtil::putString("serverIp", "192.168.1.888"));
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  UdpEventManager::stopOONotificationSound();
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays.size(), 1);
}
