// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/physics_fixture.h"

#include <vector>

#include "globals.h"
#include "support/harness.h"

namespace {

// Builds the bitmaps, samples and data file the cow code works on, and gives tests ways to draw on
// the map and read the result. makeTestWorld fills the game's globals and points game_imgdat at
// this vector, so it must run before the other helpers are of use. roomMaps keeps the map bitmaps
// at hand, so that a test can draw on the very ones the data file holds.
std::vector<DATAFILE> standIn;
BITMAP* roomMaps[kRooms + 1] = {};

BITMAP* markedImage(int w, int h, int body) {
  BITMAP* image = create_bitmap(w, h);
  clear_to_color(image, body);
  putpixel(image, 0, 0, kCowMark);
  return image;
}

BITMAP* roomBitmap() {
  // create_bitmap leaves the pixels undefined, so the room is cleared before use.
  BITMAP* room = create_bitmap(kRoomW, kRoomH);
  clear_to_color(room, kColourBlack);
  return room;
}

SAMPLE* silence() { return create_sample(8, 0, 22050, 64); }

void makeStandInGameDat() {
  // The extra element is for the DAT_END entry that closes the array.
  standIn.assign(kGameObjects + 1, DATAFILE{nullptr, DAT_BITMAP, 0, nullptr});
  // Every object first gets a 1 x 1 bitmap, so none has a null `dat`; the help picture and the
  // room entries are then replaced.
  for (int object = 0; object < kGameObjects; ++object) standIn[object].dat = create_bitmap(1, 1);
  BITMAP* help = create_bitmap(kRoomW, kRoomH);
  clear_to_color(help, kHelpBody);
  standIn[kHelpPicture].dat = help;
  for (int room = 1; room <= kRooms; ++room) {
    roomMaps[room] = roomBitmap();
    standIn[roomMapObject(room)].dat = roomMaps[room];
    standIn[roomPictureObject(room)].dat = roomBitmap();
  }
  standIn[kGameObjects].type = DAT_END;
  // The game keeps a pointer into the vector's storage, so `standIn` must not be resized while it
  // is in use.
  game_imgdat = standIn.data();
}

}  // namespace

void makeTestWorld() {
  gameroom = roomBitmap();
  roomlayout = roomBitmap();
  boundaries = roomBitmap();
  rbuffer = roomBitmap();
  roombuffer = roomBitmap();
  // The arrays hold the addresses of the game's globals, so the loops assign the globals
  // themselves.
  BITMAP** walking[] = {&cow, &cow2, &cow3, &cow4};
  for (int i = 0; i < 4; ++i) *walking[i] = markedImage(kTestCowW, kTestCowH, kCowBody[i]);
  BITMAP** reds[] = {&red1, &red2, &red3, &red4, &red5};
  for (int i = 0; i < 5; ++i) *reds[i] = markedImage(kTestCowW, kTestCowH, kRedBody + i);
  BITMAP** ices[] = {&ice1, &ice2, &ice3, &ice4, &ice5, &ice6, &ice7, &ice8};
  for (int i = 0; i < 8; ++i) *ices[i] = markedImage(kTestCowW, kTestCowH, kIceBody + i);
  drown = silence();
  // Both names share one sample, so destroying it through one leaves the other dangling.
  lava = ice = silence();
  mine = silence();
  muu = silence();
  moof = silence();
  makeStandInGameDat();
  observeWaits({});
}

void paint(int x1, int y1, int x2, int y2, int index) { rectfill(boundaries, x1, y1, x2, y2, index); }

BITMAP* testRoomMap(int room) { return roomMaps[room]; }

void observeWaits(std::function<void(WaitKind)> hook) {
  // The hook is captured by value, so it outlives this call; an empty one is skipped.
  useInstantWaits([hook](WaitKind kind) {
    if (hook) hook(kind);
    if (kind == WaitKind::Key && !keypressed()) pressKey(KEY_SPACE, ' ');
  });
}

int roomPixelOnScreen(int x, int y) { return getpixel(screen, x + kRoomScreenX, y + kRoomScreenY); }

SeenCow cowAt(BITMAP* bmp, int x, int y) {
  const int right = x + kTestCowW - 1;
  const int bottom = y + kTestCowH - 1;
  struct Corner {
    int x, y;
    char flip;
  };
  // A flip carries the top-left mark to another corner: for a box at (10, 20), a mark at (17, 20)
  // means mirrored and one at (10, 25) upside down.
  const Corner corners[] = {{x, y, 'n'}, {right, y, 'h'}, {x, bottom, 'v'}, {right, bottom, 'b'}};
  for (const Corner& corner : corners) {
    if (getpixel(bmp, corner.x, corner.y) != kCowMark) continue;
    // The body colour is read from the middle of the box, away from the mark.
    return {getpixel(bmp, x + kTestCowW / 2, y + kTestCowH / 2), corner.flip};
  }
  // With no mark at any corner the flip is '?', and `body` is just whatever colour lies there.
  return {getpixel(bmp, x + kTestCowW / 2, y + kTestCowH / 2), '?'};
}

bool screenHas(int x1, int y1, int x2, int y2, int index) {
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if (getpixel(screen, x, y) == index) return true;
  return false;
}
