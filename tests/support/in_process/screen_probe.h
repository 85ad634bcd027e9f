// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Reading back what the game shows: the status bar's text field and the room
// area of the screen, compared with what they should hold pixel for pixel.
#pragma once

#include <allegro.h>

#include <functional>

#include "globals.h"

// Whether the status bar shows exactly this one centred message: row 5 (the
// default) across the whole field, row 3 or 4 in its own band. Every other
// pixel of that part of the field must be cleared.
bool barShows(const char* text, int row = kBarCentre);

// Whether a picture shows palette index `index` at screen pixel (x, y).
using ShowsIndex = std::function<bool(int x, int y, int index)>;

// barShows and roomAreaShows for any picture of the screen, such as one read
// back from the real program's window.
bool barShowsIn(const ShowsIndex& shows, const char* text, int row = kBarCentre);
bool roomAreaShowsIn(const ShowsIndex& shows, BITMAP* room);

// Whether the whole text field is cleared.
bool barIsEmpty();

// Whether the room area of the screen shows exactly this 630 x 420 bitmap.
bool roomAreaShows(BITMAP* room);

// Same size and the same index at every pixel.
bool samePixels(BITMAP* a, BITMAP* b);

// A bitmap of one colour.
BITMAP* solidBitmap(int w, int h, int colour);
