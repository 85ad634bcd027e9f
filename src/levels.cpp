// Rooms in play, their missions, the zooms between them and the ending.
#include "datafiles/room_maps.h"
#include "globals.h"
#include "platform/waits.h"

namespace {

constexpr const char* kLoadingText = "loading level...";
constexpr const char* kVictoryText = "victory!";

// ---------------------------------------------------------------------------
// The rooms
// ---------------------------------------------------------------------------

struct RoomStart {
  MIDI* const* tune;  // a tune of the room's own, started before it is drawn
  int gravity;
  int gravityh;
  int x, y;  // the cow's start, before it drops onto the floor
  char letter;
  int heading;  // also the last horizontal heading
  int speed;
};

// Rooms 1..6, chosen by `level` on entry, which is the room before the one to load.
constexpr RoomStart kRoomStarts[kRooms] = {
    // tune, gravity, gravityh, start x, y, letter, heading, speed
    {nullptr,          2, 1,  10,  15, 'r', kHeadingRight, 1},
    {nullptr,          2, 1, 470,  15, 'l', kHeadingLeft,  1},
    {nullptr,          2, 2, 580,  15, 'l', kHeadingLeft,  1},
    {nullptr,          2, 2,  30,   5, 'r', kHeadingRight, 1},
    {nullptr,          2, 2,  65, 300, 'r', kHeadingRight, 0},
    {&finalevel_theme, 2, 2,  25,  15, 'r', kHeadingRight, 0},
};

// ---------------------------------------------------------------------------
// Missions
// ---------------------------------------------------------------------------

// By level 1..6; each names the password that starts its room.
constexpr const char* kMissionTexts[kRooms] = {
    "mission1 (barnyard) - enter the gate to the c-dimension",
    "mission2 (silo7272) - board the raft",
    "mission3 (haybales) - get to the tower",
    "mission4 (buzzbuzz) - enter the portal of the hellcow",
    "mission5 (glimpses) - board the rocketship",
    "(revealed) defeat that evil silly psycho cow!",
};

// The goal's sound plays over quieter music.
constexpr int kGoalVols = 255;
constexpr int kGoalVolm = 200;
constexpr int kGoalSoundMs = 900;
constexpr int kVictoryStandsMs = 1500;

enum class Shown { UntilKey, ForAWhile };

struct Completion {
  SAMPLE* const* sample;
  const char* message;
  Shown shown;
};

// By level 1..6.
constexpr Completion kCompletions[kRooms] = {
    {&muu, "mission1 complete!!!", Shown::UntilKey},
    {&muu, "mission2 complete!!!", Shown::UntilKey},
    {&muu, "mission3 complete!!!", Shown::UntilKey},
    {&muu, "mission4 complete!!!", Shown::UntilKey},
    {&muu, "mission5 complete!!!", Shown::UntilKey},
    {&moof, kVictoryText, Shown::ForAWhile},
};

// ---------------------------------------------------------------------------
// Zooms: 50 frames, each a little smaller than the last
// ---------------------------------------------------------------------------

constexpr int kZoomFrames = 50;
constexpr int kZoomFrameMs = 10;

struct Rect {
  int x, y, w, h;
  bool empty() const { return w <= 0 || h <= 0; }
};

// Frame 0 fills the bitmap; every frame after it takes one screen-fiftieth off
// the width and the height, keeping the picture about the middle.
Rect zoomRect(const BITMAP* target, int frame) {
  const int hinc = SCREEN_W / kZoomFrames;
  const int vinc = SCREEN_H / kZoomFrames;
  return {(hinc / 2) * frame, (vinc / 2) * frame, target->w - frame * hinc,
          target->h - frame * vinc};
}

void drawZoomed(BITMAP* target, BITMAP* picture, int frame) {
  const Rect r = zoomRect(target, frame);
  if (!r.empty()) stretch_sprite(target, picture, r.x, r.y, r.w, r.h);
}

void zoomFrame(int frame) {
  clear_to_color(roombuffer, kColourBlack);
  drawZoomed(roombuffer, roomlayout, frame);
  showInRoomArea(roombuffer);
  delay(kZoomFrameMs);
}

// ---------------------------------------------------------------------------
// The ending
// ---------------------------------------------------------------------------

constexpr int kScrollColumn = 200;
// The scroll goes on until the picture's last row has risen to the middle.
constexpr int kScrollOvershoot = 210;
constexpr int kScrollFrameMs = 50;
constexpr int kMooFrame = 310;
constexpr int kEndingTuneFrame = 440;
constexpr int kMooVols = 215;
constexpr int kMooVolm = 200;
constexpr int kBeforeLastWordMs = 300;

void shrinkFinalRoom() {
  for (int frame = 0; frame < kZoomFrames; frame++) {
    clear_to_color(gameroom, kColourBlack);
    draw_sprite(gameroom, theendbg, 0, 0);
    drawZoomed(gameroom, roomlayout, frame);
    showInRoomArea(gameroom);
    delay(kZoomFrameMs);
  }
}

void scrollFrame(int frame) {
  clear_to_color(gameroom, kColourBlack);
  draw_sprite(gameroom, roomlayout, 0, 0);
  draw_sprite(gameroom, theendscroll, kScrollColumn, gameroom->h - frame);
  showInRoomArea(gameroom);
  waitRetrace();
  delay(kScrollFrameMs);
}

void psychoCowCries() {
  set_volume(kMooVols, kMooVolm);
  stop_midi();
  playOnce(psychomuu);
}

void endingTuneStarts() {
  set_volume(gamevols, gamevolm);
  play_midi(theend_theme, TRUE);
}

BITMAP* gameBitmap(int object) { return static_cast<BITMAP*>(game_imgdat[object].dat); }

}  // namespace

