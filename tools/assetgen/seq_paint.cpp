// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "seq_paint.h"

#include <algorithm>
#include <cmath>

#include "draw.h"

// Blends neighbouring tones by ordered dithering: the fraction between two tones decides how many
// cells of the pattern take the lighter one. With six tones, t = 0.5 gives position 2.5; 0.5 * 16
// = 8, so pixels whose bayer value is 7 or less get tone 3 and the others tone 2. There must be at
// least one tone, since a count of 0 would index -1.
int Tones::at(double t, int x, int y) const {
  t = std::clamp(t, 0.0, 1.0);
  const double position = t * (count - 1);
  const int base = static_cast<int>(position);
  const bool up = (position - base) * 16 > bayer(x, y) + 0.5;
  return tone[std::min(base + (up ? 1 : 0), count - 1)];
}

bool Tones::holds(int index) const {
  // Only the first count entries are searched: tonesOf leaves the unused slots zero, and they
  // would wrongly match index 0.
  return std::find(tone, tone + count, index) != tone + count;
}

Tones tonesOf(const Ramp& ramp) {
  // Six evenly spread tones are plenty for a lit surface.
  Tones t{{}, std::min(ramp.count, 6)};
  // Both ends of the ramp are kept: a ramp of 8 gives indices 0, 1, 2, 4, 5 and 7. The max avoids
  // dividing by zero for a ramp of one colour.
  for (int i = 0; i < t.count; i++) t.tone[i] = ramp[i * (ramp.count - 1) / std::max(1, t.count - 1)];
  return t;
}

Tones tonesOf(std::initializer_list<int> darkToLight) {
  Tones t{{}, 0};
  for (int index : darkToLight) {
    // Tones after the sixth are dropped, which in this order would lose the lightest ones.
    if (t.count < 6) t.tone[t.count++] = index;
  }
  return t;
}

// ---------------------------------------------------------------------------
// Lettering
// ---------------------------------------------------------------------------

int textWidth(const char* text, int scale) { return text_length(font, text) * scale; }

namespace {

// The glyphs of a text as set pixels, one bitmap pixel per font pixel.
BITMAP* glyphMask(const char* text) {
  // An empty text still gets a mask one pixel wide. The caller destroys the mask.
  BITMAP* mask = makeBitmap(std::max(1, text_length(font, text)), kGlyph);
  textout_ex(mask, font, text, 0, 0, 1, -1);
  return mask;
}

// Enlarges each set mask pixel to a scale x scale block, shifted by (dx, dy). With a ramp the flat
// ink is ignored.
void stampMask(BITMAP* bmp, BITMAP* mask, int x, int y, int scale, int dx, int dy,
               int inkOrNegative, const Ramp* ramp) {
  const int height = kGlyph * scale;
  for (int my = 0; my < mask->h; my++) {
    for (int mx = 0; mx < mask->w; mx++) {
      if (getpixel(mask, mx, my) == 0) continue;
      const int px = x + mx * scale + dx, py = y + my * scale + dy;
      if (!ramp) {
        rectfill(bmp, px, py, px + scale - 1, py + scale - 1, inkOrNegative);
        continue;
      }
      for (int sy = 0; sy < scale; sy++) {
        // Measured over the whole glyph height, so the shading runs on across the blocks: t is 1
        // on the top row and 1 / height on the last, which keeps the tone above 0.25.
        const double t = 1.0 - static_cast<double>(my * scale + sy) / height;
        for (int sx = 0; sx < scale; sx++)
          putpixel(bmp, px + sx, py + sy, ditheredTone(*ramp, 0.25 + 0.75 * t, px + sx, py + sy));
      }
    }
  }
}

}  // namespace

void letter(BITMAP* bmp, const char* text, int x, int y, const Lettering& look) {
  BITMAP* mask = glyphMask(text);
  const int s = look.scale;
  // A ring of at least one pixel, a shadow a little deeper for big lettering.
  const int ring = std::max(1, s / 3);
  // Scale 1 gives ring 1 and drop 2; scale 5 gives ring 1 and drop 3. Both reach outside the
  // text's box, so callers must leave that margin.
  const int drop = ring + std::max(1, s / 2);
  // Painted from back to front: shadow, ring, then the face over both. A negative shadow or ring
  // colour leaves that layer out.
  if (look.shadow >= 0) stampMask(bmp, mask, x, y, s, drop, drop, look.shadow, nullptr);
  if (look.ring >= 0) {
    for (int dy = -ring; dy <= ring; dy++)
      for (int dx = -ring; dx <= ring; dx++)
        if (dx || dy) stampMask(bmp, mask, x, y, s, dx, dy, look.ring, nullptr);
  }
  stampMask(bmp, mask, x, y, s, 0, 0, look.ink, look.ramp);
  destroy_bitmap(mask);
}

void letterCentred(BITMAP* bmp, const char* text, int cx, int y, const Lettering& look) {
  letter(bmp, text, cx - textWidth(text, look.scale) / 2, y, look);
}

int letterLines(BITMAP* bmp, std::initializer_list<const char*> lines, int cx, int y,
                int leading, const Lettering& look) {
  for (const char* line : lines) {
    letterCentred(bmp, line, cx, y, look);
    y += leading;
  }
  // The row where a further line would go; for an empty list, y unchanged.
  return y;
}

// ---------------------------------------------------------------------------
// Shapes
// ---------------------------------------------------------------------------

