// SPDX-License-Identifier: GPL-3.0-or-later
// The collision map's format: the palette indices a room's map is drawn in
// and the collision codes the game reads them as. The resource builder draws
// the maps in these indices; the game's physics reads them.
#pragma once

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
