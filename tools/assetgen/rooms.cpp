// game.dat 25-36: each room's picture and collision map, both drawn from the
// room's one description in assets/rooms/.
#include <string>

#include "assetgen.h"
#include "draw.h"
#include "globals.h"
#include "room_description.h"
#include "room_picture.h"
#include "room_start.h"

namespace {

void drawCollisionMap(const RoomDescription& room, BITMAP* map) {
  clear_to_color(map, kTransparent);
  for (const Shape& s : room.shapes)
    rectfill(map, s.x, s.y, s.x + s.w - 1, s.y + s.h - 1, mapIndexOf(s.material));
}

}  // namespace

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
    writeBmp(objectPath(paths, "game", roomPictureObject(n), name.c_str()), picture);
    writeBmp(objectPath(paths, "game", roomMapObject(n), (name + "map").c_str()), map);
  }
  destroy_bitmap(picture);
  destroy_bitmap(map);
}
