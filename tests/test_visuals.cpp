// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The X servers a desktop may have, through the real binary: screens of 30,
// 24, 16 and 15 bits show the same colours, a server without RENDER shows
// the picture scaled by the game itself, an 8-bit screen is refused in one
// line, a tiny screen holds the whole window and a huge window plays on.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/real_run/desktop_game.h"
#include "support/real_run/game_process.h"
#include "support/real_run/window_capture.h"

namespace {

constexpr Desktop kSmall{640, 480};

// The help picture on the title screen stands still until a key.
Capture helpPicture(DesktopSession& game) {
  EXPECT_TRUE(game.reachTitle());
  game.type({"F1"});
  Capture shown;
  EXPECT_TRUE(game.waitUntil([&] {
    if (!game.standsStill()) return false;
    shown = game.capture();
    return shown.ok();
  }));
  return shown;
}

Capture helpOn(DesktopLaunch launch) {
  launch.args.push_back("--nosound");
  Capture shown;
  runOnDesktop(launch, [&](DesktopSession& game) { shown = helpPicture(game); });
  return shown;
}

// At 1 x on a screen of 24 bits: the colours every other screen must show.
const Capture& helpAtDepth24() {
  static const Capture reference = [] {
    DesktopLaunch launch;
    launch.desktop = kSmall;
    return helpOn(launch);
  }();
  return reference;
}

int channelOf(std::uint32_t rgb, int which) { return static_cast<int>(rgb >> (16 - 8 * which) & 0xff); }

// How far apart two captures' channels lie at most.
int widestDifference(const Capture& a, const Capture& b) {
  int widest = 0;
  for (int y = 0; y < a.h; y++)
    for (int x = 0; x < a.w; x++)
      for (int c = 0; c < 3; c++)
        widest = std::max(widest, std::abs(channelOf(a.at(x, y), c) - channelOf(b.at(x, y), c)));
  return widest;
}

struct DepthCase {
  const char* name;
  int depth;
  int step;  // one step of the screen's narrowest channel, in 8-bit terms, rounded up
};

const DepthCase kDepths[] = {
    {"ThirtyBits", 30, 1},
    {"SixteenBits", 16, 9},
    {"FifteenBits", 15, 9},
};

class Depths : public ::testing::TestWithParam<DepthCase> {};

TEST_P(Depths, ShowTheHelpPictureInTheColoursOf24Bits) {
  const Capture& reference = helpAtDepth24();
  ASSERT_TRUE(reference.ok());
  DesktopLaunch launch;
  launch.desktop = kSmall;
  launch.depth = GetParam().depth;
  const Capture shown = helpOn(launch);
  ASSERT_EQ(shown.w, reference.w);
  ASSERT_EQ(shown.h, reference.h);
  EXPECT_LE(widestDifference(shown, reference), GetParam().step);
}

INSTANTIATE_TEST_SUITE_P(Screens, Depths, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Depths, EightBitScreenIsRefusedInOneLineSayingWhatTheGameNeeds) {
  PrivateDisplay display(kSmall.w, kSmall.h, {}, 8);
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.args = {"--nosound"};
  launch.timeoutSeconds = 30;
  const GameRun run = runGame(launch);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.err,
            "herdTrek: cannot set the 640 x 480 graphics mode: the display gives windows 8-bit colour of a "
            "palette; herdTrek needs true colour of 15 bits or more (depth 15, 16, 24 or 30)\n");
}

// Without RENDER the game scales the picture itself, nearest.
DesktopLaunch withoutRender(Desktop desktop, const std::vector<std::string>& args = {}) {
  DesktopLaunch launch;
  launch.desktop = desktop;
  launch.serverOptions = {"-extension", "RENDER"};
  launch.args = args;
  return launch;
}

TEST(WithoutRender, TwoTimesShowsEveryPixelAsASquare) {
  const Capture& reference = helpAtDepth24();
  ASSERT_TRUE(reference.ok());
  const Capture shown = helpOn(withoutRender({1920, 1080}));
  ASSERT_EQ(shown.w, 2 * kScreenW);
  EXPECT_TRUE(showsScaled(shown, reference, 2, 0, 0));
}

