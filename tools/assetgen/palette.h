// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The game palette (game.dat object 0): named single colours and ramps.
//
// Every picture of game.dat is drawn with these indices. A ramp runs from its
// darkest tone (index 0 of the ramp) to its lightest; the title flash ramp is
// the one exception and runs from bright to dark, as the title screen steps
// through it.
#pragma once

#include <allegro.h>

struct Ramp {
  int first;
  int count;
  // Tone i of the ramp, clamped so that shading arithmetic cannot leave it.
  constexpr int operator[](int i) const {
    return first + (i < 0 ? 0 : (i >= count ? count - 1 : i));
  }
  constexpr int darkest() const { return first; }
  constexpr int lightest() const { return first + count - 1; }
  constexpr bool holds(int index) const { return index >= first && index < first + count; }
};

// ---------------------------------------------------------------------------
// Single colours, 0-15
// ---------------------------------------------------------------------------
constexpr int kTransparent = 0;  // black; the see-through index of every sprite
constexpr int kInk = 1;          // outlines: a very dark blue-black
constexpr int kCowBlack = 2;     // the cow's patches
constexpr int kCowBlackLit = 3;  // light catching a black patch
constexpr int kGreyDark = 4;
constexpr int kGrey = 5;
constexpr int kGreyLight = 6;
constexpr int kCowShadeDark = 7;  // the white hide in deep shade
constexpr int kCowShade = 8;      // the white hide turned from the light
constexpr int kCowWhite = 9;
constexpr int kHorn = 10;        // horns and hooves' highlight: warm ivory
constexpr int kHoof = 11;        // dark brown-grey
constexpr int kDots = 12;        // the title screen's dim background dots
constexpr int kPink = 13;        // muzzle and udder
constexpr int kPinkShade = 14;
constexpr int kWhite = 15;       // the status-bar frame

// ---------------------------------------------------------------------------
// Material ramps, 16-95 (darkest first)
// ---------------------------------------------------------------------------
constexpr Ramp kSky{16, 8};
constexpr Ramp kGrass{24, 8};
constexpr Ramp kEarth{32, 8};
constexpr Ramp kStone{40, 8};
constexpr Ramp kWood{48, 8};
constexpr Ramp kWater{56, 8};
constexpr Ramp kLava{64, 8};
constexpr Ramp kIce{72, 8};
constexpr Ramp kMetal{80, 8};
constexpr Ramp kFlesh{88, 8};  // pinks from a deep rose to a pale blush

// ---------------------------------------------------------------------------
// The rooms' own ramps, 96-212
// ---------------------------------------------------------------------------
constexpr Ramp kNight{96, 10};     // farm night sky, near black to horizon blue
constexpr Ramp kMoon{106, 6};      // moonlight and starlight: pale yellow
constexpr Ramp kStorm{112, 10};    // flood sky: slate to pale grey-blue
constexpr Ramp kDusk{122, 10};     // tower sky: violet to warm orange
constexpr Ramp kBrick{132, 8};     // red-brown brick
constexpr Ramp kCavern{140, 10};   // cavern rock: black-red to rust
constexpr Ramp kEmber{150, 6};     // the cavern's glow: deep red to yellow
constexpr Ramp kArctic{156, 10};   // launch-site sky: deep blue to pale cyan
constexpr Ramp kSnow{166, 8};      // snow: blue shade to white
constexpr Ramp kLair{174, 10};     // the lair: black-purple to lilac
constexpr Ramp kSlime{184, 8};     // the lair's green glow
constexpr Ramp kPortal{192, 8};    // magenta to hot pink: portals and the c-dimension
constexpr Ramp kGold{200, 6};      // brass, gold, signs
constexpr Ramp kRocket{206, 7};    // the rocket's red

// ---------------------------------------------------------------------------
// The title flash, 213-238: bright to dark. 215 and 223 sit inside it.
// ---------------------------------------------------------------------------
constexpr Ramp kFlash{213, 26};
constexpr int kMessage = 223;  // status-bar messages: a bright warm yellow

// ---------------------------------------------------------------------------
// Spare entries, 239-252 and 254-255, and the error colour
// ---------------------------------------------------------------------------
constexpr Ramp kFire{239, 6};    // flames and glowing embers: red to white-yellow
constexpr Ramp kFrost{245, 6};   // frost on the freezing cow: blue to white
constexpr int kEyeRed = 251;     // the psycho cow's eyes
constexpr int kGoalGlow = 252;   // a bright green for goal markers
constexpr int kError = 253;      // "text too long": a clear red

// The palette with every entry filled in.
void buildGamePalette(PALETTE pal);
