#include "support/window_picture.h"

#include <cstdio>
#include <cstdlib>
#include <sstream>

#include "support/harness.h"

namespace {

// The library widens each 6-bit palette component to the display's 8 bits;
// how it rounds is its own business, so a few steps either way still match.
constexpr int kComponentSlack = 5;
constexpr int kSixBitMax = 63;
constexpr int kEightBitMax = 255;

int widened(int component) { return component * kEightBitMax / kSixBitMax; }

bool near(int seen, int component) {
  return std::abs(seen - widened(component)) <= kComponentSlack;
}

// A binary PPM (P6) of 8-bit components.
WindowPicture fromPpm(const std::string& bytes) {
  WindowPicture picture;
  std::istringstream in(bytes);
  std::string magic;
  int w = 0, h = 0, most = 0;
  if (!(in >> magic >> w >> h >> most) || magic != "P6" || most != kEightBitMax) return picture;
  in.get();
  const std::size_t size = static_cast<std::size_t>(w) * h * 3;
  const std::size_t start = static_cast<std::size_t>(in.tellg());
  if (bytes.size() < start + size) return picture;
  picture.rgb.assign(bytes.begin() + start, bytes.begin() + start + size);
  picture.w = w;
  picture.h = h;
  return picture;
}

// Where the window is on its screen: "WIDTHxHEIGHT+X+Y", "" when unknown.
std::string geometryOf(const std::string& display, const std::string& window) {
  std::string shell;
  if (runCommand("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window, &shell) !=
      0)
    return "";
  std::istringstream lines(shell);
  std::string x, y, w, h;
  for (std::string line; std::getline(lines, line);) {
    const auto equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "X") x = value;
    if (name == "Y") y = value;
    if (name == "WIDTH") w = value;
    if (name == "HEIGHT") h = value;
  }
  if (x.empty() || y.empty() || w.empty() || h.empty()) return "";
  return w + "x" + h + "+" + x + "+" + y;
}

}  // namespace

// The library draws straight into the window, which keeps no picture of its
// own: what the window shows is read off the whole screen.
WindowPicture captureWindow(const std::string& display, const std::string& window) {
  if (window.empty()) return {};
  const std::string geometry = geometryOf(display, window);
  if (geometry.empty()) return {};
  const std::string ppm = makeTempDir() + "/window.ppm";
  const int status = runCommand("DISPLAY=" + display + " import -window root -crop " + geometry +
                                " -depth 8 'ppm:" + ppm + "'");
  WindowPicture picture = status == 0 ? fromPpm(readFile(ppm)) : WindowPicture{};
  std::remove(ppm.c_str());
  return picture;
}

ShowsIndex showsInPicture(const WindowPicture& picture, const RGB* palette) {
  const int scale = picture.w / kScreenW;
  return [&picture, palette, scale](int x, int y, int index) {
    if (scale < 1 || picture.h < kScreenH * scale) return false;
    const int px = x * scale + scale / 2, py = y * scale + scale / 2;
    const unsigned char* seen = &picture.rgb[(static_cast<std::size_t>(py) * picture.w + px) * 3];
    const RGB& want = palette[index];
    return near(seen[0], want.r) && near(seen[1], want.g) && near(seen[2], want.b);
  };
}
