// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Being asked to stop from outside: SIGTERM (a session ending, `kill`),
// SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closing).
//
// A handler that shut the library down inside the signal would hang the game
// for good when the signal landed while a present held the library's lock
// (the library's own X11 system did so). Ours only note the signal and break the wait the game sleeps in; it
// stops there, or at its next wait, which is never more than a frame away
// except after a palette fade, which the library runs for up to a second. A
// second signal before then stops it at once.
#pragma once

// Installs ours for the three, on the thread that runs the game: from the
// first instruction of main() on, and again by start-up for the programs
// that start only there. A stop is answered at the game's next wait, or by
// start-up once it can stop (run_end.h: endRunIfStopped). A signal that was
// ignored when the process started (nohup, a job a shell put in the
// background) stays ignored, as POSIX has it for such a program.
void installStopSignals();
