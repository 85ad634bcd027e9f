// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The rooms' backdrops, scenery and goals: everything of a room's picture
// that is not the play layer's ground and hazards.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "draw.h"
#include "datafiles/resource_map.h"
#include "map_codes.h"
#include "palette.h"
#include "room_cow.h"
#include "room_picture.h"

namespace {

// Backdrops sit behind the play layer, darker and calmer than it, so the
// ground and the cow stand out.

// A ridge line of far hills or mountains: the row where they start at x.
int ridgeAt(int x, int base, int height, double scale, unsigned seed) {
  const double n = smoothNoise(x, 0, scale, seed) * 0.7 + smoothNoise(x, 0, scale / 3, seed + 1) * 0.3;
  return base - static_cast<int>(n * height);
}

void fillBelowRidge(BITMAP* pic, int base, int height, double scale, unsigned seed,
                    const Ramp& ramp, double tTop, double tBottom, int bottom) {
  for (int x = 0; x < kRoomW; x++) {
    const int top = ridgeAt(x, base, height, scale, seed);
    for (int y = top; y <= bottom; y++) {
      const double t = tTop + (tBottom - tTop) * (y - top) / (bottom - top + 1);
      putpixel(pic, x, y, ditheredTone(ramp, t, x, y));
    }
  }
}

void sprinkleStars(BITMAP* pic, int bottom, unsigned seed, int rarity) {
  for (int y = 0; y < bottom; y++) {
    for (int x = 0; x < kRoomW; x++) {
      const unsigned h = hashAt(x, y, seed);
      if (h % rarity) continue;
      putpixel(pic, x, y, kMoon[2 + static_cast<int>((h >> 12) % 4)]);
      // A few bright stars twinkle with a cross.
      if ((h >> 20) % 7 == 0) {
        putpixel(pic, x - 1, y, kMoon[1]);
        putpixel(pic, x + 1, y, kMoon[1]);
        putpixel(pic, x, y - 1, kMoon[1]);
        putpixel(pic, x, y + 1, kMoon[1]);
      }
    }
  }
}

void farmBackdrop(BITMAP* pic) {
  verticalGradient(pic, 0, 0, kRoomW - 1, 300, kNight, 0.0, 0.8);
  sprinkleStars(pic, 280, 201, 340);
  fillBelowRidge(pic, 300, 50, 120, 202, kNight, 0.35, 0.2, kRoomH - 1);
  fillBelowRidge(pic, 330, 30, 70, 203, kGrass, 0.12, 0.0, kRoomH - 1);
}

void floodBackdrop(BITMAP* pic) {
  constexpr int kHorizon = 270;
  for (int y = 0; y < kHorizon; y++) {
    for (int x = 0; x < kRoomW; x++) {
      const double cloud = smoothNoise(x, y * 2.2, 60, 211) * 0.6 + smoothNoise(x, y, 15, 212) * 0.4;
      const double t = 0.15 + 0.5 * y / kHorizon + (cloud - 0.5) * 0.35;
      putpixel(pic, x, y, ditheredTone(kStorm, t, x, y));
    }
  }
  // The sea that drowned the land, out to the horizon: slate under the storm,
  // as the blue of water is the flood's alone.
  for (int y = kHorizon; y < kRoomH; y++)
    for (int x = 0; x < kRoomW; x++) {
      const double streak = std::sin(x * 0.07 + y * 1.7) * 0.06;
      putpixel(pic, x, y, ditheredTone(kStorm, 0.35 - 0.25 * (y - kHorizon) / 150.0 + streak, x, y));
    }
  // Rain.
  for (int i = 0; i < 420; i++) {
    const int x = static_cast<int>(hashAt(i, 0, 213) % kRoomW);
    const int y = static_cast<int>(hashAt(i, 1, 213) % kRoomH);
    for (int k = 0; k < 6; k++) putpixel(pic, x - k / 2, y + k, kStorm[7]);
  }
}

void towerBackdrop(BITMAP* pic) {
  verticalGradient(pic, 0, 0, kRoomW - 1, kRoomH - 1, kDusk, 0.0, 1.0);
  shadedDisc(pic, 470, 330, 34, kGold);
  for (int y = 0; y < 240; y += 1) {
    for (int x = 0; x < kRoomW; x++) {
      const double c = smoothNoise(x * 0.3, y * 3.0, 20, 221);
      if (c > 0.72) putpixel(pic, x, y, ditheredTone(kDusk, 0.55 + (c - 0.72) * 1.5, x, y));
    }
  }
  fillBelowRidge(pic, 330, 110, 90, 222, kLair, 0.25, 0.1, kRoomH - 1);
  fillBelowRidge(pic, 380, 40, 50, 223, kLair, 0.1, 0.0, kRoomH - 1);
}

void cavernBackdrop(BITMAP* pic) {
  for (int y = 0; y < kRoomH; y++) {
    for (int x = 0; x < kRoomW; x++) {
      const double n = smoothNoise(x, y, 24, 231) * 0.7 + smoothNoise(x, y, 6, 232) * 0.3;
      // The glow of the lava rises from below.
      const double glow = static_cast<double>(y) / kRoomH * 0.25;
      putpixel(pic, x, y, ditheredTone(kCavern, 0.05 + n * 0.25 + glow, x, y));
    }
  }
  // Far stalactites hang from the dark.
  for (int i = 0; i < 26; i++) {
    const int cx = static_cast<int>(hashAt(i, 0, 233) % kRoomW);
    const int len = 30 + static_cast<int>(hashAt(i, 1, 233) % 90);
    const int half = 5 + static_cast<int>(hashAt(i, 2, 233) % 8);
    for (int y = 0; y < len; y++) {
      const int w = half * (len - y) / len;
      for (int x = cx - w; x <= cx + w; x++) putpixel(pic, x, y, ditheredTone(kCavern, 0.12, x, y));
    }
  }
}

void launchBackdrop(BITMAP* pic) {
  verticalGradient(pic, 0, 0, kRoomW - 1, 300, kArctic, 0.0, 0.75);
  sprinkleStars(pic, 200, 241, 500);
  // The aurora: soft curtains of green over the mountains.
  for (int x = 0; x < kRoomW; x++) {
    const int mid = 90 + static_cast<int>(std::sin(x * 0.013) * 30 + std::sin(x * 0.041) * 10);
    for (int y = mid - 30; y < mid + 12; y++) {
      const double strength = 1.0 - std::fabs(y - mid + 9) / 21.0;
      if (strength > 0 && bayer(x, y) < strength * 9 * smoothNoise(x, 0, 18, 242))
        putpixel(pic, x, y, kSlime[2 + (y > mid ? 0 : 1)]);
    }
  }
  fillBelowRidge(pic, 310, 120, 80, 243, kArctic, 0.25, 0.12, kRoomH - 1);
  // Snow on the far peaks, thinning out down their flanks.
  for (int x = 0; x < kRoomW; x++) {
    const int top = ridgeAt(x, 310, 120, 80, 243);
    for (int y = top; y < top + 14; y++)
      if (bayer(x, y) < 16 - (y - top)) putpixel(pic, x, y, ditheredTone(kSnow, 0.45, x, y));
  }
  fillBelowRidge(pic, 350, 40, 40, 244, kArctic, 0.1, 0.0, kRoomH - 1);
}

void lairBackdrop(BITMAP* pic) {
  verticalGradient(pic, 0, 0, kRoomW - 1, kRoomH - 1, kLair, 0.25, 0.0);
  // Pillars of the lair, far off and in the gloom.
  for (int i = 0; i < 7; i++) {
    const int x0 = 30 + i * 92;
    for (int y = 0; y < kRoomH; y++)
      for (int x = x0; x < x0 + 26; x++) {
        const double lit = 0.12 + 0.1 * (x - x0) / 26.0;
        putpixel(pic, x, y, ditheredTone(kLair, lit + smoothNoise(x, y, 10, 251) * 0.08, x, y));
      }
  }
  // Eyes in the dark, watching.
  for (int i = 0; i < 9; i++) {
    const int x = 20 + static_cast<int>(hashAt(i, 0, 252) % 590);
    const int y = 20 + static_cast<int>(hashAt(i, 1, 252) % 200);
    putpixel(pic, x, y, kEyeRed);
    putpixel(pic, x + 4, y, kEyeRed);
  }
}

struct Backdrop {
  const char* theme;
  void (*paint)(BITMAP*);
};

constexpr Backdrop kBackdrops[] = {
    {"farm", farmBackdrop},     {"flood", floodBackdrop},   {"tower", towerBackdrop},
    {"cavern", cavernBackdrop}, {"launch", launchBackdrop}, {"lair", lairBackdrop},
};

// ---------------------------------------------------------------------------
// Scenery
// ---------------------------------------------------------------------------

void moonProp(const Prop& p, BITMAP* pic) {
  shadedDisc(pic, p.x, p.y, 20, kMoon);
  for (int i = 0; i < 5; i++) {
    const int cx = p.x - 10 + static_cast<int>(hashAt(i, 0, 301) % 20);
    const int cy = p.y - 10 + static_cast<int>(hashAt(i, 1, 301) % 20);
    circlefill(pic, cx, cy, 2, kMoon[1]);
  }
}

void barnProp(const Prop& p, BITMAP* pic) {
  // A red barn with a white-trimmed door: the background of the farm.
  const int w = p.w ? p.w : 150, h = p.h ? p.h : 110;
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const bool board = (x % 8) == 0;
      putpixel(pic, p.x + x, p.y + y, board ? kBrick[1] : ditheredTone(kBrick, 0.4 - 0.2 * x / w, p.x + x, p.y + y));
    }
  }
  // The roof rises over the walls.
  for (int y = 0; y < h / 2; y++) {
    const int inset = (h / 2 - y) * w / h;
    for (int x = inset - 6; x < w - inset + 6; x++)
      putpixel(pic, p.x + x, p.y - h / 2 + y, ditheredTone(kStone, 0.25, p.x + x, y));
  }
  const int dx = p.x + w / 2 - 22, dy = p.y + h - 60;
  rect(pic, dx, dy, dx + 44, p.y + h - 1, kCowShade);
  line(pic, dx, dy, dx + 44, p.y + h - 1, kCowShade);
  line(pic, dx + 44, dy, dx, p.y + h - 1, kCowShade);
  rectfill(pic, p.x + w / 2 - 8, p.y - 24, p.x + w / 2 + 8, p.y - 12, kGold[3]);  // a lit loft window
}

