// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// How the 640 x 480 picture is brought to the window's size, as the command
// line and the kept settings ask for it.
#pragma once

enum class Scaling {
  Auto,     // integer or fill, whichever suits the desktop
  Integer,  // every picture pixel a factor x factor square
  Fill,     // the largest 4 : 3 picture the window holds
};

struct ScaleChoice {
  Scaling how = Scaling::Auto;
  int factor = 0;  // for Integer
};

// A whole-number scale as the window code counts it, 0 standing for the largest that fits.
inline ScaleChoice integerScaleOrAuto(int factor) {
  return factor > 0 ? ScaleChoice{Scaling::Integer, factor} : ScaleChoice{};
}
