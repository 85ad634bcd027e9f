// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Running the real game by the clock: keys typed at set moments after its
// window shows, then one event from outside (the reason the test runs it),
// and how soon after that event the run was over.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/real_run/game_process.h"

struct TimedStep {
  double after;     // seconds after the step before (the first: after the window shows)
  const char* key;  // an xdotool key name; kUntilTheTitle: until the title shows; nullptr: the event
};
inline constexpr const char* kUntilTheTitle = "";

struct TimedRun {
  bool displayOk = false;       // the private X server started
  GameRun run;
  bool reachedTitle = true;     // every kUntilTheTitle step saw the title screen
  bool eventDone = false;
  double endedAfterEvent = -1;  // seconds from the event to the end of the run
};

// Runs a fresh game folder (without its patch set, which only slows the
// start) on an X server of its own through `steps`. At the step without a
// key, `event` gets the server, the game's pid and its window, again at each
// poll until it says it is done.
using TimedEvent = std::function<bool(PrivateDisplay&, pid_t, const std::string& window)>;
TimedRun runTimed(const std::vector<TimedStep>& steps, const TimedEvent& event);
