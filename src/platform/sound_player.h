#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <memory>

// Plays one sound file of the program.
class SoundPlayer {
 public:
  virtual ~SoundPlayer() = default;
  // Loads a file; false when it does not exist or cannot be decoded.
  virtual bool load(const QString& path) = 0;
  virtual void play() = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  // The length of the loaded sound in milliseconds; 0 when the player does not know it.
  virtual qint64 durationMs() const { return 0; }
  // The playback error of the loaded sound; empty when there is none.
  virtual QString errorText() const { return {}; }

  // Makes a player: the installed factory's, or the QtMultimedia one.
  static std::unique_ptr<SoundPlayer> create();
  using Factory = std::function<std::unique_ptr<SoundPlayer>()>;
  static void setFactory(Factory factory);  // empty restores the default
};

// Test double: remembers what was loaded and played.
class RecordingSoundPlayer : public SoundPlayer {
 public:
  struct Log {
    QList<QString> events;  // "load:<path>", "play", "stop"
  };
  explicit RecordingSoundPlayer(std::shared_ptr<Log> log, bool loadSucceeds = true)
      : _log(std::move(log)), _loadSucceeds(loadSucceeds) {}
  bool load(const QString& path) override {
    _log->events.append("load:" + path);
    return _loadSucceeds;
  }
  void play() override {
    _playing = true;
    _log->events.append("play");
  }
  void stop() override {
    _playing = false;
    _log->events.append("stop");
  }
  bool isPlaying() const override { return _playing; }

 private:
  std::shared_ptr<Log> _log;
  bool _loadSucceeds;
  bool _playing = false;
};
