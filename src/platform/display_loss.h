// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A display that goes away ends the run at once with one line and status 1:
// the X server ending (the connection's I/O error), or the game's window
// destroyed by another program (the server says so, or refuses to draw).
#pragma once

union SDL_Event;

// Before anything touches X (SDL opens its own connection as it starts):
// from then on an X server that goes away ends the run with our line,
// whichever call meets the loss, never with Xlib's text and exit.
void watchForLostServer();

// Once the window is open: the window destroyed from outside ends it too.
void watchDisplayConnection();

// Every raw event of the desktop's passes here (the waits' pump).
void noticeLostWindow(const SDL_Event& event);
