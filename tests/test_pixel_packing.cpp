// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A colour packed into the pixels of every kind of visual a desktop has, and
// read back: the brightest colour is the visual's brightest at every channel
// width, black is nothing, and every colour comes back within one step.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/pixel_packing.h"

namespace {

struct VisualCase {
  const char* name;
  VisualMasks masks;
  int narrowestBits;
};

const VisualCase kVisuals[] = {
    {"Depth24", {0xff0000, 0x00ff00, 0x0000ff}, 8},
    {"Depth24BlueFirst", {0x0000ff, 0x00ff00, 0xff0000}, 8},
    {"Depth30", {0x3ff00000, 0x000ffc00, 0x000003ff}, 10},
    {"Depth16", {0xf800, 0x07e0, 0x001f}, 5},
    {"Depth15", {0x7c00, 0x03e0, 0x001f}, 5},
};

void PrintTo(const VisualCase& c, std::ostream* os) { *os << c.name; }

class Packing : public ::testing::TestWithParam<VisualCase> {};

TEST_P(Packing, WhiteFillsEveryChannelAndBlackNone) {
  const VisualMasks& m = GetParam().masks;
  EXPECT_EQ(packColour(m, 0xff, 0xff, 0xff), m.red | m.green | m.blue);
  EXPECT_EQ(packColour(m, 0xff, 0, 0), m.red);
  EXPECT_EQ(packColour(m, 0, 0xff, 0), m.green);
  EXPECT_EQ(packColour(m, 0, 0, 0xff), m.blue);
  EXPECT_EQ(packColour(m, 0, 0, 0), 0u);
}

TEST_P(Packing, EveryLevelComesBackWithinOneStepOfTheNarrowestChannel) {
  const VisualMasks& m = GetParam().masks;
  // One step of an n-bit channel in 8-bit terms, and half of one for rounding.
  const int step = (255 + (1 << GetParam().narrowestBits) - 2) / ((1 << GetParam().narrowestBits) - 1);
  for (unsigned level = 0; level <= 0xff; level++) {
    const std::uint32_t back = unpackColour(m, packColour(m, level, 0xff - level, level / 2));
    const int red = static_cast<int>(back >> 16), green = static_cast<int>(back >> 8 & 0xff),
              blue = static_cast<int>(back & 0xff);
    EXPECT_LE(std::abs(red - static_cast<int>(level)), step / 2 + 1) << level;
    EXPECT_LE(std::abs(green - static_cast<int>(0xff - level)), step / 2 + 1) << level;
    EXPECT_LE(std::abs(blue - static_cast<int>(level / 2)), step / 2 + 1) << level;
  }
}

INSTANTIATE_TEST_SUITE_P(Visuals, Packing, ::testing::ValuesIn(kVisuals),
                         [](const auto& info) { return std::string(info.param.name); });

// At 10 bits the middle of the range is the middle, not a quarter of it.
TEST(Packing, TenBitChannelsGetTheWholeRange) {
  const VisualMasks depth30{0x3ff00000, 0x000ffc00, 0x000003ff};
  EXPECT_EQ(packColour(depth30, 0, 0, 0x80), 0x202u);
  EXPECT_EQ(packColour(depth30, 0, 0, 0x01), 0x004u);
}

}  // namespace
