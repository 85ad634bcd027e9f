// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A display that goes away ends the run at once with one line and status 1:
// the X server ending (the connection's I/O error), or the game's window
// destroyed by another program (the server says so, or refuses to draw).
#pragma once

union SDL_Event;

// Once the window is open.
void watchDisplayConnection();

// Every raw event of the desktop's passes here (the waits' pump).
void noticeLostWindow(const SDL_Event& event);
