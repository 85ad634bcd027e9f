// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The library's keyboard, fed from SDL's key events: the game reads key[],
// keypressed() and readkey() as ever. On the way in a few keys are the
// desktop's and never reach the game: Alt+Enter and F11 switch between
// window and fullscreen, M turns the sound off and on (but while a password
// is typed). In a game P is Pause, for the keyboards that have no Pause key,
// and a Pause held down gives one press, however long it is held.
#pragma once

#include <allegro.h>

union SDL_Event;

// The keyboard drivers our system driver offers the library: this one.
_DRIVER_INFO* keyboardDrivers();

// What asking the keyboard between waits fetches the desktop's events by
// (start-up hands in the desktop's pump).
using KeyboardPoll = void (*)();
void pollKeyboardWith(KeyboardPoll poll);

// A key went down or came up in the window.
void handleKeyEvent(const SDL_Event& event);

// The window lost the keyboard: in a game, outside its key waits, it pauses.
void keyboardFocusLost(bool waitingForKey);
