// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The pads the fake gamepad can be, shared by the fake (in the game's
// process) and the test's end of it: both must describe a pad alike for SDL
// to give it the same GUID in both.
#pragma once

#include <SDL.h>

#include <cstring>

struct FakePadKind {
  const char* word;  // as the test names it
  SDL_JoystickType type;
  Uint16 axes, buttons, hats;
  Uint16 vendor, product;
  const char* name;  // as SDL reports it, and the game names it
};

// "xbox" is a pad in SDL's own layout, which SDL maps by itself: its
// buttons are numbered as SDL's buttons are (A, B, X, Y, Back, Guide, Start,
// the sticks, the shoulders, then the d-pad up, down, left, right), its axes
// the sticks then the triggers. "playstation" numbers its buttons as the
// kernel does for a DualShock 4 and has its d-pad on a hat: only a mapping
// makes sense of it. "stick" is a flight stick, which no mapping names.
constexpr FakePadKind kFakePadKinds[] = {
    {"xbox", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0, 0, 0, "herdTrek test pad"},
    {"playstation", SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 13, 1, 0x054c, 0x09cc,
     "herdTrek test PlayStation pad"},
    {"stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK, 2, 4, 0, 0x1209, 0x0001, "herdTrek test flight stick"},
};

inline const FakePadKind* fakePadKind(const char* word) {
  for (const FakePadKind& kind : kFakePadKinds)
    if (std::strcmp(kind.word, word) == 0) return &kind;
  return nullptr;
}

inline SDL_VirtualJoystickDesc virtualDescription(const FakePadKind& kind) {
  SDL_VirtualJoystickDesc desc;
  SDL_zero(desc);
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = static_cast<Uint16>(kind.type);
  desc.naxes = kind.axes;
  desc.nbuttons = kind.buttons;
  desc.nhats = kind.hats;
  desc.vendor_id = kind.vendor;
  desc.product_id = kind.product;
  desc.name = kind.name;
  return desc;
}
