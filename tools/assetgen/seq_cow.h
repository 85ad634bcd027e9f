// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The cows of the sequence pictures, drawn from shape tables at any size:
// the side view of the story and the help, the flying cow seen from behind,
// and the big friendly head of the credits.
#pragma once

#include <allegro.h>

#include "seq_paint.h"

// The colours of one cow. The hero and the psycho cow differ only here.
struct CowLook {
  Tones hide;
  Tones hideFar;  // legs on the far side, turned from the light
  Tones patch;
  Tones pink;
  int horn;
  int hoof;
  int eye;
  int ink;
  bool angry;  // slanted brows and glowing eyes
};

extern const CowLook kHeroCow;
extern const CowLook kPsychoCow;

enum class Stride { Standing, Walking, Leaping };

// A cow seen from the side, facing right, in a new bitmap (index 0 around
// it). `scale` 1 is a cow of 44 x 30 pixels; the caller destroys the bitmap.
BITMAP* cowSide(double scale, const CowLook& look, Stride stride = Stride::Standing);
constexpr int kCowSideW = 44;
constexpr int kCowSideH = 30;

// Draws a side-view cow with its box's top-left corner at (x, y).
void drawCowSide(BITMAP* bmp, int x, int y, double scale, const CowLook& look,
                 Stride stride = Stride::Standing, bool facingLeft = false);

// The cow seen from behind, flying away with its legs spread, filling a
// square of `size` pixels.
void drawCowFromBehind(BITMAP* bmp, int size);

// The cow's head from the front, eyes on the viewer, in a w x h box.
void drawCowHead(BITMAP* bmp, int x, int y, int w, int h);
