// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The cow: its walking step, the collision map, drawing, falls, jumps, deaths.
#include "globals.h"
#include "platform/waits.h"

namespace {

// ---------------------------------------------------------------------------
// The collision map, read around the cow box
// ---------------------------------------------------------------------------

int cowW() { return cow->w; }
int cowH() { return cow->h; }

int code(int x, int y) { return mapCode(boundaries, x, y); }

bool leadingEdgeFree(int edge, int top) {
  for (int row = top; row < top + cowH(); ++row) {
    if (code(edge, row) != kHitFree) return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

struct FrameImage {
  int lastFrame;
  BITMAP* const* image;
};

constexpr FrameImage kFrameImages[] = {
    {9, &cow},   {19, &cow2}, {29, &cow3}, {39, &cow4},
    {49, &cow2}, {59, &cow3}, {69, &cow4},
};
constexpr int kLastFrame = 69;
constexpr int kFirstFrame = 1;

BITMAP* imageForFrame(int frame) {
  for (const FrameImage& entry : kFrameImages) {
    if (frame <= entry.lastFrame) return *entry.image;
  }
  return nullptr;
}

// Clearing to 0 and drawing the room masked leaves exactly the room's own
// pixels, index 0 included, so one plain copy gives the same frame for a
// fraction of the cost.
void composeRoom() { blit(roomlayout, gameroom, 0, 0, 0, 0, kRoomW, kRoomH); }

void drawFacing(BITMAP* image, int facing) {
  if (facing == kHeadingLeft)
    draw_sprite_h_flip(gameroom, image, wormx, wormy);
  else
    draw_sprite(gameroom, image, wormx, wormy);
}

void say(const char* text) { statusbar(text, kBarCentre, kBarKeep, kBarNoWait); }

// ---------------------------------------------------------------------------
// Falling
// ---------------------------------------------------------------------------

constexpr const char* kFallMessage = "mooohoooo";

using SpriteDraw = void (*)(BITMAP*, BITMAP*, int, int);

struct TumbleTurn {
  int lastFrame;
  SpriteDraw draw;
};

constexpr TumbleTurn kTumble[] = {
    {5, draw_sprite_v_flip},
    {10, draw_sprite_vh_flip},
    {15, draw_sprite},
    {kTumbleFrames, draw_sprite_h_flip},
};

void showTumbleFrameThenWait(int tframe) {
  composeRoom();
  for (const TumbleTurn& turn : kTumble) {
    if (tframe <= turn.lastFrame) {
      turn.draw(gameroom, cow, wormx, wormy);
      break;
    }
  }
  showInRoomArea(gameroom);
  // A full redraw is over in well under a millisecond today; one retrace
  // per pass lets every turn of the tumble be seen.
  waitRetrace();
}

void cry() { say(kFallMessage); }

constexpr FallShow kShownFall = {cry, clear_keybuf, drawWorm, showTumbleFrameThenWait};

constexpr const char* kLostMessage = "mmuouu...";

// Set when a fall left the map. The room is started over by the step of play
// that made the fall, or by the next one when the fall was the room's own
// start, never from inside the fall: a start with no floor under it must not
// load its room inside its own loading.
bool cowLost = false;

// Lowered so that the room loader, which loads the room after `level`,
// puts the same room in play again; keys pressed meanwhile are dropped.
void giveUpTheRoom() {
  --level;
  clear_keybuf();
}

void mournUntilAKey() { statusbar(kLostMessage, kBarCentre, kBarEraseAll, kBarPeekKey); }

void startLostRoomOver() {
  cowLost = false;
  giveUpTheRoom();
  mournUntilAKey();
  loadlevel();
}

// A fall made by a step of play; false when it left the map and the room
// was started over.
bool fallInPlay() {
  cow_fall();
  if (!cowLost) return true;
  startLostRoomOver();
  return false;
}

// ---------------------------------------------------------------------------
// Motion
// ---------------------------------------------------------------------------

enum class StepKind { Walk, Jump, Other };

StepKind stepKind(char letter) {
  switch (letter) {
    case 'l':
    case 'r': return StepKind::Walk;
    case 'u': return StepKind::Jump;
    default: return StepKind::Other;
  }
}

constexpr const char* kJumpMessage = "muu!!";
constexpr const char* kRoaming = "roaming";
constexpr const char* kBonk = "muu *bonk*";
constexpr const char* kBlub = "muuhuu *blub*";

constexpr int kDrownSampleVolume = 255;
constexpr int kDrownMusicVolume = 220;
void cow_drown() {
  set_volume(kDrownSampleVolume, kDrownMusicVolume);
  playOnce(drown);
  composeRoom();
  // Upside down, never mirrored: a drowned cow floats belly up.
  draw_sprite_v_flip(gameroom, cow, wormx, wormy);
  showInRoomArea(gameroom);
  giveUpTheRoom();
  statusbar(kBlub, kBarCentre, kBarEraseAll, kBarTakeKey);
  set_volume(gamevols, gamevolm);
  stop_sample(drown);
  loadlevel();
}

struct Outcome {
  int code;
  const char* message;  // nullptr: the sequence speaks for itself
  void (*sequence)();
};

constexpr Outcome kOutcomes[] = {
    {kHitGoal, nullptr, missioncomplete},
    {kHitWater, nullptr, cow_drown},
    {kHitMine, "*BOOM*", cow_mine},
    {kHitLava, "lava!!!", cow_lava},
    {kHitIce, "freezing ice!!!", cow_ice},
};

void answer(int result) {
  for (const Outcome& outcome : kOutcomes) {
    if (outcome.code != result) continue;
    if (outcome.message) say(outcome.message);
    outcome.sequence();
    return;
  }
}

// ---------------------------------------------------------------------------
// Mines
// ---------------------------------------------------------------------------

constexpr int kHazardSampleVolume = 225;
constexpr int kHazardMusicVolume = 220;
constexpr int kPushes = 3;
constexpr int kPushPixels = 2;
constexpr int kFlightPasses = 10;
constexpr int kFlightPixels = 3;
constexpr int kTurnPerPass = 7;
constexpr int kRiseStartAngle = 7;
constexpr int kFallStartAngle = 71;

void showFlightPassThenWait(int rise, int angle) {
  wormy += rise;
  composeRoom();
  rotate_sprite(gameroom, cow, wormx, wormy, itofix(angle));
  showInRoomArea(gameroom);
  // Paced like the tumble, so the flight can be followed by eye.
  waitRetrace();
}

// ---------------------------------------------------------------------------
// Lava and ice
// ---------------------------------------------------------------------------

constexpr int kMostPictures = 8;
constexpr int kPictureMillis = 75;

struct FlipBook {
  SAMPLE* const* sample;
  BITMAP* const* pictures[kMostPictures];
  int count;
};

constexpr FlipBook kLavaBook = {&lava, {&red1, &red2, &red3, &red4, &red5}, 5};
constexpr FlipBook kIceBook = {&ice, {&ice1, &ice2, &ice3, &ice4, &ice5, &ice6, &ice7, &ice8}, 8};

void playFlipBook(const FlipBook& book) {
  set_volume(kHazardSampleVolume, kHazardMusicVolume);
  SAMPLE* sample = *book.sample;
  playOnce(sample);
  for (int i = 0; i < book.count; ++i) {
    composeRoom();
    drawFacing(*book.pictures[i], wormHeadingold);
    showInRoomArea(gameroom);
    delay(kPictureMillis);
  }
  composeRoom();
  showInRoomArea(gameroom);
  giveUpTheRoom();
  stop_sample(sample);
  mournUntilAKey();
  set_volume(gamevols, gamevolm);
  loadlevel();
}

}  // namespace

// ---------------------------------------------------------------------------
// Collision tests
// ---------------------------------------------------------------------------

int collisioncheck() { return walkCode(boundaries, wormx, wormy, cowW(), cowH(), dummyDir, wormSpeed); }

int collisioncheck2() { return outlineCode(boundaries, wormx, wormy, cowW(), cowH()); }

int steptest() {
  const int dx = walkDirection(dummyDir);
  const int leadOffset = dummyDir == 'l' ? 0 : cowW() - 1;
  const int y = wormy - 1;
  int x = wormx;
  for (int j = 1; j <= wormSpeed; ++j) {
    x += dx;
    const int edge = x + leadOffset;
    if (!leadingEdgeFree(edge, y)) continue;
    if (code(edge, y + cowH()) == kHitSolid) {
      wormx = x;
      wormy = y;
      return 1;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------

void drawWorm() {
  const int facing =
      (wormHeading == kHeadingLeft || wormHeading == kHeadingRight) ? wormHeading : wormHeadingold;
  composeRoom();
  if (BITMAP* image = imageForFrame(wormFrame)) drawFacing(image, facing);
  showInRoomArea(gameroom);
  wormFrame = wormFrame + 1 > kLastFrame ? kFirstFrame : wormFrame + 1;
  waitRetrace();
}

// ---------------------------------------------------------------------------
// Falling and jumping
// ---------------------------------------------------------------------------

void cow_fall() { cowLost = !fallOnMap(boundaries, wormx, wormy, cowW(), cowH(), kShownFall); }

int cow_jump() {
  const int wormHeadingt = wormHeadingold;
  const int jumpheight = gravity;
  const int n = gravityh * 10;
  const int dx = wormHeadingt == kHeadingRight ? wormSpeed : -wormSpeed;

  int test = kHitFree;
  for (int i = 0; i < n; ++i) {
    wormy -= jumpheight;
    wormx += dx;
    test = collisioncheck2();
    if (test != kHitFree) {
      wormy += jumpheight;
      wormx -= dx;
      break;
    }
    drawWorm();
  }
  if (test != kHitFree && test != kHitSolid) return test;

  for (int i = 0; i < n; ++i) {
    wormy += jumpheight;
    wormx += dx;
    if (collisioncheck2() != kHitFree) {
      wormy -= jumpheight;
      wormx -= dx;
      break;
    }
    drawWorm();
  }
  return kHitFree;
}

// ---------------------------------------------------------------------------
// Motion
// ---------------------------------------------------------------------------

void moveWorm() {
  if (cowLost) {
    startLostRoomOver();
    return;
  }
  const StepKind kind = stepKind(dummyDir);
  int result = kHitFree;
  bool landed = false;

  if (kind == StepKind::Other) {
    options();
    if (dummyDir != 'q') dummyDir = dummyOld;
  } else if (kind == StepKind::Jump) {
    say(kJumpMessage);
    const int jump = cow_jump();
    say(kRoaming);
    dummyDir = dummyOld;
    clear_keybuf();
    if (jump == kHitFree) {
      if (!fallInPlay()) return;
      say(kRoaming);
      landed = true;
    } else {
      result = jump;
    }
  } else {
    result = collisioncheck();
  }

  if (result == kHitSolid) {
    if (steptest() == 0) {
      say(kBonk);
      wormSpeed = 0;
    }
    return;
  }

  if (kind != StepKind::Other) {
    if (landed) result = collisioncheck();
    if (result == kHitNoFloor) {
      if (!fallInPlay()) return;
      say(kRoaming);
      result = collisioncheck();
    }
    answer(result);
  }

  if (result == kHitFree) wormx += walkDirection(dummyDir) * wormSpeed;
}

void changeSpeed() {
  if (wormSpeed <= 0) {
    wormSpeed = 1;
    return;
  }
  const char against = dummyDir == 'l' ? 'r' : dummyDir == 'r' ? 'l' : 0;
  if (against != 0 && dummyOld == against) {
    --wormSpeed;
    dummyDir = dummyOld;
  } else if (dummyOld == dummyDir && wormSpeed < 2) {
    ++wormSpeed;
  }
}

// ---------------------------------------------------------------------------
// Deaths
// ---------------------------------------------------------------------------

void cow_mine() {
  set_volume(kHazardSampleVolume, kHazardMusicVolume);
  playOnce(mine);
  if (wormHeading == kHeadingLeft || wormHeading == kHeadingRight) {
    const int push = wormHeading == kHeadingRight ? kPushPixels : -kPushPixels;
    for (int i = 0; i < kPushes; ++i) {
      wormx += push;
      drawWorm();
    }
  }
  for (int i = 0; i < kFlightPasses; ++i) showFlightPassThenWait(-kFlightPixels, kTurnPerPass * i + kRiseStartAngle);
  for (int i = 0; i < kFlightPasses; ++i) showFlightPassThenWait(kFlightPixels, kTurnPerPass * i + kFallStartAngle);
  giveUpTheRoom();
  mournUntilAKey();
  set_volume(gamevols, gamevolm);
  // The blast may sound on while the message waits; the key cuts it.
  stop_sample(mine);
  loadlevel();
}

void cow_lava() { playFlipBook(kLavaBook); }

void cow_ice() { playFlipBook(kIceBook); }
