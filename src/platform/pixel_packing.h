// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A colour packed into a pixel of the window's visual, and read back out of
// one: where each channel lies in the pixel is the visual's red, green and
// blue masks.
#pragma once

#include <cstdint>

struct VisualMasks {
  unsigned long red = 0, green = 0, blue = 0;
};

// An 8-bit-a-channel colour in the visual's pixel.
std::uint32_t packColour(const VisualMasks& masks, unsigned red, unsigned green, unsigned blue);

// A pixel of the visual as 0xRRGGBB, 8 bits a channel whatever the visual holds.
std::uint32_t unpackColour(const VisualMasks& masks, unsigned long pixel);
