// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window and how the picture reaches it.
//
// The game draws on one 640 x 480 8-bit memory bitmap: the `screen` that
// set_gfx_mode() hands it through our graphics driver (sdl_window.cpp). The
// window is an SDL2 window that the player may resize or make fullscreen
// (the desktop's own fullscreen: no mode change). At each wait the picture
// is presented: only the tiles that changed since the last present are
// turned into the window's colours through the palette, at 1 x, and sent to
// the X server, which scales them into the window (window_geometry.h) with
// RENDER (picture_to_server.h). A palette change presents the whole picture
// at once, as a palette change on a real 8-bit screen recolours it at once.
#pragma once

#include <allegro.h>

#include <cstdint>

#include "platform/display_choice.h"
#include "platform/picture_watch.h"
#include "platform/window_geometry.h"

struct DisplayChoice {
  bool fullscreen = false;
  ScaleChoice scale;
  bool remember = false;  // keep a switch by Alt+Enter / F11, and the window's place, in the settings
  bool scaleNamed = false;  // the command line named the scale: it sizes the window, not the kept size
};

// The graphics drivers our system driver offers the library: one, the window.
_DRIVER_INFO* windowDrivers();

// The largest scale a window may be asked for on this desktop: the
// picture must fit it. Needs the library started.
int largestWindowScale();

// Opens the window (through set_gfx_mode) and makes the picture the game's
// `screen`. Returns nullptr, or the reason it cannot open.
const char* openGameDisplay(const DisplayChoice& choice);

// Shows the picture as `choice` asks, in the open window.
void changeDisplay(const DisplayChoice& choice);

// Sends what changed since the last present, after switching between window
// and fullscreen first when the player asked for it.
void presentPicture();

// Alt+Enter or F11 was pressed: switch at the next present.
void requestDisplaySwitch();

// The desktop told of the window: resized, shown again, focus lost...
union SDL_Event;
void handleWindowEvent(const SDL_Event& event);

// The descriptor of the desktop's connection, for the waits to sleep on; -1
// when there is none.
int desktopConnection();

// Where the picture stands in the window now.
Placement picturePlacement();

// What the last present sent, for tests and the benchmark.
struct PresentSent {
  int regions = 0;
  long pixels = 0;                                 // counted in picture pixels, before scaling
  int left = 0, top = 0, right = -1, bottom = -1;  // the box around all of it
  Drawn looked = Drawn::Nothing;  // where it looked for changes: nowhere when nothing was drawn
  bool whole = false;  // all of it, because the window asked (shown, exposed, resized, recoloured)
};
PresentSent lastPresentSent();

// The game's window (tests and the benchmark), nullptr before it opens.
struct SDL_Window;
SDL_Window* gameWindow();

// Whether an X resource is the game's window or what draws into it: an error
// on one of them means the window is gone.
bool isOfTheGameWindow(unsigned long resource);
