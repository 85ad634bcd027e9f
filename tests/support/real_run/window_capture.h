// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Reading the game's window back from the X server as pixels, and comparing
// what it shows with a picture at another scale.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "support/in_process/screen_probe.h"

struct Capture {
  int w = 0, h = 0;
  std::vector<std::uint8_t> rgb;  // w·h pixels, three bytes each
  std::uint32_t at(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
    return rgb[i] << 16 | rgb[i + 1] << 8 | rgb[i + 2];
  }
  bool ok() const { return w > 0 && h > 0; }
  bool operator==(const Capture& o) const { return w == o.w && h == o.h && rgb == o.rgb; }
  bool operator!=(const Capture& o) const { return !(*this == o); }
};

// What the window shows ("root": the whole screen); empty when it cannot be read.
Capture captureWindow(const std::string& display, const std::string& window);

// The same capture twice in a row, a moment apart: a picture that stands still.
Capture captureSteady(const std::string& display, const std::string& window);

struct WindowSize {
  int w = 0, h = 0;
  int x = 0, y = 0;  // its top left corner on the screen
};
WindowSize windowSize(const std::string& display, const std::string& window);

// Whether `big` holds `small` at (x, y) scaled by s, every pixel an s x s square.
bool showsScaled(const Capture& big, const Capture& small, int s, int x, int y);

// Whether every pixel of `big` outside the w x h box at (x, y) is black.
bool blackAround(const Capture& big, int x, int y, int w, int h);

// Waits until the game's window is shown: its named window mapped, or in
// fullscreen the named window covering the whole desktop of w x h. Returns it,
// window, "" after `seconds` without it.
std::string waitForShownGame(const std::string& display, bool fullscreen, int w, int h,
                             double seconds = 15);

// Writes a capture as a binary PPM, for looking at what a failing test saw.
void writePpm(const std::string& path, const Capture& c);

// Whether the capture shows palette index `index` of `palette` at game screen
// pixel (x, y). A capture larger than the game's 640 x 480 is taken as the
// picture grown by a whole factor.
ShowsIndex showsInCapture(const Capture& capture, const RGB* palette);

// Whether the pixel at (x, y) of the 640 x 480 picture, scaled as the window
// is, is anything but black.
bool litAt(const Capture& capture, int x, int y);

// Whether the capture is the title screen's: the status bar's frame drawn
// whole, and above it the random dots, about every second pixel.
bool showsTheTitle(const Capture& capture);

// Types space (which skips the opening once it reads keys, and does nothing on
// the title screen) until the title screen shows; false when it never does.
bool reachesTheTitle(const std::string& display, const std::string& window);
