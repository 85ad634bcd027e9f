// SPDX-License-Identifier: GPL-3.0-or-later
// Looking at what the levels module leaves on the screen and in the room
// bitmaps, and steering it through its waits. Header only: each test program
// that includes it gets its own copy.
#pragma once

#include <allegro.h>

#include <functional>
#include <memory>
#include <utility>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/key_script.h"
#include "support/in_process/screen_probe.h"

namespace levels_probe {

struct BitmapDeleter {
  void operator()(BITMAP* b) const { destroy_bitmap(b); }
};

}  // namespace levels_probe

using OwnedBitmap = std::unique_ptr<BITMAP, levels_probe::BitmapDeleter>;

// The smallest rectangle holding every non-zero pixel; w and h are 0 when the
// bitmap is all index 0.
struct Box {
  int x, y, w, h;
  bool operator==(const Box& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

inline std::ostream& operator<<(std::ostream& out, const Box& b) {
  return out << b.w << " x " << b.h << " at (" << b.x << ", " << b.y << ")";
}

inline Box drawnBounds(BITMAP* bmp) {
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
  return {left, top, right - left + 1, bottom - top + 1};
}

// The 630 x 420 room area of the screen, copied into a bitmap of its own.
inline OwnedBitmap grabRoomArea() {
  OwnedBitmap area(create_bitmap(kRoomW, kRoomH));
  blit(screen, area.get(), kRoomScreenX, kRoomScreenY, 0, 0, kRoomW, kRoomH);
  return area;
}

inline bool roomAreaEmpty() { return drawnBounds(grabRoomArea().get()).w == 0; }

// The collision code a palette index of the map means; 0 for free space.
inline int mapCode(int index) {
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

// The cow box at (wormx, wormy) holds no coded pixel of `boundaries`, and the
// row just below it does: the cow is neither in a wall nor in the air.
inline bool cowStandsOnFloor() {
  const int right = wormx + cow->w - 1, bottom = wormy + cow->h - 1;
  for (int y = wormy; y <= bottom; y++)
    for (int x = wormx; x <= right; x++)
      if (mapCode(getpixel(boundaries, x, y)) != kHitFree) return false;
  for (int x = wormx; x <= right; x++)
    if (mapCode(getpixel(boundaries, x, bottom + 1)) != kHitFree) return true;
  return false;
}

struct Volumes {
  int digi, midi;
  bool operator==(const Volumes& o) const { return digi == o.digi && midi == o.midi; }
};

inline std::ostream& operator<<(std::ostream& out, const Volumes& v) {
  return out << "(" << v.digi << ", " << v.midi << ")";
}

inline Volumes currentVolumes() {
  Volumes v{};
  get_volume(&v.digi, &v.midi);
  return v;
}

// Loads a room the quiet way a death restart does: no zoom. Whoever calls it
// answers the mission text's key wait.
inline void loadRoomAsRestart(int room) {
  level = room - 1;
  zoomcheck = 0;
  loadlevel();
}

// Puts a room in play the quiet way a restart does, answering its mission
// text: the starting point of tests about what happens in the room.
inline void enterRoom(int room) {
  runKeyScript({KEY_SPACE});
  loadRoomAsRestart(room);
}
