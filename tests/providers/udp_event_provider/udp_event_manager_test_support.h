#pragma once

// What the store event tests share: the fixture with the event stream fake, the sounds and the frame
// helpers.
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
#include "tools/store_server/store_server_test_support.h"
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
