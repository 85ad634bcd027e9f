// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/window_place.h"

#include <algorithm>

namespace {

// An index into Monitors, used by firstWindowPlace only once the list is known not to be empty.
constexpr int kPrimary = 0;

// The right and bottom edges are left out, so two monitors side by side share no point: with
// widths of 1920 at x 0 and x 1920, x = 1920 lies on the second alone.
bool holds(const Area& a, Point p) { return p.x >= a.x && p.x < a.x + a.w && p.y >= a.y && p.y < a.y + a.h; }

Point centreOf(const Area& a) { return {a.x + a.w / 2, a.y + a.h / 2}; }

// As far along as `length` may start to lie within [from, from + room);
// at `from` when it is longer than the room.
int within(int at, int length, int from, int room) { return std::max(from, std::min(at, from + room - length)); }

Area centredOn(const Area& monitor, Size size) {
  return {monitor.x + (monitor.w - size.w) / 2, monitor.y + (monitor.h - size.h) / 2, size.w, size.h};
}

}  // namespace

bool operator==(const Area& a, const Area& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Monitors left of or above the primary have negative coordinates, so the corner need not be 0, 0:
// {0, 0, 1920, 1080} and {-1280, 0, 1280, 1024} give {-1280, 0, 3200, 1080}.
Area desktopArea(const Monitors& monitors) {
  if (monitors.empty()) return {};
  int left = monitors[0].x, top = monitors[0].y;
  int right = left + monitors[0].w, bottom = top + monitors[0].h;
  for (const Area& m : monitors) {
    left = std::min(left, m.x);
    top = std::min(top, m.y);
    right = std::max(right, m.x + m.w);
    bottom = std::max(bottom, m.y + m.h);
  }
  return {left, top, right - left, bottom - top};
}

// Where monitors overlap, as mirrored ones do, the first in the list wins.
int monitorHolding(const Monitors& monitors, Point point) {
  for (std::size_t i = 0; i < monitors.size(); i++)
    if (holds(monitors[i], point)) return static_cast<int>(i);
  return -1;
}

Area firstWindowPlace(const ScaleChoice& choice, const Monitors& monitors, std::optional<Point> pointer) {
  if (monitors.empty()) return {};
  // A pointer in a gap between monitors of unequal size also gives -1 and falls back to the
  // primary.
  const int pointed = pointer ? monitorHolding(monitors, *pointer) : -1;
  const Area& monitor = monitors[pointed >= 0 ? pointed : kPrimary];
  return centredOn(monitor, windowSizeFor(choice, {monitor.w, monitor.h}));
}

std::optional<Area> keptWindowPlace(Area kept, const Monitors& monitors, Size smallest) {
  if (kept.w <= 0 || kept.h <= 0) return std::nullopt;
  const Area desktop = desktopArea(monitors);
  // Undoes placeToKeep: the kept corner counts from the desktop's own corner, the monitors' bounds
  // do not.
  const Area onDesktop{kept.x + desktop.x, kept.y + desktop.y, kept.w, kept.h};
  const int holding = monitorHolding(monitors, centreOf(onDesktop));
  if (holding < 0) return std::nullopt;
  const Area& m = monitors[holding];
  // The size is settled before the place, since within() needs the final length. A window 2000
  // wide kept at x 100 on a 1920 monitor at 0 becomes 1920 wide, and its x moves back to 0. Where
  // `smallest` exceeds the monitor, `smallest` wins and the window starts at the monitor's edge.
  const int w = std::max(smallest.w, std::min(kept.w, m.w));
  const int h = std::max(smallest.h, std::min(kept.h, m.h));
  return Area{within(onDesktop.x, w, m.x, m.w), within(onDesktop.y, h, m.y, m.h), w, h};
}

Area placeToKeep(Area window, const Monitors& monitors) {
  const Area desktop = desktopArea(monitors);
  return {window.x - desktop.x, window.y - desktop.y, window.w, window.h};
}
