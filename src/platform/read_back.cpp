// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/read_back.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "platform/picture_to_server.h"

namespace {

XImage* readBack = nullptr;  // the window (or its stand-in) as last sent

}  // namespace

void forgetReadBack() {
  if (readBack) XDestroyImage(readBack);
  readBack = nullptr;
}

std::uint32_t windowPixel(int x, int y) {
  const ShownOnServer shown = shownOnServer();
  if (!shown.display) return 0;
  if (!readBack)
    readBack = XGetImage(shown.display, shown.drawable, 0, 0, shown.size.w, shown.size.h, AllPlanes, ZPixmap);
  if (!readBack || x < 0 || y < 0 || x >= readBack->width || y >= readBack->height) return 0;
  return unpackColour(shown.masks, XGetPixel(readBack, x, y));
}
