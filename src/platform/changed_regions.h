// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Which parts of a picture changed since it was last presented, in 16 x 16
// tiles: found by comparing the picture with its presented copy, or marked
// while the game drew. Neighbouring changed tiles are joined into rectangles.
#pragma once

#include <allegro.h>

#include <bitset>
#include <vector>

#include "platform/picture.h"

struct Rect {
  int x, y, w, h;
};

// Small enough that a walking cow stays a cow-sized region, large enough
// that a full-picture change is a handful of rectangles.
constexpr int kTile = 16;
constexpr int kTilesAcross = (kScreenW + kTile - 1) / kTile;
constexpr int kTilesDown = (kScreenH + kTile - 1) / kTile;

// The tiles of the picture that drawing changed.
class TileMarks {
 public:
  void mark(int x, int y) { tiles_.set(index(x / kTile, y / kTile)); }
  bool marked(int column, int row) const { return tiles_.test(index(column, row)); }
  bool any() const { return tiles_.any(); }
  void clear() { tiles_.reset(); }

 private:
  static int index(int column, int row) { return row * kTilesAcross + column; }
  std::bitset<kTilesAcross * kTilesDown> tiles_;
};

// Both bitmaps are 8-bit memory bitmaps of the picture's size.
std::vector<Rect> changedRegions(BITMAP* picture, BITMAP* presented);

// The marked tiles as rectangles, in the same shapes a compare would give.
std::vector<Rect> markedRegions(const TileMarks& marks);
