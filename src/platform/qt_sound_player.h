/*
 * Declares the QtMultimedia player, with the Qt media classes only named here so that includers
 * need not pull in their headers.
 */
#pragma once

#include <memory>

#include "platform/sound_player.h"

class QAudioOutput;
class QMediaPlayer;

// QtMultimedia player of one file.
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
  // Declared before the player so that it is destroyed after it.
  std::unique_ptr<QAudioOutput> _output;
  std::unique_ptr<QMediaPlayer> _player;
};
