// SPDX-License-Identifier: GPL-3.0-or-later
// How the player asked for the picture to be scaled.
#pragma once

enum class Scaling {
  Auto,     // whole-number squares where they come near filling the screen, else fill
  Integer,  // every picture pixel a square of `factor` window pixels
  Fill,     // the largest 4:3 picture that fits, filtered
};

struct ScaleChoice {
  Scaling how = Scaling::Auto;
  int factor = 0;  // for Integer only
};
