// SPDX-License-Identifier: GPL-3.0-or-later
// Asked to stop from outside (SIGTERM, SIGINT, SIGHUP) in any phase, the real
// game shuts the library down and ends by that signal within a moment. The
// library's own handler, which did the shutting down inside the signal,
// could hang the game for good when the signal came during a present; it
// says so on stderr, and must never be the one that answers.
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <string>
#include <vector>

#include "support/game_process.h"
#include "support/harness.h"
#include "support/window_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRunSeconds = 60;
constexpr double kEndWithinSeconds = 2;
constexpr const char* kLibraryHandlerLine = "Shutting down Allegro";

struct Moment {
  const char* name;
  double afterWindow;       // seconds after the window shows
  bool fromTheTitle;        // counted from the title screen instead
  const char* key;          // typed at the title first, or nullptr
};

// The opening at several points of its zooms and flights, the title screen,
// a room in play, and the quit fade: everywhere the game presents often.
constexpr Moment kMoments[] = {
    {"OpeningEarly", 0.3, false, nullptr},
    {"OpeningZoom", 1.1, false, nullptr},
    {"OpeningLate", 2.3, false, nullptr},
    {"TitleScreen", 0.8, true, nullptr},
    {"Play", 3.0, true, "F2"},
    {"QuitFade", 0.2, true, "Escape"},
};

struct StopCase {
  Moment moment;
  int signal;
  const char* signalName;
};

std::vector<StopCase> allCases() {
  std::vector<StopCase> cases;
  for (const Moment& m : kMoments) {
    cases.push_back({m, SIGTERM, "Term"});
    cases.push_back({m, SIGINT, "Int"});
    cases.push_back({m, SIGHUP, "Hup"});
  }
  return cases;
}

void PrintTo(const StopCase& c, std::ostream* os) { *os << c.moment.name << " " << c.signalName; }

class StopSignal : public ::testing::TestWithParam<StopCase> {};

TEST_P(StopSignal, EndsTheGameByThatSignalAtOnce) {
  const StopCase& c = GetParam();
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display, {"patches.dat"});
  launch.timeoutSeconds = kRunSeconds;
  launch.pollSeconds = 0.05;

  std::string window;
  Clock::time_point due{}, sentAt{};
  bool reachedTitle = true;
  launch.drive = [&](pid_t pid) {
    if (sentAt != Clock::time_point{}) return;
    if (window.empty()) window = findGameWindow(display.name());
    if (window.empty()) return;
    if (due == Clock::time_point{}) {
      if (c.moment.fromTheTitle) {
        reachedTitle = reachesTheTitle(display.name(), window);
        if (c.moment.key) typeKeys(display.name(), window, {c.moment.key});
        if (c.moment.key && std::string(c.moment.key) == "Escape")
          typeKeys(display.name(), window, {"y"});
      }
      due = Clock::now() + std::chrono::milliseconds(int(1000 * c.moment.afterWindow));
    }
    if (Clock::now() < due) return;
    sentAt = Clock::now();
    kill(pid, c.signal);
  };
  const GameRun run = runGame(launch);
  const Clock::time_point ended = Clock::now();
  EXPECT_TRUE(reachedTitle);
  ASSERT_NE(sentAt, Clock::time_point{}) << "the signal was never sent; the run said: " << run.out;
  ASSERT_FALSE(run.timedOut) << "still running after the signal";
  EXPECT_LT(std::chrono::duration<double>(ended - sentAt).count(), kEndWithinSeconds);
  EXPECT_EQ(run.signal, c.signal);
  EXPECT_EQ(run.err.find(kLibraryHandlerLine), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, StopSignal, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                           return std::string(info.param.moment.name) + info.param.signalName;
                         });

}  // namespace
