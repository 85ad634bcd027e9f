// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The game at home on a desktop, through the real binary under Xvfb (and
// TigerVNC's X server for two monitors): the window and fullscreen sizes on
// the screens players have, where it opens among several monitors, the picture
// scaled whole or filled, a window resized by the player, the window's name
// and icon, P and a lost focus pausing play, and the sound the player turns
// off with M, leaves out with --nosound or --nomusic, or turns down in the
// settings file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/audio_probe.h"
#include "support/real_run/desktop_game.h"
#include "support/in_process/harness.h"

namespace {

// ---------------------------------------------------------------------------
// Where the picture belongs, by the rule the player is promised: integer
// scaling when the largest whole scale gives at least 80 % of the height that
// filling at 4 : 3 would, else fill; a window gets 90 % of the desktop's height.
// ---------------------------------------------------------------------------

struct Box {
  int x, y, w, h;
  int scale;  // 0: filled
};

Box expectedPicture(int areaW, int areaH) {
  const int fillH = std::min(areaH, areaW * 3 / 4);
  const int whole = std::min(areaW / 640, areaH / 480);
  if (whole >= 1 && 480 * whole * 100 >= 80 * fillH)
    return {(areaW - 640 * whole) / 2, (areaH - 480 * whole) / 2, 640 * whole, 480 * whole, whole};
  const int fillW = fillH * 4 / 3;
  return {(areaW - fillW) / 2, (areaH - fillH) / 2, fillW, fillH, 0};
}

WindowSize expectedWindow(Desktop desktop) {
  const Box box = expectedPicture(desktop.w, desktop.h * 90 / 100);
  return {box.w, box.h};
}

// ---------------------------------------------------------------------------
// Reading the picture back
// ---------------------------------------------------------------------------

constexpr double kBarrier = 60;  // seconds: a generous bound on one sign

// The help picture on the title screen stands until a key: the same picture
// at every size. A pressed F1 may meet the opening still dropping keys, so
// it is pressed until the picture changes and then stands.
bool showHelp(const DesktopSession& game) {
  if (!game.reachTitle()) return false;
  return game.waitUntil([&] {
    const Capture title = game.capture();
    game.type({"F1"});
    return game.waitUntil([&] { return game.capture() != title; }, 2) && game.standsStill();
  }, kBarrier);
}

// A capture that stands, after `holds` has seen it.
Capture waitForPicture(const DesktopSession& game, const std::string& window,
                       const std::function<bool(const Capture&)>& holds) {
  Capture seen;
  game.waitUntil([&] {
    seen = captureSteady(game.display(), window);
    return seen.ok() && holds(seen);
  }, kBarrier);
  return seen;
}

// The help picture at 1 x, read once: the reference for every size.
const Capture& helpAtOne() {
  static Capture reference;
  if (!reference.ok()) {
    DesktopLaunch launch;
    launch.args = {"--scale", "1"};
    runOnDesktop(launch, [](DesktopSession& game) {
      ASSERT_TRUE(showHelp(game));
      reference = captureSteady(game.display(), game.window());
    });
  }
  return reference;
}

int channel(std::uint32_t rgb, int c) { return static_cast<int>(rgb >> (16 - 8 * c) & 0xff); }

// The box of a capture brought down to 640 x 480 by area average: each
// picture pixel the mean of the window pixels it covers, in part or whole.
std::vector<std::array<double, 3>> areaAverage(const Capture& big, const Box& box) {
  std::vector<std::array<double, 3>> out(static_cast<std::size_t>(kScreenW) * kScreenH);
  const double sx = static_cast<double>(box.w) / kScreenW, sy = static_cast<double>(box.h) / kScreenH;
  for (int py = 0; py < kScreenH; py++)
    for (int px = 0; px < kScreenW; px++) {
      std::array<double, 3> sum{};
      double area = 0;
      const double x0 = px * sx, x1 = (px + 1) * sx, y0 = py * sy, y1 = (py + 1) * sy;
      for (int y = static_cast<int>(y0); y < std::ceil(y1); y++)
        for (int x = static_cast<int>(x0); x < std::ceil(x1); x++) {
          const double part = (std::min<double>(x + 1, x1) - std::max<double>(x, x0)) *
                              (std::min<double>(y + 1, y1) - std::max<double>(y, y0));
          const std::uint32_t rgb = big.at(box.x + x, box.y + y);
          for (int c = 0; c < 3; c++) sum[c] += part * channel(rgb, c);
          area += part;
        }
      for (int c = 0; c < 3; c++) out[static_cast<std::size_t>(py) * kScreenW + px][c] = sum[c] / area;
    }
  return out;
}

// How far the filled box, averaged back down, lies from the picture at 1 x:
// the mean difference of a channel, 0..255.
double fillError(const Capture& big, const Box& box, const Capture& small) {
  if (box.x < 0 || box.y < 0 || box.x + box.w > big.w || box.y + box.h > big.h) return 255;
  const auto down = areaAverage(big, box);
  double sum = 0;
  for (int y = 0; y < kScreenH; y++)
    for (int x = 0; x < kScreenW; x++)
      for (int c = 0; c < 3; c++)
        sum += std::fabs(down[static_cast<std::size_t>(y) * kScreenW + x][c] - channel(small.at(x, y), c));
  return sum / (3.0 * kScreenW * kScreenH);
}

// Filtering blends neighbours at every edge; a picture put a pixel off its
// place, or grown to a wrong size, lies several times further away.
constexpr double kFillMatch = 6;

// How many window pixels wide each picture column shows. Each window column
// of the box is matched with the blend of two neighbouring picture columns
// that it is closest to, over bands of rows (so that the vertical filter
// does not matter); its share of each goes to that column's width.
constexpr int kBandRows = 40, kBandMargin = 3;

std::vector<double> bandMeans(const std::function<std::uint32_t(int, int)>& pixel, int column, int rows,
                              double rowsPerPictureRow) {
  std::vector<double> means;
  for (int band = 0; band < kScreenH / kBandRows; band++) {
    std::array<double, 3> sum{};
    int count = 0;
    for (int y = 0; y < rows; y++) {
      const double pictureRow = (y + 0.5) / rowsPerPictureRow;
      if (pictureRow < band * kBandRows + kBandMargin || pictureRow > (band + 1) * kBandRows - kBandMargin)
        continue;
      for (int c = 0; c < 3; c++) sum[c] += channel(pixel(column, y), c);
      count++;
    }
    for (int c = 0; c < 3; c++) means.push_back(count ? sum[c] / count : 0);
  }
  return means;
}

std::vector<double> pictureColumnWidths(const Capture& big, const Box& box, const Capture& small) {
  auto inBox = [&](int x, int y) { return big.at(box.x + x, box.y + y); };
  auto inSmall = [&](int x, int y) { return small.at(x, y); };
  const double ratio = static_cast<double>(box.w) / kScreenW;
  std::vector<std::vector<double>> reference;
  for (int c = 0; c < kScreenW; c++) reference.push_back(bandMeans(inSmall, c, kScreenH, 1.0));
  std::vector<double> widths(kScreenW, 0.0);
  for (int x = 0; x < box.w; x++) {
    const std::vector<double> seen = bandMeans(inBox, x, box.h, static_cast<double>(box.h) / kScreenH);
    const int nominal = static_cast<int>((x + 0.5) / ratio);
    double bestError = 1e300, bestShare = 0;
    int best = 0;
    for (int c = std::max(0, nominal - 2); c <= std::min(kScreenW - 2, nominal + 1); c++) {
      const std::vector<double>&a = reference[c], &b = reference[c + 1];
      double along = 0, length = 0;
      for (std::size_t i = 0; i < seen.size(); i++) {
        along += (seen[i] - a[i]) * (b[i] - a[i]);
        length += (b[i] - a[i]) * (b[i] - a[i]);
      }
      const double share = length > 0 ? std::clamp(along / length, 0.0, 1.0) : 0;
      double error = 0;
      for (std::size_t i = 0; i < seen.size(); i++) {
        const double d = seen[i] - (a[i] + share * (b[i] - a[i]));
        error += d * d;
      }
      if (error < bestError) {
        bestError = error;
        best = c;
        bestShare = share;
      }
    }
    widths[best] += 1 - bestShare;
    widths[best + 1] += bestShare;
  }
  return widths;
}

// A column's width can be told only where it and its neighbours each look
// unlike the next (not in a stretch of black).
constexpr double kUnlike = 36 * 4.0 * 4.0;  // summed over the bands' means, squared
constexpr int kMeasuredReach = 3;

std::vector<bool> measurableColumns(const Capture& small) {
  auto inSmall = [&](int x, int y) { return small.at(x, y); };
  std::vector<std::vector<double>> reference;
  for (int c = 0; c < kScreenW; c++) reference.push_back(bandMeans(inSmall, c, kScreenH, 1.0));
  std::vector<bool> unlikeNext(kScreenW, false);
  for (int c = 0; c + 1 < kScreenW; c++) {
    double distance = 0;
    for (std::size_t i = 0; i < reference[c].size(); i++)
      distance += (reference[c][i] - reference[c + 1][i]) * (reference[c][i] - reference[c + 1][i]);
    unlikeNext[c] = distance > kUnlike;
  }
  std::vector<bool> measured(kScreenW, false);
  for (int c = kMeasuredReach; c + kMeasuredReach < kScreenW; c++) {
    bool all = true;
    for (int n = c - kMeasuredReach; n < c + kMeasuredReach; n++) all = all && unlikeNext[n];
    measured[c] = all;
  }
  return measured;
}

// Whether the box holds the 1 x picture as its way of scaling has it.
::testing::AssertionResult showsPicture(const Capture& big, const Box& box, const Capture& small) {
  if (box.scale > 0) {
    if (showsScaled(big, small, box.scale, box.x, box.y)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "not every pixel a " << box.scale << " x " << box.scale
                                         << " square at " << box.x << ", " << box.y;
  }
  const double error = fillError(big, box, small);
  std::printf("filled %d x %d at %d, %d: %.2f from the picture\n", box.w, box.h, box.x, box.y, error);
  if (error > kFillMatch)
    return ::testing::AssertionFailure() << "the filled " << box.w << " x " << box.h << " at " << box.x
                                         << ", " << box.y << " lies " << error << " from the picture";
  const std::vector<double> widths = pictureColumnWidths(big, box, small);
  const std::vector<bool> measured = measurableColumns(small);
  constexpr int kFewestMeasured = 64;  // else the picture says too little to judge by
  if (std::count(measured.begin(), measured.end(), true) < kFewestMeasured)
    return ::testing::AssertionFailure() << "too few picture columns stand out to measure their widths";
  for (int c = 0; c + 1 < kScreenW; c++)
    if (measured[c] && measured[c + 1] && std::fabs(widths[c] - widths[c + 1]) > 1.0)
      return ::testing::AssertionFailure() << "picture column " << c << " is " << widths[c]
                                           << " window pixels wide, its neighbour " << widths[c + 1];
  return ::testing::AssertionSuccess();
}

::testing::AssertionResult placedAsTheRuleSays(const Capture& shown, const Capture& small) {
  const Box box = expectedPicture(shown.w, shown.h);
  const auto picture = showsPicture(shown, box, small);
  if (!picture) return picture;
  if (!blackAround(shown, box.x, box.y, box.w, box.h))
    return ::testing::AssertionFailure() << "the bars around " << box.w << " x " << box.h << " are not black";
  return ::testing::AssertionSuccess();
}

// ---------------------------------------------------------------------------
// Window and fullscreen sizes on the screens players have
// ---------------------------------------------------------------------------

struct DesktopCase {
  const char* name;
  Desktop desktop;
};

const DesktopCase kDesktops[] = {
    {"Laptop1366x768", {1366, 768}},
    {"Square1280x1024", {1280, 1024}},
    {"FullHd1920x1080", {1920, 1080}},
    {"FourK3840x2160", {3840, 2160}},
};

void PrintTo(const DesktopCase& c, std::ostream* os) { *os << c.name; }

class OnEveryDesktop : public ::testing::TestWithParam<DesktopCase> {};

TEST_P(OnEveryDesktop, WindowAndFullscreenTakeTheirSizeAndShowThePictureByTheRule) {
  const Desktop desktop = GetParam().desktop;
  const Capture& reference = helpAtOne();
  ASSERT_EQ(reference.w, kScreenW);
  DesktopLaunch launch;
  launch.desktop = desktop;
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    const WindowSize opened = windowSize(game.display(), game.window());
    EXPECT_EQ(opened.w, expectedWindow(desktop).w);
    EXPECT_EQ(opened.h, expectedWindow(desktop).h);
    ASSERT_TRUE(showHelp(game));
    const Capture inWindow = captureSteady(game.display(), game.window());
    EXPECT_TRUE(placedAsTheRuleSays(inWindow, reference)) << "in the window";
    game.type({"F11"});
    ASSERT_FALSE(waitForShownGame(game.display(), true, desktop.w, desktop.h, kBarrier).empty());
    const Capture full = waitForPicture(game, "root", [&](const Capture& c) {
      return c.w == desktop.w && placedAsTheRuleSays(c, reference);
    });
    EXPECT_TRUE(placedAsTheRuleSays(full, reference)) << "in fullscreen";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Desktops, OnEveryDesktop, ::testing::ValuesIn(kDesktops),
                         [](const auto& info) { return std::string(info.param.name); });

// The choice on the command line wins over the rule: fill where integer
// would do, and a whole scale where fill would.
struct ChosenCase {
  const char* name;
  Desktop desktop;
  const char* scale;
  WindowSize window;
  Box picture;
};

const ChosenCase kChosen[] = {
    {"FillOnFullHd", {1920, 1080}, "fill", {1296, 972}, {0, 0, 1296, 972, 0}},
    {"OneOnTheLaptop", {1366, 768}, "1", {640, 480}, {0, 0, 640, 480, 1}},
};

void PrintTo(const ChosenCase& c, std::ostream* os) { *os << c.name; }

// The game opened with `--scale c.scale` shows the help picture as `c` says.
void expectChosenPicture(const ChosenCase& c, const std::vector<std::string>& serverOptions = {}) {
  const Capture& reference = helpAtOne();
  ASSERT_EQ(reference.w, kScreenW);
  DesktopLaunch launch;
  launch.desktop = c.desktop;
  launch.args = {"--scale", c.scale};
  launch.serverOptions = serverOptions;
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    const WindowSize opened = windowSize(game.display(), game.window());
    EXPECT_EQ(opened.w, c.window.w);
    EXPECT_EQ(opened.h, c.window.h);
    ASSERT_TRUE(showHelp(game));
    EXPECT_TRUE(showsPicture(captureSteady(game.display(), game.window()), c.picture, reference));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

class ChosenScale : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(ChosenScale, WinsOverTheRule) { expectChosenPicture(GetParam()); }

INSTANTIATE_TEST_SUITE_P(Choices, ChosenScale, ::testing::ValuesIn(kChosen),
                         [](const auto& info) { return std::string(info.param.name); });

// A server that shares no memory with the game (one across a network, or
// one started without MIT-SHM) is sent the picture's pixels over the
// connection instead, and scales them as any other.
const ChosenCase kUnshared[] = {
    {"TwoTimes", {1920, 1080}, "2", {1280, 960}, {0, 0, 1280, 960, 2}},
    {"Filled", {1920, 1080}, "fill", {1296, 972}, {0, 0, 1296, 972, 0}},
};

class ServerSharingNoMemory : public ::testing::TestWithParam<ChosenCase> {};

TEST_P(ServerSharingNoMemory, ShowsThePictureAlike) {
  expectChosenPicture(GetParam(), {"-extension", "MIT-SHM"});
}

INSTANTIATE_TEST_SUITE_P(Desktops, ServerSharingNoMemory, ::testing::ValuesIn(kUnshared),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A window the player resizes
// ---------------------------------------------------------------------------

TEST(ResizedWindow, ThePictureFollowsCentredBetweenBlackBars) {
  const Capture& reference = helpAtOne();
  ASSERT_EQ(reference.w, kScreenW);
  // Filled; two whole scales with bars; exactly at the 80 % line, where
  // integer still wins.
  const WindowSize sizes[] = {{1200, 800}, {1300, 1000}, {700, 700}, {900, 600}};
  DesktopLaunch launch;
  launch.desktop = {1366, 1080};
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    ASSERT_TRUE(showHelp(game));
    for (const WindowSize& size : sizes) {
      runCommand("DISPLAY=" + game.display() + " xdotool windowsize --sync " + game.window() + " " +
                 std::to_string(size.w) + " " + std::to_string(size.h));
      const Capture shown = waitForPicture(game, game.window(), [&](const Capture& c) {
        return c.w == size.w && c.h == size.h && placedAsTheRuleSays(c, reference);
      });
      ASSERT_TRUE(shown.ok());
      EXPECT_EQ(shown.w, size.w);
      EXPECT_TRUE(placedAsTheRuleSays(shown, reference)) << "at " << size.w << " x " << size.h;
    }
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// ---------------------------------------------------------------------------
// Where the player left the window
// ---------------------------------------------------------------------------

struct Geometry {
  int x = -1, y = -1, w = 0, h = 0;
  bool operator==(const Geometry& o) const { return x == o.x && y == o.y && w == o.w && h == o.h; }
};

void PrintTo(const Geometry& g, std::ostream* os) { *os << g.w << " x " << g.h << " at " << g.x << ", " << g.y; }

Geometry geometryOf(const std::string& display, const std::string& window) {
  std::string shell;
  runCommand("DISPLAY=" + display + " xdotool getwindowgeometry --shell " + window + " 2>/dev/null", &shell);
  Geometry g;
  std::istringstream lines(shell);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    const std::string name = line.substr(0, equals), value = line.substr(equals + 1);
    if (name == "X") g.x = std::stoi(value);
    if (name == "Y") g.y = std::stoi(value);
    if (name == "WIDTH") g.w = std::stoi(value);
    if (name == "HEIGHT") g.h = std::stoi(value);
  }
  return g;
}

// The first start's window on `monitor`: sized by it, centred on it.
Geometry firstWindowOn(const Area& monitor) {
  const WindowSize size = expectedWindow({monitor.w, monitor.h});
  return {monitor.x + (monitor.w - size.w) / 2, monitor.y + (monitor.h - size.h) / 2, size.w, size.h};
}

// The window dragged by its border to `to`'s size and then to its place, as
// a player would; whether the server has it there.
bool movedAsThePlayerWould(const DesktopSession& game, const Geometry& to) {
  runCommand("DISPLAY=" + game.display() + " xdotool windowsize --sync " + game.window() + " " +
             std::to_string(to.w) + " " + std::to_string(to.h) + " windowmove --sync " + game.window() + " " +
             std::to_string(to.x) + " " + std::to_string(to.y));
  return game.waitUntil([&] { return geometryOf(game.display(), game.window()) == to; });
}

// Where the player drags the window to, and its size after a drag of its border.
constexpr Geometry kPlayersPlace{120, 60, 700, 500};

class LeftWindow : public ::testing::TestWithParam<bool> {};

// Closed at the player's place and size, in a window or in fullscreen, the
// next run opens there, as it was closed, and keeps it in the settings.
TEST_P(LeftWindow, ComesBackWhereThePlayerLeftIt) {
  const bool closedInFullscreen = GetParam();
  DesktopLaunch launch;
  launch.desktop = {1366, 768};
  launch.folder = makeGameFolder();
  GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    ASSERT_TRUE(movedAsThePlayerWould(game, kPlayersPlace));
    // The server told the game of the move before the close request that ends the run.
    if (!closedInFullscreen) return;
    game.type({"F11"});
    ASSERT_FALSE(waitForShownGame(game.display(), true, 1366, 768, kBarrier).empty());
  });
  ASSERT_EQ(run.exitStatus, 0) << run.err;
  const std::string kept = readFile(settingsFolderOf(launch.folder) + "/settings");
  for (const char* line : {"window-x = 120\n", "window-y = 60\n", "window-width = 700\n", "window-height = 500\n"})
    EXPECT_NE(kept.find(line), std::string::npos) << line << " in:\n" << kept;

  run = runOnDesktop(launch, [&](DesktopSession& game) {
    if (closedInFullscreen) {
      EXPECT_FALSE(waitForShownGame(game.display(), true, 1366, 768, kBarrier).empty()) << "not in fullscreen";
      game.typeAnywhere({"F11"});
    }
    EXPECT_TRUE(game.waitUntil([&] { return geometryOf(game.display(), game.window()) == kPlayersPlace; }))
        << "opened at " << ::testing::PrintToString(geometryOf(game.display(), game.window()));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Closed, LeftWindow, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "InFullscreen" : "InAWindow"); });

// A kept place that no monitor shows any more, or one the game cannot
// read, gives way to the first start's: the default window, centred.
struct DroppedCase {
  const char* name;
  const char* lines;
  const char* said;  // the one line on stderr, or nullptr
};

const DroppedCase kDropped[] = {
    {"OffEveryMonitor", "window-x = 3000\nwindow-y = 100\nwindow-width = 800\nwindow-height = 600\n", nullptr},
    {"AboveTheDesktop", "window-x = 100\nwindow-y = -900\nwindow-width = 800\nwindow-height = 600\n", nullptr},
    {"NotANumber", "window-x = 100\nwindow-y = 100\nwindow-width = wide\nwindow-height = 600\n",
     "settings line 3: window-width = wide is not a whole number"},
    {"NoSize", "window-x = 100\nwindow-y = 100\nwindow-width = 800\nwindow-height = 0\n",
     "settings line 4: window-height = 0 is no window size"},
};

void PrintTo(const DroppedCase& c, std::ostream* os) { *os << c.name; }

class DroppedPlace : public ::testing::TestWithParam<DroppedCase> {};

TEST_P(DroppedPlace, OpensTheFirstStartsWindow) {
  const DroppedCase& c = GetParam();
  DesktopLaunch launch;
  launch.desktop = {1366, 768};
  launch.folder = makeGameFolder();
  std::ofstream(settingsFolderOf(launch.folder) + "/settings") << c.lines;
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    EXPECT_EQ(geometryOf(game.display(), game.window()), firstWindowOn({0, 0, 1366, 768}));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  if (c.said) {
    EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
  }
}

INSTANTIATE_TEST_SUITE_P(Places, DroppedPlace, ::testing::ValuesIn(kDropped),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// A desktop of two monitors
// ---------------------------------------------------------------------------

constexpr Area kFullHd{0, 0, 1920, 1080};
constexpr Area kLaptopRightOfIt{1920, 0, 1366, 768};
constexpr Area kLaptopFirst{0, 0, 1366, 768};
constexpr Area kFullHdRightOfIt{1366, 0, 1920, 1080};

// The pointer put at (x, y) before the game starts. (xdotool's --sync would
// wait for ever were the pointer there already.)
void movePointer(const std::string& display, int x, int y) {
  runCommand("DISPLAY=" + display + " xdotool mousemove " + std::to_string(x) + " " + std::to_string(y));
  std::string at;
  runCommand("DISPLAY=" + display + " xdotool getmouselocation --shell", &at);
  EXPECT_NE(at.find("X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n"), std::string::npos) << at;
}

struct MonitorsCase {
  const char* name;
  Monitors monitors;  // the primary first
  int pointerX, pointerY;
  Area opensOn;
};

const MonitorsCase kMonitorsCases[] = {
    {"PointerOnThePrimary", {kFullHd, kLaptopRightOfIt}, 400, 300, kFullHd},
    {"PointerOnTheSecond", {kFullHd, kLaptopRightOfIt}, 2500, 300, kLaptopRightOfIt},
    {"PointerOnTheBiggerSecond", {kLaptopFirst, kFullHdRightOfIt}, 3000, 1000, kFullHdRightOfIt},
    // (A pointer on no monitor, below the shorter one, is for the tables of
    // the rule alone: the X server keeps the pointer on the monitors.)
};

void PrintTo(const MonitorsCase& c, std::ostream* os) { *os << c.name; }

class TwoMonitors : public ::testing::TestWithParam<MonitorsCase> {};

// With nothing kept, the game opens on the monitor that holds the pointer,
// sized by that monitor; F11 there fills that monitor, and F11 again gives
// the window back where it was.
TEST_P(TwoMonitors, TheFirstStartOpensOnThePointersMonitor) {
  const MonitorsCase& c = GetParam();
  DesktopLaunch launch;
  launch.monitors = c.monitors;
  launch.prepare = [&](const std::string& display) { movePointer(display, c.pointerX, c.pointerY); };
  const Geometry expected = firstWindowOn(c.opensOn);
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    EXPECT_TRUE(game.waitUntil([&] { return geometryOf(game.display(), game.window()) == expected; }))
        << "opened at " << ::testing::PrintToString(geometryOf(game.display(), game.window()));
    ASSERT_TRUE(game.reachTitle());
    game.type({"F11"});
    const Geometry filled{c.opensOn.x, c.opensOn.y, c.opensOn.w, c.opensOn.h};
    EXPECT_TRUE(game.waitUntil([&] { return geometryOf(game.display(), game.window()) == filled; }))
        << "fullscreen at " << ::testing::PrintToString(geometryOf(game.display(), game.window()));
    game.type({"F11"});
    EXPECT_TRUE(game.waitUntil([&] { return geometryOf(game.display(), game.window()) == expected; }))
        << "back at " << ::testing::PrintToString(geometryOf(game.display(), game.window()));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Desktops, TwoMonitors, ::testing::ValuesIn(kMonitorsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A window the player left on the second monitor comes back there, wherever
// the pointer is; once that monitor is gone, the place is dropped.
TEST(TwoMonitorsKept, ThePlaceOnTheSecondMonitorComesBackAndGoesWithIt) {
  constexpr Geometry kOnTheLaptop{2100, 100, 800, 600};
  DesktopLaunch launch;
  launch.monitors = {kFullHd, kLaptopRightOfIt};
  launch.folder = makeGameFolder();
  GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    ASSERT_TRUE(movedAsThePlayerWould(game, kOnTheLaptop));
  });
  ASSERT_EQ(run.exitStatus, 0) << run.err;

  launch.prepare = [](const std::string& display) { movePointer(display, 400, 300); };
  run = runOnDesktop(launch, [&](DesktopSession& game) {
    EXPECT_TRUE(game.waitUntil([&] { return geometryOf(game.display(), game.window()) == kOnTheLaptop; }))
        << "opened at " << ::testing::PrintToString(geometryOf(game.display(), game.window()));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;

  launch.monitors = {kFullHd};
  run = runOnDesktop(launch, [&](DesktopSession& game) {
    EXPECT_TRUE(game.waitUntil([&] { return geometryOf(game.display(), game.window()) == firstWindowOn(kFullHd); }))
        << "opened at " << ::testing::PrintToString(geometryOf(game.display(), game.window()));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// ---------------------------------------------------------------------------
// The window's name and icon
// ---------------------------------------------------------------------------

std::string property(const DesktopSession& game, const std::string& window, const std::string& name) {
  std::string out;
  runCommand("xprop -display " + game.display() + " -id " + window + " -notype " + name, &out);
  return out;
}

// The icon as the window carries it: width, height, then ARGB pixels.
std::vector<unsigned long> iconOf(const DesktopSession& game, const std::string& window) {
  std::string out;
  runCommand("xprop -display " + game.display() + " -id " + window +
                 " -notype -f _NET_WM_ICON 32c _NET_WM_ICON",
             &out);
  std::vector<unsigned long> numbers;
  const std::size_t equals = out.find('=');
  if (equals == std::string::npos) return numbers;
  std::istringstream in(out.substr(equals + 1));
  for (std::string word; std::getline(in, word, ',');) numbers.push_back(std::stoul(word));
  return numbers;
}

// Whether the icon is the game's own file: its size, its colours, and its
// background (index 0) see-through.
::testing::AssertionResult isTheGamesIcon(const std::vector<unsigned long>& icon) {
  PALETTE palette;
  BITMAP* file = load_bmp(HERDTREK_GAME_DIR "/herdtrek-icon.bmp", palette);
  if (!file) return ::testing::AssertionFailure() << "the build made no icon";
  const int w = file->w, h = file->h;
  ::testing::AssertionResult result = ::testing::AssertionSuccess();
  if (icon.size() != 2 + static_cast<std::size_t>(w) * h || icon[0] != static_cast<unsigned long>(w) ||
      icon[1] != static_cast<unsigned long>(h)) {
    result = ::testing::AssertionFailure() << "the window's icon is not " << w << " x " << h << " (" << icon.size()
                                           << " numbers" << (icon.size() > 1 ? ", " + std::to_string(icon[0]) + " x " + std::to_string(icon[1]) : "") << ")";
  } else {
    for (int y = 0; y < h && result; y++)
      for (int x = 0; x < w && result; x++) {
        const int index = getpixel(file, x, y);
        const unsigned long argb = icon[2 + static_cast<std::size_t>(y) * w + x];
        const unsigned long alpha = argb >> 24;
        // The file's colours have 8 bits; the library keeps 6 of them.
        const bool colour = (argb >> 18 & 0x3f) == palette[index].r && (argb >> 10 & 0x3f) == palette[index].g &&
                            (argb >> 2 & 0x3f) == palette[index].b;
        if (index == 0 ? alpha != 0 : alpha != 0xff || !colour)
          result = ::testing::AssertionFailure() << "the icon's pixel " << x << ", " << y << " is " << std::hex
                                                 << argb << ", the file's index " << std::dec << index;
      }
  }
  destroy_bitmap(file);
  return result;
}

TEST(WindowIdentity, NamedHerdTrekWithItsIconInAWindowAndInFullscreen) {
  DesktopLaunch launch;
  launch.desktop = {1366, 768};
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    auto expectIdentity = [&](const std::string& window, const char* where) {
      EXPECT_EQ(property(game, window, "WM_CLASS"), "WM_CLASS = \"herdtrek\", \"herdTrek\"\n") << where;
      EXPECT_EQ(property(game, window, "_NET_WM_NAME"), "_NET_WM_NAME = \"herdTrek\"\n") << where;
      EXPECT_EQ(property(game, window, "WM_NAME"), "WM_NAME = \"herdTrek\"\n") << where;
      EXPECT_TRUE(isTheGamesIcon(iconOf(game, window))) << where;
    };
    expectIdentity(game.window(), "in a window");
    game.type({"F11"});
    // The window that covers the desktop is the named one.
    const std::string full = waitForShownGame(game.display(), true, 1366, 768, kBarrier);
    ASSERT_FALSE(full.empty()) << "no window named herdTrek covers the desktop";
    expectIdentity(full, "in fullscreen");
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// While M has the sound off, the window's title says so, in a window and
// in fullscreen; M again gives the plain name back.
TEST(WindowIdentity, TheTitleSaysWhileMHasTheSoundOff) {
  DesktopLaunch launch;
  launch.desktop = {1366, 768};
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    auto titled = [&](const std::string& window, const std::string& title) {
      return game.waitUntil([&] {
        return property(game, window, "_NET_WM_NAME") == "_NET_WM_NAME = \"" + title + "\"\n" &&
               property(game, window, "WM_NAME") == "WM_NAME = \"" + title + "\"\n";
      });
    };
    ASSERT_TRUE(game.reachTitle());
    game.type({"m"});
    EXPECT_TRUE(titled(game.window(), "herdTrek (sound off)")) << "in a window";
    game.type({"F11"});
    const std::string full = waitForShownGame(game.display(), true, 1366, 768, kBarrier);
    ASSERT_FALSE(full.empty()) << "no window named herdTrek covers the desktop";
    EXPECT_TRUE(titled(full, "herdTrek (sound off)")) << "in fullscreen";
    game.typeAnywhere({"m"});
    EXPECT_TRUE(titled(full, "herdTrek")) << "in fullscreen, the sound on again";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// ---------------------------------------------------------------------------
// Any video driver the desktop names: the picture goes through X11
// ---------------------------------------------------------------------------

// Wayland desktops often export SDL_VIDEODRIVER=wayland; the game plays on
// their X server (XWayland) all the same, and so with any other driver named.
class VideoDriverNamed : public ::testing::TestWithParam<const char*> {};

TEST_P(VideoDriverNamed, TheGamePlaysOnTheXDisplay) {
  DesktopLaunch launch;
  launch.env = {{"SDL_VIDEODRIVER", GetParam()}, {"WAYLAND_DISPLAY", "wayland-herdtrek-test"}};
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) { EXPECT_TRUE(game.reachTitle()); });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err.find("graphics mode"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Drivers, VideoDriverNamed, ::testing::Values("wayland", "dummy", "offscreen"),
                         [](const auto& info) { return std::string(info.param); });

// ---------------------------------------------------------------------------
// P, and the player looking away
// ---------------------------------------------------------------------------

constexpr const char* kPaused = "paused";
constexpr const char* kMission1 = "mission1 (barnyard) - enter the gate to the c-dimension";

// The picture at 1 x from the window's corner, where the status bar reads back.
DesktopLaunch atOne() {
  DesktopLaunch launch;
  launch.args = {"--scale", "1"};
  return launch;
}

bool walks(const DesktopSession& game) {
  return game.waitUntil([&] { return !game.standsStill(); }, 10);
}

// Room 1 begun, its mission text answered, the cow walking.
bool intoPlay(const DesktopSession& game) {
  if (!game.reachTitle()) return false;
  game.type({"F2"});
  if (!game.waitForBar(kMission1)) return false;
  game.type({"space"});
  return walks(game);
}

// With no window manager, a window unmapped and mapped again (a desktop
// without one hides and shows it so) has the keyboard back: the keys
// reach the game with the pointer nowhere near it.
TEST(NoWindowManager, AWindowMappedAgainHasTheKeyboardBack) {
  const GameRun run = runOnDesktop(atOne(), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    const std::string xdotool = "DISPLAY=" + game.display() + " xdotool ";
    runCommand(xdotool + "mousemove 1020 760 windowunmap --sync " + game.window() + " windowmap --sync " +
               game.window() + " >/dev/null 2>&1");
    EXPECT_TRUE(game.waitUntil([&] {
      std::string focused;
      runCommand(xdotool + "getwindowfocus 2>/dev/null", &focused);
      return focused.find(game.window()) == 0;
    })) << "the keyboard stays away from the game";
    game.typeAnywhere({"Escape"});
    EXPECT_TRUE(game.waitForBar("really quit? (y/n)")) << "the game is deaf to Escape";
    game.typeAnywhere({"n"});
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

struct PauseCase {
  const char* name;
  const char* key;
};

const PauseCase kPauseKeys[] = {{"P", "p"}, {"ShiftP", "shift+p"}};

void PrintTo(const PauseCase& c, std::ostream* os) { *os << c.name; }

class PauseByP : public ::testing::TestWithParam<PauseCase> {};

TEST_P(PauseByP, PausesPlayAndAKeyGoesOn) {
  const GameRun run = runOnDesktop(atOne(), [&](DesktopSession& game) {
    ASSERT_TRUE(intoPlay(game)) << "the cow never walked";
    for (int round = 0; round < 2; round++) {
      game.type({GetParam().key});
      ASSERT_TRUE(game.waitForBar(kPaused)) << "P did not pause, round " << round;
      EXPECT_TRUE(game.standsStill()) << "the cow walks on while paused";
      game.type({"Right"});
      EXPECT_TRUE(game.waitUntil([&] { return !game.barShows(kPaused); })) << "a key did not go on";
      EXPECT_TRUE(walks(game)) << "the cow stands after the pause";
    }
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Keys, PauseByP, ::testing::ValuesIn(kPauseKeys),
                         [](const auto& info) { return std::string(info.param.name); });

// Another program's window, for the player to look at.
class OtherWindow {
 public:
  explicit OtherWindow(const std::string& display) : display_(display) {
    std::string pid;
    runCommand("DISPLAY=" + display + " xmessage -title lookingaway -geometry +0+0 'a notification' "
               ">/dev/null 2>&1 & echo $!",
               &pid);
    pid_ = std::atoi(pid.c_str());
  }
  ~OtherWindow() {
    if (pid_ > 0) kill(pid_, SIGTERM);
  }
  OtherWindow(const OtherWindow&) = delete;
  OtherWindow& operator=(const OtherWindow&) = delete;

  std::string window() const {
    std::string ids;
    runCommand("DISPLAY=" + display_ + " xdotool search --onlyvisible --name '^lookingaway$' 2>/dev/null", &ids);
    return firstWindowIn(ids);
  }

 private:
  std::string display_;
  pid_t pid_ = -1;
};

TEST(LookingAway, AnotherWindowTakingTheFocusPausesPlayUntilAKey) {
  const GameRun run = runOnDesktop(atOne(), [&](DesktopSession& game) {
    ASSERT_TRUE(intoPlay(game)) << "the cow never walked";
    const OtherWindow other(game.display());
    std::string window;
    ASSERT_TRUE(game.waitUntil([&] { return !(window = other.window()).empty(); })) << "no other window";
    runCommand("DISPLAY=" + game.display() + " xdotool windowfocus --sync " + window);
    ASSERT_TRUE(game.waitForBar(kPaused)) << "the game played on without the focus";
    EXPECT_TRUE(game.standsStill());
    // Back in the game's window: still paused until a key.
    runCommand("DISPLAY=" + game.display() + " xdotool windowfocus --sync " + game.window());
    EXPECT_TRUE(game.barShows(kPaused));
    EXPECT_TRUE(game.standsStill());
    game.type({"Right"});
    EXPECT_TRUE(game.waitUntil([&] { return !game.barShows(kPaused); })) << "a key did not go on";
    EXPECT_TRUE(walks(game));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// On the title screen nothing walks: looking away leaves it running.
TEST(LookingAway, OnTheTitleScreenLeavesItRunning) {
  const GameRun run = runOnDesktop(atOne(), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    const OtherWindow other(game.display());
    std::string window;
    ASSERT_TRUE(game.waitUntil([&] { return !(window = other.window()).empty(); })) << "no other window";
    runCommand("DISPLAY=" + game.display() + " xdotool windowfocus --sync " + window);
    runCommand("DISPLAY=" + game.display() + " xdotool windowfocus --sync " + game.window());
    game.type({"F2"});
    EXPECT_TRUE(game.waitForBar(kMission1)) << "F2 after the focus came back started no game";
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// "glimpses", room 5's password, holds both the pause's and the sound's key.
TEST(Password, PAndMAreLettersWhileItIsTyped) {
  const GameRun run = runOnDesktop(atOne(), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    game.type({"F4"});
    ASSERT_TRUE(game.waitForBar("[enter password]"));
    game.type({"g", "l", "i", "m", "p", "s", "e", "s"});
    ASSERT_TRUE(game.waitForBar("glimpses")) << "a letter of the password was taken for something else";
    game.type({"space"});
    EXPECT_TRUE(game.waitForBar("mission5 (glimpses) - board the rocketship"));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// ---------------------------------------------------------------------------
// The sound as the player hears it: ALSA's default device into a file
// ---------------------------------------------------------------------------

constexpr double kBytesPerSecond = kCaptureRate * 2 * 2;  // 16-bit stereo
constexpr double kHeard = 0.01;     // a sample value that is clearly sound
constexpr double kTuneRms = 0.005;  // the title tune, heard
constexpr double kSilentRms = 0.0005;
constexpr double kLatency = 1.0;  // seconds: the drivers' buffers between a key and the capture
constexpr double kListen = 3.0;

double capturedSeconds(const std::string& capture) {
  struct stat st {};
  if (stat(capture.c_str(), &st) != 0) return 0;
  return static_cast<double>(st.st_size) / kBytesPerSecond;
}

struct Listening {
  std::string folder = makeGameFolder();
  std::string capture = folder + "/heard.raw";
  std::string home = captureHome(capture);

  DesktopLaunch launch(const std::vector<std::string>& args = {}) const {
    DesktopLaunch l;
    l.folder = folder;
    l.args = args;
    l.env = {{"HOME", home}};
    return l;
  }
  Audio heard() const { return readCapture(capture); }
  // Lets the capture run on `seconds` past `from`, by its own clock.
  bool listenOn(const DesktopSession& game, double from, double seconds) const {
    return game.waitUntil([&] { return capturedSeconds(capture) >= from + seconds; }, kBarrier);
  }
  void keepSettings(int music, int effects) const {
    std::ofstream(settingsFolderOf(folder) + "/settings")
        << "display = window\nscale = 0\nmusic-volume = " << music << "\neffects-volume = " << effects << "\n";
  }
};

double decibels(double value) { return 20 * std::log10(std::max(value, 1e-9)); }

TEST(SoundKey, MSilencesEverythingAndBringsItBack) {
  const Listening ears;
  double off = 0, on = 0;
  const GameRun run = runOnDesktop(ears.launch(), [&](DesktopSession& game) {
    ASSERT_TRUE(game.reachTitle());
    ASSERT_TRUE(ears.listenOn(game, capturedSeconds(ears.capture), kListen));
    off = capturedSeconds(ears.capture);
    game.type({"m"});
    ASSERT_TRUE(ears.listenOn(game, off, kLatency + kListen));
    on = capturedSeconds(ears.capture);
    game.type({"m"});
    ASSERT_TRUE(ears.listenOn(game, on, kLatency + kListen));
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  const Audio heard = ears.heard();
  EXPECT_GT(rms(heard, off - kListen, off), kTuneRms) << "no title tune before M";
  EXPECT_LT(rms(heard, off + kLatency, on), kSilentRms) << "M left sound playing";
  EXPECT_GT(rms(heard, on + kLatency, on + kLatency + kListen), kTuneRms) << "M again did not bring it back";
}

// The opening's whoosh is the first sound; the title tune follows it.
struct Heard {
  double whoosh;  // RMS over the whoosh's first second; 0 when none was heard
  double tune;    // RMS of the title tune's first seconds
  GameRun run;
};

constexpr double kWhooshSeconds = 1.0;
constexpr double kWhooshStarts = 0.003;
constexpr double kTuneSeconds = 8;

Heard listenToTheStart(const Listening& ears, const std::vector<std::string>& args, bool silent = false) {
  Heard heard{};
  double title = 0;
  heard.run = runOnDesktop(ears.launch(args), [&](DesktopSession& game) {
    // The opening plays out by itself before the title.
    ASSERT_TRUE(game.waitUntil([&] { return showsTheTitle(game.capture()); }, kBarrier * 2));
    title = capturedSeconds(ears.capture);
    // Silence has no sign to wait for: it is listened to for a while.
    if (silent)
      sleepFor(kListen);
    else
      ASSERT_TRUE(ears.listenOn(game, title, kTuneSeconds));
  });
  const Audio audio = ears.heard();
  const double onset = firstSound(audio, kWhooshStarts);
  if (onset >= 0) heard.whoosh = rms(audio, onset, onset + kWhooshSeconds);
  // The same stretch of the tune in every run: from the title's start on.
  heard.tune = rms(audio, title + kLatency, title + kTuneSeconds);
  return heard;
}

TEST(SoundOptions, NoSoundIsSilentThroughout) {
  const Listening ears;
  const Heard heard = listenToTheStart(ears, {"--nosound"}, true);
  EXPECT_EQ(heard.run.exitStatus, 0) << heard.run.err;
  const Audio audio = ears.heard();
  EXPECT_LT(rms(audio, 0, audio.seconds()), kSilentRms);
  EXPECT_EQ(heard.whoosh, 0);
}

TEST(SoundOptions, NoMusicKeepsTheEffectsAndSilencesTheTune) {
  const Listening ears;
  const Heard heard = listenToTheStart(ears, {"--nomusic"});
  EXPECT_EQ(heard.run.exitStatus, 0) << heard.run.err;
  EXPECT_GT(heard.whoosh, kHeard) << "no whoosh";
  EXPECT_LT(heard.tune, kSilentRms) << "the title tune plays";
}

// The settings' volumes scale what the game sets, each its own: 50 halves
// the amplitude, 6 dB down, and leaves the other as it was; 0 is silence.
struct Kept {
  int music, effects;
};

Heard listenWith(Kept kept) {
  const Listening ears;
  ears.keepSettings(kept.music, kept.effects);
  return listenToTheStart(ears, {});
}

constexpr double kHalf = -6.0, kNoChange = 0.0, kDecibelSlack = 1.5;

// Both at 100, the volumes the game sets itself: what every case compares with.
const Heard& atFullVolume() {
  static const Heard loud = listenWith({100, 100});
  return loud;
}

struct VolumeCase {
  const char* name;
  Kept kept;
  double effectsDown, musicDown;
};

const VolumeCase kVolumes[] = {
    {"EffectsAtHalf", {100, 50}, kHalf, kNoChange},
    {"MusicAtHalf", {50, 100}, kNoChange, kHalf},
};

void PrintTo(const VolumeCase& c, std::ostream* os) { *os << c.name; }

class SoundSettings : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(SoundSettings, EachVolumeScalesItsOwnSoundAlone) {
  const VolumeCase& c = GetParam();
  const Heard& loud = atFullVolume();
  ASSERT_GT(loud.whoosh, kHeard) << loud.run.err;
  ASSERT_GT(loud.tune, kTuneRms) << loud.run.err;
  const Heard heard = listenWith(c.kept);
  const double effects = decibels(heard.whoosh) - decibels(loud.whoosh);
  const double music = decibels(heard.tune) - decibels(loud.tune);
  std::printf("music %d, effects %d: effects %+.1f dB, music %+.1f dB\n", c.kept.music, c.kept.effects, effects,
              music);
  EXPECT_NEAR(effects, c.effectsDown, kDecibelSlack) << "the effects";
  EXPECT_NEAR(music, c.musicDown, kDecibelSlack) << "the music";
}

INSTANTIATE_TEST_SUITE_P(Volumes, SoundSettings, ::testing::ValuesIn(kVolumes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundSettingsSilence, MusicAtZeroIsSilentAndLeavesTheEffects) {
  const Heard& loud = atFullVolume();
  ASSERT_GT(loud.whoosh, kHeard) << loud.run.err;
  const Heard noMusic = listenWith({0, 100});
  EXPECT_NEAR(decibels(noMusic.whoosh), decibels(loud.whoosh), kDecibelSlack) << "the effects changed with the music";
  EXPECT_LT(noMusic.tune, kSilentRms) << "music volume 0 still plays the tune";
}

// Without a sound device the game says so in one line of its own and plays.
TEST(SoundDevice, NoneIsSaidOnceAndTheGamePlaysSilent) {
  DesktopLaunch launch;
  const std::string home = makeTempDir();
  std::ofstream(home + "/.asoundrc") << "pcm.!default { type hw; card 31 }\nctl.!default { type hw; card 31 }\n";
  launch.env = {{"HOME", home}};
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) { EXPECT_TRUE(game.reachTitle()); });
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.err, "herdTrek: no sound device; playing silent\n");
}

}  // namespace
