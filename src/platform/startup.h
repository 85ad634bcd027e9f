// SPDX-License-Identifier: GPL-3.0-or-later
// Bringing the library up and taking it down: the game, the test programs and
// the tools that host the game all start through here.
#pragma once

#include <allegro.h>

#include <optional>
#include <string>

#include "platform/display.h"
#include "platform/sound.h"

struct StartupPlan {
  bool gameFiles = true;   // load game.dat, music.dat and sfx.dat, make the work bitmaps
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

// Everything up and the window open, or why not (the library already shut down).
std::optional<StartupFailure> startPlatform(const StartupPlan& plan);

// Prints the failure where the player looks for it; returns its status.
int reportStartupFailure(const StartupFailure& failure);

// The library shut down and the farewell printed; the exit status: 0, or 1
// when the farewell could not be written.
int endWithFarewell();
