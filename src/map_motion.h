// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A box walking and falling on a collision map: the cow in play on the room's
// map, and the start check of the rooms, which makes the same fall and first
// step on each map and shows nothing.
#pragma once

#include <allegro.h>

// Which way a command letter walks: -1 left ('l'), 1 right ('r'), else 0.
int walkDirection(char letter);

// collisioncheck on any map and box, walking by `letter` at `speed`
int walkCode(BITMAP* map, int x, int y, int w, int h, char letter, int speed);

// A tumble turns the cow through frames 1 to this, then again.
constexpr int kTumbleFrames = 21;

// What a fall shows on its way down; the start check of the room maps makes
// the same fall and shows nothing.
struct FallShow {
  void (*cry)();                 // once the cow has dropped five pixels
  void (*dropKeys)();            // from the tumble's start on, every pass
  void (*slowPass)();            // a one-pixel pass, the cow at its new place
  void (*tumblePass)(int turn);  // a three-pixel pass, the cow turned by `turn`
};
// cow_fall on any map and box: `y` ends one pixel above what stopped the
// box, or false when nothing did and the box left the map.
bool fallOnMap(BITMAP* map, int x, int& y, int w, int h, const FallShow& show);
