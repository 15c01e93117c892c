#include "platform/sound_player.h"

#include <QFileInfo>

#include "platform/sound_module.h"
#include "utils/log_categories.h"
#include "utils/program_module.h"

namespace {

SoundPlayer::Factory& _factory() {
  static SoundPlayer::Factory factory;
  return factory;
}

// Loads the module once per process; null (logged once) when it is not there.
const ProgramModule::Loaded<SoundModuleCreate>& _module() {
  static const ProgramModule::Loaded<SoundModuleCreate> module = [] {
    auto loaded = ProgramModule::load<SoundModuleCreate>(kSoundModuleName, "POS_SOUND_MODULE", kSoundModuleEntry);
    if (!loaded.entry) qCWarning(lcPlatform).noquote() << "sounds:" << loaded.problem << "- no sound is played";
    return loaded;
  }();
  return module;
}

// A player of one file that loads the media module and its player the first time the sound is
// played or asked about; loading a file only checks that it is there.
class ModuleSoundPlayer : public SoundPlayer {
 public:
  bool load(const QString& path) override {
    const QFileInfo info(path);
    if (!info.isFile() || !info.isReadable()) return false;
    _path = info.absoluteFilePath();
    if (_player) return _player->load(_path);
    return true;
  }
  void play() override {
    if (SoundPlayer* player = _real()) player->play();
  }
  void stop() override {
    if (_player) _player->stop();
  }
  bool isPlaying() const override { return _player && _player->isPlaying(); }
  qint64 durationMs() const override {
    const SoundPlayer* player = _real();
    return player ? player->durationMs() : 0;
  }
  QString errorText() const override {
    if (_path.isEmpty()) return QStringLiteral("no sound is loaded");
    const SoundPlayer* player = _real();
    return player ? player->errorText() : _module().problem;
  }

 private:
  SoundPlayer* _real() const {
    if (_path.isEmpty()) return nullptr;
    if (!_player && _module().entry) {
      _player.reset(_module().entry());
      if (_player && !_player->load(_path)) qCWarning(lcPlatform).noquote() << "sounds: cannot load" << _path;
    }
    return _player.get();
  }

  QString _path;
  mutable std::unique_ptr<SoundPlayer> _player;
};

}  // namespace

std::unique_ptr<SoundPlayer> SoundPlayer::create() {
  if (_factory()) return _factory()();
  return std::make_unique<ModuleSoundPlayer>();
}

void SoundPlayer::setFactory(Factory factory) { _factory() = std::move(factory); }
