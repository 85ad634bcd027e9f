// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "room_start.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "datafiles/room_maps.h"
#include "room_cow.h"
#include "rooms.h"

namespace {

// The line of the last shape drawn over the pixel: later lines cover earlier ones.
const std::string& lineAt(const RoomDescription& room, int x, int y) {
  for (std::size_t i = room.shapes.size(); i-- > 0;) {
    const Shape& s = room.shapes[i];
    if (x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h) return room.shapeLines[i];
  }
  return room.endLine;
}

}  // namespace

void checkRoomStart(const RoomDescription& room, BITMAP* map, int number) {
  BITMAP* cow = makeWalkingCow(0);  // game.dat's cow: its size is the box that falls
  const RoomMapFault fault = roomMapFault(map, number, cow->w, cow->h);
  destroy_bitmap(cow);
  if (!fault.why) return;
  const RoomRow& start = roomRow(number);
  std::fprintf(stderr, "%s: room %d (the cow starts at %d, %d): %s\n", lineAt(room, fault.x, fault.y).c_str(),
               number, start.x, start.y, fault.why);
  std::exit(1);
}
