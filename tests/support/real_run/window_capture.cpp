// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/window_capture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"

namespace {

// A window that is gone or off the screen makes the server refuse the
// read; that is an empty capture, not the end of the test program.
int ignoreRefusal(Display*, XErrorEvent*) { return 0; }

// Brings one colour field of a pixel to 0..255, whatever its width in the display's format. The
// loop moves the mask down to bit 0, so the mask is then also the field's largest value: for mask
// 0xf800 the shift is 11 and the mask 31, and a field of 16 gives 16 * 255 / 31 = 131. A zero mask
// returns early, as the loop would never meet a set bit.
int channel(unsigned long pixel, unsigned long mask) {
  if (!mask) return 0;
  int shift = 0;
  while (!(mask & 1)) {
    mask >>= 1;
    shift++;
  }
  return static_cast<int>(((pixel >> shift) & mask) * 255 / mask);
}

}  // namespace

// One read of the whole window in one request, which the server answers
// between two of the game's: never half of one picture and half of the next.
Capture captureWindow(const std::string& display, const std::string& window) {
  Display* d = XOpenDisplay(display.c_str());
  if (!d) return {};
  XSetErrorHandler(ignoreRefusal);
  // The id is read as decimal, the form xdotool prints. std::stoul throws on text that is no
  // number, so an empty id must not get here.
  const Window w = window == "root" ? DefaultRootWindow(d) : std::stoul(window);
  Capture c;
  XWindowAttributes a;
  // The image is asked for at the size just read, since XGetImage refuses a rectangle that reaches
  // outside the window.
  XImage* image = XGetWindowAttributes(d, w, &a)
                      ? XGetImage(d, w, 0, 0, a.width, a.height, AllPlanes, ZPixmap)
                      : nullptr;
  if (image) {
    c.w = image->width;
    c.h = image->height;
    c.rgb.resize(static_cast<std::size_t>(c.w) * c.h * 3);
    std::size_t i = 0;
    for (int y = 0; y < c.h; y++)
      for (int x = 0; x < c.w; x++) {
        const unsigned long pixel = XGetPixel(image, x, y);
        c.rgb[i++] = static_cast<std::uint8_t>(channel(pixel, image->red_mask));
        c.rgb[i++] = static_cast<std::uint8_t>(channel(pixel, image->green_mask));
        c.rgb[i++] = static_cast<std::uint8_t>(channel(pixel, image->blue_mask));
      }
    XDestroyImage(image);
  }
  XCloseDisplay(d);
  return c;
}

// Compares each read with the one before it, not with the first, so a picture that changes and
// then settles still counts. Gives up with an empty capture after 20 tries, at least six seconds.
Capture captureSteady(const std::string& display, const std::string& window) {
  Capture last = captureWindow(display, window);
  for (int tries = 0; tries < 20; tries++) {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Capture now = captureWindow(display, window);
    // Two failed reads are equal too; the width check keeps them from passing as a still picture.
    if (now == last && now.w > 0) return now;
    last = std::move(now);
  }
  return {};
}

// Picks the values out of xdotool's NAME=value lines; a value that is not printed stays 0.
WindowSize windowSize(const std::string& display, const std::string& window) {
  std::string shell;
  runCommand("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window, &shell);
  WindowSize size;
  std::istringstream lines(shell);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("WIDTH=", 0) == 0) size.w = std::stoi(line.substr(6));
    if (line.rfind("HEIGHT=", 0) == 0) size.h = std::stoi(line.substr(7));
    if (line.rfind("X=", 0) == 0) size.x = std::stoi(line.substr(2));
    if (line.rfind("Y=", 0) == 0) size.y = std::stoi(line.substr(2));
  }
  return size;
}

bool showsScaled(const Capture& big, const Capture& small, int s, int x, int y) {
  // Capture::at() checks no bounds, so the whole scaled picture must lie inside `big` before a
  // pixel is read.
  if (x < 0 || y < 0 || x + small.w * s > big.w || y + small.h * s > big.h) return false;
  for (int sy = 0; sy < small.h; sy++)
    for (int sx = 0; sx < small.w; sx++)
      for (int dy = 0; dy < s; dy++)
        for (int dx = 0; dx < s; dx++)
          if (big.at(x + sx * s + dx, y + sy * s + dy) != small.at(sx, sy)) return false;
  return true;
}