void fenceProp(const Prop& p, BITMAP* pic) {
  const int w = p.w ? p.w : 100;
  for (int x = 0; x < w; x += 16) {
    rectfill(pic, p.x + x, p.y - 22, p.x + x + 3, p.y, kWood[2]);
    putpixel(pic, p.x + x, p.y - 22, kWood[4]);
  }
  rectfill(pic, p.x, p.y - 18, p.x + w, p.y - 16, kWood[3]);
  rectfill(pic, p.x, p.y - 9, p.x + w, p.y - 7, kWood[3]);
}

void treeProp(const Prop& p, BITMAP* pic) {
  rectfill(pic, p.x - 3, p.y - 30, p.x + 3, p.y, kWood[1]);
  shadedDisc(pic, p.x, p.y - 44, 20, kGrass);
  shadedDisc(pic, p.x - 14, p.y - 34, 12, kGrass);
  shadedDisc(pic, p.x + 14, p.y - 36, 13, kGrass);
}

void houseProp(const Prop& p, BITMAP* pic) {
  // A drowned house: its upper floor and roof above the flood.
  const int w = p.w ? p.w : 70, h = p.h ? p.h : 40;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) putpixel(pic, p.x + x, p.y + y, ditheredTone(kStone, 0.35, p.x + x, y));
  for (int y = 0; y < w / 2; y++) {
    const int inset = w / 2 - y;
    for (int x = inset - 4; x < w - inset + 4; x++) putpixel(pic, p.x + x, p.y - w / 2 + y, kBrick[2]);
  }
  rectfill(pic, p.x + w / 2 - 7, p.y + 8, p.x + w / 2 + 7, p.y + 20, kGold[2]);
}

