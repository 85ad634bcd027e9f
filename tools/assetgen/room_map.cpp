// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The collision map of a room, and the rules that keep it honest to the
// picture: the cow must be seen touching whatever kills it.
//
// The cow box is wider than the cow's legs: it reaches past the leading hoof
// to the muzzle, and the walking test reads the floor one column beyond the
// box. A hazard flush with the floor would kill a walking cow while its hoof
// is still a hand's breadth from the edge, and a falling cow, two rows a
// step, would stop a row short of the surface. So a hazard's drawn top row
// (its crest) is the picture's alone, the row under it, the only row a
// walking cow reads, starts that far inside the drawn ends, and a mine's
// tripwire is drawn out that far along the ground.
#include <allegro.h>

#include <algorithm>

#include "globals.h"
#include "palette.h"
#include "room_cow.h"
#include "room_picture.h"

namespace {

// Of a walking frame facing right: the column of its rightmost pixel in the
// rows the floor's hazards and a mine's flange meet (the lowest rows).
constexpr int kHoofRows = 3;

int leadingHoofColumn(BITMAP* cow) {
  int lead = 0;
  for (int y = cow->h - kHoofRows; y < cow->h; y++)
    for (int x = 0; x < cow->w; x++)
      if (getpixel(cow, x, y) != kTransparent && x > lead) lead = x;
  return lead;
}

// A cow at speed 2 may have a free first pixel and meet the hazard on its
// second: the frame shown last before it dies stands two pixels off.
constexpr int kMostSpeed = 2;

}  // namespace

bool hasCrest(Material m) { return m == Material::Water || m == Material::Lava || m == Material::Ice; }

int cowContactMargin() {
  static int margin = -1;
  if (margin >= 0) return margin;
  // The frame whose hoof stays furthest back decides.
  margin = 0;
  for (int frame = 0; frame < kWalkingFrames; frame++) {
    BITMAP* cow = makeWalkingCow(frame);
    // The floor row lies one column past the box's far edge.
    margin = std::max(margin, cow->w - 1 + kMostSpeed - leadingHoofColumn(cow));
    destroy_bitmap(cow);
  }
  return margin;
}

void mineMapShape(const Shape& mine, BITMAP* map) {
  for (int y = 0; y < kMineH; y++)
    for (int x = 0; x < kMineW; x++)
      if (mineArtAt(x, y)) putpixel(map, mine.x + x, mine.y + y, kMapMine);
}

void drawCollisionMap(const RoomDescription& room, BITMAP* map) {
  clear_to_color(map, kTransparent);
  const int m = cowContactMargin();
  for (const Shape& s : room.shapes) {
    if (s.material == Material::Mine) {
      mineMapShape(s, map);
      continue;
    }
    if (!hasCrest(s.material)) {
      rectfill(map, s.x, s.y, s.x + s.w - 1, s.y + s.h - 1, mapIndexOf(s.material));
      continue;
    }
    const int surface = s.y + 1 + s.sink;
    rectfill(map, s.x, s.y, s.x + s.w - 1, surface - 1, kTransparent);
    rectfill(map, s.x, surface, s.x + s.w - 1, s.y + s.h - 1, mapIndexOf(s.material));
    // The drawn ends of the surface, where only the picture has the hazard.
    const int left = s.x + std::min(m, s.w) - 1, right = s.x + s.w - std::min(m, s.w);
    hline(map, s.x, surface, left, kTransparent);
    hline(map, right, surface, s.x + s.w - 1, kTransparent);
  }
}
