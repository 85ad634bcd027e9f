/*
 * Reads a window's pixels through an external screenshot command and a temporary PPM file, then
 * judges whether they show the title screen. Each look takes a new picture, and the title check
 * samples it in the game's 640 x 480 coordinates, whatever the window's size. A failed read gives
 * an empty picture, which counts as black everywhere, so waiting for the title simply goes on to
 * the next try.
 */
#include "support/window_pixels.h"

#include <chrono>
#include <sstream>
#include <thread>

#include "globals.h"
#include "support/game_process.h"
#include "support/harness.h"

bool WindowPicture::litAt(int x, int y) const {
  if (width <= 0 || height <= 0) return false;
  const std::size_t px = static_cast<std::size_t>(x) * width / kScreenW;
  const std::size_t py = static_cast<std::size_t>(y) * height / kScreenH;
  const std::size_t at = 3 * (py * width + px);
  // Guards the last of the three bytes, so a point outside the stored pixels counts as black.
  if (at + 2 >= rgb.size()) return false;
  return rgb[at] != 0 || rgb[at + 1] != 0 || rgb[at + 2] != 0;
}

// Read as a binary PPM: "P6", the width, the height, the largest value, then
// the pixels.
WindowPicture windowPicture(const std::string& display, const std::string& window) {
  const std::string file = makeTempDir() + "/window.ppm";
  const std::string command = "import -display " + display + " -window " + window + " -depth 8 ppm:" + file +
                              " >/dev/null 2>&1";
  WindowPicture picture;
  if (runCommand(command) != 0) return picture;
  const std::string bytes = readFile(file);
  std::istringstream in(bytes);
  std::string magic;
  int largest = 0;
  if (!(in >> magic >> picture.width >> picture.height >> largest) || magic != "P6") return {};
  // For a header "P6\n640 480\n255\n" reading stops at 14, and the pixels start at 15.
  const std::size_t start = static_cast<std::size_t>(in.tellg()) + 1;  // one blank after the header
  const std::size_t size = 3 * static_cast<std::size_t>(picture.width) * picture.height;
  // A file cut short is dropped whole, so no picture has a size without its pixels.
  if (bytes.size() < start + size) return {};
  picture.rgb = bytes.substr(start, size);
  return picture;
}

bool showsTheTitle(const WindowPicture& picture) {
  for (int x = kBarFrameLeft; x <= kBarFrameRight; x++)
    if (!picture.litAt(x, kBarFrameTop)) return false;
  int dots = 0;
  for (int x = 0; x < kScreenW; x++) dots += picture.litAt(x, 0);
  // Strictly between 160 and 480 lit columns of 640.
  return dots > kScreenW / 4 && dots < 3 * kScreenW / 4;
}

bool reachesTheTitle(const std::string& display, const std::string& window) {
  constexpr int kLooks = 60;
  constexpr auto kBetweenLooks = std::chrono::milliseconds(250);
  // The last look is followed by a key and a pause but no further look.
  for (int look = 0; look < kLooks; look++) {
    if (showsTheTitle(windowPicture(display, window))) return true;
    typeKeys(display, window, {"space"});
    std::this_thread::sleep_for(kBetweenLooks);
  }
  return false;
}
