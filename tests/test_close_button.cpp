// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The window's close button ends the run at once and cleanly from any phase:
// the library shut down, the farewell printed, exit status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "globals.h"
#include "support/real_run/game_process.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Phase {
  const char* name;
  // Keys typed once the window is there, each after its pause in seconds,
  // then the close request after `closeAfter` more seconds.
  std::vector<std::pair<double, std::string>> keys;
  double closeAfter;
  std::vector<std::string> args = {};
};

// A close is the close button in fullscreen too, and after a switch there and back.
const Phase kPhases[] = {
    {"Opening", {}, 1.0},
    {"TitleScreen", {{0.5, "space"}}, 5.0},
    {"Game", {{0.5, "space"}, {5.0, "F2"}}, 3.0},
    {"Credits", {{0.5, "space"}, {5.0, "Escape"}, {0.5, "y"}}, 2.0},
    {"FullscreenTitleScreen", {{0.5, "space"}}, 5.0, {"--fullscreen"}},
    {"FullscreenGame", {{0.5, "space"}, {5.0, "F2"}}, 3.0, {"--fullscreen"}},
    {"AfterAnF11RoundTrip", {{0.5, "space"}, {5.0, "F11"}, {1.0, "F11"}}, 1.0},
};

class CloseButton : public ::testing::TestWithParam<Phase> {};

TEST_P(CloseButton, EndsTheRunCleanly) {
  const Phase& phase = GetParam();
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.args = phase.args;
  launch.timeoutSeconds = 40;
  launch.pollSeconds = 0.05;

  std::size_t next = 0;
  bool closed = false;
  Clock::time_point due{};
  launch.drive = [&](pid_t) {
    if (closed) return;
    const std::string window = findGameWindow(display.name());
    if (window.empty()) return;
    if (due == Clock::time_point{})
      due = Clock::now() + std::chrono::milliseconds(int(1000 * (phase.keys.empty()
                                                                     ? phase.closeAfter
                                                                     : phase.keys[0].first)));
    if (Clock::now() < due) return;
    if (next < phase.keys.size()) {
      typeKeys(display.name(), window, {phase.keys[next].second});
      next++;
      const double pause = next < phase.keys.size() ? phase.keys[next].first : phase.closeAfter;
      due = Clock::now() + std::chrono::milliseconds(int(1000 * pause));
      return;
    }
    closed = requestWindowClose(display.name(), window);
  };
  const GameRun run = runGame(launch);
  ASSERT_TRUE(closed) << "the window never took the close request";
  ASSERT_FALSE(run.timedOut) << "still running after its window was closed";
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 0) << run.out;
  const std::string farewell = kFarewell;
  ASSERT_GE(run.out.size(), farewell.size());
  EXPECT_EQ(run.out.substr(run.out.size() - farewell.size()), farewell);
}

INSTANTIATE_TEST_SUITE_P(Phases, CloseButton, ::testing::ValuesIn(kPhases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
