// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Looking at what the levels module leaves on the screen and in the room
// bitmaps, and putting a room in play the quiet way a restart does.
#pragma once

#include <allegro.h>

#include <memory>
#include <ostream>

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

std::ostream& operator<<(std::ostream& out, const Box& b);

Box drawnBounds(BITMAP* bmp);

// The 630 x 420 room area of the screen, copied into a bitmap of its own.
OwnedBitmap grabRoomArea();

bool roomAreaEmpty();

// The collision code a palette index of the map means; 0 for free space.
int mapCode(int index);

// The cow box at (wormx, wormy) holds no coded pixel of `boundaries`, and the
// row just below it does: the cow is neither in a wall nor in the air.
bool cowStandsOnFloor();

struct Volumes {
  int digi, midi;
  bool operator==(const Volumes& o) const { return digi == o.digi && midi == o.midi; }
};

std::ostream& operator<<(std::ostream& out, const Volumes& v);

Volumes currentVolumes();

// Loads a room the quiet way a death restart does: no zoom. Whoever calls it
// answers the mission text's key wait.
void loadRoomAsRestart(int room);

// Puts a room in play the quiet way a restart does, answering its mission
// text: the starting point of tests about what happens in the room.
void enterRoom(int room);
