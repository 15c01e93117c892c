/*
 * Plays one local sound file through QtMultimedia, and lets an installed factory replace this
 * player for every create() call.
 */
#include "platform/qt_sound_player.h"

#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaPlayer>
#include <QUrl>

namespace {
SoundPlayer::Factory& _factory() {
  static SoundPlayer::Factory factory;
  return factory;
}
}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::create() {
  if (_factory()) return _factory()();
  return std::make_unique<QtSoundPlayer>();
}

void SoundPlayer::setFactory(Factory factory) { _factory() = std::move(factory); }

QtSoundPlayer::QtSoundPlayer()
    : _output(std::make_unique<QAudioOutput>()), _player(std::make_unique<QMediaPlayer>()) {
  // The media player makes no sound without an output and does not own the one it is given.
  _player->setAudioOutput(_output.get());
}

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::load(const QString& path) {
  const QFileInfo info(path);
  // A missing or unreadable file is turned down before the player's current source is touched.
  if (!info.isFile() || !info.isReadable()) return false;
  _player->setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
  return _player->error() == QMediaPlayer::NoError;
}

void QtSoundPlayer::play() {
  // Rewinding first makes each call start the sound from its beginning, even while it is playing.
  _player->setPosition(0);
  _player->play();
}

void QtSoundPlayer::stop() { _player->stop(); }

bool QtSoundPlayer::isPlaying() const {
  return _player->playbackState() == QMediaPlayer::PlayingState;
}
