// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/in_process/window_mirror.h"

#include "platform/picture_to_server.h"

namespace {

Pixmap mirror = None;

// Frees the previous pixmap before making one for the new size, so at most one exists. An empty
// area leaves None, since X refuses a zero-sized pixmap.
Drawable mirrorOfSize(const WindowOnServer& window, Size area) {
  if (mirror) XFreePixmap(window.display, mirror);
  mirror = None;
  if (area.w > 0 && area.h > 0)
    mirror = XCreatePixmap(window.display, window.window, area.w, area.h, window.depth);
  return mirror;
}

}  // namespace

void keepWindowMirror() { drawThroughStandIn(mirrorOfSize); }
