// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// game.dat 14-19: the title story, six pictures of why the cow sets out.
//
// The title screen places them from their own sizes: intro01 slides down to
// y 33 at x 15 and rises to y 1, intro02 stands under it at (35, H1 + 10),
// intro03 at (-2, 70), intro04 at (100, 35), and intro05 and intro06 slide,
// spin and rise below intro04 from y H4 + 70. The sizes below keep every
// picture inside the 630 x 420 room area at those places.
#include <cmath>

#include "draw.h"
#include "seq_cow.h"
#include "seq_makers.h"
#include "seq_paint.h"
#include "seq_scenery.h"

namespace {

constexpr int kStory1W = 600, kStory1H = 160;  // at x 15; H1 = 160
constexpr int kStory2W = 560, kStory2H = 240;  // at y H1 + 10 = 170, down to 409
constexpr int kStory3W = 630, kStory3H = 340;  // at (-2, 70), down to 409
constexpr int kStory4W = 430, kStory4H = 190;  // at (100, 35); H4 = 190
constexpr int kStripW = 630, kStripH = 150;    // at y H4 + 70 = 260, down to 409

// Story text sits on a dark band at the foot of each picture.
constexpr int kCaptionH = 34;

const Lettering kCaption{1, kMessage, kInk};

void captionBand(BITMAP* bmp, std::initializer_list<const char*> lines) {
  const int top = bmp->h - kCaptionH;
  rectfill(bmp, 0, top, bmp->w - 1, bmp->h - 1, kInk);
  hline(bmp, 0, top, bmp->w - 1, kGold[3]);
  const int leading = 11;
  const int first = top + (kCaptionH - static_cast<int>(lines.size()) * leading) / 2 + 2;
  letterLines(bmp, lines, bmp->w / 2, first, leading, kCaption);
}

// Captions the page, frames it, writes it as the game.dat object `name` and
// releases it.
void finishPage(BITMAP* bmp, const Paths& paths, const char* name,
                std::initializer_list<const char*> caption) {
  captionBand(bmp, caption);
  rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1, kGold[2]);
  writeBmp(stagedPath(paths, kGameDatFile, name), bmp);
  destroy_bitmap(bmp);
}

// 1: the farm and its happy herd, in daylight.
void storyFarm(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kStory1W, kStory1H);
  const int groundY = 88;
  verticalGradient(bmp, 0, 0, kStory1W - 1, groundY + 8, kSky, 0.45, 1.0);
  shadedDisc(bmp, 520, 28, 16, kGold);
  rollingGround(bmp, groundY, kStory1H - kCaptionH - 1, 3, Meadow{kGrass});
  barn(bmp, 110, 34, 110, 76);
  drawCowSide(bmp, 230, 84, 1.0, kHeroCow, Stride::Standing);
  drawCowSide(bmp, 300, 92, 1.0, kHeroCow, Stride::Walking, true);
  drawCowSide(bmp, 380, 80, 1.0, kHeroCow, Stride::Standing, true);
  drawCowSide(bmp, 450, 94, 1.0, kHeroCow, Stride::Walking);
  finishPage(bmp, paths, "intro01",
             {"on a quiet little farm lived a herd of happy cows.",
              "they grazed, they mooed, and all was well..."});
}

// A jagged tear in the night sky, centred on column cx from row top to
// bottom: a glowing rim around the black of the c-dimension.
void skyTear(BITMAP* bmp, int cx, int top, int bottom, int halfWidth) {
  constexpr int kTeeth = 12;
  int points[2 * (2 * kTeeth + 2)];
  for (int i = 0; i <= kTeeth; i++) {
    const double t = static_cast<double>(i) / kTeeth;
    const int jag = (i % 2 ? 9 : -5);
    const int w = static_cast<int>(halfWidth * std::sin(t * 3.14159)) + (i > 0 && i < kTeeth ? jag : 0);
    const int y = top + static_cast<int>((bottom - top) * t);
    points[2 * i] = cx - w;
    points[2 * i + 1] = y;
    points[2 * (2 * kTeeth + 1 - i)] = cx + w + (i % 3) * 3;
    points[2 * (2 * kTeeth + 1 - i) + 1] = y;
  }
  polygon(bmp, 2 * kTeeth + 2, points, kPortal[3]);
  for (int ring = 0; ring < 3; ring++) outline(bmp, kPortal[6 - ring * 2]);
  // The rim glows brightest right at the edge.
  polygon(bmp, 2 * kTeeth + 2, points, kPortal.lightest());
  for (int i = 0; i < 2 * kTeeth + 2; i++) {
    const int x = points[2 * i], y = points[2 * i + 1];
    points[2 * i] = cx + (x - cx) * 9 / 10;
    points[2 * i + 1] = y;
  }
  polygon(bmp, 2 * kTeeth + 2, points, kLair[0]);
}

