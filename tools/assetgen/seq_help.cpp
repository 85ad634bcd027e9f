// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// game.dat 1: the help picture of the title screen, the game's keys and the
// gamepad's buttons beside them.
#include <cmath>
#include <iterator>

#include "draw.h"
#include "seq_cow.h"
#include "seq_makers.h"
#include "seq_paint.h"

namespace {

// The gamepad's controls that stand for a key: a way of the d-pad, a face
// button, or one of the two small buttons in the middle.
enum class Pad { None, DPadLeft, DPadRight, DPadUp, DPadDown, A, X, Y, Start, Back };

struct KeyHelp {
  const char* label;
  Arrow arrow;
  int capW;
  const char* what;
  const char* more;  // a second line, or nullptr
  Pad pad;
  Pad padToo;  // a second control for the same key
};

// The cow's keys: what each does while she walks.
constexpr KeyHelp kMotionKeys[] = {
    {"", Arrow::Right, 26, "walk that way", "press again: faster", Pad::DPadRight, Pad::None},
    {"", Arrow::Left, 26, "the other way: brake,", "then turn around", Pad::DPadLeft, Pad::None},
    {"", Arrow::Up, 26, "jump", nullptr, Pad::DPadUp, Pad::A},
    {"", Arrow::Down, 26, "look down", nullptr, Pad::DPadDown, Pad::None},
};

// F4 has no button: a password is typed. P pauses on keyboards without a
// Pause key; M and F11 are the desktop's, at any moment.
constexpr KeyHelp kGameKeys[] = {
    {"Pause", Arrow::None, 50, "pause the game", "or P", Pad::Start, Pad::None},
    {"F1", Arrow::None, 30, "help", nullptr, Pad::X, Pad::None},
    {"F2", Arrow::None, 30, "new game", nullptr, Pad::Start, Pad::None},
    {"F3", Arrow::None, 30, "mission", nullptr, Pad::Y, Pad::None},
    {"F4", Arrow::None, 30, "password", nullptr, Pad::None, Pad::None},
    {"M", Arrow::None, 22, "sound off / on", nullptr, Pad::None, Pad::None},
    {"F11", Arrow::None, 38, "fullscreen", "or Alt+Enter", Pad::None, Pad::None},
    {"Esc", Arrow::None, 38, "quit", nullptr, Pad::Back, Pad::None},
};

constexpr int kFrame = 6;
constexpr int kMotionX = 34, kGameX = 372;
constexpr int kFirstRowY = 108;
constexpr int kRowStep = 36;
constexpr int kGameRowStep = 27;  // the game's keys are more, and say less each
constexpr int kTextOffsetX = 76;  // descriptions start this far right of the key
// Where a row's pad controls go: on the road between the key and its words,
// in the game column at its right end, where the wider buttons fit.
constexpr int kMotionPadX = kMotionX + 31;
constexpr int kGamePadX = 570;
constexpr int kPadGap = 3;  // between two controls of one row
constexpr int kGroundY = 370;

// Written on the earth below the ground: how keys and pads behave.
constexpr const char* kKeysByLabel = "letters as printed on your keys; any button answers, triggers too";
constexpr const char* kPadAndSound = "a pad pulled out pauses; sound off: the title says so";
constexpr int kFirstNoteY = kGroundY + 12, kNoteStep = 14;

const Lettering kHeading{2, kMessage, kInk, kEarth[0]};
const Lettering kWords{1, kCowWhite, -1};
const Lettering kAside{1, kSky[6], -1};

// ---------------------------------------------------------------------------
// The gamepad's controls, small, each as tall as a key cap
// ---------------------------------------------------------------------------
constexpr int kDPadSize = 17;  // the cross, each way
constexpr int kDPadArm = 5;    // the width of its arms
constexpr int kFaceRadius = 8;
constexpr int kPillW = 46, kPillH = kKeyCapH;

struct FaceButton {
  Pad pad;
  const char* label;
  const Ramp* ramp;
};

// The colours the common pads give their face buttons.
constexpr FaceButton kFaceButtons[] = {
    {Pad::A, "A", &kGrass}, {Pad::X, "X", &kWater}, {Pad::Y, "Y", &kGold}};

// A d-pad with the arm of its way lit; returns its width.
int dPad(BITMAP* bmp, int x, int y, Pad way) {
  const int mid = (kDPadSize - kDPadArm) / 2, far = kDPadSize - 1;
  rectfill(bmp, x + mid - 1, y - 1, x + mid + kDPadArm, y + far + 1, kInk);
  rectfill(bmp, x - 1, y + mid - 1, x + far + 1, y + mid + kDPadArm, kInk);
  rectfill(bmp, x + mid, y, x + mid + kDPadArm - 1, y + far, kStone[3]);
  rectfill(bmp, x, y + mid, x + far, y + mid + kDPadArm - 1, kStone[3]);
  const int armEnd = mid - 1, arm = kDPadArm - 1;
  switch (way) {
    case Pad::DPadLeft: rectfill(bmp, x, y + mid, x + armEnd, y + mid + arm, kMessage); break;
    case Pad::DPadRight:
      rectfill(bmp, x + far - armEnd, y + mid, x + far, y + mid + arm, kMessage);
      break;
    case Pad::DPadUp: rectfill(bmp, x + mid, y, x + mid + arm, y + armEnd, kMessage); break;
    case Pad::DPadDown:
      rectfill(bmp, x + mid, y + far - armEnd, x + mid + arm, y + far, kMessage);
      break;
    default: break;
  }
  return kDPadSize;
}

// A round face button with its letter; returns its width.
int faceButton(BITMAP* bmp, int x, int y, const FaceButton& button) {
  const int cx = x + kFaceRadius, cy = y + kKeyCapH / 2;
  circlefill(bmp, cx, cy, kFaceRadius, kInk);
  circlefill(bmp, cx, cy, kFaceRadius - 1, (*button.ramp)[4]);
  circlefill(bmp, cx - 2, cy - 2, kFaceRadius - 4, (*button.ramp)[6]);
  letterCentred(bmp, button.label, cx + 1, cy - kGlyph / 2, Lettering{1, kInk});
  return 2 * kFaceRadius + 1;
}

// One of the small buttons between the sticks, a dark pill with its name;
// returns its width.
int pill(BITMAP* bmp, int x, int y, const char* name) {
  const int r = kPillH / 2, x1 = x + kPillW - 1;
  circlefill(bmp, x + r, y + r, r, kInk);
  circlefill(bmp, x1 - r, y + r, r, kInk);
  rectfill(bmp, x + r, y, x1 - r, y + kPillH - 1, kInk);
  rectfill(bmp, x + r, y + 2, x1 - r, y + kPillH - 3, kStone[1]);
  circlefill(bmp, x + r, y + r, r - 2, kStone[1]);
  circlefill(bmp, x1 - r, y + r, r - 2, kStone[1]);
  letterCentred(bmp, name, x + kPillW / 2, y + (kPillH - kGlyph) / 2, Lettering{1, kWhite});
  return kPillW;
}

// Draws one control at (x, y); returns its width, 0 for none.
int padControl(BITMAP* bmp, int x, int y, Pad pad) {
  for (const FaceButton& button : kFaceButtons)
    if (button.pad == pad) return faceButton(bmp, x, y, button);
  switch (pad) {
    case Pad::Start: return pill(bmp, x, y, "start");
    case Pad::Back: return pill(bmp, x, y, "back");
    case Pad::None: return 0;
    default: return dPad(bmp, x, y, pad);
  }
}

void keyRows(BITMAP* bmp, const KeyHelp* keys, int count, int x, int y, int padX, int step) {
  for (int i = 0; i < count; i++, y += step) {
    const KeyHelp& k = keys[i];
    keyCap(bmp, x, y, k.capW, k.label, k.arrow);
    const int w = padControl(bmp, padX, y, k.pad);
    padControl(bmp, padX + w + kPadGap, y, k.padToo);
    letter(bmp, k.what, x + kTextOffsetX, y + 2, kWords);
    if (k.more) letter(bmp, k.more, x + kTextOffsetX, y + 13, kAside);
  }
}

// The dangers of the rooms, as small swatches with their names.
enum class Hazard { Water, Mine, Lava, Ice };

struct HazardHelp {
  Hazard hazard;
  const char* name;
};

constexpr HazardHelp kHazards[] = {
    {Hazard::Water, "water"}, {Hazard::Mine, "mines"}, {Hazard::Lava, "lava"}, {Hazard::Ice, "ice"}};

constexpr int kSwatchW = 44, kSwatchH = 20, kSwatchStep = 76;
constexpr int kHazardsY = 278;

void swatch(BITMAP* bmp, int x, int y, Hazard hazard) {
  const int x1 = x + kSwatchW - 1, y1 = y + kSwatchH - 1;
  switch (hazard) {
    case Hazard::Water:
      verticalGradient(bmp, x, y + 4, x1, y1, kWater, 0.7, 0.2);
      for (int cx = x; cx <= x1; cx++)  // light crests on the waves
        putpixel(bmp, cx, y + 4 + static_cast<int>(2 * std::sin(cx * 0.6)), kWater.lightest());
      break;
    case Hazard::Mine:
      verticalGradient(bmp, x, y + 14, x1, y1, kEarth, 0.6, 0.3);
      circlefill(bmp, x + kSwatchW / 2, y + 12, 7, kInk);
      litEllipse(bmp, x + kSwatchW / 2, y + 12, 6, 6, tonesOf(kMetal));
      circlefill(bmp, x + kSwatchW / 2, y + 6, 2, kEyeRed);
      break;
    case Hazard::Lava:
      verticalGradient(bmp, x, y + 4, x1, y1, kLava, 0.7, 0.3);
      for (int cx = x + 3; cx < x1; cx += 9) line(bmp, cx, y + 8, cx + 4, y1 - 3, kLava.lightest());
      break;
    case Hazard::Ice:
      verticalGradient(bmp, x, y + 4, x1, y1, kIce, 0.9, 0.4);
      for (int cx = x + 5; cx < x1; cx += 13) putpixel(bmp, cx, y + 8, kWhite);
      break;
  }
  rect(bmp, x - 1, y + 3, x1 + 1, y1 + 1, kInk);
}

void hazardRow(BITMAP* bmp) {
  letter(bmp, "watch out for", kMotionX, kHazardsY - 24, kHeading);
  int x = kMotionX;
  for (const HazardHelp& h : kHazards) {
    swatch(bmp, x, kHazardsY, h.hazard);
    letterCentred(bmp, h.name, x + kSwatchW / 2, kHazardsY + kSwatchH + 6, kWords);
    x += kSwatchStep;
  }
}

void ground(BITMAP* bmp) {
  verticalGradient(bmp, kFrame, kGroundY, bmp->w - 1 - kFrame, kGroundY + 3, kGrass, 0.95, 0.7);
  verticalGradient(bmp, kFrame, kGroundY + 4, bmp->w - 1 - kFrame, bmp->h - 1 - kFrame, kEarth, 0.55, 0.1);
  for (int x = kFrame; x < bmp->w - kFrame; x += 3)  // tufts along the edge
    if (hashAt(x, 1, 5) % 3 == 0) vline(bmp, x, kGroundY - 2, kGroundY, kGrass[5]);
}

}  // namespace