void towerProp(const Prop& p, BITMAP* pic) {
  // The tower the cow climbs to, standing behind the ledges.
  const int w = p.w ? p.w : 90, h = p.h ? p.h : 300;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const double lit = 0.45 - 0.3 * x / w;
      const bool mortar = (y % 10 == 0) || ((x + (y / 10) * 9) % 18 == 0);
      putpixel(pic, p.x + x, p.y + y, mortar ? kStone[1] : ditheredTone(kStone, lit, p.x + x, p.y + y));
    }
  // Battlements and a pennant.
  for (int x = 0; x < w; x += 14) rectfill(pic, p.x + x, p.y - 10, p.x + x + 7, p.y, kStone[4]);
  line(pic, p.x + w / 2, p.y - 10, p.x + w / 2, p.y - 40, kWood[1]);
  triangle(pic, p.x + w / 2, p.y - 40, p.x + w / 2 + 22, p.y - 34, p.x + w / 2, p.y - 28, kRocket[4]);
  for (int y = 40; y < h - 40; y += 60)
    rectfill(pic, p.x + w / 2 - 5, p.y + y, p.x + w / 2 + 5, p.y + y + 14, kGold[4]);
}

void stalactitesProp(const Prop& p, BITMAP* pic) {
  const int w = p.w ? p.w : 100;
  for (int x = 0; x < w; x += 12) {
    const int len = 10 + static_cast<int>(hashAt(x, p.y, 311) % 24);
    triangle(pic, p.x + x, p.y, p.x + x + 10, p.y, p.x + x + 5, p.y + len, kCavern[3]);
    line(pic, p.x + x + 1, p.y, p.x + x + 5, p.y + len, kCavern[6]);
  }
}

