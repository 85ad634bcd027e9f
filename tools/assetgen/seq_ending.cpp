// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// game.dat 37-40: the ending's logo, background and closing words, and the
// picture of the joke password.
#include <cmath>

#include "draw.h"
#include "seq_cow.h"
#include "seq_makers.h"
#include "seq_paint.h"
#include "seq_scenery.h"

namespace {

// The closing words scroll up at column 200 of the room area, so they are at
// most 430 wide. The ending's moo comes at scroll frame 310 and its tune at
// 440, and the scroll lasts the picture's height + 210 frames: a picture
// taller than 230 rows lets both come. It ends with the picture's last row
// at the middle of the room area, so the last 210 rows are the final view.
constexpr int kScrollX = 200;
constexpr int kScrollW = kAreaW - kScrollX;
constexpr int kScrollH = 470;
constexpr int kFinalView = 210;

constexpr int kLogoW = 240, kLogoH = 80;

const Lettering kWords{1, kCowWhite, kInk};
const Lettering kWarm{1, kMessage, kInk};

// Sunrise over the farm: the herd is home.
void makeBackground(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kAreaW, kAreaH);
  const int horizon = 300;
  verticalGradient(bmp, 0, 0, kAreaW - 1, horizon, kDusk, 0.05, 1.0);
  // The rising sun on the horizon, far right, behind the scroll's lane.
  constexpr int kSunX = 470, kSunR = 46;
  for (int y = horizon - kSunR; y <= horizon; y++)
    for (int x = kSunX - kSunR; x <= kSunX + kSunR; x++) {
      const double d = std::hypot(x - kSunX, y - horizon);
      if (d <= kSunR) putpixel(bmp, x, y, ditheredTone(kGold, 1.0 - 0.4 * d / kSunR, x, y));
    }
  rollingGround(bmp, horizon - 6, kAreaH - 1, 2, Meadow{kGrass, 14, 120, 0.8, 0.1});
  // The barn and the herd, back together on the left, clear of the words.
  barn(bmp, 80, 214, 120, 92);
  drawCowSide(bmp, 20, 318, 2.0, kHeroCow, Stride::Standing);
  drawCowSide(bmp, 140, 286, 1.0, kHeroCow, Stride::Walking, true);
  drawCowSide(bmp, 120, 380, 1.0, kHeroCow, Stride::Standing, true);
  drawCowSide(bmp, 10, 380, 1.0, kHeroCow, Stride::Walking);
  writeBmp(stagedPath(paths, kGameDatFile, "theendbg"), bmp);
  destroy_bitmap(bmp);
}

// The closing words, line by line; an empty line is a paragraph break.
struct ClosingLine {
  const char* words;
  bool warm;  // the last lines glow like the messages of the game
};

constexpr ClosingLine kClosingWords[] = {
    {"the psycho cow is beaten,", false},
    {"his silly spell is broken,", false},
    {"and the gate to the c-dimension", false},
    {"is closed for good.", false},
    {"", false},
    {"one by one the cows woke up,", false},
    {"blinked, and trotted home", false},
    {"behind the little cow", false},
    {"who came all the way to find them.", false},
    {"", false},
    {"tonight the herd sleeps in the barn.", true},
    {"all of it.", true},
    {"well... almost.", true},
};

constexpr int kLeading = 14;

void makeScroll(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kScrollW, kScrollH);
  const int cx = kScrollW / 2;
  int y = 8;
  for (const ClosingLine& line : kClosingWords) {
    letterCentred(bmp, line.words, cx, y, line.warm ? kWarm : kWords);
    y += kLeading;
  }
  // The last rows stay on screen when the scroll stops.
  const int finalTop = kScrollH - kFinalView;
  letterCentred(bmp, "the end", cx, finalTop + 20, Lettering{5, kGold.lightest(), kInk, kEarth[0], &kGold});
  drawCowSide(bmp, cx - 44, finalTop + 80, 2.0, kHeroCow, Stride::Leaping);
  letterLines(bmp, {"thank you for playing herdTrek!", "...cows walk among us."}, cx, finalTop + 160,
              kLeading, kWarm);
  writeBmp(stagedPath(paths, kGameDatFile, "theendscroll"), bmp);
  destroy_bitmap(bmp);
}