void makeHelpPicture(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kAreaW, kAreaH);
  pictureFrame(bmp, kWood, kFrame);
  letterCentred(bmp, "herdTrek", kAreaW / 2, 18, Lettering{4, kGold.lightest(), kInk, kEarth[0], &kGold});
  letterCentred(bmp, "the cow walks by herself - you lead the way", kAreaW / 2, 58, kWords);

  letter(bmp, "on the road", kMotionX, 80, kHeading);
  letter(bmp, "the game", kGameX, 80, kHeading);
  keyRows(bmp, kMotionKeys, static_cast<int>(std::size(kMotionKeys)), kMotionX, kFirstRowY,
          kMotionPadX, kRowStep);
  keyRows(bmp, kGameKeys, static_cast<int>(std::size(kGameKeys)), kGameX, kFirstRowY, kGamePadX,
          kGameRowStep);

  // Little cows acting out the motion keys, right of their rows.
  constexpr int kCowX = 304;
  drawCowSide(bmp, kCowX, kFirstRowY - 10, 1.0, kHeroCow, Stride::Walking);
  drawCowSide(bmp, kCowX, kFirstRowY + kRowStep - 10, 1.0, kHeroCow, Stride::Walking, true);
  drawCowSide(bmp, kCowX, kFirstRowY + 2 * kRowStep - 18, 1.0, kHeroCow, Stride::Leaping);
  drawCowSide(bmp, kCowX, kFirstRowY + 3 * kRowStep - 8, 1.0, kHeroCow, Stride::Standing);

  ground(bmp);
  hazardRow(bmp);
  letterCentred(bmp, "lead her through six rooms and bring the herd home!", kAreaW / 2, 330, kAside);
  // Cows strolling along the bottom.
  drawCowSide(bmp, 90, kGroundY - 30, 1.0, kHeroCow, Stride::Walking);
  drawCowSide(bmp, 140, kGroundY - 30, 1.0, kHeroCow, Stride::Standing);
  drawCowSide(bmp, 480, kGroundY - 30, 1.0, kHeroCow, Stride::Standing, true);
  letter(bmp, "moo!", 446, kGroundY - 26, Lettering{1, kWhite, kInk});
  letterCentred(bmp, kKeysByLabel, kAreaW / 2, kFirstNoteY, kWords);
  letterCentred(bmp, kPadAndSound, kAreaW / 2, kFirstNoteY + kNoteStep, kWords);
  writeBmp(stagedPath(paths, kGameDatFile, "help"), bmp);
  destroy_bitmap(bmp);
}
