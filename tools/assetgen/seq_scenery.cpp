// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "seq_scenery.h"

#include <algorithm>

#include "draw.h"

// Paints farm scenery straight into the caller's bitmap, back to front, so each step covers what
// lies under it. The barn goes from roof to wall to door to loft, with dark shapes laid first to
// leave an outline. The ground is filled column by column from a noise-driven crest down. Nothing
// is kept between calls.
void barn(BITMAP* bmp, int x, int y, int w, int h) {
  const int roof = h / 3;
  const int wall[] = {x - w / 2, y + roof, x + w / 2, y + roof, x + w / 2, y + h, x - w / 2, y + h};
  const int top[] = {x - w / 2 - 6, y + roof + 2, x, y, x + w / 2 + 6, y + roof + 2};
  polygon(bmp, 3, top, kInk);
  triangle(bmp, top[0] + 4, top[1] - 1, x, y + 3, top[4] - 4, top[5] - 1, kWood[2]);
  polygon(bmp, 4, wall, kInk);
  // The sun comes from the upper left: the wall darkens to the right.
  for (int yy = wall[1] + 1; yy < y + h; yy++)
    for (int xx = wall[0] + 1; xx < wall[2]; xx++)
      putpixel(bmp, xx, yy, ditheredTone(kBrick, 0.75 - 0.4 * (xx - wall[0]) / w, xx, yy));
  // dw is half the door's width: a barn 110 wide gives 27, so the door covers 55 columns.
  const int dw = w / 4, dh = h / 2;
  rectfill(bmp, x - dw, y + h - dh, x + dw, y + h - 1, kBrick[1]);
  rect(bmp, x - dw, y + h - dh, x + dw, y + h - 1, kCowWhite);
  line(bmp, x - dw, y + h - dh, x + dw, y + h - 1, kCowWhite);
  line(bmp, x + dw, y + h - dh, x - dw, y + h - 1, kCowWhite);
  rectfill(bmp, x - 5, y + roof - 6, x + 5, y + roof + 4, kGold[4]);  // the hay loft's light
  rect(bmp, x - 5, y + roof - 6, x + 5, y + roof + 4, kInk);
}

void rollingGround(BITMAP* bmp, int top, int bottom, unsigned seed, const Meadow& meadow) {
  for (int x = 0; x < bmp->w; x++) {
    const int crest = top + static_cast<int>(meadow.hills * smoothNoise(x, 0, meadow.width, seed));
    // At least 1, so a crest level with bottom does not divide by zero.
    const int depth = std::max(1, bottom - crest);
    for (int y = crest; y <= bottom; y++) {
      const double t = meadow.tTop + (meadow.tBottom - meadow.tTop) * (y - crest) / depth;
      putpixel(bmp, x, y, ditheredTone(meadow.ramp, t, x, y));
    }
    putpixel(bmp, x, crest, meadow.ramp.lightest());
  }
}
