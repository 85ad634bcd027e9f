// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/sound.h"

#include <allegro.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "platform/picture.h"

namespace {

constexpr int kFullVolumePercent = 100;
constexpr int kLeaveAsItIs = -1;  // set_volume's word for "this one stays"
constexpr const char* kSoundKey = "sound";
constexpr const char* kOnWord = "on";
constexpr const char* kOffWord = "off";

SoundWish wished;
bool muted = false;
SoundTurned soundTurned = nullptr;
int gameDigi = kLeaveAsItIs, gameMidi = kLeaveAsItIs;  // the volumes the game last set

extern "C" void __real_set_volume(int digi, int midi);
extern "C" int __real_play_sample(const SAMPLE* sample, int volume, int pan, int frequency, int loop);

int scaled(int volume, int percent) {
  if (volume < 0) return volume;
  return muted ? 0 : volume * percent / kFullVolumePercent;
}

// The tunes play on the library's digital voices too, so its digital volume
// reaches the music as well: the effects are turned down each on its own
// voice, and the digital volume only by M.
void applyVolumes() {
  __real_set_volume(scaled(gameDigi, kFullVolumePercent), scaled(gameMidi, wished.musicVolume));
}

// The sound library says on stderr why each device it tries is missing;
// the player needs one line, which startSound gives.
class QuietStderr {
 public:
  QuietStderr() : saved_(dup(STDERR_FILENO)) {
    const int nothing = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && nothing >= 0) dup2(nothing, STDERR_FILENO);
    if (nothing >= 0) close(nothing);
  }
  ~QuietStderr() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStderr(const QuietStderr&) = delete;
  QuietStderr& operator=(const QuietStderr&) = delete;

 private:
  int saved_;
};

bool install(int digi, int midi) {
  const QuietStderr quiet;
  return install_sound(digi, midi, nullptr) == 0;
}

}  // namespace

// Every volume the game sets comes through here on its way to the library.
extern "C" void __wrap_set_volume(int digi, int midi) {
  if (digi >= 0) gameDigi = digi;
  if (midi >= 0) gameMidi = midi;
  __real_set_volume(scaled(digi, kFullVolumePercent), scaled(midi, wished.musicVolume));
}

// Every effect the game plays comes through here.
extern "C" int __wrap_play_sample(const SAMPLE* sample, int volume, int pan, int frequency, int loop) {
  return __real_play_sample(sample, volume * wished.effectsVolume / kFullVolumePercent, pan, frequency, loop);
}

// Without a sound card the digital driver is the silent one, which has no
// voices for the MIDI synthesizer to play on once its patch set is found;
// then the game goes on without music rather than not at all.
bool startSound(const SoundWish& wish, int digi, int midi) {
  wished = wish;
  if (!wish.effects) digi = DIGI_NONE;
  if (!wish.effects || !wish.music) midi = MIDI_NONE;
  if (!install(digi, midi)) {
    const std::string firstError = allegro_error;
    if (!install(digi, MIDI_NONE)) {
      ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, firstError.c_str());
      return false;
    }
  }
  if (digi == DIGI_AUTODETECT && digi_driver && digi_driver->id == DIGI_NONE)
    std::fprintf(stderr, "%s: no sound device; playing silent\n", kGameName);
  return true;
}

void toggleSound() {
  muted = !muted;
  applyVolumes();
  if (soundTurned) soundTurned(!muted);
}

void whenSoundTurns(SoundTurned listener) { soundTurned = listener; }

bool soundIsOn() { return !muted; }

bool keptSoundOn() {
  const auto kept = keptValue(kSoundKey);
  if (!kept || kept->text == kOnWord) return true;
  if (kept->text == kOffWord) return false;
  refuseKeptValue(kSoundKey, *kept, "is neither on nor off; using on");
  return true;
}

KeptChanges soundSwitchLines(bool on) { return {{kSoundKey, on ? kOnWord : kOffWord}}; }

void changeSoundLevels(const SoundLevels& levels) {
  wished.musicVolume = levels.music;
  wished.effectsVolume = levels.effects;
  applyVolumes();
}

std::string soundDeviceName() {
  if (!digi_driver || digi_driver->id == DIGI_NONE) return "";
  return digi_driver->ascii_name ? digi_driver->ascii_name : "";
}
