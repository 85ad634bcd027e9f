// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Whether a room's collision map can be played at all. Every room begins with
// the cow dropped from its start; it must come to stand on a floor from which
// its first step walks on, or the room kills or loses it again at every
// restart. And the room needs a goal to be left by.
#pragma once

#include <allegro.h>

#include <string>

struct RoomMapFault {
  const char* why = nullptr;  // nullptr when the room can be played
  int x = -1, y = -1;         // a map pixel of what is at fault, where there is one
};

// The map of room 1..6 for a cow box of w x h, dropped from the room table's start.
RoomMapFault roomMapFault(BITMAP* map, int room, int w, int h);

// The first of game.dat's room maps that cannot be played, as one line naming
// the file and the object; "" when all can. Needs the cow image bound.
std::string unplayableRoomMaps(DATAFILE* gameDat);
