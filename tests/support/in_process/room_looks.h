// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// How the rooms' hazards look in their pictures: the palette tones each one is
// painted in, and the relative luminance of a palette entry.
#pragma once

#include <vector>

#include "../../../tools/assetgen/palette.h"

namespace room_looks {

struct HazardLook {
  const char* name;
  int mapIndex;
  std::vector<Ramp> ramps;  // every tone the picture may paint it in
  std::vector<int> singles;
};

const std::vector<HazardLook>& hazardLooks();

const HazardLook& lookOf(int mapIndex);

bool paintedAs(const HazardLook& look, int colour);

// Relative luminance (sRGB, 0 to 1) of entry `index` of game.dat's palette.
double luminance(int index);

}  // namespace room_looks
