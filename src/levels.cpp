// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Rooms in play, their missions, the zooms between them and the ending.
#include <cstdio>

#include "globals.h"
#include "platform/rooms_reached.h"
#include "platform/waits.h"
#include "rooms.h"

namespace {

constexpr const char* kLoadingText = "loading level...";

// The goal's sound plays over quieter music.
constexpr int kGoalVols = 255;
constexpr int kGoalVolm = 200;
constexpr int kGoalSoundMs = 900;
constexpr int kVictoryStandsMs = 1500;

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
  // Integer division rounds the step down, and halving it rounds again: a step of 9 moves the near
  // edge in by 4 a frame while the side loses 9, so the far edge comes in by 5.
  const int hinc = kScreenW / kZoomFrames;
  const int vinc = kScreenH / kZoomFrames;
  return {(hinc / 2) * frame, (vinc / 2) * frame, target->w - frame * hinc,
          target->h - frame * vinc};
}

void drawZoomed(BITMAP* target, BITMAP* picture, int frame) {
  const Rect r = zoomRect(target, frame);
  // At frame 50, where zoomin starts, there may be no width or height left to stretch into.
  if (!r.empty()) stretch_sprite(target, picture, r.x, r.y, r.w, r.h);
}

void showZoomFrameThenWait(int frame) {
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

void showScrollFrameThenWait(int frame) {
  clear_to_color(gameroom, kColourBlack);
  draw_sprite(gameroom, roomlayout, 0, 0);
  draw_sprite(gameroom, theendscroll, kScrollColumn, gameroom->h - frame);
  showInRoomArea(gameroom);
  waitRetrace();
  delay(kScrollFrameMs);
}

// The music stays silent from here until endingTuneStarts, 130 frames later: at least 6.5 seconds
// at 50 ms a frame.
void psychoCowCries() {
  set_volume(kMooVols, kMooVolm);
  stop_midi();
  playOnce(psychomuu);
}

void endingTuneStarts() {
  set_volume(gamevols, gamevolm);
  play_midi(theend_theme, TRUE);
}

}  // namespace

void loadlevel() {
  // The zoom out draws from roomlayout, so it must run before the clearing below, while the room
  // being left is still there. At level 0 there is no such room.
  if (zoomcheck == 1 && level != 0) {
    statusbar(kLoadingText, kBarCentre, kBarKeep, kBarNoWait);
    zoomout();
  }
  // draw_sprite skips masked pixels, so without clearing, the last room's map and picture would
  // remain in those places.
  clear_to_color(boundaries, kColourBlack);
  clear_to_color(roomlayout, kColourBlack);
  clear_to_color(gameroom, kColourBlack);

  // Callers leave level one below the room they want: missioncomplete at the room just finished, a
  // death by lowering it first so the same room loads again.
  level++;
  const RoomRow& start = roomRow(level);
  // A row without a tune lets the current music play on.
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
    // Only missioncomplete sets this again here, so starting a room over after a death skips both
    // zooms.
    zoomcheck = 0;
    statusbar(kLoadingText, kBarCentre, kBarEraseAll, kBarNoWait);
  }
  drawWorm();
  cow_fall();
  // Keys pressed during the zoom and the fall must not answer the mission text.
  clear_keybuf();
  // A fall can end on a tumbling picture, so the cow is drawn again standing where it landed.
  drawWorm();
  levelmission();
}

void levelmission() {
  const RoomRow& room = roomRow(level);
  char text[kMissionTextSize];
  // The mission text is itself the format, so a percent sign in it must suit the one password
  // argument.
  std::snprintf(text, sizeof text, room.mission, room.password);
  noteRoomReached(level);
  statusbar(text, kBarCentre, kBarEraseAll, kBarTakeKey);
}

void missioncomplete() {
  const RoomRow& done = roomRow(level);
  set_volume(kGoalVols, kGoalVolm);
  playOnce(*done.completionSound);
  delay(kGoalSoundMs);
  set_volume(gamevols, gamevolm);

  if (done.shown == Shown::UntilKey) {
    statusbar(done.completionText, kBarCentre, kBarEraseAll, kBarTakeKey);
  } else {
    statusbar(done.completionText, kBarCentre, kBarKeep, kBarNoWait);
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
  for (int frame = 0; frame < kZoomFrames; frame++) showZoomFrameThenWait(frame);
}

void zoomin() {
  // Stops at frame 1; the full-size room comes from drawWorm in loadlevel.
  for (int frame = kZoomFrames; frame > 0; frame--) showZoomFrameThenWait(frame);
}

void theend() {
  statusbar(kVictoryText, kBarCentre, kBarKeep, kBarNoWait);
  clear_to_color(gameroom, kColourBlack);
  // Needs the last room still in roomlayout, which then becomes the scroll's background.
  shrinkFinalRoom();
  clear_to_color(roomlayout, kColourBlack);
  draw_sprite(roomlayout, theendbg, 0, 0);

  const int scrollFrames = theendscroll->h + kScrollOvershoot;
  // The cry and the tune hang on exact frame numbers: the tune at 440 starts only if theendscroll
  // is over 230 pixels high.
  for (int frame = 0; frame < scrollFrames; frame++) {
    showScrollFrameThenWait(frame);
    if (frame == kMooFrame) psychoCowCries();
    if (frame == kEndingTuneFrame) endingTuneStarts();
  }

  delay(kBeforeLastWordMs);
  clear_keybuf();
  statusbar(kVictoryText, kBarCentre, kBarEraseAll, kBarTakeKey);
  // Set after the key, so a stop asked for during the last message still counts as in play.
  gamecomplete = 1;
}
