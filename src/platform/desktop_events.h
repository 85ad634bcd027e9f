// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The one place the desktop's events are read: at every wait, and whenever
// the game asks the keyboard between waits.
#pragma once

// Takes every event the desktop has for us and hands each to its owner:
// keys to the keyboard, the window's to the display, the pads' to the
// gamepad, the close button to the library's close-button callback.
void pumpDesktop();

// The waits tell whether they are waiting for a key (a focus lost then
// needs no pause).
void noteWaitingForKey(bool waiting);
// Whether a wait for a key is under way.
bool atKeyWait();
