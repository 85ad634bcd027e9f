// SPDX-License-Identifier: GPL-3.0-or-later
// A small world for the cow made in the test: room bitmaps, a cow of known
// size with a corner mark, flip-book pictures, silent samples, and a stand-in
// for game.dat whose room maps the test draws itself.
#pragma once

#include <allegro.h>

#include <functional>

#include "platform/waits.h"
#include "support/screen_probe.h"

// The test cow: every walking image is kTestCowW x kTestCowH, filled with its
// own body colour and marked in its top-left pixel, so that a flip shows.
constexpr int kTestCowW = 8;
constexpr int kTestCowH = 6;
constexpr int kCowBody[4] = {100, 102, 104, 106};  // cow, cow2, cow3, cow4
constexpr int kCowMark = 120;
constexpr int kRedBody = 130;  // red1 is 130, red2 131, ...
constexpr int kIceBody = 140;  // ice1 is 140, ice2 141, ...
constexpr int kHelpBody = 60;

// Creates everything above, cleared to colour 0. Also turns every wait
// instant, answering each key wait with a space (see observeWaits).
void makeTestWorld();

// Fills a rectangle of the collision map with a palette index.
void paint(int x1, int y1, int x2, int y2, int index);

// The collision map that the stand-in game.dat holds for room 1..6, copied
// into `boundaries` by loadlevel. Blank until the test draws on it.
BITMAP* testRoomMap(int room);

// Every wait reports to `hook` first; a key wait that still finds no key
// waiting afterwards is answered with a space.
void observeWaits(std::function<void(WaitKind)> hook);

// The screen pixel for a room pixel.
int roomPixelOnScreen(int x, int y);

// Which image of the test cow, if any, is drawn with its box at (x, y) in
// `bmp`, and how: 'n' as stored, 'h' mirrored, 'v' upside down, 'b' both.
struct SeenCow {
  int body;
  char flip;
};
SeenCow cowAt(BITMAP* bmp, int x, int y);

// True when any pixel of `index` lies in the rectangle of the screen.
bool screenHas(int x1, int y1, int x2, int y2, int index);
