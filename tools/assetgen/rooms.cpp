// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// game.dat 25-36: each room's picture and collision map, both drawn from the
// room's one description in assets/rooms/.
#include <string>

#include "assetgen.h"
#include "draw.h"
#include "datafiles/resource_map.h"
#include "map_codes.h"
#include "room_description.h"
#include "room_picture.h"
#include "room_start.h"

void makeRooms(const Paths& paths) {
  BITMAP* map = makeBitmap(kRoomW, kRoomH);
  BITMAP* picture = makeBitmap(kRoomW, kRoomH);
  for (int n = 1; n <= kRooms; n++) {
    const std::string name = "room" + std::to_string(n);
    const RoomDescription room = readRoomDescription(paths.assets + "/rooms/" + name + ".txt");
    drawCollisionMap(room, map);
    checkRoomStart(room, map, n);
    clear_to_color(picture, kTransparent);
    paintRoomPicture(room, map, picture);
    writeBmp(stagedPath(paths, kGameDatFile, name.c_str()), picture);
    writeBmp(stagedPath(paths, kGameDatFile, (name + "map").c_str()), map);
  }
  destroy_bitmap(picture);
  destroy_bitmap(map);
}
