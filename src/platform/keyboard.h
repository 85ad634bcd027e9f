// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The library's keyboard, fed from SDL's key events: the game reads key[],
// keypressed() and readkey() as ever. On the way in a few keys are the
// desktop's and never reach the game: Alt+Enter and F11 switch between
// window and fullscreen, M turns the sound off and on (but while a password
// is typed). In play P is Pause, for the keyboards that have no Pause key;
// at a wait for a key it is any other key. A Pause or an Esc held down gives
// one press, however long it is held. A command the player moved to another
// key (the key bindings of the settings file) comes from that key.
#pragma once

#include <allegro.h>

// The keyboard drivers our system driver offers the library: this one.
_DRIVER_INFO* keyboardDrivers();

// What asking the keyboard between waits fetches the desktop's events by
// (start-up hands in the desktop's pump).
using KeyboardPoll = void (*)();
void pollKeyboardWith(KeyboardPoll poll);

// Takes the keys that went down or came up in the window, and the text they
// typed, off SDL's queue; `waitingForKey` while the game waits for any key.
void handleKeyEvents(bool waitingForKey);

// The window lost the keyboard: in a game, outside its key waits, it pauses.
void keyboardFocusLost(bool waitingForKey);
