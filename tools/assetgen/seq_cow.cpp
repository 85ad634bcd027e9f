// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "seq_cow.h"

#include <algorithm>
#include <cmath>

#include "draw.h"

// Draws a cow with Allegro in three views: from the side, flying as seen from behind, and the head
// from the front. Tables of ellipses and limbs hold the shapes in units of their own, a small
// scaling struct rounds them to pixels, and a CowLook supplies the colours. The views lay shapes
// in ink first, grown by a few pixels, then paint the lit surfaces on top so that a dark rim is
// left. There is no depth test, so the order of the calls and of the table rows decides what
// covers what.
const CowLook kHeroCow = {
    tonesOf({kCowShadeDark, kCowShade, kCowWhite, kWhite}),
    tonesOf({kCowShadeDark, kCowShade}),
    tonesOf({kCowBlack, kCowBlackLit}),
    tonesOf({kPinkShade, kPink, kFlesh[6]}),
    kHorn,
    kHoof,
    kInk,
    kInk,
    false,
};

// The closing true makes cowSide draw the larger eye and the brow. Only the side view takes a look
// as a parameter; the other two views are fixed to kHeroCow.
const CowLook kPsychoCow = {
    tonesOf({kLair[3], kLair[5], kLair[7], kLair[9]}),
    tonesOf({kLair[2], kLair[4]}),
    tonesOf({kInk, kLair[1]}),
    tonesOf({kPortal[1], kPortal[3], kPortal[5]}),
    kStone[6],
    kInk,
    kEyeRed,
    kInk,
    true,
};

namespace {

// ---------------------------------------------------------------------------
// The side view, in the pixels of a 44 x 30 cow facing right
// ---------------------------------------------------------------------------
enum class Surface { Hide, HideFar, Pink, Patch };

// An ellipse by centre and radii. The unit depends on the table: cow pixels for the side view,
// fractions of the square or box for the others.
struct Blob {
  Surface surface;
  double x, y, rx, ry;
};

// The far flag picks the darker tones and also decides whether cowSide paints the leg before or
// after the body.
struct Leg {
  bool far;
  double hipX, hipY, footX, footY;
};

// Painted in this order, so a later row covers an earlier one: the head spans x 31 to 41 and hides
// the front part of the ear, and the muzzle then covers the head from 36.5 on.
constexpr Blob kSideBody[] = {
    {Surface::Hide, 19, 14, 13, 7},     // barrel
    {Surface::Pink, 20, 21, 3.5, 2.2},  // udder
    {Surface::Hide, 31, 11, 5, 5},      // neck
    {Surface::Hide, 31, 5, 2.6, 1.4},   // ear
    {Surface::Hide, 36, 9, 5, 4.5},     // head
    {Surface::Pink, 40, 12, 3.5, 2.8},  // muzzle
};

constexpr Blob kSidePatches[] = {
    {Surface::Patch, 13, 11, 5, 4},   {Surface::Patch, 24, 16, 4, 3},
    {Surface::Patch, 22, 8, 3, 2},    {Surface::Patch, 36.5, 6, 2.5, 2},
};

// Legs by stride: standing straight, mid-stride (pairs swing together) and
// tucked for a leap.
constexpr Leg kLegs[][4] = {
    {{true, 12, 17, 11, 27}, {true, 30, 17, 31, 27}, {false, 15, 18, 15, 28}, {false, 33, 18, 33, 28}},
    {{true, 12, 17, 8, 27}, {true, 30, 17, 34, 27}, {false, 15, 18, 18, 28}, {false, 33, 18, 30, 28}},
    {{true, 12, 17, 5, 24}, {true, 30, 17, 37, 23}, {false, 15, 18, 9, 25}, {false, 33, 18, 39, 24}},
};

// Returns a reference into look, so the result is valid only as long as look is.
const Tones& tonesFor(Surface s, const CowLook& look) {
  switch (s) {
    case Surface::Hide: return look.hide;
    case Surface::HideFar: return look.hideFar;
    case Surface::Pink: return look.pink;
    case Surface::Patch: break;
  }
  return look.patch;
}

// Maps table units to bitmap pixels. With k = 3 and ox = 3, x(37.5) is lround(112.5) + 3 = 116. A
// radius has no offset and never falls below 1, so thin parts survive at small scales.
struct Placer {
  double k;
  int ox, oy;
  int x(double v) const { return ox + static_cast<int>(std::lround(v * k)); }
  int y(double v) const { return oy + static_cast<int>(std::lround(v * k)); }
  int r(double v) const { return std::max(1, static_cast<int>(std::lround(v * k))); }
};

// Runs in two modes: with ring set it lays the grown ink line and stops, otherwise it paints the
// shaded leg and hoof and ignores grow.
void drawLeg(BITMAP* bmp, const Placer& p, const Leg& leg, const CowLook& look, int grow, bool ring) {
  const int radius = p.r(1.7);
  const int x0 = p.x(leg.hipX), y0 = p.y(leg.hipY), x1 = p.x(leg.footX), y1 = p.y(leg.footY);
  if (ring) {
    thickLine(bmp, x0, y0, x1, y1, radius + grow, look.ink);
    return;
  }
  const Tones& tones = leg.far ? look.hideFar : look.hide;
  // Shade the leg across its width: lit on the left, dark on the right.
  for (int i = -radius; i <= radius; i++) {
    // Runs from 0.75 at the left edge through 0.5 in the middle to 0.25 at the right. The division
    // is sound because Placer::r gives at least 1.
    const double t = 0.75 - 0.5 * (i + radius) / (2.0 * radius);
    // One step per pixel along the longer axis leaves no gaps. The 1 in the max avoids dividing by
    // zero when hip and foot round to the same pixel.
    for (int s = 0, n = std::max({std::abs(x1 - x0), std::abs(y1 - y0), 1}); s <= n; s++) {
      const int x = x0 + (x1 - x0) * s / n + i, y = y0 + (y1 - y0) * s / n;
      putpixel(bmp, x, y, tones.at(t, x, y));
    }
  }
  // The hoof: the last few pixels of the leg.
  const int hoof = p.r(1.6);
  rectfill(bmp, x1 - radius, y1 - hoof, x1 + radius, y1, look.hoof);
}

}  // namespace

