#include "sound/qt_sound_player.h"

#include <QAudioOutput>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "platform/sound_module.h"

extern "C" Q_DECL_EXPORT SoundPlayer* pos_sound_create_player() { return new QtSoundPlayer; }

QtSoundPlayer::QtSoundPlayer() = default;

QtSoundPlayer::~QtSoundPlayer() = default;

bool QtSoundPlayer::load(const QString& path) {
  const QFileInfo info(path);
  if (!info.isFile() || !info.isReadable()) return false;
  _path = info.absoluteFilePath();
  if (_player) _player->setSource(QUrl::fromLocalFile(_path));
  return true;
}

QMediaPlayer* QtSoundPlayer::_media() const {
  if (_path.isEmpty()) return nullptr;
  if (!_player) {
    _output = std::make_unique<QAudioOutput>();
    _player = std::make_unique<QMediaPlayer>();
    _player->setAudioOutput(_output.get());
    _player->setSource(QUrl::fromLocalFile(_path));
  }
  return _player.get();
}

void QtSoundPlayer::play() {
  QMediaPlayer* player = _media();
  if (!player) return;
  // Without an audio output the media back-end's renderer writes to a sink that is not there
  // and takes the program down: a machine without sound plays nothing and says why.
  _noOutput = QMediaDevices::defaultAudioOutput().isNull();
  if (_noOutput) return;
  player->setPosition(0);
  player->play();
}

void QtSoundPlayer::stop() {
  if (_player) _player->stop();
}

bool QtSoundPlayer::isPlaying() const {
  return _player && _player->playbackState() == QMediaPlayer::PlayingState;
}

qint64 QtSoundPlayer::durationMs() const {
  QMediaPlayer* player = _media();
  return player ? player->duration() : 0;
}

QString QtSoundPlayer::errorText() const {
  QMediaPlayer* player = _media();
  if (!player) return QStringLiteral("no sound is loaded");
  if (_noOutput) return QStringLiteral("no audio output device on this machine");
  return player->error() == QMediaPlayer::NoError ? QString() : player->errorString();
}
