// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "datafiles/room_maps.h"

#include <algorithm>

#include "globals.h"
#include "rooms.h"

namespace {

struct HitName {
  int code;
  const char* landing;
};

constexpr const char* kNoFloor = "no floor under the cow's start";
constexpr const char* kNoGoal = "no goal";

constexpr HitName kLandings[] = {
    {kHitGoal, "the cow's start lands on the goal, not on a floor"},
    {kHitWater, "the cow's start lands in water"},
    {kHitNoFloor, kNoFloor},
    {kHitMine, "the cow's start lands on a mine"},
    {kHitLava, "the cow's start lands in lava"},
    {kHitIce, "the cow's start lands on ice"},
};

// What the first step from the landing place finds, or nullptr when the cow
// walks on from there (a wall ahead included: it climbs or bonks).
const char* landingFault(int code) {
  for (const HitName& h : kLandings)
    if (h.code == code) return h.landing;
  return nullptr;
}

// A cow that starts standing is set walking by the first arrow key, at the
// speed that key gives it.
constexpr int kFirstKeySpeed = 1;

void unseen() {}
void unseenTurn(int) {}
constexpr FallShow kUnseenFall = {unseen, unseen, unseen, unseenTurn};

// A pixel of `code` within reach of a step at `speed` from the box at
// (x, y), to name what the step met; the box's place when there is none.
RoomMapFault faultAt(const char* why, BITMAP* map, int x, int y, int w, int h, int code, int speed) {
  for (int row = y + h; row >= y; --row)
    for (int column = x - speed - 1; column <= x + w + speed; ++column)
      if (mapCode(map, column, row) == code) return {why, column, row};
  return {why, x, y};
}

bool hasGoal(BITMAP* map) {
  for (int y = 0; y < map->h; ++y)
    for (int x = 0; x < map->w; ++x)
      if (mapCode(map, x, y) == kHitGoal) return true;
  return false;
}

}  // namespace

// The game's own fall from the start, then its own walking test of the first
// step: a room whose start loses the cow, or whose first step kills it, ends
// the room or finds no floor, does so again at every restart.
RoomMapFault roomMapFault(BITMAP* map, int room, int w, int h) {
  const RoomRow& start = roomRow(room);
  int y = start.y;
  if (!fallOnMap(map, start.x, y, w, h, kUnseenFall)) return {kNoFloor, start.x, start.y};
  const int speed = std::max(start.speed, kFirstKeySpeed);
  const int code = walkCode(map, start.x, y, w, h, start.letter, speed);
  if (const char* why = landingFault(code)) return faultAt(why, map, start.x, y, w, h, code, speed);
  if (!hasGoal(map)) return {kNoGoal, -1, -1};
  return {};
}

std::string unplayableRoomMaps(DATAFILE* gameDat) {
  for (int room = 1; room <= kRooms; ++room) {
    const int object = roomMapObject(room);
    BITMAP* map = static_cast<BITMAP*>(gameDat[object].dat);
    if (const RoomMapFault fault = roomMapFault(map, room, cow->w, cow->h); fault.why)
      return "game.dat: object " + std::to_string(object) + " (the map of room " + std::to_string(room) +
             ") cannot be played: " + fault.why;
  }
  return "";
}