// Window pixels of a filled window that do not show the reference's pixel
// nearest to them; -1 for a capture of no size.
int wrongInFill(const Capture& shown, const Capture& reference) {
  if (!shown.ok()) return -1;
  // As big as the window holds at 4:3, centred.
  const int h = std::min(shown.h, shown.w * 3 / 4), w = h * 4 / 3;
  const int left = (shown.w - w) / 2, top = (shown.h - h) / 2;
  int wrong = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const int px = static_cast<int>((2L * x + 1) * kScreenW / (2L * w));
      const int py = static_cast<int>((2L * y + 1) * kScreenH / (2L * h));
      wrong += shown.at(left + x, top + y) != reference.at(px, py);
    }
  return wrong;
}

TEST(WithoutRender, FillShowsTheNearestPictureColumnAndRowInEveryPixel) {
  const Capture& reference = helpAtDepth24();
  ASSERT_TRUE(reference.ok());
  const DesktopLaunch launch = withoutRender({1366, 768}, {"--nosound", "--scale", "fill"});
  int wrong = -1;
  Capture shown;
  runOnDesktop(launch, [&](DesktopSession& game) {
    // The title's helpers read whole squares; a filled window is found
    // showing the help picture by that picture itself.
    game.waitUntil([&] {
      game.type({"space", "F1"});
      sleepFor(0.5);
      shown = game.capture();
      wrong = wrongInFill(shown, reference);
      return wrong == 0;
    });
  });
  EXPECT_GT(shown.w, kScreenW);
  EXPECT_EQ(wrong, 0) << "window pixels not the nearest picture pixel's colour, in " << shown.w << " x "
                      << shown.h;
}

TEST(ScreenSizes, TinyScreenHoldsTheWholeWindowStatusBarIncluded) {
  for (const Desktop tiny : {Desktop{320, 200}, Desktop{160, 120}}) {
    DesktopLaunch launch;
    launch.desktop = tiny;
    launch.args = {"--nosound"};
    WindowSize at;
    runOnDesktop(launch, [&](DesktopSession& game) {
      sleepFor(1.0);  // shown, and settled at the size the game gave it
      at = windowSize(game.display(), game.window());
    });
    const std::string seen = std::to_string(at.w) + " x " + std::to_string(at.h) + " at " +
                             std::to_string(at.x) + ", " + std::to_string(at.y) + " on " +
                             std::to_string(tiny.w) + " x " + std::to_string(tiny.h);
    EXPECT_GE(at.x, 0) << seen;
    EXPECT_GE(at.y, 0) << seen;
    EXPECT_GT(at.w, 0) << seen;
    EXPECT_LE(at.x + at.w, tiny.w) << seen;
    EXPECT_LE(at.y + at.h, tiny.h) << seen;
  }
}

// The X server's largest window: the scaled picture's resources stay
// bounded, no error comes, and the game goes on to its farewell.
TEST(ScreenSizes, FillInTheLargestWindowPlaysOn) {
  constexpr int kLargest = 32767;
  DesktopLaunch launch;
  launch.desktop = {1024, 768};
  launch.args = {"--nosound", "--scale", "fill"};
  bool sawTitle = false;
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    // Filled, the picture stands between bars above and below: the window
    // is moved up to show the picture's top left corner on the screen.
    constexpr int kBarAbove = (kLargest - kLargest * 3 / 4) / 2;
    runCommand("DISPLAY=" + game.display() + " xdotool windowsize " + game.window() + " " +
               std::to_string(kLargest) + " " + std::to_string(kLargest) + " windowmove " + game.window() +
               " 0 -" + std::to_string(kBarAbove));
    EXPECT_TRUE(game.waitUntil([&] { return windowSize(game.display(), game.window()).w == kLargest; }));
    sawTitle = game.waitUntil([&] {
      game.type({"space"});
      const Capture screen = game.captureScreen();
      for (int y = 0; y < screen.h; y++)
        for (int x = 0; x < screen.w; x++)
          if (screen.at(x, y) != 0) return true;
      return false;
    });
    // The help picture stands still on the screen (the window itself is
    // too large to read back whole).
    game.type({"F1"});
    EXPECT_TRUE(game.waitUntil([&] {
      const Capture before = game.captureScreen();
      sleepFor(0.3);
      return before.ok() && game.captureScreen() == before;
    }));
    EXPECT_FALSE(game.ended());
  });
  EXPECT_TRUE(sawTitle);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.err, "") << "no X error, no line of trouble";
}

}  // namespace