// Returns a new bitmap that the caller must destroy. The margin leaves room for the ink rim: at
// scale 3, grow is lround(2.1) = 2 and the margin 3, which adds 6 pixels to each dimension.
BITMAP* cowSide(double scale, const CowLook& look, Stride stride) {
  const int grow = std::max(1, static_cast<int>(std::lround(scale * 0.7)));
  const int margin = grow + 1;
  BITMAP* bmp = makeBitmap(static_cast<int>(kCowSideW * scale) + 2 * margin,
                           static_cast<int>(kCowSideH * scale) + 2 * margin);
  const Placer p{scale, margin, margin};
  // Stride's values index the rows of kLegs, so the two must keep the same order.
  const Leg* legs = kLegs[static_cast<int>(stride)];

  // The dark ring of the whole silhouette first, then the surfaces over it.
  for (int i = 0; i < 4; i++) drawLeg(bmp, p, legs[i], look, grow, true);
  // The tail and its tuft are not in a table: their coordinates recur in the surface pass below,
  // and both places must change together.
  thickLine(bmp, p.x(6), p.y(10), p.x(3), p.y(19), p.r(0.6) + grow, look.ink);
  ringEllipse(bmp, p.x(3), p.y(20.5), p.r(1.6), p.r(2.2), grow, look.ink);
  for (const Blob& b : kSideBody) ringEllipse(bmp, p.x(b.x), p.y(b.y), p.r(b.rx), p.r(b.ry), grow, look.ink);
  const int horn[] = {p.x(33), p.y(4.5), p.x(35.5), p.y(4.5), p.x(34.5), p.y(0.5)};
  triangle(bmp, horn[0] - grow, horn[1] + grow, horn[2] + grow, horn[3] + grow, horn[4], horn[5] - grow, look.ink);

  // Far legs go under the body, which hides their hips; the near legs follow the body and overlap
  // it.
  for (int i = 0; i < 4; i++)
    if (legs[i].far) drawLeg(bmp, p, legs[i], look, grow, false);
  thickLine(bmp, p.x(6), p.y(10), p.x(3), p.y(19), p.r(0.6), look.hide.tone[1]);
  for (const Blob& b : kSideBody) litEllipse(bmp, p.x(b.x), p.y(b.y), p.r(b.rx), p.r(b.ry), tonesFor(b.surface, look));
  for (int i = 0; i < 4; i++)
    if (!legs[i].far) drawLeg(bmp, p, legs[i], look, grow, false);
  for (const Blob& b : kSidePatches)
    litEllipse(bmp, p.x(b.x), p.y(b.y), p.r(b.rx), p.r(b.ry), look.patch, &look.hide);
  litEllipse(bmp, p.x(3), p.y(20.5), p.r(1.6), p.r(2.2), look.patch);  // tail tuft
  triangle(bmp, horn[0], horn[1], horn[2], horn[3], horn[4], horn[5], look.horn);

  // Eye, brow and nostril.
  // The psycho cow's eyes glow: a size bigger than the hero's.
  const int eyeR = std::max(0, static_cast<int>(std::lround(scale * 0.7)) - (look.angry ? 0 : 1));
  // At scale 3 the radius is 2 for an angry cow and 1 for a calm one.
  circlefill(bmp, p.x(37.5), p.y(7.5), eyeR, look.eye);
  if (look.angry) {
    thickLine(bmp, p.x(35.5), p.y(5.2), p.x(39), p.y(6.6), std::max(0, eyeR - 1), look.ink);
    // At radius 1 the offset eyeR / 2 is 0, so the white pixel sits in the centre with the eye
    // colour around it. At radius 0 it would replace the whole eye, hence the test.
    if (eyeR > 0) putpixel(bmp, p.x(37.5) - eyeR / 2, p.y(7.5) - eyeR / 2, kWhite);
  } else if (eyeR > 1) {
    putpixel(bmp, p.x(37.5) - eyeR / 2, p.y(7.5) - eyeR / 2, kWhite);  // a glint
  }
  circlefill(bmp, p.x(41.5), p.y(12), std::max(0, eyeR - 1), look.pink.tone[0]);
  return bmp;
}

