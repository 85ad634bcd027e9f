// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "map_codes.h"

namespace {

struct ColourCode {
  int index;
  int code;
};

constexpr ColourCode kColourCodes[] = {
    {kMapSolid, kHitSolid}, {kMapGoal, kHitGoal}, {kMapWater, kHitWater},
    {kMapMine, kHitMine},   {kMapLava, kHitLava}, {kMapIce, kHitIce},
};

}  // namespace

// Free is 0, which lets the readers below take any nonzero code as a hit and stop there.
int testcollision(int test) {
  for (const ColourCode& entry : kColourCodes) {
    if (entry.index == test) return entry.code;
  }
  return kHitFree;
}

// getpixel gives -1 outside the map, which is free like any unlisted index.
int mapCode(BITMAP* map, int x, int y) { return testcollision(getpixel(map, x, y)); }

int sidesCode(BITMAP* map, int x, int y, int w, int h) {
  for (int row = y; row < y + h; ++row) {
    if (const int c = mapCode(map, x, row)) return c;
    // The last column inside the box: x 10 and w 4 read columns 10 and 13.
    if (const int c = mapCode(map, x + w - 1, row)) return c;
  }
  return kHitFree;
}

// Only the border is read, so a code wholly inside the box goes unseen. The first hit wins: solid
// on the top row hides lava lower down on a side.
int outlineCode(BITMAP* map, int x, int y, int w, int h) {
  for (int column = x; column < x + w; ++column) {
    if (const int c = mapCode(map, column, y)) return c;
    if (const int c = mapCode(map, column, y + h - 1)) return c;
  }
  return sidesCode(map, x, y, w, h);
}
