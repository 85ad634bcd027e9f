// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The picture's way to the X server.
//
// The changed tiles of the game's picture are packed into the window's
// pixels through the palette, at 1 x, into an image the server reads from
// shared memory where it can (else the pixels are sent), and put into a
// pixmap of the picture's size. RENDER draws that into the window at the
// placement's size: nearest for whole squares; for fill, whole squares into
// a second pixmap and then a bilinear shrink, so that edges stay sharp.
// What the game pays for a present is then the same at every size; the
// server (on most desktops its GPU) does the rest.
#pragma once

#include <X11/Xlib.h>
#include <allegro.h>

#include "platform/pixel_packing.h"
#include "platform/window_geometry.h"

struct SDL_Window;

// The window as the X server knows it.
struct WindowOnServer {
  Display* display = nullptr;
  Window window = None;
  int depth = 0;
};

// Takes the window's X connection, visual and resources from SDL. False,
// with SDL's error set to the reason, where the picture cannot go this way.
bool startServerSide(SDL_Window* window);
void stopServerSide();
// Once started, and until stopped.
bool serverSideStarted();
WindowOnServer windowOnServer();

// The game's `screen`, drawn on by the game and watched for what it draws.
BITMAP* makePicture();
// The library frees the screen itself; the rest goes here.
void forgetPicture();

// The picture now stands at `placement` in a window of `area`.
void scaleOnServer(const Placement& placement, Size area);

// The whole picture goes at the next present (the window was exposed).
void sendWholePicture();
// Sends what changed since the last present.
void sendChangedPicture();
// A new palette: the picture is sent whole at once.
void takePalette(const RGB* colours, int from, int to);

// A drawable that stands in for the window: the window's picture, bars and
// all, is drawn into it and copied to the window as it changes. Asked for
// anew at each size of the window, and with an empty size when it is no
// longer drawn into.
using StandIn = Drawable (*)(const WindowOnServer& window, Size area);
void drawThroughStandIn(StandIn standIn);

// Where the window's picture can be read back from: the stand-in, else the
// window; no display before the window's picture exists.
struct ShownOnServer {
  Display* display = nullptr;
  Drawable drawable = None;
  Size size;
  VisualMasks masks;
};
ShownOnServer shownOnServer();
