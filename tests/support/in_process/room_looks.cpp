// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/room_looks.h"

#include <allegro.h>

#include <cmath>

#include "globals.h"

namespace room_looks {

// Ties each hazard's map index to the palette tones its picture may use, and measures how bright a
// palette entry looks. The table is built on the first call and lives on, so the references lookOf
// returns stay valid.
const std::vector<HazardLook>& hazardLooks() {
  static const std::vector<HazardLook> looks = {
      {"water", kMapWater, {kWater}, {kWhite}},
      {"lava", kMapLava, {kLava}, {}},
      {"ice", kMapIce, {kIce}, {}},
      {"mine", kMapMine, {kMetal}, {kEyeRed}},
  };
  return looks;
}

const HazardLook& lookOf(int mapIndex) {
  for (const HazardLook& look : hazardLooks())
    if (look.mapIndex == mapIndex) return look;
  // An index that is in no entry falls back to the first one, water.
  return hazardLooks().front();
}

bool paintedAs(const HazardLook& look, int colour) {
  for (const Ramp& r : look.ramps)
    if (r.holds(colour)) return true;
  for (int c : look.singles)
    if (c == colour) return true;
  return false;
}

double luminance(int index) {
  const RGB& c = gamePalette()[index];
  auto linear = [](int six) {
    // Palette components run from 0 to 63, so 63 becomes 1.0 before the sRGB curve is undone.
    const double v = six / 63.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace room_looks