void makeLogo(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kLogoW, kLogoH);
  letterCentred(bmp, "herdTrek", kLogoW / 2, 6, Lettering{3, kGold.lightest(), kInk, kEarth[0], &kGold});
  letterCentred(bmp, "the end", kLogoW / 2, 44, Lettering{2, kMessage, kInk});
  writeBmp(stagedPath(paths, kGameDatFile, "theendlogo"), bmp);
  destroy_bitmap(bmp);
}

}  // namespace

void makeEndingPictures(const Paths& paths) {
  makeLogo(paths);
  makeBackground(paths);
  makeScroll(paths);
}

// A night sky, a flying saucer and a cow floating up in its beam.
void makeJokePicture(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kAreaW, kAreaH);
  const int groundY = 340;
  verticalGradient(bmp, 0, 0, kAreaW - 1, groundY, kNight, 0.0, 0.9);
  starField(bmp, 0, 0, kAreaW - 1, groundY - 20, 260, 51, kMoon);
  shadedDisc(bmp, 90, 70, 30, kMoon);
  rollingGround(bmp, groundY, kAreaH - 1, 6, Meadow{kGrass, 10, 100, 0.3, 0.0});
  // The beam: a widening cone of light, dithered so the sky shows through.
  const int sx = 380, sy = 110;
  for (int y = sy; y < groundY + 8; y++) {
    const int half = 20 + (y - sy) * 70 / (groundY - sy);
    for (int x = sx - half; x <= sx + half; x++)
      if (bayer(x, y) < 7) putpixel(bmp, x, y, (bayer(x, y) < 3) ? kSlime[7] : kSlime[5]);
  }
  // The saucer: a metal disc with a glass dome and a ring of lights.
  ellipsefill(bmp, sx, sy, 96, 24, kInk);
  litEllipse(bmp, sx, sy, 94, 22, tonesOf(kMetal));
  ellipsefill(bmp, sx, sy - 16, 42, 28, kInk);
  litEllipse(bmp, sx, sy - 16, 40, 26, tonesOf(kIce));
  // Its pilot, peering down through the glass.
  for (int side : {-1, 1}) {
    line(bmp, sx + side * 5, sy - 26, sx + side * 11, sy - 36, kSlime[2]);
    circlefill(bmp, sx + side * 11, sy - 36, 2, kGoalGlow);
  }
  ellipsefill(bmp, sx, sy - 17, 13, 11, kInk);
  litEllipse(bmp, sx, sy - 17, 12, 10, tonesOf(kSlime));
  for (int side : {-1, 1}) ellipsefill(bmp, sx + side * 5, sy - 16, 3, 4, kInk);
  rectfill(bmp, sx - 44, sy - 2, sx + 44, sy + 2, kInk);
  for (int i = -4; i <= 4; i++) circlefill(bmp, sx + i * 19, sy + 8, 3, i % 2 ? kGoalGlow : kGold.lightest());
  // The cow, upside down and rather surprised, halfway up the beam.
  BITMAP* cow = cowSide(2.0, kHeroCow, Stride::Leaping);
  draw_sprite_v_flip(bmp, cow, sx - cow->w / 2, 210);
  destroy_bitmap(cow);
  letter(bmp, "moo?!", sx + 60, 200, Lettering{2, kWhite, kInk});
  letterCentred(bmp, "the moo is out there", kAreaW / 2, 380, Lettering{2, kGoalGlow, kInk, kSlime[0]});
  writeBmp(stagedPath(paths, kGameDatFile, "joke"), bmp);
  destroy_bitmap(bmp);
}
