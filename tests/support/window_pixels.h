// What the real game's window shows, read back from its X server.
#pragma once

#include <string>

struct WindowPicture {
  int width = 0, height = 0;
  std::string rgb;  // 8-bit red, green, blue, row by row; empty when unread

  bool operator==(const WindowPicture& other) const { return rgb == other.rgb; }
  bool operator!=(const WindowPicture& other) const { return rgb != other.rgb; }
  // Whether the pixel at (x, y) of a 640 x 480 screen, scaled as the window
  // is, is anything but black.
  bool litAt(int x, int y) const;
};

WindowPicture windowPicture(const std::string& display, const std::string& window);

// Whether the picture is the title screen's: the status bar's frame drawn
// whole, and above it the random dots, about every second pixel.
bool showsTheTitle(const WindowPicture& picture);

// Types space (which skips the opening once it reads keys, and does nothing on
// the title screen) until the title screen shows; false when it never does.
bool reachesTheTitle(const std::string& display, const std::string& window);
