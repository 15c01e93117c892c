#include "providers/udp_event_provider/udp_event_manager.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>

#include <memory>

#include "local_storage/local_storage.h"
#include "platform/sound_player.h"
#include "providers/udp_event_provider/store_event_cipher.h"
#include "providers/udp_event_provider/store_event_fixtures.h"
#include "support/fake_event_stream_server.h"
#include "support/fake_store_server.h"
#include "support/wait_for.h"
#include "utils/async/fake_clock.h"
#include "utils/flavor_utils.h"
#include "utils/json.h"
#include "utils/temp_store_test_base.h"

namespace fx = store_event_fixtures;

// A FakeClock that remembers where it started, so plays read as offsets.
struct StartedClock : FakeClock {
  qint64 startMs = nowMicrosUtc() / 1000;
};

namespace {

// A player that records its plays (milliseconds of fake time since the start) and reports a
// length and an error as told.
class TimedSoundPlayer : public SoundPlayer {
 public:
  struct Log {
    QList<qint64> plays;
    QList<QString> loads;
    qint64 durationMs = 2000;
    QString error;
    bool loadSucceeds = true;
  };
  TimedSoundPlayer(std::shared_ptr<Log> log, const StartedClock* clock) : _log(std::move(log)), _clock(clock) {}
  bool load(const QString& path) override {
    _log->loads.append(path);
    return _log->loadSucceeds;
  }
  void play() override { _log->plays.append(_clock->nowMicrosUtc() / 1000 - _clock->startMs); }
  void stop() override {}
  bool isPlaying() const override { return false; }
  qint64 durationMs() const override { return _log->durationMs; }
  QString errorText() const override { return _log->error; }

 private:
  std::shared_ptr<Log> _log;
  const StartedClock* _clock;
};

}  // namespace

class UdpEventManagerTest : public TempStoreTestBase {
 protected:
  void SetUp() override {
    TempStoreTestBase::SetUp();
    SpUtil::getInstance();
    EXPECT_TRUE(LocalStorage::setCompanyId(QStringLiteral("c1")));
    EXPECT_TRUE(LocalStorage::setBranchId(QStringLiteral("b1")));
    EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos-1")));
    StoreEventCipher::storeKey(fx::kKey);
    setNotification(true, 3, false);
    _clockGuard = std::make_unique<ScopedClock>(clock);
    // The first player made is the bell, the second the QR player.
    SoundPlayer::setFactory([this]() -> std::unique_ptr<SoundPlayer> {
      const bool first = !_madeBell;
      _madeBell = true;
      return std::make_unique<TimedSoundPlayer>(first ? bell : qr, &clock);
    });
    UdpEventManager::resetForTesting();
  }
  void TearDown() override {
    UdpEventManager::resetForTesting();
    SoundPlayer::setFactory({});
    FlavorUtils::setFlavorForTesting({});
    _clockGuard.reset();
    TempStoreTestBase::TearDown();
  }
  void forget() override {
    TempStoreTestBase::forget();
    LocalStorage::resetForTesting();
  }

  static void setNotification(bool sound, qint64 count, bool continuous) {
    PosTerminalSetting setting;
    setting.generalSetting.notification =
        PosTerminalGeneralSettingNotification{.notificationSound = sound, .notificationPlayCount = count,
                                              .continuousSound = continuous};
    EXPECT_TRUE(LocalStorage::setPosTerminalSetting(setting));
  }

  // Registers a recording handler on every list; each call appends "<list>" or "<list>:<arg>".
  void listenEverywhere() {
    UdpEventManager::AddUpdateOrderEventHandler([this](const QString& s) { calls.append("update-order:" + s); });
    UdpEventManager::AddAnOrderSomewhereUpdatedEventHandler(
        [this](const QString& s) { calls.append("order-saved:" + s); });
    UdpEventManager::AddSecondaryScreenEventHandler([this](const QString& s) { calls.append("secondary:" + s); });
    UdpEventManager::AddUpdateMenuItemEventHandler([this](const std::shared_ptr<MenuItem>& item) {
      calls.append("menu-item:" + QString::number(item->id.value_or(-1)));
    });
    UdpEventManager::AddReturnHomeEventHandler([this] { calls.append("return-home"); });
    UdpEventManager::addReloadDataEventHandler([this] { calls.append("reload"); });
    UdpEventManager::AddNotificationUpdateEventHandler([this] { calls.append("notification"); });
    UdpEventManager::AddUpdateOnlineOrderEventHandler([this] { calls.append("online-order"); });
    UdpEventManager::AddUpdateFloorPlanEventHandler([this] { calls.append("floor-plan"); });
    UdpEventManager::AddUpdateBarPlanEventHandler([this] { calls.append("bar-plan"); });
  }

