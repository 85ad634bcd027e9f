// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The collision map: the palette indices a room's map is drawn in, the
// collision codes the game reads them as, and the reading itself. The
// resource builder draws the maps in these indices and checks its rooms with
// this reading; the game's physics and the start check of the rooms read
// them through it.
#pragma once

#include <allegro.h>

// Palette indices of the map, in `boundaries` while a room is in play
constexpr int kMapSolid = 215;
constexpr int kMapGoal = 6;
constexpr int kMapWater = 7;
constexpr int kMapLava = 8;
constexpr int kMapMine = 9;
constexpr int kMapIce = 17;

// Collision codes
constexpr int kHitFree = 0;
constexpr int kHitSolid = 1;
constexpr int kHitGoal = 2;
constexpr int kHitWater = 3;
constexpr int kHitNoFloor = 4;   // walking test only; there is no code 5
constexpr int kHitMine = 6;
constexpr int kHitLava = 7;
constexpr int kHitIce = 8;

// The collision code of a palette index; every index not listed above is free.
int testcollision(int test);

// The collision code of one pixel of a map; outside the map is free.
int mapCode(BITMAP* map, int x, int y);

// The first code met on the left and right columns of a w x h box at (x, y),
// row by row from the top, the left column before the right; kHitFree if none.
int sidesCode(BITMAP* map, int x, int y, int w, int h);

// The outline test: the box's top and bottom rows, column by column from the
// left (top before bottom), then its sides as above; kHitFree if none.
int outlineCode(BITMAP* map, int x, int y, int w, int h);