// Draws `sprite` at (x, y), but only over pixels of colour `window`: the
// psycho cow seen through the tear.
void drawThrough(BITMAP* bmp, BITMAP* sprite, int x, int y, int window) {
  for (int sy = 0; sy < sprite->h; sy++)
    for (int sx = 0; sx < sprite->w; sx++) {
      const int c = getpixel(sprite, sx, sy);
      if (c != kTransparent && getpixel(bmp, x + sx, y + sy) == window) putpixel(bmp, x + sx, y + sy, c);
    }
}

// 2: a tear opens in the night sky and the psycho cow looks out.
void storyCrack(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kStory2W, kStory2H);
  BITMAP* sky = makeBitmap(kStory2W, kStory2H);
  skyTear(sky, 390, 8, 176, 78);
  verticalGradient(bmp, 0, 0, kStory2W - 1, kStory2H - 1, kNight, 0.0, 0.8);
  starField(bmp, 0, 0, kStory2W - 1, 150, 140, 21, kMoon);
  draw_sprite(bmp, sky, 0, 0);
  destroy_bitmap(sky);
  BITMAP* psycho = cowSide(3.4, kPsychoCow, Stride::Standing);
  BITMAP* facingLeft = makeBitmap(psycho->w, psycho->h);
  draw_sprite_h_flip(facingLeft, psycho, 0, 0);
  drawThrough(bmp, facingLeft, 318, 36, kLair[0]);
  destroy_bitmap(facingLeft);
  destroy_bitmap(psycho);
  rollingGround(bmp, 176, kStory2H - kCaptionH - 1, 8, Meadow{kNight});
  barn(bmp, 90, 126, 90, 60);
  letter(bmp, "MOOAHAHAHA!", 70, 40, Lettering{2, kEyeRed, kInk});
  finishPage(bmp, paths, "intro02",
             {"but one night the sky tore open, and out looked",
              "the evil silly psycho cow from the c-dimension!"});
}

// 3: the herd, hypnotised, marches through the gate.
void storyGate(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kStory3W, kStory3H);
  verticalGradient(bmp, 0, 0, kStory3W - 1, kStory3H - 1, kNight, 0.1, 0.9);
  starField(bmp, 0, 0, kStory3W - 1, 200, 160, 31, kMoon);
  // The gate: rings of portal light around a dark middle.
  const int gx = 500, gy = 170;
  for (int r = 110, i = 0; r > 20; r -= 12, i++) ellipsefill(bmp, gx, gy, r * 2 / 3, r, i % 2 ? kPortal[3] : kPortal[6]);
  ellipsefill(bmp, gx, gy, 18, 30, kLair[0]);
  rollingGround(bmp, 250, kStory3H - kCaptionH - 1, 13, Meadow{kGrass});
  for (int i = 0; i < 5; i++) {
    const int x = 40 + i * 78, y = 222 - i * 6;
    drawCowSide(bmp, x, y, 1.0, kHeroCow, i % 2 ? Stride::Walking : Stride::Standing);
    letter(bmp, "@", x + 32, y - 10, Lettering{1, kPortal.lightest(), kInk});  // dizzy eyes
  }
  drawCowSide(bmp, 520, 40, 2.0, kPsychoCow, Stride::Standing, true);
  letter(bmp, "MOOOOOOOOO...", 300, 24, Lettering{2, kEyeRed, kInk});
  finishPage(bmp, paths, "intro03",
             {"with one terrible moo he put the whole herd under his spell",
              "and marched them away through the gate to his lair."});
}