void gantryProp(const Prop& p, BITMAP* pic) {
  // The launch tower: a lattice of girders.
  const int w = p.w ? p.w : 40, h = p.h ? p.h : 220;
  rect(pic, p.x, p.y, p.x + w, p.y + h, kMetal[3]);
  rect(pic, p.x + 1, p.y, p.x + w - 1, p.y + h, kMetal[2]);
  for (int y = 0; y + 20 <= h; y += 20) {
    line(pic, p.x, p.y + y, p.x + w, p.y + y + 20, kMetal[3]);
    line(pic, p.x + w, p.y + y, p.x, p.y + y + 20, kMetal[2]);
    hline(pic, p.x, p.y + y, p.x + w, kMetal[4]);
  }
  putpixel(pic, p.x + w / 2, p.y - 1, kEyeRed);
}

void crystalsProp(const Prop& p, BITMAP* pic) {
  const int w = p.w ? p.w : 60;
  for (int x = 0; x < w; x += 9) {
    const int hgt = 12 + static_cast<int>(hashAt(x, p.y, 321) % 26);
    triangle(pic, p.x + x, p.y, p.x + x + 8, p.y, p.x + x + 4, p.y - hgt, kPortal[3]);
    line(pic, p.x + x + 2, p.y, p.x + x + 4, p.y - hgt, kPortal[6]);
  }
}

void torchProp(const Prop& p, BITMAP* pic) {
  rectfill(pic, p.x - 1, p.y - 14, p.x + 1, p.y, kWood[2]);
  circlefill(pic, p.x, p.y - 18, 4, kFire[2]);
  circlefill(pic, p.x, p.y - 19, 2, kFire[5]);
}

// A board `halfWidth` either side of a stake, its top `height` above the ground.
void signBoard(const Prop& p, BITMAP* pic, int halfWidth, int height) {
  rectfill(pic, p.x - 1, p.y - 26, p.x + 1, p.y, kWood[2]);
  rectfill(pic, p.x - halfWidth, p.y - height, p.x + halfWidth, p.y - 24, kWood[4]);
  rect(pic, p.x - halfWidth, p.y - height, p.x + halfWidth, p.y - 24, kWood[1]);
}

void arrowProp(const Prop& p, BITMAP* pic, int way) {
  // A signpost: a board on a stake, its painted arrow showing the way.
  signBoard(p, pic, 16, 38);
  const int tip = p.x + way * 11, tail = p.x - way * 10;
  hline(pic, tail, p.y - 31, tip, kWhite);
  hline(pic, tail, p.y - 30, tip, kWhite);
  triangle(pic, tip + way * 3, p.y - 31, tip - way * 3, p.y - 36, tip - way * 3, p.y - 25, kWhite);
}

// The same signpost telling the cow to jump: its arrow leaps up and over a
// little bale to the left, as the bale beside it is a wall, not a step.
void arrowJumpProp(const Prop& p, BITMAP* pic) {
  signBoard(p, pic, 12, 44);
  arc(pic, p.x, p.y - 30, itofix(16), itofix(112), 8, kWhite);
  arc(pic, p.x, p.y - 30, itofix(16), itofix(112), 9, kWhite);
  triangle(pic, p.x - 9, p.y - 37, p.x - 3, p.y - 32, p.x - 10, p.y - 30, kWhite);
  rectfill(pic, p.x - 3, p.y - 30, p.x + 3, p.y - 27, kGold[5]);
  rect(pic, p.x - 4, p.y - 31, p.x + 4, p.y - 26, kWood[0]);
}

void arrowLeftProp(const Prop& p, BITMAP* pic) { arrowProp(p, pic, -1); }
void arrowRightProp(const Prop& p, BITMAP* pic) { arrowProp(p, pic, 1); }

