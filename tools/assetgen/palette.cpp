// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "palette.h"

namespace {

struct Rgb {
  int r, g, b;  // 0-255; the palette holds 6 bits a channel
};

struct Entry {
  int index;
  Rgb colour;
};

// Each ramp passes through three key colours: its dark end, a middle tone and
// its light end. Tones in between are blended, so a ramp bends through its
// middle instead of running as a flat line from dark to light.
struct RampColours {
  Ramp ramp;
  Rgb dark, middle, light;
};

constexpr Entry kSingles[] = {
    {kTransparent, {0, 0, 0}},      {kInk, {16, 14, 26}},
    {kCowBlack, {34, 30, 40}},      {kCowBlackLit, {74, 70, 86}},
    {kGreyDark, {72, 72, 80}},      {kGrey, {118, 118, 126}},
    {kGreyLight, {170, 170, 178}},  {kCowShadeDark, {150, 156, 178}},
    {kCowShade, {202, 206, 222}},   {kCowWhite, {248, 246, 240}},
    {kHorn, {236, 222, 176}},       {kHoof, {70, 56, 50}},
    {kDots, {44, 52, 72}},          {kPink, {250, 166, 176}},
    {kPinkShade, {212, 112, 132}},  {kWhite, {255, 255, 255}},
    {kEyeRed, {255, 30, 20}},       {kGoalGlow, {120, 255, 120}},
    {kError, {255, 40, 40}},        {254, {128, 0, 128}},
    {255, {255, 255, 255}},
};

constexpr RampColours kRamps[] = {
    {kSky, {24, 40, 96}, {70, 120, 200}, {180, 220, 250}},
    {kGrass, {18, 48, 18}, {60, 140, 40}, {170, 230, 90}},
    {kEarth, {36, 20, 12}, {110, 70, 40}, {190, 150, 100}},
    {kStone, {34, 34, 44}, {100, 102, 114}, {196, 198, 206}},
    {kWood, {44, 24, 10}, {130, 80, 40}, {222, 170, 110}},
    {kWater, {6, 20, 70}, {30, 90, 190}, {170, 230, 255}},
    {kLava, {90, 10, 0}, {230, 70, 0}, {255, 230, 80}},
    {kIce, {60, 110, 150}, {140, 210, 236}, {236, 252, 255}},
    {kMetal, {40, 44, 54}, {120, 128, 142}, {226, 232, 240}},
    {kFlesh, {120, 40, 60}, {220, 110, 130}, {255, 210, 214}},
    {kNight, {4, 6, 20}, {14, 26, 66}, {44, 70, 120}},
    {kMoon, {150, 140, 90}, {230, 220, 150}, {255, 252, 220}},
    {kStorm, {30, 36, 50}, {82, 94, 114}, {170, 182, 196}},
    {kDusk, {40, 20, 70}, {170, 70, 110}, {250, 180, 90}},
    {kBrick, {50, 16, 12}, {140, 56, 36}, {216, 130, 90}},
    {kCavern, {20, 4, 4}, {80, 26, 16}, {160, 80, 44}},
    {kEmber, {120, 10, 0}, {240, 100, 0}, {255, 240, 120}},
    {kArctic, {10, 20, 70}, {50, 100, 170}, {190, 236, 250}},
    {kSnow, {110, 140, 190}, {200, 220, 240}, {255, 255, 255}},
    {kLair, {14, 4, 24}, {60, 24, 90}, {170, 120, 210}},
    {kSlime, {10, 40, 10}, {60, 190, 40}, {200, 255, 140}},
    {kPortal, {70, 0, 80}, {210, 40, 200}, {255, 190, 250}},
    {kGold, {100, 60, 0}, {220, 170, 30}, {255, 244, 160}},
    {kRocket, {80, 6, 10}, {210, 30, 30}, {255, 160, 140}},
    // Bright to dark: white, through the warm yellow of the messages, to a
    // glowing red and down to almost black.
    {kFlash, {255, 255, 255}, {255, 214, 60}, {60, 8, 4}},
    {kFire, {150, 20, 0}, {250, 130, 10}, {255, 250, 190}},
    {kFrost, {90, 150, 220}, {180, 225, 250}, {250, 255, 255}},
};

Rgb blend(Rgb a, Rgb b, double t) {
  auto mix = [t](int x, int y) { return static_cast<int>(x + (y - x) * t + 0.5); };
  return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b)};
}

RGB toPaletteEntry(Rgb c) {
  return {static_cast<unsigned char>(c.r >> 2), static_cast<unsigned char>(c.g >> 2),
          static_cast<unsigned char>(c.b >> 2), 0};
}

Rgb toneOf(const RampColours& rc, int i) {
  const double t = rc.ramp.count > 1 ? static_cast<double>(i) / (rc.ramp.count - 1) : 0.0;
  return t < 0.5 ? blend(rc.dark, rc.middle, t * 2) : blend(rc.middle, rc.light, t * 2 - 1);
}

}  // namespace

void buildGamePalette(PALETTE pal) {
  for (int i = 0; i < PAL_SIZE; i++) pal[i] = {0, 0, 0, 0};
  for (const Entry& e : kSingles) pal[e.index] = toPaletteEntry(e.colour);
  for (const RampColours& rc : kRamps) {
    for (int i = 0; i < rc.ramp.count; i++) pal[rc.ramp.first + i] = toPaletteEntry(toneOf(rc, i));
  }
}
