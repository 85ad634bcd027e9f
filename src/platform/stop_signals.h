// SPDX-License-Identifier: GPL-3.0-or-later
// Being asked to stop from outside: SIGTERM (a session ending, `kill`),
// SIGINT (Ctrl+C in the terminal) and SIGHUP (the terminal closing).
//
// The library's own handlers shut it down inside the signal, which hangs the
// game for good when the signal lands while a present holds the library's
// lock. Ours only note the signal and break the wait the game sleeps in; it
// stops there, or at its next wait, which is never more than a frame away
// except after a palette fade, which the library runs for up to a second. A
// second signal before then stops it at once.
#pragma once

// Replaces the library's handlers for the three; after allegro_init, on the
// thread that runs the game.
void installStopSignals();

// When a stop was asked for: the library shut down, then the run ended by
// that signal, as the asker expects. Otherwise returns.
void endRunIfStopped();