  StartedClock clock;
  std::shared_ptr<TimedSoundPlayer::Log> bell = std::make_shared<TimedSoundPlayer::Log>();
  std::shared_ptr<TimedSoundPlayer::Log> qr = std::make_shared<TimedSoundPlayer::Log>();
  QList<QString> calls;

 private:
  std::unique_ptr<ScopedClock> _clockGuard;
  bool _madeBell = false;
};

// ---------------------------------------------------------------------------
// Dispatch
// ---------------------------------------------------------------------------

TEST_F(UdpEventManagerTest, EachUpdateTypeReachesItsHandlers) {
  listenEverywhere();
  struct Row {
    const char* name;
    QString frame;
    QList<QString> calls;
    bool bellRings;
    bool qrPlays;
  };
  const QList<Row> rows{
      {"ORDER for this terminal", fx::kOrderOpen, {"update-order:open"}, false, false},
      {"ORDER for another terminal", fx::kOrderOtherTarget, {}, false, false},
      {"ORDER without payload", fx::kOrderNoPayload, {}, false, false},
      {"ORDER of another company", fx::kOrderOtherCompany, {}, false, false},
      {"ORDER_SAVED", fx::kOrderSaved, {"order-saved:o-77"}, false, false},
      {"MENUITEM", fx::kMenuItem, {"menu-item:42"}, false, false},
      {"MENUITEM that is not an object", fx::kMenuItemNotObject, {}, false, false},
      {"ONLINE_ORDER", fx::kOnlineOrder, {"notification", "online-order"}, true, false},
      {"ONLINE_ORDER of another company", fx::kOnlineOrderOtherCompany, {}, false, false},
      {"QR_ORDER", fx::kQrOrder, {"notification"}, false, true},
      {"CUSTOM without Beep", fx::kCustomBeepAbsent, {"notification"}, false, true},
      {"CUSTOM with Beep false", fx::kCustomBeepFalse, {"notification"}, false, false},
      {"CUSTOM with Beep true", fx::kCustomBeepTrue, {"notification"}, false, true},
      {"NOTIFICATION_READ_UPDATE", fx::kNotificationRead, {"notification"}, false, false},
      {"ORIGIN_ORDER_UPDATE", fx::kOriginOrderUpdate, {"online-order"}, false, false},
      {"BARPLAN", fx::kBarPlan, {"bar-plan"}, false, false},
      {"REMOVED_FROM_ORDER for this terminal", fx::kRemovedFromOrder, {"return-home"}, false, false},
      {"REMOVED_FROM_ORDER for another", fx::kRemovedFromOtherOrder, {}, false, false},
      {"REQUEST_TO_CANCEL_CURRENT_PAYMENT", fx::kCancelPayment, {"secondary:REQUEST_TO_CANCEL_CURRENT_PAYMENT"},
       false, false},
      {"REQUEST_TO_REFETCH_ORDER", fx::kRefetchOrder, {"secondary:REQUEST_TO_REFETCH_ORDER"}, false, false},
      {"REQUEST_TO_REFETCH_ORDER for another", fx::kRefetchOtherOrder, {}, false, false},
      {"POS_RELOAD", fx::kPosReload, {"reload"}, false, false},
      {"an unknown type", fx::kUnknownType, {}, false, false},
      {"a type in other case", fx::kLowerCaseType, {}, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    calls.clear();
    bell->plays.clear();
    qr->plays.clear();
    UdpEventManager::handleFrame(row.frame);
    EXPECT_EQ(calls, row.calls);
    EXPECT_EQ(!bell->plays.isEmpty(), row.bellRings);
    EXPECT_EQ(!qr->plays.isEmpty(), row.qrPlays);
    clock.advance(10 * 60 * 1000);  // let every sound run out before the next row
  }
}

TEST_F(UdpEventManagerTest, FloorPlanHandlersRun200msAfterTheEventAndBarPlanAtOnce) {
  listenEverywhere();
  UdpEventManager::handleFrame(fx::kFloorPlan);
  UdpEventManager::handleFrame(fx::kBarPlan);
  EXPECT_EQ(calls, QList<QString>{"bar-plan"});
  clock.advance(199);
  EXPECT_EQ(calls, QList<QString>{"bar-plan"});
  clock.advance(1);
  EXPECT_EQ(calls, (QList<QString>{"bar-plan", "floor-plan"}));
}

TEST_F(UdpEventManagerTest, AFloorPlanHandlerRemovedBeforeItsDelayIsNotCalled) {
  int called = 0;
  const EventHandlerToken token = UdpEventManager::AddUpdateFloorPlanEventHandler([&] { ++called; });
  UdpEventManager::handleFrame(fx::kFloorPlan);
  UdpEventManager::RemoveUpdateFloorPlanEventHandler(token);
  clock.advance(500);
  EXPECT_EQ(called, 0);
}

TEST_F(UdpEventManagerTest, HandlersAddedOrRemovedDuringADispatchWaitForTheNextEvent) {
  QList<QString> seen;
  EventHandlerToken second;
  EventHandlerToken self;
  bool addedLate = false;
  UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) {
    seen.append("first");
    UdpEventManager::RemoveUpdateOrderEventHandler(second);  // later in the list: not called now
    if (!addedLate) {
      addedLate = true;
      UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) { seen.append("late"); });
    }
  });
  second = UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) { seen.append("second"); });
  self = UdpEventManager::AddUpdateOrderEventHandler([&](const QString&) {
    seen.append("self");
    UdpEventManager::RemoveUpdateOrderEventHandler(self);
  });
  UdpEventManager::handleFrame(fx::kOrderOpen);
  EXPECT_EQ(seen, (QList<QString>{"first", "self"}));

  seen.clear();
  UdpEventManager::handleFrame(fx::kOrderOpen);
  EXPECT_EQ(seen, (QList<QString>{"first", "late"}));
}

