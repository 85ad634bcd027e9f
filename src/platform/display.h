// SPDX-License-Identifier: GPL-3.0-or-later
// The window and how the picture reaches it.
//
// The game draws on one 640 x 480 8-bit memory bitmap, which it knows as
// `screen`. The window is that picture scaled by a whole number with square
// pixels: 640·s x 480·s, or the whole desktop in fullscreen with the picture
// centred between black bars. At each wait the picture is presented: only the
// parts that changed since the last present are scaled and sent.
#pragma once

#include <allegro.h>

#include "platform/picture_watch.h"

struct DisplayChoice {
  bool fullscreen = false;
  int scale = 0;          // the window's scale; 0 = the largest that fits the desktop
  bool remember = false;  // keep a switch by Alt+Enter / F11 in the settings
};

// The largest window scale whose window fits the desktop with room left for
// panels and borders; at least 1. Needs the library started.
int defaultWindowScale();

// The largest scale a window may be asked for: the picture must fit the desktop.
int largestWindowScale();

// Opens the window and makes the picture the game's `screen`. Returns nullptr,
// or the library's reason when even a window at scale 1 cannot open.
const char* openGameDisplay(const DisplayChoice& choice);

// Reopens the window as `choice` asks (the picture and palette kept); when
// the desktop refuses, as close to it as it allows.
void changeDisplay(const DisplayChoice& choice);

// Sends what changed since the last present, after switching between window
// and fullscreen first when the player asked for it.
void presentPicture();

// Alt+Enter or F11 was pressed: switch at the next present.
void requestDisplaySwitch();

// Where the picture stands now.
struct DisplayGeometry {
  bool fullscreen;
  int scale;
  int originX, originY;  // the picture's top left corner in the window
  int windowW, windowH;
};
DisplayGeometry displayGeometry();

// What the last present sent, for tests and the benchmark.
struct PresentSent {
  int regions = 0;
  long pixels = 0;                      // counted in picture pixels, before scaling
  int left = 0, top = 0, right = -1, bottom = -1;  // the box around all of it
  Drawn looked = Drawn::Nothing;  // where it looked for changes: nowhere when nothing was drawn
};
PresentSent lastPresentSent();

// The real window's bitmap (tests and the benchmark read it back).
BITMAP* windowBitmap();

// Alt+Enter and F11 are taken from the keyboard before the game sees them.
void installDisplayKeys();