CowStart cowStartIn(int room) { return {kRoomStarts[room - 1].x, kRoomStarts[room - 1].y}; }

void createRoombuffer() { roombuffer = create_bitmap(kRoomW, kRoomH); }

void loadlevel() {
  if (zoomcheck == 1 && level != 0) {
    statusbar(kLoadingText, kBarCentre, kBarKeep, kBarNoWait);
    zoomout();
  }
  clear_to_color(boundaries, kColourBlack);
  clear_to_color(roomlayout, kColourBlack);
  clear_to_color(gameroom, kColourBlack);

  const RoomStart& start = kRoomStarts[level];
  level++;
  if (start.tune) play_midi(*start.tune, TRUE);
  draw_sprite(boundaries, gameBitmap(roomMapObject(level)), 0, 0);
  draw_sprite(roomlayout, gameBitmap(roomPictureObject(level)), 0, 0);
  gravity = start.gravity;
  gravityh = start.gravityh;
  wormx = start.x;
  wormy = start.y;
  dummyDir = start.letter;
  wormHeading = start.heading;
  wormHeadingold = start.heading;
  wormSpeed = start.speed;

  if (zoomcheck == 1) {
    statusbar(kLoadingText, kBarCentre, kBarKeep, kBarNoWait);
    zoomin();
    zoomcheck = 0;
    statusbar(kLoadingText, kBarCentre, kBarEraseAll, kBarNoWait);
  }
  drawWorm();
  cow_fall();
  clear_keybuf();
  drawWorm();
  levelmission();
}

void levelmission() {
  statusbar(kMissionTexts[level - 1], kBarCentre, kBarEraseAll, kBarTakeKey);
}

void missioncomplete() {
  const Completion& done = kCompletions[level - 1];
  set_volume(kGoalVols, kGoalVolm);
  playOnce(*done.sample);
  delay(kGoalSoundMs);
  set_volume(gamevols, gamevolm);

  if (done.shown == Shown::UntilKey) {
    statusbar(done.message, kBarCentre, kBarEraseAll, kBarTakeKey);
  } else {
    statusbar(done.message, kBarCentre, kBarKeep, kBarNoWait);
    delay(kVictoryStandsMs);
  }

  if (level < kRooms) {
    zoomcheck = 1;
    loadlevel();
  } else {
    theend();
  }
}

void zoomout() {
  for (int frame = 0; frame < kZoomFrames; frame++) zoomFrame(frame);
}

void zoomin() {
  for (int frame = kZoomFrames; frame > 0; frame--) zoomFrame(frame);
}

void theend() {
  statusbar(kVictoryText, kBarCentre, kBarKeep, kBarNoWait);
  clear_to_color(gameroom, kColourBlack);
  shrinkFinalRoom();
  clear_to_color(roomlayout, kColourBlack);
  draw_sprite(roomlayout, theendbg, 0, 0);

  const int scrollFrames = theendscroll->h + kScrollOvershoot;
  for (int frame = 0; frame < scrollFrames; frame++) {
    scrollFrame(frame);
    if (frame == kMooFrame) psychoCowCries();
    if (frame == kEndingTuneFrame) endingTuneStarts();
  }

  delay(kBeforeLastWordMs);
  clear_keybuf();
  statusbar(kVictoryText, kBarCentre, kBarEraseAll, kBarTakeKey);
  gamecomplete = 1;
}
