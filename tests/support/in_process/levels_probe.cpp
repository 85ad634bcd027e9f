// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/levels_probe.h"

#include "globals.h"
#include "support/in_process/key_script.h"

// Reads back what the game has drawn and what its globals hold, and puts a room in play for a
// test. Room-area checks work on a copy of the screen, which drawnBounds scans for pixels. Floor
// checks pass pixels of `boundaries` through mapCode. Entering a room queues a key first and then
// loads, because the load waits on the mission text.
std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.w << " x " << b.h << " at (" << b.x << ", " << b.y << ")";
}

Box drawnBounds(BITMAP* bmp) {
  // The edges start inside out, so the first non-zero pixel replaces all four; `right` stays -1 if
  // there is none.
  int left = bmp->w, top = bmp->h, right = -1, bottom = -1;
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++)
      if (bmp->line[y][x] != 0) {
        if (x < left) left = x;
        if (x > right) right = x;
        if (y < top) top = y;
        if (y > bottom) bottom = y;
      }
  if (right < 0) return {0, 0, 0, 0};
  // Both edges are inclusive, hence the + 1: columns 3 to 7 give a width of 5.
  return {left, top, right - left + 1, bottom - top + 1};
}

OwnedBitmap grabRoomArea() {
  OwnedBitmap area(create_bitmap(kRoomW, kRoomH));
  blit(screen, area.get(), kRoomScreenX, kRoomScreenY, 0, 0, kRoomW, kRoomH);
  return area;
}

// The temporary bitmap lives until the whole expression is evaluated, so drawnBounds reads it
// before it is destroyed.
bool roomAreaEmpty() { return drawnBounds(grabRoomArea().get()).w == 0; }

int mapCode(int index) {
  switch (index) {
    case kMapSolid: return kHitSolid;
    case kMapGoal: return kHitGoal;
    case kMapWater: return kHitWater;
    case kMapMine: return kHitMine;
    case kMapLava: return kHitLava;
    case kMapIce: return kHitIce;
    default: return kHitFree;
  }
}

bool cowStandsOnFloor() {
  const int right = wormx + cow->w - 1, bottom = wormy + cow->h - 1;
  for (int y = wormy; y <= bottom; y++)
    for (int x = wormx; x <= right; x++)
      if (mapCode(getpixel(boundaries, x, y)) != kHitFree) return false;
  for (int x = wormx; x <= right; x++)
    if (mapCode(getpixel(boundaries, x, bottom + 1)) != kHitFree) return true;
  return false;
}

std::ostream& operator<<(std::ostream& out, const Volumes& v) {
  return out << "(" << v.digi << ", " << v.midi << ")";
}

Volumes currentVolumes() {
  Volumes v{};
  get_volume(&v.digi, &v.midi);
  return v;
}

void loadRoomAsRestart(int room) {
  // loadlevel is called with `level` one below the wanted room: room 3 is loaded from level 2.
  level = room - 1;
  zoomcheck = 0;
  loadlevel();
}

void enterRoom(int room) {
  runKeyScript({KEY_SPACE});
  loadRoomAsRestart(room);
}
