// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// intro.dat: the opening's pictures. The opening draws everything over black
// space, so each picture is a sprite with index 0 around it.
#include <cmath>

#include "draw.h"
#include "seq_cow.h"
#include "seq_makers.h"
#include "seq_paint.h"

namespace {

// The flying cow is drawn from 1998 pixels down to 2; at this size each of
// its pixels is at most four screen pixels wide at the start of the flight.
constexpr int kCowFlySize = 500;

// The title art zooms from a point to twice its size: the zoom's steps are
// its size divided by 99, so whole multiples of 99 zoom without a stutter and
// end at exactly twice the size (594 x 396, inside the screen).
constexpr int kTitleW = 3 * 99;
constexpr int kTitleH = 2 * 99;

// The title logo lands a quarter of the way across the zoomed title art;
// half the zoomed width centres it there.
constexpr int kLogoW = kTitleW;
constexpr int kLogoH = 44;

constexpr int kMakerW = 300;
constexpr int kMakerH = 150;

void makeCowFly(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kCowFlySize, kCowFlySize);
  drawCowFromBehind(bmp, kCowFlySize);
  writeBmp(stagedPath(paths, kIntroDatFile, "cowfly"), bmp);
  destroy_bitmap(bmp);
}

// A ringed planet: the far half of the ring behind it, the near half over it.
void ringedPlanet(BITMAP* bmp, int cx, int cy, int r) {
  const int ringRx = r + r * 2 / 3, ringRy = r / 4;
  auto ringHalf = [&](bool near) {
    for (int i = 0; i < 720; i++) {
      const double a = i * 3.14159265 / 360;
      const double dy = std::sin(a);
      if ((dy > 0) != near) continue;
      const int x = cx + static_cast<int>(ringRx * std::cos(a)), y = cy + static_cast<int>(ringRy * dy);
      const double lit = 0.5 - 0.4 * std::cos(a);
      putpixel(bmp, x, y, ditheredTone(kGold, lit, x, y));
      putpixel(bmp, x, y + 1, ditheredTone(kGold, lit - 0.3, x, y + 1));
    }
  };
  ringHalf(false);
  circlefill(bmp, cx, cy, r + 1, kInk);
  litEllipse(bmp, cx, cy, r, r, tonesOf(kPortal));
  ringHalf(true);
}

void makeTitleArt(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kTitleW, kTitleH);
  // The title logo lands on rows 148-170, columns 74-222 of this picture
  // (a quarter across, three quarters down, at the end of the zoom): the
  // planet and the cow keep clear of it.
  ringedPlanet(bmp, 256, 148, 30);
  starField(bmp, 0, 0, kTitleW - 1, kTitleH - 1, 90, 11, kMoon);
  // A little cow on a rock of the moon at the lower left, looking up.
  ellipsefill(bmp, 24, kTitleH + 8, 62, 28, kInk);
  litEllipse(bmp, 24, kTitleH + 8, 60, 26, tonesOf(kStone));
  drawCowSide(bmp, 8, kTitleH - 50, 1.0, kHeroCow);

  Lettering title{4, kGold.lightest(), kInk, kLair[1], &kGold};
  letterCentred(bmp, "herdTrek", kTitleW / 2, 40, title);
  letterCentred(bmp, "a cow's journey", kTitleW / 2, 88, Lettering{1, kMoon.lightest(), kInk});
  writeBmp(stagedPath(paths, kIntroDatFile, "herdtrek"), bmp);
  destroy_bitmap(bmp);
}

// One end of the ribbon: a tail with a notch, hanging behind the band.
void ribbonTail(BITMAP* bmp, int outer, int inner, int top, int bottom) {
  const int notch = outer + (inner > outer ? 10 : -10);
  const int pts[] = {outer, top, inner, top, inner, bottom, outer, bottom, notch, (top + bottom) / 2};
  polygon(bmp, 5, pts, kRocket[1]);
  // The fold where the tail turns under the band.
  triangle(bmp, inner, top, inner, bottom, inner + (inner > outer ? 12 : -12), top, kRocket[0]);
}

void makeTitleLogo(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kLogoW, kLogoH);
  constexpr int kInset = 24;
  constexpr int kBandTop = 4, kBandBottom = 30, kTailTop = 12, kTailBottom = 40;
  ribbonTail(bmp, 1, kInset + 10, kTailTop, kTailBottom);
  ribbonTail(bmp, kLogoW - 2, kLogoW - 11 - kInset, kTailTop, kTailBottom);
  for (int y = kBandTop; y <= kBandBottom; y++)
    for (int x = kInset; x < kLogoW - kInset; x++)
      putpixel(bmp, x, y, ditheredTone(kRocket, 0.95 - 0.75 * (y - kBandTop) / (kBandBottom - kBandTop), x, y));
  hline(bmp, kInset, kBandTop + 1, kLogoW - kInset - 1, kRocket.lightest());
  outline(bmp, kInk);
  letterCentred(bmp, "one small step for a cow", kLogoW / 2, (kBandTop + kBandBottom) / 2 - 4,
                Lettering{1, kWhite, kInk});
  writeBmp(stagedPath(paths, kIntroDatFile, "htlg"), bmp);
  destroy_bitmap(bmp);
}

void makeMakerLogo(const Paths& paths) {
  BITMAP* bmp = makeBitmap(kMakerW, kMakerH);
  // A dark plaque keeps the logo readable over the cow's black and white.
  constexpr int kRim = 4;
  rectfill(bmp, kRim, 0, kMakerW - 1 - kRim, kMakerH - 1, kInk);
  rectfill(bmp, 0, kRim, kMakerW - 1, kMakerH - 1 - kRim, kInk);
  verticalGradient(bmp, kRim, kRim, kMakerW - 1 - kRim, kMakerH - 1 - kRim, kNight, 0.7, 0.2);
  rect(bmp, kRim, kRim, kMakerW - 1 - kRim, kMakerH - 1 - kRim, kGold[3]);
  // A round badge with a big T for tolva, and the name beneath.
  const int cx = kMakerW / 2, cy = 58, r = 42;
  circlefill(bmp, cx, cy, r + 2, kInk);
  litEllipse(bmp, cx, cy, r, r, tonesOf(kSky));
  circle(bmp, cx, cy, r - 5, kSky.lightest());
  letterCentred(bmp, "T", cx + 1, cy - 21, Lettering{5, kWhite, kInk, kSky[0]});
  letterCentred(bmp, "tolva games", cx, 116, Lettering{3, kWhite, kInk, -1, &kSky});
  writeBmp(stagedPath(paths, kIntroDatFile, "tolvalg"), bmp);
  destroy_bitmap(bmp);
}

void makePresents(const Paths& paths) {
  const Lettering look{3, kWhite, kInk, kLair[1], &kGold};
  BITMAP* bmp = makeBitmap(textWidth("presents", 3) + 10, kGlyph * 3 + 10);
  letter(bmp, "presents", 3, 3, look);
  writeBmp(stagedPath(paths, kIntroDatFile, "presents"), bmp);
  destroy_bitmap(bmp);
}

}  // namespace

void makeIntroPictures(const Paths& paths) {
  writePaletteBmp(stagedPath(paths, kIntroDatFile, "palette"));
  makeCowFly(paths);
  makeTitleArt(paths);
  makeTitleLogo(paths);
  makeMakerLogo(paths);
  makePresents(paths);
}
