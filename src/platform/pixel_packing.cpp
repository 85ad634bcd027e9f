// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/pixel_packing.h"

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

constexpr unsigned long kChannelTop = 255;  // of the palette's colours as the window gets them, and as read back

unsigned long topOf(const ChannelPlace& place) { return (1ul << place.bits) - 1; }

// An 8-bit channel scaled to the visual's width, rounded, and placed where
// its mask wants it: 0xff is the visual's brightest, at 5, 8 or 10 bits.
unsigned long channel(unsigned value, unsigned long mask) {
  const ChannelPlace place = placeOf(mask);
  if (place.bits == 0) return 0;
  const unsigned long top = topOf(place);
  return ((value * top + kChannelTop / 2) / kChannelTop) << place.shift & mask;
}

// And back: the channel at 8 bits, whatever width the visual gives it.
std::uint32_t channelOf(unsigned long pixel, unsigned long mask) {
  const ChannelPlace place = placeOf(mask);
  if (place.bits == 0) return 0;
  const unsigned long top = topOf(place);
  return static_cast<std::uint32_t>((((pixel & mask) >> place.shift) * kChannelTop + top / 2) / top);
}

}  // namespace

std::uint32_t packColour(const VisualMasks& masks, unsigned red, unsigned green, unsigned blue) {
  return static_cast<std::uint32_t>(channel(red, masks.red) | channel(green, masks.green) |
                                    channel(blue, masks.blue));
}

std::uint32_t unpackColour(const VisualMasks& masks, unsigned long pixel) {
  return channelOf(pixel, masks.red) << 16 | channelOf(pixel, masks.green) << 8 | channelOf(pixel, masks.blue);
}
