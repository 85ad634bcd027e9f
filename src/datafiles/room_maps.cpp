// SPDX-License-Identifier: GPL-3.0-or-later
#include "datafiles/room_maps.h"

#include "globals.h"
#include "rooms.h"

namespace {

struct HitName {
  int code;
  const char* landing;
};

constexpr HitName kLandings[] = {
    {kHitGoal, "the cow's start lands on the goal, not on a floor"},
    {kHitWater, "the cow's start lands in water"},
    {kHitMine, "the cow's start lands on a mine"},
    {kHitLava, "the cow's start lands in lava"},
    {kHitIce, "the cow's start lands on ice"},
};

constexpr const char* kNoFloor = "no floor under the cow's start";
constexpr const char* kNoGoal = "no goal";

const char* landingName(int code) {
  for (const HitName& h : kLandings)
    if (h.code == code) return h.landing;
  return kLandings[0].landing;
}

// Where the drop stops, the box's outline and the row under its feet (one
// column beyond each side, as a walking step reads it) may meet only floor.
RoomMapFault checkLanding(BITMAP* map, int x, int y, int w, int h) {
  for (int column = x - 1; column <= x + w; ++column) {
    const int c = mapCode(map, column, y + h - 1);
    if (c != kHitFree && c != kHitSolid) return {landingName(c), column, y + h - 1};
  }
  for (int row = y; row < y + h; ++row) {
    for (int column : {x, x + w - 1}) {
      const int c = mapCode(map, column, row);
      if (c != kHitFree && c != kHitSolid) return {landingName(c), column, row};
    }
  }
  for (int column = x; column < x + w; ++column) {
    const int c = mapCode(map, column, y);
    if (c != kHitFree && c != kHitSolid) return {landingName(c), column, y};
  }
  return {};
}

bool hasGoal(BITMAP* map) {
  for (int y = 0; y < map->h; ++y)
    for (int x = 0; x < map->w; ++x)
      if (mapCode(map, x, y) == kHitGoal) return true;
  return false;
}

}  // namespace

// The drop is the fall's: one pixel at a time until the outline meets
// anything; below the map nothing can stop it.
RoomMapFault roomMapFault(BITMAP* map, int room, int w, int h) {
  const RoomRow& start = roomRow(room);
  int y = start.y;
  do {
    ++y;
    if (y >= map->h) return {kNoFloor, start.x, start.y};
  } while (outlineCode(map, start.x, y, w, h) == kHitFree);
  if (const RoomMapFault landing = checkLanding(map, start.x, y, w, h); landing.why) return landing;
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
