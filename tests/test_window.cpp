// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window as the player sees it, through the real binary on X servers of
// several sizes: how big it opens, that it shows the 640 x 480 picture with
// square pixels, fullscreen with black bars, and Alt+Enter / F11 switching
// back and forth without the game noticing.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "globals.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/real_run/window_capture.h"

namespace {

// Keys for the game wherever its window is: a fullscreen window takes the
// keyboard for itself, so nothing is focused first.
void typeToGame(const std::string& display, const std::vector<std::string>& keys) {
  std::string command = "DISPLAY=" + display + " xdotool";
  for (const auto& k : keys) command += " key " + k;
  runCommand(command + " >/dev/null 2>&1");
}

constexpr double kSettleSeconds = 1.0;

struct Desktop {
  int w, h;
};
constexpr Desktop kSmall{640, 480}, kFullHd{1920, 1080}, kFourK{3840, 2160};

// A run of the real game on its own desktop; `play` gets the display and
// the game's window once it is there, and the run is closed after it.
GameRun runOnDesktop(Desktop desktop, const std::vector<std::string>& args,
                     const std::function<void(const std::string&, const std::string&)>& play,
                     const std::string& folder = "") {
  PrivateDisplay display(desktop.w, desktop.h);
  EXPECT_TRUE(display.ok());
  GameLaunch launch;
  launch.folder = folder.empty() ? makeGameFolder() : folder;
  launch.display = display.name();
  launch.args = args;
  launch.timeoutSeconds = 90;
  bool done = false;
  const bool fullscreen = !args.empty() && args.back() == "--fullscreen";
  launch.drive = [&](pid_t pid) {
    if (done) return;
    const std::string window = waitForShownGame(display.name(), fullscreen, desktop.w, desktop.h);
    if (window.empty()) return;
    done = true;
    // A window just shown may not have the keyboard yet.
    sleepFor(kSettleSeconds);
    // A window names its program, as desktops expect (and tests rely on),
    // a moment after the library has shown it.
    if (!fullscreen) {
      EXPECT_FALSE(findGameWindowOf(display.name(), pid, true).empty());
    }
    play(display.name(), window);
    requestWindowClose(display.name(), window);
  };
  return runGame(launch);
}

// Keys for a windowed game go to its window; a fullscreen game has taken the
// keyboard for itself (its named window is not even shown).
void press(const std::string& display, const std::string& window, bool fullscreen,
           const std::vector<std::string>& keys) {
  if (fullscreen)
    typeToGame(display, keys);
  else
    typeKeys(display, window, keys);
}

// The opening's last picture holds for 3.25 s and the keys typed meanwhile
// are dropped; then the title screen.
constexpr double kSkippedOpeningSeconds = 5.0;

// The help picture on the title screen stands still until a key: the same
// picture at every scale. Space skips the opening, F1 asks for the help.
void showHelp(const std::string& display, const std::string& window, bool fullscreen = false) {
  press(display, window, fullscreen, {"space"});
  sleepFor(kSkippedOpeningSeconds);
  press(display, window, fullscreen, {"F1"});
  sleepFor(1.0);
}

// What the help picture looks like at 1 x: the reference for every scale.
Capture helpAtScaleOne() {
  static Capture reference;
  if (reference.w == 0) {
    runOnDesktop(kSmall, {}, [](const std::string& display, const std::string& window) {
      showHelp(display, window);
      reference = captureSteady(display, window);
    });
  }
  return reference;
}

struct WindowCase {
  const char* name;
  Desktop desktop;
  std::vector<std::string> args;
  int scale;
};

const WindowCase kWindows[] = {
    {"SmallDesktopOpensAtOne", kSmall, {}, 1},
    {"FullHdOpensAtTwo", kFullHd, {}, 2},
    {"FourKOpensAtFour", kFourK, {}, 4},
    {"FullHdAskedForOne", kFullHd, {"--scale", "1"}, 1},
    {"FourKAskedForThree", kFourK, {"--scale=3"}, 3},
    {"WindowAfterFullscreenWins", kFullHd, {"--fullscreen", "--window"}, 2},
};

void PrintTo(const WindowCase& c, std::ostream* os) { *os << c.name; }

class WindowSizes : public ::testing::TestWithParam<WindowCase> {};

TEST_P(WindowSizes, OpenAtTheirScaleShowingThePictureWithSquarePixels) {
  const WindowCase& c = GetParam();
  const Capture reference = helpAtScaleOne();
  ASSERT_EQ(reference.w, kScreenW);
  ASSERT_EQ(reference.h, kScreenH);
  WindowSize size;
  Capture shown;
  const GameRun run =
      runOnDesktop(c.desktop, c.args, [&](const std::string& display, const std::string& window) {
        size = windowSize(display, window);
        showHelp(display, window);
        shown = captureSteady(display, window);
      });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(size.w, kScreenW * c.scale);
  EXPECT_EQ(size.h, kScreenH * c.scale);
  EXPECT_TRUE(showsScaled(shown, reference, c.scale, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Desktops, WindowSizes, ::testing::ValuesIn(kWindows),
                         [](const auto& info) { return std::string(info.param.name); });

struct FullscreenCase {
  const char* name;
  Desktop desktop;
  int scale;
};

const FullscreenCase kFullscreens[] = {
    {"Small", kSmall, 1},
    {"FullHd", kFullHd, 2},
    {"FourK", kFourK, 4},
};

void PrintTo(const FullscreenCase& c, std::ostream* os) { *os << c.name; }

class Fullscreen : public ::testing::TestWithParam<FullscreenCase> {};

TEST_P(Fullscreen, CoversTheDesktopWithThePictureCentredBetweenBlackBars) {
  const FullscreenCase& c = GetParam();
  const Capture reference = helpAtScaleOne();
  ASSERT_EQ(reference.w, kScreenW);
  Capture shown;
  const GameRun run = runOnDesktop(c.desktop, {"--fullscreen"},
                                   [&](const std::string& display, const std::string& window) {
                                     showHelp(display, window, true);
                                     shown = captureSteady(display, "root");
                                   });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_EQ(shown.w, c.desktop.w);
  const int x = (c.desktop.w - kScreenW * c.scale) / 2, y = (c.desktop.h - kScreenH * c.scale) / 2;
  EXPECT_TRUE(showsScaled(shown, reference, c.scale, x, y));
  EXPECT_TRUE(blackAround(shown, x, y, kScreenW * c.scale, kScreenH * c.scale));
}

INSTANTIATE_TEST_SUITE_P(Desktops, Fullscreen, ::testing::ValuesIn(kFullscreens),
                         [](const auto& info) { return std::string(info.param.name); });

// Fullscreen on the 1920 x 1080 desktop: the picture at 2 x, from (320, 60).
constexpr int kFullHdScale = 2;
constexpr int kFullHdBarX = 320, kFullHdBarY = 60;

// Switches to fullscreen and back with `toFull` and `toWindow`, checking the
// picture at each step. The picture must stand still: it only changes if one
// of the keys reached the game.
void switchAndBack(const std::string& display, const std::string& window, const std::string& toFull,
                   const std::string& toWindow) {
  const Capture before = captureSteady(display, window);
  ASSERT_EQ(before.w, kScreenW * kFullHdScale);
  typeKeys(display, window, {toFull});
  sleepFor(kSettleSeconds);
  ASSERT_FALSE(waitForShownGame(display, true, kFullHd.w, kFullHd.h).empty());
  const Capture full = captureSteady(display, "root");
  EXPECT_TRUE(showsScaled(full, before, 1, kFullHdBarX, kFullHdBarY));
  EXPECT_TRUE(blackAround(full, kFullHdBarX, kFullHdBarY, before.w, before.h));
  typeToGame(display, {toWindow});
  sleepFor(kSettleSeconds);
  ASSERT_FALSE(waitForShownGame(display, false, kFullHd.w, kFullHd.h).empty());
  EXPECT_EQ(windowSize(display, window).w, before.w);
  EXPECT_TRUE(captureSteady(display, window) == before);
}

struct SwitchKeys {
  const char* name;
  const char* toFull;
  const char* toWindow;
};

const SwitchKeys kSwitchKeys[] = {
    {"F11", "F11", "F11"},
    {"AltEnter", "alt+Return", "alt+Return"},
    {"F11ThenAltEnter", "F11", "alt+Return"},
};

void PrintTo(const SwitchKeys& k, std::ostream* os) { *os << k.name; }

class Switching : public ::testing::TestWithParam<SwitchKeys> {};

// The help stays up until a key reaches the game: Enter or F11 would close it.
TEST_P(Switching, OnTheHelpPictureLeavesTheHelpStanding) {
  const SwitchKeys& keys = GetParam();
  const GameRun run = runOnDesktop(kFullHd, {}, [&](const std::string& display, const std::string& window) {
    showHelp(display, window);
    switchAndBack(display, window, keys.toFull, keys.toWindow);
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// Paused, the cow stands where it was until a key reaches the game.
TEST_P(Switching, InPlayLeavesTheCowWhereItWas) {
  const SwitchKeys& keys = GetParam();
  const GameRun run = runOnDesktop(kFullHd, {}, [&](const std::string& display, const std::string& window) {
    typeKeys(display, window, {"space"});
    sleepFor(kSkippedOpeningSeconds);
    typeKeys(display, window, {"F2"});
    sleepFor(3.0);
    typeKeys(display, window, {"space", "Right"});
    sleepFor(1.0);
    typeKeys(display, window, {"Pause"});
    sleepFor(1.0);
    switchAndBack(display, window, keys.toFull, keys.toWindow);
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
}

// The brightness of a box of a capture: the sum of every channel.
double brightness(const Capture& c, int x, int y, int w, int h) {
  double sum = 0;
  for (int py = y; py < y + h; py++)
    for (int px = x; px < x + w; px++) {
      const std::uint32_t rgb = c.at(px, py);
      sum += (rgb >> 16) + ((rgb >> 8) & 0xff) + (rgb & 0xff);
    }
  return sum;
}

// Mid-fade, every quarter of the window is as much darker as the whole: the
// quarters beyond the first 640 x 480 fade with it.
constexpr double kMidFadeLow = 0.15, kMidFadeHigh = 0.85, kQuarterTolerance = 0.08;
constexpr double kFadedOut = 0.02;

TEST(Fade, AtTwoTimesDimsTheWholeWindowAlike) {
  Capture before;
  std::vector<Capture> during;
  const GameRun run = runOnDesktop(kFullHd, {}, [&](const std::string& display, const std::string& window) {
    typeKeys(display, window, {"space"});
    sleepFor(kSkippedOpeningSeconds);
    typeKeys(display, window, {"Escape"});
    sleepFor(1.0);
    before = captureSteady(display, window);
    typeKeys(display, window, {"y"});
    // Until the picture has gone dark: the credits come after it, a picture
    // of their own that is no dimmed copy of this one.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < end) {
      during.push_back(captureWindow(display, window));
      const Capture& last = during.back();
      if (last.w == before.w && last.h == before.h &&
          brightness(last, 0, 0, last.w, last.h) < kFadedOut * brightness(before, 0, 0, last.w, last.h))
        break;
    }
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  ASSERT_EQ(before.w, kScreenW * kFullHdScale);
  const int qw = before.w / 2, qh = before.h / 2;
  int midFade = 0;
  for (const Capture& c : during) {
    if (c.w != before.w || c.h != before.h) continue;
    const double whole = brightness(c, 0, 0, c.w, c.h) / brightness(before, 0, 0, c.w, c.h);
    if (whole < kMidFadeLow || whole > kMidFadeHigh) continue;
    midFade++;
    for (int q = 0; q < 4; q++) {
      const int x = (q % 2) * qw, y = (q / 2) * qh;
      const double part = brightness(c, x, y, qw, qh) / brightness(before, x, y, qw, qh);
      EXPECT_NEAR(part, whole, kQuarterTolerance) << "quarter " << q;
    }
  }
  EXPECT_GT(midFade, 0) << "no picture of the fade was caught between bright and dark";
}

INSTANTIATE_TEST_SUITE_P(Keys, Switching, ::testing::ValuesIn(kSwitchKeys),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
