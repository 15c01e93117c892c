// The notification sounds are files of the program: both are there and decode as short sounds.
#include <gtest/gtest.h>

#include "platform/asset_paths.h"
#include "platform/qt_sound_player.h"
#include "providers/udp_event_provider/udp_event_manager.h"
#include "support/wait_for.h"

namespace {

TEST(NotificationSounds, BothAssetsLoadAndDecode) {
  // The media back-end that decodes on its own; the other one needs audio elements this
  // machine's test runs do not have. Chosen before the first player of the process is made.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  for (const QString& asset : {UdpEventManager::kOOSoundAsset, UdpEventManager::kQRSoundAsset}) {
    SCOPED_TRACE(asset.toStdString());
    QtSoundPlayer player;
    ASSERT_TRUE(player.load(AssetPaths::path(asset))) << player.errorText().toStdString();
    // The media back-end reads the file on its own time; a file it cannot decode never gets a length.
    ASSERT_TRUE(waitFor([&] { return player.durationMs() > 0 || !player.errorText().isEmpty(); }, 5000));
    EXPECT_EQ(player.errorText(), QString());
    EXPECT_GT(player.durationMs(), 200);
    EXPECT_LT(player.durationMs(), 3000) << "a short sound: it rings several times in a row";
  }
}

}  // namespace
