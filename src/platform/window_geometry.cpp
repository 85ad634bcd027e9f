// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/window_geometry.h"

#include <algorithm>

#include "platform/picture.h"

namespace {

// Room left on the desktop for panels and window borders.
constexpr int kDesktopShareOfHeightPercent = 90;
// Integer wins while its picture is at least this share of fill's height.
constexpr int kIntegerShareOfFillPercent = 80;
constexpr int kAspectW = 4, kAspectH = 3;

int wholeScaleFitting(Size area) { return std::min(area.w / kScreenW, area.h / kScreenH); }

Size fillSize(Size area) {
  const int h = std::min(area.h, area.w * kAspectH / kAspectW);
  return {h * kAspectW / kAspectH, h};
}

bool integerIsNearFill(int scale, Size area) {
  return scale >= 1 &&
         kScreenH * scale * 100 >= kIntegerShareOfFillPercent * fillSize(area).h;
}

Placement centred(Size picture, Size area, int prescale, bool filtered) {
  return {(area.w - picture.w) / 2, (area.h - picture.h) / 2, picture.w, picture.h, prescale,
          filtered};
}

Placement integerPlacement(int scale, Size area) {
  return centred({kScreenW * scale, kScreenH * scale}, area, scale, false);
}

Placement fillPlacement(Size area) {
  const Size picture = fillSize(area);
  // The smallest whole scale at least as large as the picture: filtering
  // then only ever shrinks, which keeps every pixel within one of its neighbours.
  const int prescale = std::max(1, (picture.h + kScreenH - 1) / kScreenH);
  const bool exact = picture.w == kScreenW * prescale && picture.h == kScreenH * prescale;
  return centred(picture, area, prescale, !exact);
}

}  // namespace

Placement placePicture(const ScaleChoice& choice, Size area) {
  const int scale = wholeScaleFitting(area);
  switch (choice.how) {
    case Scaling::Fill:
      return fillPlacement(area);
    case Scaling::Integer:
      return scale >= 1 ? integerPlacement(scale, area) : fillPlacement(area);
    case Scaling::Auto:
      break;
  }
  return integerIsNearFill(scale, area) ? integerPlacement(scale, area) : fillPlacement(area);
}

Size windowSizeFor(const ScaleChoice& choice, Size desktop) {
  const Size room{desktop.w, desktop.h * kDesktopShareOfHeightPercent / 100};
  // A screen smaller than the picture: whatever was asked, the whole
  // window on it, status bar included, filled below 1 x.
  if (desktop.w < kScreenW || desktop.h < kScreenH) return fillSize(room);
  const int scale = std::max(1, wholeScaleFitting(room));
  switch (choice.how) {
    case Scaling::Integer:
      if (choice.factor >= 1 && choice.factor <= largestWindowScale(desktop))
        return {kScreenW * choice.factor, kScreenH * choice.factor};
      break;  // a kept scale from a larger desktop gives way to the default
    case Scaling::Fill:
      return fillSize(room);
    case Scaling::Auto:
      break;
  }
  if (integerIsNearFill(scale, room)) return {kScreenW * scale, kScreenH * scale};
  return fillSize(room);
}

int largestWindowScale(Size desktop) { return std::max(1, wholeScaleFitting(desktop)); }