// x and y place the bitmap's corner, margin included, so the cow itself starts a little further
// in. Flipping mirrors the shading too: legs lit on the left become lit on the right.
void drawCowSide(BITMAP* bmp, int x, int y, double scale, const CowLook& look, Stride stride,
                 bool facingLeft) {
  BITMAP* cow = cowSide(scale, look, stride);
  if (facingLeft)
    draw_sprite_h_flip(bmp, cow, x, y);
  else
    draw_sprite(bmp, cow, x, y);
  destroy_bitmap(cow);
}

// ---------------------------------------------------------------------------
// The flying cow from behind, in fractions of its square
// ---------------------------------------------------------------------------
namespace {

struct Limb {
  double x0, y0, x1, y1, radius;
  bool far;
};

constexpr Limb kFrontLegs[] = {  // reaching ahead, into the distance
    {0.37, 0.36, 0.20, 0.14, 0.032, true},
    {0.63, 0.36, 0.80, 0.14, 0.032, true},
};
constexpr Limb kHindLegs[] = {  // spread back towards the viewer
    {0.39, 0.66, 0.18, 0.90, 0.048, false},
    {0.61, 0.66, 0.82, 0.90, 0.048, false},
};

// Beyond the shoulders, so smaller and drawn first: the head and its ears.
constexpr Blob kFarBody[] = {
    {Surface::Hide, 0.50, 0.20, 0.115, 0.095},
    {Surface::Hide, 0.345, 0.19, 0.075, 0.034},
    {Surface::Hide, 0.655, 0.19, 0.075, 0.034},
};
constexpr Blob kNearBody[] = {
    {Surface::Hide, 0.50, 0.52, 0.26, 0.285},  // the rump
    {Surface::Pink, 0.50, 0.81, 0.085, 0.055}, // udder
};

constexpr Blob kFlyingPatches[] = {
    {Surface::Patch, 0.37, 0.45, 0.10, 0.12}, {Surface::Patch, 0.64, 0.60, 0.09, 0.08},
    {Surface::Patch, 0.55, 0.19, 0.055, 0.05}, {Surface::Patch, 0.42, 0.72, 0.05, 0.04},
    {Surface::Patch, 0.62, 0.34, 0.05, 0.035},
};

// Drawing helpers for one square view. Each limbs or blobs call inks its whole group before
// painting it, so parts within a group merge while the group stands outlined against what was
// drawn earlier.
struct Square {
  Placer p;
  int grow;
  const CowLook& look;

