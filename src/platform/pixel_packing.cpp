// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/pixel_packing.h"

#include <algorithm>

namespace {

// Where a visual keeps one colour in a pixel: its lowest bit and how many.
struct ChannelPlace {
  int shift = 0, bits = 0;
};

ChannelPlace placeOf(unsigned long mask) {
  ChannelPlace place;
  if (mask == 0) return place;
  while (!(mask & 1ul << place.shift)) place.shift++;
  while (mask & 1ul << (place.shift + place.bits)) place.bits++;
  return place;
}

constexpr int kChannelBits = 8;  // of the palette's colours as the window gets them, and as read back

// An 8-bit channel placed where the visual's mask wants it.
unsigned long channel(unsigned value, unsigned long mask) {
  const ChannelPlace place = placeOf(mask);
  return (static_cast<unsigned long>(value) >> (kChannelBits - std::min(place.bits, kChannelBits)))
             << place.shift &
         mask;
}

// And back: the channel at 8 bits, as the visual may hold more.
std::uint32_t channelOf(unsigned long pixel, unsigned long mask) {
  const ChannelPlace place = placeOf(mask);
  return static_cast<std::uint32_t>((pixel & mask) >> (place.shift + std::max(place.bits - kChannelBits, 0)));
}

}  // namespace

std::uint32_t packColour(const VisualMasks& masks, unsigned red, unsigned green, unsigned blue) {
  return static_cast<std::uint32_t>(channel(red, masks.red) | channel(green, masks.green) |
                                    channel(blue, masks.blue));
}

std::uint32_t unpackColour(const VisualMasks& masks, unsigned long pixel) {
  return channelOf(pixel, masks.red) << 16 | channelOf(pixel, masks.green) << 8 | channelOf(pixel, masks.blue);
}
