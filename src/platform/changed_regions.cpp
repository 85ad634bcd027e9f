// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/changed_regions.h"

#include <algorithm>
#include <cstring>

namespace {

// Small enough that a walking cow stays a cow-sized region, large enough
// that a full-picture change is a handful of rectangles.
constexpr int kTile = 16;

bool tileChanged(BITMAP* a, BITMAP* b, int x, int y, int w, int h) {
  for (int row = y; row < y + h; row++)
    if (std::memcmp(a->line[row] + x, b->line[row] + x, w) != 0) return true;
  return false;
}

// Most of a band of rows is usually unchanged: whole rows compare fastest.
bool bandChanged(BITMAP* a, BITMAP* b, int y, int h) {
  return tileChanged(a, b, 0, y, a->w, h);
}

}  // namespace

std::vector<Region> changedRegions(BITMAP* picture, BITMAP* presented) {
  std::vector<Region> done;
  std::vector<Region> open;  // rectangles that the previous tile row extended
  for (int y = 0; y < picture->h; y += kTile) {
    const int h = std::min(kTile, picture->h - y);
    std::vector<Region> runs;
    const bool changed = bandChanged(picture, presented, y, h);
    for (int x = 0; changed && x < picture->w; x += kTile) {
      const int w = std::min(kTile, picture->w - x);
      if (!tileChanged(picture, presented, x, y, w, h)) continue;
      if (!runs.empty() && runs.back().x + runs.back().w == x)
        runs.back().w += w;
      else
        runs.push_back({x, y, w, h});
    }
    // A run exactly below an open rectangle grows it; the others start anew.
    std::vector<Region> next;
    for (Region run : runs) {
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

void scaleRegion(BITMAP* from, BITMAP* to, const Region& r, int s) {
  for (int y = r.y; y < r.y + r.h; y++) {
    const unsigned char* source = from->line[y] + r.x;
    unsigned char* first = to->line[y * s] + r.x * s;
    // A library call per pixel would cost more than the pixels themselves.
    for (int x = 0; x < r.w; x++)
      for (int k = 0; k < s; k++) first[x * s + k] = source[x];
    for (int copy = 1; copy < s; copy++) std::memcpy(to->line[y * s + copy] + r.x * s, first, r.w * s);
  }
}
