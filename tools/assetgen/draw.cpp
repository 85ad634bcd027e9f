// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "draw.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// The packer chooses each object's kind from these.
const char* extensionOf(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Palette: return ".pal.bmp";
    case ObjectKind::Sample: return ".wav";
    case ObjectKind::Midi: return ".mid";
    // These kinds have no extension of their own and leave the switch for the plain .bmp below it.
    case ObjectKind::Any:
    case ObjectKind::Bitmap:
    case ObjectKind::Room: break;
  }
  return ".bmp";
}

}  // namespace

std::string stagedPath(const Paths& paths, const ResourceFile& file, const char* stem) {
  // The lookup comes first because the position is also the index into file.objects; a negative
  // one would read outside that table. Position 2 with stem "cow" gives the prefix "02_".
  const int position = positionOf(file, stem);
  if (position < 0) {
    std::fprintf(stderr, "herdtrek-assets: %s has no object named %s\n", file.name, stem);
    std::exit(1);
  }
  char prefix[16];
  std::snprintf(prefix, sizeof prefix, "%02d_", position);
  return paths.out + "/" + file.folder + "/" + prefix + stem + extensionOf(file.objects[position].kind);
}

void writeBmp(const std::string& path, BITMAP* bmp, const PALETTE pal) {
  // save_bmp takes a non-const palette but only reads it.
  if (save_bmp(path.c_str(), bmp, const_cast<RGB*>(pal)) != 0) {
    std::fprintf(stderr, "herdtrek-assets: cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

void writeBmp(const std::string& path, BITMAP* bmp) {
  PALETTE pal;
  buildGamePalette(pal);
  writeBmp(path, bmp, pal);
}

void writePaletteBmp(const std::string& path) {
  // One pixel of every index, so the picture itself shows the whole palette.
  BITMAP* swatch = makeBitmap(16, 16);
  // Index i lands at column i % 16, row i / 16, so index 37 is at (5, 2).
  for (int i = 0; i < PAL_SIZE; i++) putpixel(swatch, i % 16, i / 16, i);
  writeBmp(path, swatch);
  destroy_bitmap(swatch);
}

// The depth is given as 8 whatever the library's current colour depth is. The caller owns the
// bitmap and must destroy it.
BITMAP* makeBitmap(int w, int h) {
  BITMAP* bmp = create_bitmap_ex(8, w, h);
  if (!bmp) {
    std::fprintf(stderr, "herdtrek-assets: out of memory for a %d x %d bitmap\n", w, h);
    std::exit(1);
  }
  // A new bitmap's memory holds leftovers, and outline() and the makers tell shape from background
  // by kTransparent.
  clear_to_color(bmp, kTransparent);
  return bmp;
}

void outline(BITMAP* bmp, int ink) {
  std::vector<unsigned char> ring(static_cast<size_t>(bmp->w) * bmp->h, 0);
  auto drawn = [&](int x, int y) {
    // getpixel returns -1 outside the bitmap, which would pass as a drawn colour and ink the
    // borders.
    if (x < 0 || y < 0 || x >= bmp->w || y >= bmp->h) return false;
    const int c = getpixel(bmp, x, y);
    return c != kTransparent && c != ink;
  };
  for (int y = 0; y < bmp->h; y++) {
    for (int x = 0; x < bmp->w; x++) {
      if (getpixel(bmp, x, y) != kTransparent) continue;
      if (drawn(x - 1, y) || drawn(x + 1, y) || drawn(x, y - 1) || drawn(x, y + 1))
        ring[static_cast<size_t>(y) * bmp->w + x] = 1;
    }
  }
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++)
      if (ring[static_cast<size_t>(y) * bmp->w + x]) putpixel(bmp, x, y, ink);
}

int bayer(int x, int y) {
  static constexpr int kMatrix[4][4] = {
      {0, 8, 2, 10},
      {12, 4, 14, 6},
      {3, 11, 1, 9},
      {15, 7, 13, 5},
  };
  // Masking with 3 tiles the matrix, for negative coordinates as well: -1 maps to 3.
  return kMatrix[y & 3][x & 3];
}

int ditheredTone(const Ramp& ramp, double t, int x, int y) {
  if (t < 0) t = 0;
  if (t > 1) t = 1;
  const double position = t * (ramp.count - 1);
  const int base = static_cast<int>(position);
  const double fraction = position - base;
  // With 5 tones and t = 0.6 the position is 2.4, so 6.4 is compared with the thresholds: places 0
  // to 5 take tone 3 and the other ten of each 16 keep tone 2. At t = 1 the fraction is 0, so the
  // step up never reads past the last tone.
  const bool up = fraction * 16 > bayer(x, y) + 0.5;
  return ramp[base + (up ? 1 : 0)];
}

unsigned hashAt(int x, int y, unsigned seed) {
  // Unsigned arithmetic wraps by definition, so negative coordinates also give repeatable values.
  // Changing any constant here changes every picture that uses the noise.
  unsigned h = seed * 0x9E3779B1u ^ static_cast<unsigned>(x) * 0x85EBCA77u ^
               static_cast<unsigned>(y) * 0xC2B2AE3Du;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  h ^= h >> 15;
  return h;
}

double smoothNoise(double x, double y, double scale, unsigned seed) {
  const double fx = x / scale, fy = y / scale;
  // Floor rather than a plain cast keeps tx and ty in 0..1 left of and above the origin: -0.3
  // gives cell -1 and 0.7, not cell 0 and -0.3.
  const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
  const double tx = fx - ix, ty = fy - iy;
  auto corner = [&](int cx, int cy) { return (hashAt(cx, cy, seed) & 0xFFFF) / 65535.0; };
  // The curve is flat at 0 and 1, so neighbouring cells meet without a visible crease.
  auto ease = [](double t) { return t * t * (3 - 2 * t); };
  const double sx = ease(tx), sy = ease(ty);
  const double top = corner(ix, iy) + (corner(ix + 1, iy) - corner(ix, iy)) * sx;
  const double bottom = corner(ix, iy + 1) + (corner(ix + 1, iy + 1) - corner(ix, iy + 1)) * sx;
  return top + (bottom - top) * sy;
}

void verticalGradient(BITMAP* bmp, int x0, int y0, int x1, int y1, const Ramp& ramp,
                      double tTop, double tBottom) {
  const int rows = y1 - y0;
  for (int y = y0; y <= y1; y++) {
    // Both end rows are included, and a single row takes tTop instead of dividing by zero.
    const double t = rows > 0 ? tTop + (tBottom - tTop) * (y - y0) / rows : tTop;
    for (int x = x0; x <= x1; x++) putpixel(bmp, x, y, ditheredTone(ramp, t, x, y));
  }
}

void shadedDisc(BITMAP* bmp, int cx, int cy, int r, const Ramp& ramp) {
  for (int y = -r; y <= r; y++) {
    for (int x = -r; x <= r; x++) {
      if (x * x + y * y > r * r) continue;
      // Light from the upper left: brighter where the surface faces it.
      const double lit = 0.55 - 0.35 * (x + y) / (1.414 * (r ? r : 1));
      putpixel(bmp, cx + x, cy + y, ditheredTone(ramp, lit, cx + x, cy + y));
    }
  }
}

void recolour(BITMAP* bmp, int from, int to) {
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++)
      if (getpixel(bmp, x, y) == from) putpixel(bmp, x, y, to);
}
