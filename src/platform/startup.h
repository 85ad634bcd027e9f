// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Bringing the library up and taking it down: the game, the test programs and
// the tools that host the game all start through here.
#pragma once

#include <allegro.h>

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/sound.h"

// What start-up must call of the program it starts: its files, loaded once
// the library is up and before the keyboard; why they cannot be used, or
// nullptr.
using LoadFiles = const char* (*)();

struct StartupPlan {
  LoadFiles loadFiles = nullptr;  // none: the program loads what it needs itself
  int digi = DIGI_AUTODETECT;
  int midi = MIDI_AUTODETECT;
  bool soundRequired = true;  // without sound the game does not start
  SoundWish sound;
  DisplayChoice display;
  int scaleAsked = 0;         // --scale: refused when the desktop cannot hold it
  bool playerRun = false;     // the game's own run reads the gamepad and watches the display; tools and tests do not
};

struct StartupFailure {
  int status;           // 1, or 2 for a scale the desktop cannot hold
  std::string message;  // whole lines, ending in a line end
};

// Everything up and the window open, or why not (the library already shut
// down). A stop asked for meanwhile is answered at the end, once start-up
// can stop. From here on the run's end shuts the library down (run_end.h).
std::optional<StartupFailure> startPlatform(const StartupPlan& plan);

// Ends the run with the failure said where the player looks for it.
[[noreturn]] void endRunRefused(const StartupFailure& failure);