TEST_F(UdpEventManagerTest, TheSameCallbackTwiceRunsTwiceAndEachTokenRemovesOne) {
  int called = 0;
  const auto handler = [&] { ++called; };
  const EventHandlerToken a = UdpEventManager::addReloadDataEventHandler(handler);
  const EventHandlerToken b = UdpEventManager::addReloadDataEventHandler(handler);
  EXPECT_NE(a, b);
  UdpEventManager::handleFrame(fx::kPosReload);
  EXPECT_EQ(called, 2);
  UdpEventManager::removeReloadDataEventHandler(a);
  UdpEventManager::removeReloadDataEventHandler(a);                  // already gone: nothing
  UdpEventManager::RemoveReturnHomeEventHandler(b);                  // another list: nothing
  UdpEventManager::removeReloadDataEventHandler(EventHandlerToken{});  // names nothing
  UdpEventManager::handleFrame(fx::kPosReload);
  EXPECT_EQ(called, 3);
}

TEST_F(UdpEventManagerTest, AFailingHandlerDoesNotStopTheOthers) {
  int called = 0;
  UdpEventManager::AddNotificationUpdateEventHandler([] { throw std::runtime_error("broken page"); });
  UdpEventManager::AddNotificationUpdateEventHandler([&] { ++called; });
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kNotificationRead));
  EXPECT_EQ(called, 1);
}

// ---------------------------------------------------------------------------
// Frames that cannot be read
// ---------------------------------------------------------------------------

