// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// How a run ends. Every ending comes through here (the farewell, a refusal,
// the close button, a stop asked for from outside, the display lost) and
// goes the one way: the steps start-up gave (the library's shutdown, which
// closes the window and the sound), then the run's last lines, then its exit
// status, or, when a stop was asked for, the end by that signal the asker
// expects.
//
// The threads of a run: the game's own, which every ending below is called
// on (but endRunAtOnce); the library's background thread, started with the
// library and joined by its shutdown; and those of SDL and of the sound
// servers' client libraries, which they own and end as they shut down.
#pragma once

#include <string>

using RunEndStep = void (*)();

// A step for the end of the run, taken before those already given.
void atRunEnd(RunEndStep step);

struct LastLines {
  std::string out;  // for stdout, the console the game has always spoken on
  std::string err;  // for stderr, where errors belong
};

// The steps, the lines, then `status`. A status of 0 whose lines could not
// be written becomes 1: a failed farewell is no success.
[[noreturn]] void endRun(int status, const LastLines& lines = {});

// The line the run says goodbye with when it ends well; none until given.
void farewellWith(const char* line);

// endRun with the farewell: status 0, or 1 when it could not be written.
[[noreturn]] void endRunWithFarewell();

// The stop signal's handler hands its signal here, on the game's thread; a
// second before the first was answered ends the run by it at once. Safe in a
// signal handler.
void askToStop(int signal);

// When a stop was asked for, the run ends by it; otherwise returns.
void endRunIfStopped();

// For an ending where nothing may wait (the display gone under the
// library's feet, inside Xlib's error handler): the line to stderr and
// stdout, then `status`, no steps. Safe in a signal handler; should two
// threads come here at once, the first ends the run and the other waits.
[[noreturn]] void endRunAtOnce(const char* line, int status);