void chainProp(const Prop& p, BITMAP* pic) {
  const int h = p.h ? p.h : 80;
  for (int y = 0; y < h; y += 5) {
    ellipse(pic, p.x, p.y + y + 2, (y / 5) % 2 ? 1 : 2, 2, kMetal[4]);
  }
}

struct PropPainter {
  const char* name;
  void (*paint)(const Prop&, BITMAP*);
};

constexpr PropPainter kProps[] = {
    {"moon", moonProp},         {"barn", barnProp},           {"fence", fenceProp},
    {"tree", treeProp},         {"house", houseProp},         {"tower", towerProp},
    {"stalactites", stalactitesProp}, {"gantry", gantryProp}, {"crystals", crystalsProp},
    {"torch", torchProp},       {"arrowleft", arrowLeftProp}, {"arrowright", arrowRightProp},
    {"arrowjump", arrowJumpProp},
    {"chain", chainProp},
};

// ---------------------------------------------------------------------------
// Goals: each fills its rectangle, the part of the room that completes the
// mission, and may reach a little beyond it with scenery.
// ---------------------------------------------------------------------------

void swirl(BITMAP* pic, const Shape& g, const Ramp& ramp) {
  const double cx = g.x + g.w / 2.0, cy = g.y + g.h / 2.0;
  for (int y = g.y; y < g.y + g.h; y++)
    for (int x = g.x; x < g.x + g.w; x++) {
      const double dx = (x - cx) / (g.w / 2.0), dy = (y - cy) / (g.h / 2.0);
      const double r = std::sqrt(dx * dx + dy * dy), a = std::atan2(dy, dx);
      const double band = std::sin(a * 3 + r * 9);
      putpixel(pic, x, y, ditheredTone(ramp, 0.45 + 0.35 * band * (1 - r * 0.5) + (1 - r) * 0.2, x, y));
    }
}

void gateGoal(const Shape& g, BITMAP* pic) {
  // The gate to the c-dimension: a farm gate whose opening swirls.
  swirl(pic, g, kPortal);
  for (int side : {g.x - 6, g.x + g.w}) rectfill(pic, side, g.y - 8, side + 5, g.y + g.h - 1, kWood[3]);
  rectfill(pic, g.x - 6, g.y - 10, g.x + g.w + 5, g.y - 5, kWood[4]);
  for (int x = g.x; x < g.x + g.w; x += 7) putpixel(pic, x, g.y - 12, kPortal[7]);
}

void raftGoal(const Shape& g, BITMAP* pic) {
  // Logs lashed together, and a mast with a sail to find it by.
  for (int y = g.y; y < g.y + g.h; y++)
    for (int x = g.x; x < g.x + g.w; x++) {
      const int lx = (x - g.x) % 9;
      const int tone = lx == 0 ? kWood[0] : (lx < 3 ? kWood[5] : kWood[3]);
      putpixel(pic, x, y, (x - g.x) % 20 == 10 && (y - g.y) % 3 == 1 ? kGold[2] : tone);
    }
  const int mast = g.x + g.w / 2;
  rectfill(pic, mast - 1, g.y - 60, mast, g.y - 1, kWood[2]);
  triangle(pic, mast + 2, g.y - 58, mast + 2, g.y - 14, mast + 30, g.y - 16, kCowWhite);
  line(pic, mast + 2, g.y - 58, mast + 30, g.y - 16, kCowShade);
}

void doorGoal(const Shape& g, BITMAP* pic) {
  // The tower's door, framed in dark bronze and lit from inside.
  rectfill(pic, g.x - 4, g.y - 4, g.x + g.w + 3, g.y + g.h - 1, kGold[0]);
  for (int y = g.y; y < g.y + g.h; y++)
    for (int x = g.x; x < g.x + g.w; x++)
      putpixel(pic, x, y, (x - g.x) % 6 == 0 ? kWood[1] : ditheredTone(kGold, 0.6 + 0.3 * (y - g.y) / g.h, x, y));
  circlefill(pic, g.x + g.w / 2, g.y - 4, g.w / 2 + 3, kGold[2]);
  circlefill(pic, g.x + g.w / 2, g.y - 4, g.w / 2 - 1, kGold[5]);
}

