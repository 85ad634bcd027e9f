// What the real program's window shows, read back from its X server as
// pixels and judged against the game's palette.
#pragma once

#include <string>
#include <vector>

#include "support/screen_probe.h"

struct WindowPicture {
  int w = 0, h = 0;
  std::vector<unsigned char> rgb;  // three bytes a pixel, rows top to bottom
  bool ok() const { return w > 0 && h > 0; }
};

// The window's picture now; not ok() when it cannot be read.
WindowPicture captureWindow(const std::string& display, const std::string& window);

// Whether the picture shows palette index `index` of `palette` at game
// screen pixel (x, y). A window larger than the game's 640 x 480 is taken
// as the picture grown by a whole factor.
ShowsIndex showsInPicture(const WindowPicture& picture, const RGB* palette);
