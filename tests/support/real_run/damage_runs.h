// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Giving a damaged resource file to the real game binary and telling how the
// run ended.
#pragma once

#include <string>

#include "support/real_run/game_process.h"

enum class RunEnd {
  Refused,  // exit status 1 after one console line naming the file
  RanOn,    // started normally and ended cleanly on its keys or its close button
  Broken,   // anything else: a signal, a hang, another status or message
};

struct DamagedRun {
  RunEnd end = RunEnd::Broken;
  GameRun run;
  std::string why;  // for Broken: what was wrong
};

// Runs the game in a fresh folder holding every resource file, with `file`
// replaced by `bytes`, on `display`. A run that gets as far as its window is
// led by its keys (Esc, y) through the opening, the title screen's quit and
// the credits; one still going after that is asked to close the way a window
// manager asks. Either way it must then end cleanly. With a `soundHome` (a
// HOME whose ALSA device is a capture file) the patch set stays in the folder
// too, so the tunes really go through the synthesizer.
DamagedRun runWithDamagedFile(const std::string& display, const std::string& file,
                              const std::string& bytes, const std::string& soundHome = "");