void litEllipse(BITMAP* bmp, int cx, int cy, int rx, int ry, const Tones& tones,
                const Tones* over) {
  rx = std::max(rx, 1);
  ry = std::max(ry, 1);
  // Light from the upper left and a little from the front.
  constexpr double kLx = -0.48, kLy = -0.56, kLz = 0.67;
  for (int dy = -ry; dy <= ry; dy++) {
    for (int dx = -rx; dx <= rx; dx++) {
      const double nx = static_cast<double>(dx) / rx, ny = static_cast<double>(dy) / ry;
      const double r2 = nx * nx + ny * ny;
      if (r2 > 1.0) continue;
      const int x = cx + dx, y = cy + dy;
      // With `over`, only pixels already showing one of its tones are repainted, so a patch stays
      // within a shape that must be drawn first.
      if (over && !over->holds(getpixel(bmp, x, y))) continue;
      const double nz = std::sqrt(1.0 - r2);
      // The surface normal dotted with the light, which is about one unit long. At the centre this
      // is 0.67, so the tone sits at 0.1 + 0.9 * 0.67 = 0.70; parts turned away stop at 0.1.
      const double lit = std::max(0.0, kLx * nx + kLy * ny + kLz * nz);
      putpixel(bmp, x, y, tones.at(0.1 + 0.9 * lit, x, y));
    }
  }
}

// Fills the whole ellipse, so it has to come before the body it surrounds. The radii are clamped
// as in litEllipse, to keep the rim even on tiny shapes.
void ringEllipse(BITMAP* bmp, int cx, int cy, int rx, int ry, int grow, int ink) {
  ellipsefill(bmp, cx, cy, std::max(rx, 1) + grow, std::max(ry, 1) + grow, ink);
}

void thickLine(BITMAP* bmp, int x0, int y0, int x1, int y1, int radius, int ink) {
  // One disc per pixel of the longer axis leaves no gaps; the 1 avoids dividing by zero when both
  // ends coincide.
  const int steps = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1});
  for (int i = 0; i <= steps; i++) {
    circlefill(bmp, x0 + (x1 - x0) * i / steps, y0 + (y1 - y0) * i / steps, radius, ink);
  }
}

void starField(BITMAP* bmp, int x0, int y0, int x1, int y1, int count, unsigned seed,
               const Ramp& starlight) {
  const int w = x1 - x0 + 1, h = y1 - y0 + 1;
  for (int i = 0; i < count; i++) {
    const unsigned r = hashAt(i, 7, seed);
    // One hash serves both axes: the remainder picks the column, the quotient the row. The same
    // seed always gives the same sky.
    const int x = x0 + static_cast<int>(r % w), y = y0 + static_cast<int>((r / w) % h);
    // Stars go only on empty pixels, so whatever is drawn beforehand stays in front of them.
    if (getpixel(bmp, x, y) != kTransparent) continue;
    const int brightness = static_cast<int>((r >> 24) % starlight.count);
    putpixel(bmp, x, y, starlight[brightness]);
    if ((r >> 20) % 11 == 0) {  // now and then a bright one that twinkles
      for (int d : {-1, 1}) {
        if (getpixel(bmp, x + d, y) == kTransparent) putpixel(bmp, x + d, y, starlight[1]);
        if (getpixel(bmp, x, y + d) == kTransparent) putpixel(bmp, x, y + d, starlight[1]);
      }
      putpixel(bmp, x, y, starlight.lightest());
    }
  }
}

void pictureFrame(BITMAP* bmp, const Ramp& ramp, int thickness) {
  for (int i = 0; i < thickness; i++) {
    // Lighter towards the middle of the band: a rounded moulding.
    const double t = 1.0 - std::fabs(2.0 * i / std::max(1, thickness - 1) - 1.0);
    const int c = ramp[static_cast<int>(t * (ramp.count - 1) + 0.5)];
    rect(bmp, i, i, bmp->w - 1 - i, bmp->h - 1 - i, c);
  }
  rect(bmp, 0, 0, bmp->w - 1, bmp->h - 1, kInk);
  // This inner line lies just inside the band, so the picture's clear area starts at thickness +
  // 1.
  rect(bmp, thickness, thickness, bmp->w - 1 - thickness, bmp->h - 1 - thickness, kInk);
}

void keyCap(BITMAP* bmp, int x, int y, int w, const char* label, Arrow arrow) {
  const int x1 = x + w - 1, y1 = y + kKeyCapH - 1;
  // The two overlapping rectangles leave the four corner pixels untouched, which rounds the cap.
  rectfill(bmp, x + 1, y, x1 - 1, y1, kInk);
  rectfill(bmp, x, y + 1, x1, y1 - 1, kInk);
  rectfill(bmp, x + 1, y + 1, x1 - 1, y1 - 1, kStone[2]);   // the cap's side, in shade
  // Stopping short of y1 leaves three rows of the shaded side visible below the face.
  rectfill(bmp, x + 2, y + 1, x1 - 2, y1 - 4, kStone[6]);   // its top face
  hline(bmp, x + 2, y + 1, x1 - 2, kStone.lightest());
  const int cx = x + w / 2, cy = y + 7;
  switch (arrow) {
    // The label is lettered only when there is no arrow.
    case Arrow::None: letterCentred(bmp, label, cx, y + 3, Lettering{1, kInk}); break;
    case Arrow::Left: triangle(bmp, cx - 5, cy, cx + 4, cy - 5, cx + 4, cy + 5, kInk); break;
    case Arrow::Right: triangle(bmp, cx + 5, cy, cx - 4, cy - 5, cx - 4, cy + 5, kInk); break;
    case Arrow::Up: triangle(bmp, cx, cy - 5, cx - 5, cy + 4, cx + 5, cy + 4, kInk); break;
    case Arrow::Down: triangle(bmp, cx, cy + 5, cx - 5, cy - 4, cx + 5, cy - 4, kInk); break;
  }
}
