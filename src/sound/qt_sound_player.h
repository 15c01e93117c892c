#pragma once

#include <QString>

#include <memory>

#include "platform/sound_player.h"

class QAudioOutput;
class QMediaPlayer;

// QtMultimedia player of one file, the sound module's (see platform/sound_module.h). The media
// back-end (the decoder libraries, about 90 shared libraries and 40 MB) starts the first time
// the sound is played or asked about, not when it is loaded.
class QtSoundPlayer : public SoundPlayer {
 public:
  QtSoundPlayer();
  ~QtSoundPlayer() override;
  bool load(const QString& path) override;
  void play() override;
  void stop() override;
  bool isPlaying() const override;
  qint64 durationMs() const override;
  QString errorText() const override;

 private:
  // The player of the loaded file, made on first use; null when nothing is loaded.
  QMediaPlayer* _media() const;

  QString _path;
  bool _noOutput = false;  // the last play found no audio output
  mutable std::unique_ptr<QAudioOutput> _output;
  mutable std::unique_ptr<QMediaPlayer> _player;
};