  void limbs(const Limb* limbs, int count) const {
    for (int i = 0; i < count; i++) {
      const Limb& l = limbs[i];
      thickLine(bmp_, p.x(l.x0), p.y(l.y0), p.x(l.x1), p.y(l.y1), p.r(l.radius) + grow, look.ink);
    }
    for (int i = 0; i < count; i++) {
      const Limb& l = limbs[i];
      const Tones& tones = l.far ? look.hideFar : look.hide;
      constexpr int kSteps = 24;
      // The 25 ellipses must overlap to read as a solid limb. At size 320 a hind leg is about 102
      // pixels long, so they lie some 4 pixels apart with a radius of 15.
      for (int s = 0; s <= kSteps; s++) {
        const double t = static_cast<double>(s) / kSteps;
        litEllipse(bmp_, p.x(l.x0 + (l.x1 - l.x0) * t), p.y(l.y0 + (l.y1 - l.y0) * t), p.r(l.radius),
                   p.r(l.radius), tones);
      }
      // Hooves seen from below: dark soles at the ends.
      litEllipse(bmp_, p.x(l.x1), p.y(l.y1), p.r(l.radius * 1.05), p.r(l.radius * 0.8),
                 tonesOf({kInk, look.hoof, kGreyDark}));
    }
  }

  void blobs(const Blob* blobs, int count) const {
    for (int i = 0; i < count; i++) {
      const Blob& b = blobs[i];
      ringEllipse(bmp_, p.x(b.x), p.y(b.y), p.r(b.rx), p.r(b.ry), grow, look.ink);
    }
    for (int i = 0; i < count; i++) {
      const Blob& b = blobs[i];
      litEllipse(bmp_, p.x(b.x), p.y(b.y), p.r(b.rx), p.r(b.ry), tonesFor(b.surface, look));
    }
  }

  // A curve through three points as a chain of short thick lines.
  void curve(double x0, double y0, double xm, double ym, double x1, double y1, double radius,
             int ink, int extra) const {
    constexpr int kSteps = 12;
    int px = p.x(x0), py = p.y(y0);
    for (int s = 1; s <= kSteps; s++) {
      // Quadratic Bezier weights: the curve meets its end points, but the middle one only pulls
      // it. Halfway along, the tail from (0.5, 0.27) to (0.76, 0.70) is at (0.59, 0.5175), not at
      // its middle point (0.55, 0.55).
      const double t = static_cast<double>(s) / kSteps, u = 1 - t;
      const int x = p.x(u * u * x0 + 2 * u * t * xm + t * t * x1);
      const int y = p.y(u * u * y0 + 2 * u * t * ym + t * t * y1);
      thickLine(bmp_, px, py, x, y, p.r(radius) + extra, ink);
      // Each segment starts on the exact pixel where the last one ended, so rounding opens no
      // gaps.
      px = x;
      py = y;
    }
  }

  // Borrowed from the caller and not destroyed here. The braces in drawCowFromBehind fill the
  // members in declaration order.
  BITMAP* bmp_;
};

}  // namespace

// Fills the top left size by size pixels of bmp. The rim is 3 pixels at size 320 and stays at 1
// for anything below 180.
void drawCowFromBehind(BITMAP* bmp, int size) {
  const Square sq{Placer{static_cast<double>(size), 0, 0}, std::max(1, size / 90), kHeroCow, bmp};
  const CowLook& look = kHeroCow;
  const Placer& p = sq.p;

  // Far first: the front legs and the head beyond the shoulders, with the
  // horns curling up out of it.
  sq.limbs(kFrontLegs, 2);
  for (int side : {-1, 1})
    sq.curve(0.5 + side * 0.06, 0.15, 0.5 + side * 0.13, 0.12, 0.5 + side * 0.12, 0.04, 0.017, look.ink, sq.grow);
  sq.blobs(kFarBody, 3);
  for (int side : {-1, 1}) {
    sq.curve(0.5 + side * 0.06, 0.15, 0.5 + side * 0.13, 0.12, 0.5 + side * 0.12, 0.04, 0.017, look.horn, 0);
    litEllipse(bmp, p.x(0.5 + side * 0.165), p.y(0.19), p.r(0.04), p.r(0.016), look.pink);  // inside the ears
  }
  // Near: the rump with its hind legs, the udder and the tail streaming aside.
  sq.limbs(kHindLegs, 2);
  // The rump comes after both pairs of legs because it has to hide their inner ends.
  sq.blobs(kNearBody, 2);
  for (const Blob& b : kFlyingPatches) litEllipse(bmp, p.x(b.x), p.y(b.y), p.r(b.rx), p.r(b.ry), look.patch, &look.hide);
  for (int side : {-1, 1})
    thickLine(bmp, p.x(0.5 + side * 0.03), p.y(0.85), p.x(0.5 + side * 0.035), p.y(0.875), p.r(0.01), look.pink.tone[0]);
  // The tail gets its own ink pass here, after the rump is painted, so that its outline shows
  // against the hide.
  sq.curve(0.5, 0.27, 0.55, 0.55, 0.76, 0.70, 0.012, look.ink, sq.grow);
  ringEllipse(bmp, p.x(0.79), p.y(0.72), p.r(0.032), p.r(0.042), sq.grow, look.ink);
  sq.curve(0.5, 0.27, 0.55, 0.55, 0.76, 0.70, 0.012, look.hide.tone[1], 0);
  litEllipse(bmp, p.x(0.79), p.y(0.72), p.r(0.032), p.r(0.042), look.patch);
}