TEST_F(UdpEventManagerTest, UnreadableFramesAreDroppedWithoutCallingAnyone) {
  listenEverywhere();
  struct Row {
    const char* name;
    QString frame;
  };
  const QList<Row> rows{
      {"not Base64", fx::kNotBase64},
      {"shorter than a block and its vector", fx::kTooShort},
      {"not a whole number of blocks", fx::kNotBlocks},
      {"enciphered under another key", fx::kWrongKey},
      {"not JSON", fx::kNotJson},
      {"a JSON array", fx::kJsonArray},
      {"no UpdateType", fx::kMissingUpdateType},
      {"Targets not a list", fx::kTargetsNotList},
      {"payload not Base64", fx::kPayloadNotBase64},
      {"payload not zlib", fx::kPayloadNotZlib},
      {"payload raw deflate", fx::kPayloadRawDeflate},
      {"payload truncated", fx::kPayloadTruncated},
      {"empty", QString()},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_FALSE(UdpEventManager::handleFrame(row.frame));
  }
  EXPECT_TRUE(calls.isEmpty()) << calls.join(", ").toStdString();
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kOrderOpen));
  EXPECT_EQ(calls, QList<QString>{"update-order:open"});
}

TEST_F(UdpEventManagerTest, WithoutAValidKeyNothingIsDeciphered) {
  listenEverywhere();
  for (const QString& key : {QString(), QStringLiteral("AAEC"), fx::kKey.left(43) + "!"}) {
    SCOPED_TRACE(key.toStdString());
    StoreEventCipher::storeKey(key);
    EXPECT_FALSE(UdpEventManager::handleFrame(fx::kOrderOpen));
  }
  EXPECT_TRUE(calls.isEmpty());
  StoreEventCipher::storeKey(fx::kKey);
  EXPECT_TRUE(UdpEventManager::handleFrame(fx::kOrderOpen));
}

TEST_F(UdpEventManagerTest, DecodedEventCarriesTheInflatedPayloadAndTimestamp) {
  const auto decoded = UdpEventManager::decodeFrame(fx::kOrderSaved);
  ASSERT_TRUE(decoded);
  EXPECT_EQ(decoded->message.updateType, "ORDER_SAVED");
  EXPECT_EQ(decoded->payload, "o-77");
  ASSERT_TRUE(decoded->message.timestamp);
  EXPECT_EQ(decoded->message.timestamp->toIso(), "2024-05-01T12:00:00.000Z");
  const auto menu = UdpEventManager::decodeFrame(fx::kMenuItem);
  ASSERT_TRUE(menu);
  EXPECT_EQ(menu->payload, fx::kMenuItemJson);
}

// ---------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------

TEST_F(UdpEventManagerTest, TheBellRingsThePlayCountOnceEachLength) {
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays, (QList<qint64>{0, 2000, 4000}));
  EXPECT_EQ(UdpEventManager::ooPlaysLeft(), 0);
}

TEST_F(UdpEventManagerTest, ASecondOnlineOrderDuringTheBellResetsTheCountWithoutASecondLoop) {
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(3000);  // the second play is under way
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  // The play under way is the first of the new count.
  EXPECT_EQ(bell->plays, (QList<qint64>{0, 2000, 4000, 6000}));
}

TEST_F(UdpEventManagerTest, AnOnlineOrderAfterAStopDuringThePlayStartsNoSecondLoop) {
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(500);
  UdpEventManager::handleFrame(fx::kStopSound);  // the bell stops after this play
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(60 * 1000);
  // The one loop goes on with the new count, the play under way being its first.
  EXPECT_EQ(bell->plays, (QList<qint64>{0, 2000, 4000}));
}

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
  FakeStoreServer server;
  server.storeAsServerIp();
  server.reply("POST", "/v2/notification", FakeReply::json(Json::object()));
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  clock.advance(500);
  UdpEventManager::stopOONotificationSound();
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays.size(), 1);
  ASSERT_TRUE(server.waitForRequests("POST", "/v2/notification"));
  const FakeRequest request = server.requests("POST", "/v2/notification").first();
  EXPECT_EQ(request.port, 5000);
  EXPECT_EQ(request.json(), Json::parse(R"({"title":"STOP_NOTIFICATION_SOUND","description":null,"playSound":false,
      "orderId":null,"posIDs":null,"notificationType":"STOP_NOTIFICATION_SOUND"})"));
}

