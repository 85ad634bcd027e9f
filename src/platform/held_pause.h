// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The pause the game owes a player who looked away during play: the window
// lost the keyboard, or the pad that was playing was pulled out. Whatever the
// game is busy with then (a jump, a fall, a death, a zoom), the pause waits
// outside the key buffer, where no sequence's clear_keybuf reaches it, until
// the play loop next asks keypressed() with no key waiting: that call gets a
// Pause key, as if the player had pressed it. A player at a key wait (a
// mission text, a prompt, the pause itself) is owed nothing; off the play
// loop (the title screen, the credits) an owed pause is dropped.
#pragma once

// The player looked away; nothing at a key wait.
void playerLookedAway();

// Whether a pause is owed and not handed over yet.
bool pauseOwed();

// The library's keypressed() as every caller in the program reaches it
// (linked with --wrap=keypressed).
extern "C" int __wrap_keypressed();