// ---------------------------------------------------------------------------
// The head from the front, in fractions of its box
// ---------------------------------------------------------------------------
namespace {

// The face follows the ears to cover their inner ends: the left ear reaches x 0.32 and the face
// begins at 0.22.
constexpr Blob kHeadShapes[] = {
    {Surface::Hide, 0.17, 0.36, 0.15, 0.08},  // ears
    {Surface::Hide, 0.83, 0.36, 0.15, 0.08},
    {Surface::Hide, 0.50, 0.50, 0.28, 0.38},  // the face
    {Surface::Pink, 0.50, 0.76, 0.25, 0.18},  // the muzzle
};

}  // namespace

void drawCowHead(BITMAP* bmp, int x, int y, int w, int h) {
  const CowLook& look = kHeroCow;
  // Unlike Placer, it scales width and height separately, so the head stretches with its box.
  struct Box {
    int x, y, w, h;
    int px(double v) const { return x + static_cast<int>(std::lround(v * w)); }
    int py(double v) const { return y + static_cast<int>(std::lround(v * h)); }
    int rx(double v) const { return std::max(1, static_cast<int>(std::lround(v * w))); }
    int ry(double v) const { return std::max(1, static_cast<int>(std::lround(v * h))); }
  } b{x, y, w, h};
  const int grow = std::max(1, w / 70);

  for (int side : {-1, 1}) {
    thickLine(bmp, b.px(0.5 + side * 0.16), b.py(0.2), b.px(0.5 + side * 0.27), b.py(0.06), b.rx(0.03) + grow, look.ink);
  }
  for (const Blob& s : kHeadShapes) ringEllipse(bmp, b.px(s.x), b.py(s.y), b.rx(s.rx), b.ry(s.ry), grow, look.ink);
  // The horns are coloured before the face is filled, since their lower ends lie just inside it.
  for (int side : {-1, 1}) {
    thickLine(bmp, b.px(0.5 + side * 0.16), b.py(0.2), b.px(0.5 + side * 0.27), b.py(0.06), b.rx(0.03), look.horn);
  }
  for (const Blob& s : kHeadShapes) litEllipse(bmp, b.px(s.x), b.py(s.y), b.rx(s.rx), b.ry(s.ry), tonesFor(s.surface, look));
  litEllipse(bmp, b.px(0.17), b.py(0.37), b.rx(0.09), b.ry(0.035), look.pink);
  litEllipse(bmp, b.px(0.83), b.py(0.37), b.rx(0.09), b.ry(0.035), look.pink);
  // A patch over the right eye and a tuft of black between the horns.
  litEllipse(bmp, b.px(0.64), b.py(0.38), b.rx(0.12), b.ry(0.14), look.patch, &look.hide);
  litEllipse(bmp, b.px(0.47), b.py(0.14), b.rx(0.08), b.ry(0.05), look.patch, &look.hide);
  // Order matters: ink, a smaller white that leaves a rim, the pupil, then the glint on top. At w
  // = 200 the horizontal radii are 11, 9 and 5, and each pupil moves 2 pixels outward. The glint
  // sits to the left in both eyes.
  for (int side : {-1, 1}) {
    const int ex = b.px(0.5 + side * 0.13), ey = b.py(0.42);
    ellipsefill(bmp, ex, ey, b.rx(0.055), b.ry(0.075), look.ink);
    ellipsefill(bmp, ex, ey, b.rx(0.045), b.ry(0.062), kWhite);
    circlefill(bmp, ex + side * b.rx(0.01), ey + b.ry(0.015), b.rx(0.025), look.ink);
    putpixel(bmp, ex - b.rx(0.01), ey - b.ry(0.01), kWhite);
    // Nostrils.
    ellipsefill(bmp, b.px(0.5 + side * 0.1), b.py(0.74), b.rx(0.035), b.ry(0.045), look.pink.tone[0]);
  }
  // A content smile under the nostrils.
  arc(bmp, b.px(0.5), b.py(0.72), itofix(160), itofix(224), b.rx(0.13), look.ink);
}
