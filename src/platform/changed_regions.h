// SPDX-License-Identifier: GPL-3.0-or-later
// Which parts of a picture changed since it was last presented: the picture
// is compared tile by tile with its presented copy, and neighbouring changed
// tiles are joined into rectangles.
#pragma once

#include <allegro.h>

#include <vector>

struct Region {
  int x, y, w, h;
};

// Both bitmaps are 8-bit memory bitmaps of the same size.
std::vector<Region> changedRegions(BITMAP* picture, BITMAP* presented);

// Copies `r` of an 8-bit `from` into `to` at s times the size, each pixel an
// s x s square, at (r.x·s, r.y·s).
void scaleRegion(BITMAP* from, BITMAP* to, const Region& r, int s);
