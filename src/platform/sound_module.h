#pragma once

#include "platform/sound_player.h"

// The media back-end (QtMultimedia with its decoders and the sound server's client, a dozen
// shared libraries) lives in a module of its own (libpos_sound.so), loaded the first time a
// sound is played or asked about: a terminal that never rings does not load it, and no start
// does. This is the whole contract between the program and the module.
using SoundModuleCreate = SoundPlayer* (*)();
inline constexpr const char* kSoundModuleEntry = "pos_sound_create_player";
inline constexpr const char* kSoundModuleName = "pos_sound";