bool blackAround(const Capture& big, int x, int y, int w, int h) {
  for (int py = 0; py < big.h; py++)
    for (int px = 0; px < big.w; px++) {
      const bool inside = px >= x && px < x + w && py >= y && py < y + h;
      if (!inside && big.at(px, py) != 0) return false;
    }
  return true;
}

namespace {

// Name and geometry must stand on the same line of the root's children. The spaces around the
// geometry keep 640x480 from matching inside 1640x480.
bool desktopCovered(const std::string& display, int w, int h) {
  std::string tree;
  runCommand("xwininfo -display " + display + " -root -children", &tree);
  const std::string cover = " " + std::to_string(w) + "x" + std::to_string(h) + "+0+0 ";
  std::istringstream lines(tree);
  for (std::string line; std::getline(lines, line);)
    if (line.find(cover) != std::string::npos &&
        (line.find("\"herdTrek\"") != std::string::npos || line.find("\"herdTrek (sound off)\"") != std::string::npos))
      return true;
  return false;
}

}  // namespace

std::string waitForShownGame(const std::string& display, bool fullscreen, int w, int h,
                             double seconds) {
  // The deadline is tested only between looks, so a slow look can overrun it. `w` and `h` matter
  // only in fullscreen.
  const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < end) {
    const std::string window = findGameWindow(display, !fullscreen);
    if (!window.empty() && (!fullscreen || desktopCovered(display, w, h))) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return "";
}

void writePpm(const std::string& path, const Capture& c) {
  std::ofstream out(path, std::ios::binary);
  out << "P6\n" << c.w << " " << c.h << "\n255\n";
  out.write(reinterpret_cast<const char*>(c.rgb.data()), static_cast<std::streamsize>(c.rgb.size()));
}

namespace {

// The library widens each 6-bit palette component to the display's 8 bits;
// how it rounds is its own business, so a few steps either way still match.
constexpr int kComponentSlack = 5;
constexpr int kSixBitMax = 63;
constexpr int kEightBitMax = 255;

// 63 gives 255 and 32 gives 129; a plain shift by two would give 252 and 128, both within the
// slack.
int widened(int component) { return component * kEightBitMax / kSixBitMax; }

bool near(int seen, int component) { return std::abs(seen - widened(component)) <= kComponentSlack; }

}  // namespace

// The returned function keeps a reference to `capture` and the bare `palette` pointer, so both
// must outlive it.
ShowsIndex showsInCapture(const Capture& capture, const RGB* palette) {
  const int scale = capture.w / kScreenW;
  return [&capture, palette, scale](int x, int y, int index) {
    if (scale < 1 || capture.h < kScreenH * scale) return false;
    // Samples the middle of the grown pixel: at scale 2, x = 10 reads column 21.
    const int px = x * scale + scale / 2, py = y * scale + scale / 2;
    const std::uint32_t seen = capture.at(px, py);
    const RGB& want = palette[index];
    return near(seen >> 16 & 0xff, want.r) && near(seen >> 8 & 0xff, want.g) && near(seen & 0xff, want.b);
  };
}

// Unlike showsInCapture, this takes scales that are not whole: in a capture 960 wide, x = 101
// reads column 151.
bool litAt(const Capture& capture, int x, int y) {
  if (!capture.ok()) return false;
  const int px = static_cast<int>(static_cast<long>(x) * capture.w / kScreenW);
  const int py = static_cast<int>(static_cast<long>(y) * capture.h / kScreenH);
  if (px >= capture.w || py >= capture.h) return false;
  return capture.at(px, py) != 0;
}

bool showsTheTitle(const Capture& capture) {
  for (int x = kBarFrameLeft; x <= kBarFrameRight; x++)
    if (!litAt(capture, x, kBarFrameTop)) return false;
  int dots = 0;
  for (int x = 0; x < kScreenW; x++) dots += litAt(capture, x, 0);
  // Of 640 pixels in the top row, more than 160 and fewer than 480 must be lit, so neither a black
  // row nor a filled one passes.
  return dots > kScreenW / 4 && dots < 3 * kScreenW / 4;
}

// Looks before it types, so a title already showing gets no key. The 60 looks, 250 ms apart, allow
// at least 15 seconds.
bool reachesTheTitle(const std::string& display, const std::string& window) {
  constexpr int kLooks = 60;
  constexpr auto kBetweenLooks = std::chrono::milliseconds(250);
  for (int look = 0; look < kLooks; look++) {
    if (showsTheTitle(captureWindow(display, window))) return true;
    typeKeys(display, window, {"space"});
    std::this_thread::sleep_for(kBetweenLooks);
  }
  return false;
}