TEST_F(UdpEventManagerTest, AFailedStopRequestStillSilencesTheBell) {
  EXPECT_TRUE(SpUtil::putString("serverIp", "192.168.1.888"));
  UdpEventManager::handleFrame(fx::kOnlineOrder);
  UdpEventManager::stopOONotificationSound();
  clock.advance(60 * 1000);
  EXPECT_EQ(bell->plays.size(), 1);
}

// ---------------------------------------------------------------------------
// The connection
// ---------------------------------------------------------------------------

class UdpEventStreamTest : public UdpEventManagerTest {
 protected:
  void SetUp() override {
    UdpEventManagerTest::SetUp();
    stream = std::make_unique<FakeEventStreamServer>();
    stream->storeAsServerIp();
  }
  void TearDown() override {
    UdpEventManager::resetForTesting();
    stream.reset();
    UdpEventManagerTest::TearDown();
  }
  void connectNow() {
    QCoro::waitFor(UdpEventManager::startWebSocket());
    ASSERT_TRUE(UdpEventManager::isConnected());
    ASSERT_TRUE(stream->waitForAccepted(1));
  }

  std::unique_ptr<FakeEventStreamServer> stream;
};

TEST_F(UdpEventStreamTest, ConnectsToTheDevicesPathAndHandsOnFramesAfterBrokenOnes) {
  listenEverywhere();
  connectNow();
  EXPECT_EQ(stream->paths(), QList<QString>{"/ws/pos-1"});
  EXPECT_EQ(UdpEventManager::reconnectDelaySeconds(), 1);

  stream->sendBinary(QByteArray::fromBase64(fx::kOrderOpen.toLatin1()));
  for (const QString& broken : {fx::kNotBase64, fx::kTooShort, fx::kWrongKey, fx::kNotJson, fx::kPayloadNotZlib,
                                fx::kMenuItemNotObject})
    stream->sendText(broken);
  stream->sendText(fx::kOrderOpen);
  ASSERT_TRUE(waitFor([&] { return !calls.isEmpty(); }));
  EXPECT_EQ(calls, QList<QString>{"update-order:open"});
  EXPECT_TRUE(UdpEventManager::isConnected());
  EXPECT_EQ(stream->acceptedCount(), 1);
}

TEST_F(UdpEventStreamTest, AStartWhileConnectedOrConnectingOpensNothingMore) {
  auto first = UdpEventManager::startWebSocket();
  auto second = UdpEventManager::startWebSocket();  // the flag is set: nothing
  QCoro::waitFor(std::move(first));
  QCoro::waitFor(std::move(second));
  QCoro::waitFor(UdpEventManager::startWebSocket());
  ASSERT_TRUE(stream->waitForAccepted(1));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(stream->acceptedCount(), 1);
}

TEST_F(UdpEventStreamTest, TheDeviceIdIsOneEncodedPathSegment) {
  EXPECT_TRUE(LocalStorage::setDeviceId(QStringLiteral("pos 1/a?b")));
  connectNow();
  EXPECT_EQ(stream->paths(), QList<QString>{"/ws/pos%201%2Fa%3Fb"});
}

TEST_F(UdpEventStreamTest, NoConnectionInDemoModeOrBeforeABranchIsChosen) {
  struct Row {
    const char* name;
    std::function<void()> arrange;
  };
  const QList<Row> rows{
      {"demo mode", [] { EXPECT_TRUE(LocalStorage::setIsDemoMode(true)); }},
      {"no branch", [] { EXPECT_TRUE(LocalStorage::setBranchId(QString())); }},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_TRUE(LocalStorage::setIsDemoMode(false));
    EXPECT_TRUE(LocalStorage::setBranchId(QStringLiteral("b1")));
    row.arrange();
    QCoro::waitFor(UdpEventManager::startWebSocket());
    EXPECT_FALSE(UdpEventManager::isConnecting());
    EXPECT_FALSE(UdpEventManager::isReconnectPending());
  }
  waitFor([] { return false; }, 200);
  EXPECT_EQ(stream->acceptedCount(), 0);
}

