// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Scenery shared by the story, the ending and the joke: the farm's barn and
// the rolling meadows it stands on.
#pragma once

#include <allegro.h>

#include "palette.h"

// A red barn with a white-trimmed door, its ridge at (x, y), w x h in all.
void barn(BITMAP* bmp, int x, int y, int w, int h);

// How a stretch of rolling ground is drawn: its crest wanders by up to
// `hills` pixels over about `width` pixels, its colour runs from tTop at the
// crest to tBottom at the bottom of the ramp.
struct Meadow {
  const Ramp& ramp;
  int hills = 8;
  double width = 90;
  double tTop = 0.85;
  double tBottom = 0.25;
};

// Ground across the whole bitmap from about row `top` down to `bottom`, with
// a bright rim along its crest.
void rollingGround(BITMAP* bmp, int top, int bottom, unsigned seed, const Meadow& meadow);
