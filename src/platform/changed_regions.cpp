// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/changed_regions.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

bool tileChanged(BITMAP* a, BITMAP* b, int x, int y, int w, int h) {
  for (int row = y; row < y + h; row++)
    if (std::memcmp(a->line[row] + x, b->line[row] + x, w) != 0) return true;
  return false;
}

// Whether anything in a row of tiles changed, and which of its tiles did.
struct TileRow {
  std::function<bool(int row)> any;
  std::function<bool(int column, int row)> tile;
};

// Runs of changed tiles along each row, each run grown downwards while the
// row below has a run of exactly its width.
std::vector<Rect> joinTiles(const TileRow& changed) {
  std::vector<Rect> done;
  std::vector<Rect> open;  // rectangles that the previous tile row extended
  for (int row = 0; row < kTilesDown; row++) {
    const int y = row * kTile;
    const int h = std::min(kTile, kScreenH - y);
    std::vector<Rect> runs;
    const bool any = changed.any(row);
    for (int column = 0; any && column < kTilesAcross; column++) {
      const int x = column * kTile;
      const int w = std::min(kTile, kScreenW - x);
      if (!changed.tile(column, row)) continue;
      if (!runs.empty() && runs.back().x + runs.back().w == x)
        runs.back().w += w;
      else
        runs.push_back({x, y, w, h});
    }
    std::vector<Rect> next;
    for (Rect run : runs) {
      for (auto it = open.begin(); it != open.end(); ++it) {
        if (it->x == run.x && it->w == run.w) {
          run = {it->x, it->y, it->w, it->h + run.h};
          open.erase(it);
          break;
        }
      }
      next.push_back(run);
    }
    done.insert(done.end(), open.begin(), open.end());
    open = std::move(next);
  }
  done.insert(done.end(), open.begin(), open.end());
  return done;
}

int rowHeight(int row) { return std::min(kTile, kScreenH - row * kTile); }

}  // namespace

std::vector<Rect> changedRegions(BITMAP* picture, BITMAP* presented) {
  return joinTiles({
      // Most of a row of tiles is usually unchanged: whole rows compare fastest.
      [&](int row) {
        return tileChanged(picture, presented, 0, row * kTile, kScreenW, rowHeight(row));
      },
      [&](int column, int row) {
        const int x = column * kTile;
        return tileChanged(picture, presented, x, row * kTile, std::min(kTile, kScreenW - x),
                           rowHeight(row));
      },
  });
}

std::vector<Rect> markedRegions(const TileMarks& marks) {
  if (!marks.any()) return {};
  return joinTiles({
      [&](int row) {
        for (int column = 0; column < kTilesAcross; column++)
          if (marks.marked(column, row)) return true;
        return false;
      },
      [&](int column, int row) { return marks.marked(column, row); },
  });
}