// 4: one little cow slept through it all, behind the barn.
void storyAlone(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kStory4W, kStory4H);
  verticalGradient(bmp, 0, 0, kStory4W - 1, 120, kDusk, 0.2, 0.95);
  rollingGround(bmp, 118, kStory4H - kCaptionH - 1, 17, Meadow{kGrass});
  barn(bmp, 320, 40, 120, 84);
  drawCowSide(bmp, 120, 110, 1.0, kHeroCow, Stride::Standing);
  letter(bmp, "z", 165, 100, Lettering{1, kWhite, kInk});
  letter(bmp, "z", 174, 88, Lettering{2, kWhite, kInk});
  letter(bmp, "Z", 190, 66, Lettering{3, kWhite, kInk});
  finishPage(bmp, paths, "intro04",
             {"only one little cow was left behind:",
              "she had slept through it all, out in the meadow."});
}

// The two strips under intro04 spin about their centres, so their words sit
// in the middle rows.
void stripWords(BITMAP* bmp, std::initializer_list<const char*> lines, int y, const Ramp& ramp) {
  for (const char* line : lines) {
    letterCentred(bmp, line, kStripW / 2, y, Lettering{2, ramp.lightest(), kInk, -1, &ramp});
    y += 24;
  }
}

// 5: she wakes, alone.
void storyGone(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kStripW, kStripH);
  verticalGradient(bmp, 0, 0, kStripW - 1, kStripH - 1, kLair, 0.25, 0.05);
  rect(bmp, 0, 0, kStripW - 1, kStripH - 1, kFire[3]);
  stripWords(bmp, {"she woke up...", "and the herd was GONE!"}, 50, kFire);
  drawCowSide(bmp, 520, 74, 1.5, kHeroCow, Stride::Standing, true);
  letter(bmp, "?!", 560, 44, Lettering{3, kWhite, kInk});
  writeBmp(stagedPath(paths, kGameDatFile, "intro05"), bmp);
  destroy_bitmap(bmp);
}

// A wooden signpost with an arrow board pointing right.
void signpost(BITMAP* bmp, int x, int groundY, const char* words) {
  rectfill(bmp, x - 3, groundY - 56, x + 3, groundY, kInk);
  rectfill(bmp, x - 2, groundY - 55, x + 2, groundY, kWood[3]);
  const int w = textWidth(words, 1) + 16, top = groundY - 58;
  const int board[] = {x - 10, top, x - 10 + w, top, x + w, top + 9, x - 10 + w, top + 18, x - 10, top + 18};
  polygon(bmp, 5, board, kWood[5]);
  line(bmp, x - 10, top + 18, x - 10 + w, top + 18, kWood[1]);
  letter(bmp, words, x - 4, top + 5, Lettering{1, kInk});
}

// 6: off she goes. The last picture of the story, standing for a long while.
void storySetsOut(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kStripW, kStripH);
  constexpr int kGround = 116;
  verticalGradient(bmp, 0, 0, kStripW - 1, kGround, kDusk, 0.35, 0.95);
  rollingGround(bmp, kGround - 4, kStripH - 1, 23, Meadow{kGrass, 6, 120});
  // A worn path along the meadow.
  for (int x = 0; x < kStripW; x++)
    for (int y = kGround + 12; y < kGround + 20; y++)
      putpixel(bmp, x, y, ditheredTone(kEarth, 0.7 - 0.05 * (y - kGround - 12), x, y));
  signpost(bmp, 500, kGround + 12, "c-dimension");
  drawCowSide(bmp, 250, kGround - 26, 1.3, kHeroCow, Stride::Walking);
  rect(bmp, 0, 0, kStripW - 1, kStripH - 1, kGold[2]);
  stripWords(bmp, {"so off she went", "to bring the herd home!"}, 18, kGold);
  writeBmp(stagedPath(paths, kGameDatFile, "intro06"), bmp);
  destroy_bitmap(bmp);
}

}  // namespace

void makeStoryPictures(const Paths& paths) {
  storyFarm(paths);
  storyCrack(paths);
  storyGate(paths);
  storyAlone(paths);
  storyGone(paths);
  storySetsOut(paths);
}
