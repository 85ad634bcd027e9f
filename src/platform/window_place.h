// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Where the window opens on a desktop of one monitor or several, as SDL
// reports them: plain arithmetic on rectangles. The place the player left
// the window at is kept relative to the desktop's whole area, the smallest
// rectangle around every monitor, so that it means the same place however
// the desktop numbers its monitors.
#pragma once

#include <optional>
#include <vector>

#include "platform/display_choice.h"
#include "platform/window_geometry.h"

struct Area {
  int x = 0, y = 0, w = 0, h = 0;
};
bool operator==(const Area& a, const Area& b);

struct Point {
  int x = 0, y = 0;
};

// Every monitor's bounds, the primary first (as SDL counts them).
using Monitors = std::vector<Area>;

Area desktopArea(const Monitors& monitors);

// The monitor that holds `point`, or -1 when none does.
int monitorHolding(const Monitors& monitors, Point point);

// A first start: on the monitor that holds the pointer (the primary when
// none does, or the pointer is not known), sized for that monitor by the
// scale chosen, and centred on it.
Area firstWindowPlace(const ScaleChoice& choice, const Monitors& monitors, std::optional<Point> pointer);

// The window kept at `kept` as it opens now: on the monitor that holds its
// centre, no larger than that monitor and no smaller than `smallest`, moved
// as little as it takes to lie on it whole. nullopt when no monitor holds
// it any more (or the kept size is none): the place is dropped.
std::optional<Area> keptWindowPlace(Area kept, const Monitors& monitors, Size smallest);

// A window at `window` on the desktop, as it is kept.
Area placeToKeep(Area window, const Monitors& monitors);
