#include "sound/qt_sound_player.h"

#include <QAudioOutput>
#include <QFileInfo>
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
  return player->error() == QMediaPlayer::NoError ? QString() : player->errorString();
}
