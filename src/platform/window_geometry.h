// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Where the 640 x 480 picture stands in a window, and how large a window to
// open: plain arithmetic on sizes, the same for a window and for fullscreen.
//
// Two ways to scale. Integer: every picture pixel an s x s square. Fill: the
// largest 4:3 picture that fits, made by a whole-number prescale and then a
// filtered downscale, so that no picture pixel is more than one window pixel
// wider than its neighbours. Auto takes integer when its picture is at least
// 80 % of the height fill would give.
#pragma once

#include "platform/display_choice.h"

struct Size {
  int w = 0, h = 0;
};

// The picture's place in a window area.
struct Placement {
  int x = 0, y = 0;  // top left corner, centred between black bars
  int w = 0, h = 0;
  int prescale = 1;       // the whole-number scale before any filtering
  bool filtered = false;  // false: every pixel an exact prescale x prescale square
};

// How the picture fills `area` for a choice of scaling. An Integer choice
// grows and shrinks with the area as Auto's integer does, but never fills.
Placement placePicture(const ScaleChoice& choice, Size area);

// The window to open on `desktop` (room is left for panels and borders);
// on a desktop smaller than the picture, filled to fit it.
Size windowSizeFor(const ScaleChoice& choice, Size desktop);

// The largest whole scale whose window fits the desktop; at least 1.
int largestWindowScale(Size desktop);