void portalGoal(const Shape& g, BITMAP* pic) {
  // The portal of the hellcow: a ring of fire round a red void, with horns.
  swirl(pic, g, kEmber);
  const int cx = g.x + g.w / 2, cy = g.y + g.h / 2;
  ellipse(pic, cx, cy, g.w / 2, g.h / 2, kFire[5]);
  ellipse(pic, cx, cy, g.w / 2 + 1, g.h / 2 + 1, kFire[3]);
  triangle(pic, g.x + 2, g.y + 4, g.x + 10, g.y + 2, g.x - 4, g.y - 14, kHorn);
  triangle(pic, g.x + g.w - 3, g.y + 4, g.x + g.w - 11, g.y + 2, g.x + g.w + 3, g.y - 14, kHorn);
}

void rocketGoal(const Shape& g, BITMAP* pic) {
  // The rocketship: a red and white hull, a porthole, fins at its foot.
  const int cx = g.x + g.w / 2;
  for (int y = g.y; y < g.y + g.h; y++)
    for (int x = g.x; x < g.x + g.w; x++) {
      const double across = static_cast<double>(x - g.x) / g.w;
      const bool stripe = ((y - g.y) / 18) % 2 == 1;
      const Ramp& r = stripe ? kRocket : kMetal;
      putpixel(pic, x, y, ditheredTone(r, 0.9 - across * 0.6, x, y));
    }
  triangle(pic, g.x, g.y, g.x + g.w - 1, g.y, cx, g.y - g.w, kRocket[4]);
  circlefill(pic, cx, g.y + g.h / 3, g.w / 5, kMetal[1]);
  circlefill(pic, cx, g.y + g.h / 3, g.w / 5 - 2, kIce[5]);
  triangle(pic, g.x, g.y + g.h - 22, g.x, g.y + g.h - 1, g.x - 14, g.y + g.h - 1, kRocket[3]);
  triangle(pic, g.x + g.w - 1, g.y + g.h - 22, g.x + g.w - 1, g.y + g.h - 1, g.x + g.w + 13, g.y + g.h - 1, kRocket[3]);
}

void psychoCowGoal(const Shape& g, BITMAP* pic) {
  // The psycho cow: our cow twice over, gone purple, glaring with red eyes,
  // facing the player's cow as it comes from the left.
  BITMAP* cow = makeWalkingCow(0);
  BITMAP* big = makeBitmap(cow->w * 2, cow->h * 2);
  stretch_sprite(big, cow, 0, 0, big->w, big->h);
  recolour(big, kCowBlack, kLair[1]);
  recolour(big, kCowBlackLit, kLair[3]);
  recolour(big, kCowWhite, kPortal[6]);
  recolour(big, kCowShade, kPortal[4]);
  recolour(big, kCowShadeDark, kPortal[2]);
  recolour(big, kPink, kEyeRed);
  BITMAP* fitted = makeBitmap(g.w, g.h);
  stretch_sprite(fitted, big, 0, 0, g.w, g.h);
  draw_sprite_h_flip(pic, fitted, g.x, g.y);
  // Glaring eyes where the head now faces left.
  const int ex = g.x + g.w * 6 / 36, ey = g.y + g.h * 5 / 26;
  rectfill(pic, ex, ey, ex + 2, ey + 1, kEyeRed);
  destroy_bitmap(fitted);
  destroy_bitmap(big);
  destroy_bitmap(cow);
}

struct GoalPainter {
  const char* style;
  void (*paint)(const Shape&, BITMAP*);
};

constexpr GoalPainter kGoals[] = {
    {"gate", gateGoal},     {"raft", raftGoal},     {"door", doorGoal},
    {"portal", portalGoal}, {"rocket", rocketGoal}, {"psychocow", psychoCowGoal},
};

}  // namespace

void paintBackdrop(const std::string& theme, BITMAP* picture) {
  for (const Backdrop& b : kBackdrops)
    if (theme == b.theme) return b.paint(picture);
  std::fprintf(stderr, "herdtrek-assets: unknown theme %s\n", theme.c_str());
  std::exit(1);
}

void paintProp(const Prop& prop, BITMAP* picture) {
  for (const PropPainter& p : kProps)
    if (prop.name == p.name) return p.paint(prop, picture);
  std::fprintf(stderr, "herdtrek-assets: unknown prop %s\n", prop.name.c_str());
  std::exit(1);
}

void paintGoal(const Shape& goal, BITMAP* picture) {
  for (const GoalPainter& g : kGoals)
    if (goal.style == g.style) return g.paint(goal, picture);
  std::fprintf(stderr, "herdtrek-assets: unknown goal %s\n", goal.style.c_str());
  std::exit(1);
}
