// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/screen_probe.h"

namespace {

// Compares what a picture shows with what it should hold, pixel by pixel. The status bar check
// draws the expected message into a scratch bitmap and asks a ShowsIndex about each pixel of the
// rows that message owns; the room check does the same with a given bitmap. The versions without a
// ShowsIndex use onScreen, which reads the live screen.
struct BarPlace {
  int top, bottom;  // the rows of the field that the message owns
  int textY;        // where its centred line stands
};

constexpr int kCentreX = 319;

BarPlace placeOf(int row) {
  switch (row) {
    // The two bands share no row: the lower one starts just below the upper one's last.
    case kBarUpperCentre: return {kBarFieldTop, kBarUpperBandBottom, 7};
    case kBarLowerCentre: return {kBarUpperBandBottom + 1, kBarFieldBottom, 16};
    default: return {kBarFieldTop, kBarFieldBottom, 11};
  }
}

bool onScreen(int x, int y, int index) { return getpixel(screen, x, y) == index; }

}  // namespace

bool barShowsIn(const ShowsIndex& shows, const char* text, int row) {
  const BarPlace place = placeOf(row);
  // The bitmap starts at the screen's origin, so the same x and y address both pictures.
  BITMAP* expected = solidBitmap(kScreenW, kBarFieldBottom + 1, kColourBlack);
  // Background -1 leaves the black around the letters untouched.
  textout_centre_ex(expected, font, text, kCentreX, place.textY, kColourMessage, -1);
  bool same = true;
  // A mismatch ends both loops through `same` rather than a return, so the bitmap is still
  // destroyed.
  for (int y = place.top; y <= place.bottom && same; y++)
    for (int x = kBarFieldLeft; x <= kBarFieldRight && same; x++)
      same = shows(x, y, getpixel(expected, x, y));
  destroy_bitmap(expected);
  return same;
}

bool barShows(const char* text, int row) { return barShowsIn(onScreen, text, row); }

bool barIsEmpty() { return barShows(""); }

bool roomAreaShowsIn(const ShowsIndex& shows, BITMAP* room) {
  for (int y = 0; y < kRoomH; y++)
    for (int x = 0; x < kRoomW; x++)
      if (!shows(kRoomScreenX + x, kRoomScreenY + y, getpixel(room, x, y))) return false;
  return true;
}

bool roomAreaShows(BITMAP* room) { return roomAreaShowsIn(onScreen, room); }

bool samePixels(BITMAP* a, BITMAP* b) {
  if (a->w != b->w || a->h != b->h) return false;
  for (int y = 0; y < a->h; y++)
    for (int x = 0; x < a->w; x++)
      if (a->line[y][x] != b->line[y][x]) return false;
  return true;
}

// The caller owns the bitmap and must destroy it.
BITMAP* solidBitmap(int w, int h, int colour) {
  BITMAP* bmp = create_bitmap(w, h);
  clear_to_color(bmp, colour);
  return bmp;
}
