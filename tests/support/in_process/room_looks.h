// SPDX-License-Identifier: GPL-3.0-or-later
// How the rooms' hazards look in their pictures: the palette tones each one is
// painted in, and the relative luminance of a palette entry. Header only.
#pragma once

#include <allegro.h>

#include <cmath>
#include <vector>

#include "../../../tools/assetgen/palette.h"
#include "globals.h"

namespace room_looks {

struct HazardLook {
  const char* name;
  int mapIndex;
  std::vector<Ramp> ramps;  // every tone the picture may paint it in
  std::vector<int> singles;
};

inline const std::vector<HazardLook>& hazardLooks() {
  static const std::vector<HazardLook> looks = {
      {"water", kMapWater, {kWater}, {kWhite}},
      {"lava", kMapLava, {kLava}, {}},
      {"ice", kMapIce, {kIce}, {}},
      {"mine", kMapMine, {kMetal}, {kEyeRed}},
  };
  return looks;
}

inline const HazardLook& lookOf(int mapIndex) {
  for (const HazardLook& look : hazardLooks())
    if (look.mapIndex == mapIndex) return look;
  return hazardLooks().front();
}

inline bool paintedAs(const HazardLook& look, int colour) {
  for (const Ramp& r : look.ramps)
    if (r.holds(colour)) return true;
  for (int c : look.singles)
    if (c == colour) return true;
  return false;
}

// Relative luminance (sRGB, 0 to 1) of entry `index` of game.dat's palette.
inline double luminance(int index) {
  const RGB& c = gamePalette()[index];
  auto linear = [](int six) {
    const double v = six / 63.0;
    return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

}  // namespace room_looks
