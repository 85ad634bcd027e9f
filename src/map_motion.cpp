// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "map_motion.h"

#include "map_codes.h"

namespace {

// The floor row runs one column beyond each side of the box, left to right.
int floorRow(BITMAP* map, int x, int y, int w, int h, bool& floorSeen) {
  for (int column = x - 1; column <= x + w; ++column) {
    const int c = mapCode(map, column, y + h);
    if (c == kHitSolid) floorSeen = true;
    if (c > kHitSolid) return c;
  }
  return kHitFree;
}

// The fall: one pixel a pass until the tremble line, then tumbling down
// three a pass; the cry once it has dropped a few.
constexpr int kTrembleLine = 15;
constexpr int kFallSpeed = 2;
constexpr int kFallMessageStep = 5;

}  // namespace

int walkDirection(char letter) {
  if (letter == 'l') return -1;
  if (letter == 'r') return 1;
  return 0;
}

int walkCode(BITMAP* map, int x, int y, int w, int h, char letter, int speed) {
  if (speed <= 0) return kHitFree;
  const int dx = walkDirection(letter);
  bool floorSeen = false;  // kept across sub-steps
  for (int j = 1; j <= speed; ++j) {
    x += dx;
    if (const int c = floorRow(map, x, y, w, h, floorSeen)) return c;
    if (!floorSeen) return kHitNoFloor;
    if (const int c = sidesCode(map, x, y, w, h)) return c;
  }
  return kHitFree;
}

bool fallOnMap(BITMAP* map, int x, int& y, int w, int h, const FallShow& show) {
  int step = 0;
  int tframe = 1;
  int test = kHitFree;
  while (test == kHitFree) {
    if (step == kFallMessageStep) show.cry();
    y += 1;
    if (step == kTrembleLine) show.dropKeys();
    test = outlineCode(map, x, y, w, h);
    if (step < kTrembleLine) {
      if (test == kHitFree) {
        show.slowPass();
        ++step;
      }
    } else if (test == kHitFree) {
      y += kFallSpeed;
      test = outlineCode(map, x, y, w, h);
      if (test == kHitFree) {
        show.tumblePass(tframe);
        tframe = tframe % kTumbleFrames + 1;
      } else {
        // About to land: finish the last pixels one at a time.
        y -= kFallSpeed;
        step = 0;
        test = kHitFree;
      }
    }
    // Nothing outside the map can stop a fall, so a box below it is gone for good.
    if (test == kHitFree && y >= map->h) return false;
  }
  y -= 1;
  return true;
}
