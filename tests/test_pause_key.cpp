// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The Pause key as the player presses it: through the X server, SDL and the
// game's keyboard driver, into the real game. Every press counts, in
// play (pause, go on, pause again) and on the title screen (closing the help).
#include <gtest/gtest.h>

#include <string>

#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/real_run/window_capture.h"

namespace {

constexpr int kPresses = 6;
constexpr double kRunSeconds = 90;
// Room 1 zooms in and drops the cow before its mission text waits.
constexpr double kZoomAndFallSeconds = 1.5;

// Two pictures a moment apart: equal while the game stands still.
bool standsStill(const std::string& display, const std::string& window) {
  const Capture before = captureWindow(display, window);
  sleepFor(0.3);
  const Capture after = captureWindow(display, window);
  EXPECT_FALSE(before.rgb.empty());
  return !before.rgb.empty() && before == after;
}

// Until the game waits for a key with its picture standing (a mission text).
bool comesToAStand(const std::string& display, const std::string& window) {
  constexpr int kLooks = 30;
  for (int look = 0; look < kLooks; look++)
    if (standsStill(display, window)) return true;
  return false;
}

// From the title into room 1 with the cow walking: F2, the zoom and the fall,
// then space for the mission text.
void walkInRoomOne(const std::string& d, const std::string& window) {
  ASSERT_TRUE(reachesTheTitle(d, window));
  typeKeys(d, window, {"F2"});
  sleepFor(kZoomAndFallSeconds);
  ASSERT_TRUE(comesToAStand(d, window)) << "room 1's mission text never waited";
  typeKeys(d, window, {"space"});  // the cow walks
  sleepFor(0.5);
  ASSERT_FALSE(standsStill(d, window)) << "the cow walks before any Pause";
}

struct Script {
  PrivateDisplay display;
  std::string window;
  bool done = false;
};

// Runs the game and calls `script` once its window is there; afterwards leads
// the run out with Esc and y, as a player quits, and expects a clean end.
template <typename Body>
void playWith(Script& s, Body script) {
  ASSERT_TRUE(s.display.ok());
  GameLaunch launch = launchOn(s.display, {"patches.dat"});
  launch.timeoutSeconds = kRunSeconds;
  launch.drive = [&](pid_t) {
    if (s.window.empty()) s.window = findGameWindow(s.display.name());
    if (s.window.empty()) return;
    if (!s.done) {
      script();
      s.done = true;
    }
    typeQuitKeys(s.display.name(), s.window);
  };
  const GameRun run = runGame(launch);
  EXPECT_TRUE(s.done);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
}

TEST(PauseKey, EveryPressInPlayPausesOrGoesOn) {
  Script s;
  playWith(s, [&] {
    const std::string& d = s.display.name();
    ASSERT_NO_FATAL_FAILURE(walkInRoomOne(d, s.window));
    for (int press = 1; press <= kPresses; press++) {
      typeKeys(d, s.window, {"Pause"});
      sleepFor(0.4);
      const bool paused = press % 2 == 1;
      EXPECT_EQ(standsStill(d, s.window), paused) << "after Pause number " << press;
    }
  });
}

// The desktop repeats a key held down; Pause is a switch, one press however
// long it is held, or a held Pause would toggle the game on and off at the
// desktop's rate. Held here under a quick repeat and watched all along: the
// game must stand still from the press to the release.
TEST(PauseKey, AHeldPauseIsOnePress) {
  constexpr double kHeldSeconds = 2;
  constexpr double kLookEvery = 0.15;
  Script s;
  playWith(s, [&] {
    const std::string& d = s.display.name();
    ASSERT_NO_FATAL_FAILURE(walkInRoomOne(d, s.window));
    ASSERT_EQ(runCommand("DISPLAY=" + d + " xset r rate 200 10"), 0);
    runCommand("DISPLAY=" + d + " xdotool windowfocus --sync " + s.window + " keydown Pause >/dev/null 2>&1");
    sleepFor(0.1);
    const Capture paused = captureWindow(d, s.window);
    int changes = 0;
    for (double held = 0; held < kHeldSeconds; held += kLookEvery) {
      sleepFor(kLookEvery);
      if (captureWindow(d, s.window) != paused) changes++;
    }
    runCommand("DISPLAY=" + d + " xdotool keyup Pause >/dev/null 2>&1");
    EXPECT_EQ(changes, 0) << "the held Pause let the game go on and pause again";
    EXPECT_TRUE(standsStill(d, s.window)) << "a held Pause left the game going";
    typeKeys(d, s.window, {"Pause"});
    sleepFor(0.4);
    EXPECT_FALSE(standsStill(d, s.window)) << "the next Pause did not go on";
  });
}

TEST(PauseKey, EveryPressOnTheTitleClosesTheHelpPicture) {
  Script s;
  playWith(s, [&] {
    const std::string& d = s.display.name();
    ASSERT_TRUE(reachesTheTitle(d, s.window));
    for (int press = 1; press <= kPresses; press++) {
      const Capture story = captureWindow(d, s.window);
      typeKeys(d, s.window, {"F1"});
      sleepFor(0.4);
      const Capture help = captureWindow(d, s.window);
      ASSERT_TRUE(help != story) << "F1 number " << press << " showed no help";
      ASSERT_TRUE(standsStill(d, s.window)) << "the help picture waits for a key";
      typeKeys(d, s.window, {"Pause"});
      sleepFor(0.4);
      EXPECT_TRUE(captureWindow(d, s.window) != help) << "the help is still shown after Pause number " << press;
    }
  });
}

}  // namespace
