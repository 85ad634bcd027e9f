// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The library's system driver for this game: the timer, the sound drivers
// and the configuration stay the library's own Linux ones, while the desktop
// (the window, the keyboard, the desktop's size, the close button) is SDL2's.
//
// The library finds a system driver in its list of them; ours takes the
// place of its X11 one, so allegro_init() starts ours and nothing of the
// library's own X11 driver runs (no X connection of its own, no signal
// handlers of its own). The library reaches the window and the keyboard
// through the graphics and keyboard drivers ours lists: sdl_window.cpp and
// keyboard.cpp.
#pragma once

// Brings the library up on our system driver. Returns 0 or the library's
// non-zero failure, as allegro_init() does.
int startLibraryOnDesktop();

// The window's close button was pressed: the callback the game gave the
// library, if any.
void pressCloseButton();