TEST_F(UdpEventStreamTest, ALostConnectionIsRetriedAfter1To64SecondsOneAttemptAtATime) {
  connectNow();
  stream->setListening(false);
  stream->dropAll();
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isReconnectPending(); }));
  EXPECT_FALSE(UdpEventManager::isConnecting());

  const QList<qint64> waits{1, 2, 4, 8, 16, 32, 64, 64, 64};
  for (int i = 0; i < int(waits.size()); ++i) {
    SCOPED_TRACE(QStringLiteral("attempt %1 after %2 s").arg(i + 1).arg(waits[i]).toStdString());
    clock.advance(waits[i] * 1000 - 1);
    ASSERT_TRUE(UdpEventManager::isReconnectPending());  // not yet
    clock.advance(1);
    EXPECT_FALSE(UdpEventManager::isReconnectPending());
    // The attempt is refused; one new reconnect is scheduled.
    ASSERT_TRUE(waitFor([] { return UdpEventManager::isReconnectPending(); }));
    EXPECT_FALSE(UdpEventManager::isConnecting());
  }

  stream->setListening(true);
  clock.advance(64 * 1000);
  ASSERT_TRUE(stream->waitForAccepted(2));
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isConnected(); }));
  EXPECT_EQ(UdpEventManager::reconnectDelaySeconds(), 1);
  EXPECT_FALSE(UdpEventManager::isReconnectPending());
  waitFor([] { return false; }, 200);
  clock.advance(10 * 60 * 1000);
  waitFor([] { return false; }, 200);
  EXPECT_EQ(stream->acceptedCount(), 2);
}

// Test programs run side by side and bind fakes on port 5000 of other loopback addresses. A
// fake that let its address go while "not listening" had it taken by another program's store
// server, which then answered this program's reconnects.
TEST(FakeEventStreamServerTest, KeepsItsAddressWhileItRefusesConnections) {
  FakeEventStreamServer stream;
  stream.setListening(false);
  QTcpServer other;
  EXPECT_FALSE(other.listen(QHostAddress(stream.host()), FakeEventStreamServer::kPort));

  QTcpSocket client;
  client.connectToHost(stream.host(), FakeEventStreamServer::kPort);
  client.write("GET /ws/pos-1 HTTP/1.1\r\n\r\n");
  EXPECT_TRUE(waitFor([&] { return client.state() == QAbstractSocket::UnconnectedState; }));
  EXPECT_EQ(stream.acceptedCount(), 0);

  stream.setListening(true);
  QTcpSocket again;
  again.connectToHost(stream.host(), FakeEventStreamServer::kPort);
  ASSERT_TRUE(again.waitForConnected(2000));
  waitFor([] { return false; }, 200);
  EXPECT_EQ(again.state(), QAbstractSocket::ConnectedState);  // held open for its handshake
}

TEST_F(UdpEventStreamTest, AnErrorFollowedByTheEndOfTheStreamReconnectsOnce) {
  connectNow();
  stream->dropAll();  // the socket reports an error and then its end
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isReconnectPending(); }));
  waitFor([] { return false; }, 200);
  clock.advance(1000);
  ASSERT_TRUE(stream->waitForAccepted(2));
  ASSERT_TRUE(waitFor([] { return UdpEventManager::isConnected(); }));
  clock.advance(10 * 60 * 1000);
  waitFor([] { return false; }, 300);
  EXPECT_EQ(stream->acceptedCount(), 2);
  EXPECT_EQ(stream->openCount(), 1);
}

TEST_F(UdpEventStreamTest, AnAddressThatIsNotAnIpIsNeverDialledButRetried) {
  EXPECT_TRUE(SpUtil::putString("serverIp", "192.168.1.888"));
  QCoro::waitFor(UdpEventManager::startWebSocket());
  EXPECT_FALSE(UdpEventManager::isConnecting());
  EXPECT_TRUE(UdpEventManager::isReconnectPending());
  stream->storeAsServerIp();
  clock.advance(1000);
  ASSERT_TRUE(stream->waitForAccepted(1));
}
