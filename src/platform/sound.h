// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The sound as the player wants it: the game's own volumes scaled by the
// music and effects volumes of the settings, all of it off and on with M,
// and a console kept free of the sound library's own complaints.
#pragma once

#include <string>

#include "platform/settings.h"

struct SoundWish {
  bool effects = true;  // --nosound turns off both
  bool music = true;    // --nomusic
  int effectsVolume = 100;  // per cent of what the game sets itself
  int musicVolume = 100;
};

// Starts the sound drivers as wished. False, with the library's error text,
// when the drivers asked for cannot start at all. Without a sound device the
// game plays silent and says so once on stderr.
bool startSound(const SoundWish& wish, int digi, int midi);

// M: all sound off, or back on at the volumes the game last set.
void toggleSound();
bool soundIsOn();

// Told at every turn of M, with whether the sound is now on: one listener,
// the window, whose title shows that the sound is off.
using SoundTurned = void (*)(bool on);
void whenSoundTurns(SoundTurned listener);

// The player's "sound = off" in the settings file: no sound at all, as
// --nosound; a missing or refused line means on.
bool keptSoundOn();
KeptChanges soundSwitchLines(bool on);

// herdtrek-setup: the volumes changed while it runs, so that a sample plays
// at the level being chosen.
void changeSoundLevels(const SoundLevels& levels);
// The digital sound device the library found; "" for none.
std::string soundDeviceName();
