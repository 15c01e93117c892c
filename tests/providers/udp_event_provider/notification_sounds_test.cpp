// The notification sounds are files of the program: both are there and decode as short sounds.
#include <gtest/gtest.h>

#include "platform/asset_paths.h"
#include "platform/sound_player.h"

#include <QFile>
#include "providers/udp_event_provider/udp_event_manager.h"
#include "support/wait_for.h"

namespace {

TEST(NotificationSounds, BothAssetsLoadAndDecode) {
  // The media back-end that decodes on its own; the other one needs audio elements this
  // machine's test runs do not have. Chosen before the first player of the process is made.
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  for (const QString& asset : {UdpEventManager::kOOSoundAsset, UdpEventManager::kQRSoundAsset}) {
    SCOPED_TRACE(asset.toStdString());
    const std::unique_ptr<SoundPlayer> player = SoundPlayer::create();
    ASSERT_TRUE(player->load(AssetPaths::path(asset)));
    // The media back-end reads the file on its own time; a file it cannot decode never gets a length.
    ASSERT_TRUE(waitFor([&] { return player->durationMs() > 0 || !player->errorText().isEmpty(); }, 5000));
    EXPECT_EQ(player->errorText(), QString());
    EXPECT_GT(player->durationMs(), 200);
    EXPECT_LT(player->durationMs(), 3000) << "a short sound: it rings several times in a row";
  }
}

bool mediaLibraryMapped() {
  QFile maps(QStringLiteral("/proc/self/maps"));
  return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Multimedia");
}

// Start-up loads the sounds (the program's players are made and their files checked) without
// the media back-end, which comes only when a sound is first played or asked about; without the
// module a sound says why it cannot play and nothing else fails.
TEST(NotificationSounds, TheMediaBackEndLoadsOnlyWhenASoundIsFirstAskedFor) {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  ASSERT_FALSE(mediaLibraryMapped()) << "the program links the media library";
  const std::unique_ptr<SoundPlayer> player = SoundPlayer::create();
  ASSERT_TRUE(player->load(AssetPaths::path(UdpEventManager::kQRSoundAsset)));
  EXPECT_FALSE(player->load(QStringLiteral("/nonexistent/sound.mp3")));
  EXPECT_FALSE(player->isPlaying());
  EXPECT_FALSE(mediaLibraryMapped()) << "loading a sound at start-up needs no media back-end";
  EXPECT_TRUE(waitFor([&] { return player->durationMs() > 0; }, 5000));
  EXPECT_TRUE(mediaLibraryMapped());
}

// A machine without an audio output (a server room, a test machine) rings nothing and goes on:
// the media back-end's renderer would write to a sink that is not there and end the program.
TEST(NotificationSounds, APlayWithoutAnAudioOutputSaysWhyAndTheProgramGoesOn) {
  if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND")) qputenv("QT_MEDIA_BACKEND", "ffmpeg");
  const std::unique_ptr<SoundPlayer> player = SoundPlayer::create();
  ASSERT_TRUE(player->load(AssetPaths::path(UdpEventManager::kQRSoundAsset)));
  ASSERT_TRUE(waitFor([&] { return player->durationMs() > 0; }, 5000));
  player->play();
  waitFor([] { return false; }, 1500);  // the renderer has had its time
  const QString error = player->errorText();
  if (!error.isEmpty()) {
    EXPECT_TRUE(error.contains("no audio output")) << error.toStdString();
    EXPECT_FALSE(player->isPlaying());
  }
  player->stop();
}

TEST(NotificationSounds, WithoutTheSoundModuleASoundSaysWhyAndPlaysNothing) {
  qputenv("POS_SOUND_MODULE", "/nonexistent/libpos_sound.so");
  const std::unique_ptr<SoundPlayer> player = SoundPlayer::create();
  ASSERT_TRUE(player->load(AssetPaths::path(UdpEventManager::kQRSoundAsset)));
  player->play();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_EQ(player->durationMs(), 0);
  EXPECT_TRUE(player->errorText().contains("no pos_sound module found")) << player->errorText().toStdString();
}

}  // namespace
