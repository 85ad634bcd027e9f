// SPDX-License-Identifier: GPL-3.0-or-later
// The display going away under the real game, in every phase: the X server
// ends, the game's connection is killed, or its window is destroyed from
// outside. Each time the game ends by itself at once, with one line on the
// console and status 1.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "support/game_process.h"
#include "support/harness.h"
#include "support/window_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kRunSeconds = 60;
// How soon after the loss the game must have ended.
constexpr double kEndWithinSeconds = 2;
constexpr const char* kLostLine = "herdTrek: lost the connection to the display\n";

enum class Loss { ServerEnds, ConnectionKilled, WindowDestroyed };

struct Step {
  double after;     // seconds after the step before (the first: after the window shows)
  const char* key;  // an xdotool key name; kTitle: until the title screen shows; nullptr: the loss
};

constexpr const char* kTitle = "";

struct Phase {
  const char* name;
  std::vector<Step> steps;
};

const Phase kPhases[] = {
    {"Opening", {{1.0, nullptr}}},
    {"TitleScreen", {{0, kTitle}, {1.0, nullptr}}},
    {"Play", {{0, kTitle}, {0.5, "F2"}, {3.0, "space"}, {1.0, nullptr}}},
    {"QuitFade", {{0, kTitle}, {0.5, "Escape"}, {0.5, "y"}, {0.3, nullptr}}},
    {"CreditsSlide", {{0, kTitle}, {0.5, "Escape"}, {0.5, "y"}, {2.5, nullptr}}},
    {"CreditsLastWait", {{0, kTitle}, {0.5, "Escape"}, {0.5, "y"}, {7.0, nullptr}}},
};

struct LossCase {
  Phase phase;
  Loss loss;
};

const char* lossName(Loss loss) {
  switch (loss) {
    case Loss::ServerEnds: return "ServerEnds";
    case Loss::ConnectionKilled: return "ConnectionKilled";
    case Loss::WindowDestroyed: return "WindowDestroyed";
  }
  return "?";
}

std::vector<LossCase> allCases() {
  std::vector<LossCase> cases;
  for (const Phase& phase : kPhases)
    for (Loss loss : {Loss::ServerEnds, Loss::ConnectionKilled, Loss::WindowDestroyed})
      cases.push_back({phase, loss});
  return cases;
}

void PrintTo(const LossCase& c, std::ostream* os) { *os << c.phase.name << " " << lossName(c.loss); }

void lose(Loss loss, PrivateDisplay& display, const std::string& window) {
  switch (loss) {
    case Loss::ServerEnds:
      display.kill();
      return;
    case Loss::ConnectionKilled:
      runCommand("DISPLAY=" + display.name() + " xdotool windowkill " + window + " >/dev/null 2>&1");
      return;
    case Loss::WindowDestroyed:
      runCommand("DISPLAY=" + display.name() + " xdotool windowclose " + window + " >/dev/null 2>&1");
      return;
  }
}

class LostDisplay : public ::testing::TestWithParam<LossCase> {};

TEST_P(LostDisplay, EndsTheGameAtOnceWithOneLineAndStatus1) {
  const LossCase& c = GetParam();
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display, {"patches.dat"});
  launch.timeoutSeconds = kRunSeconds;
  launch.pollSeconds = 0.05;

  std::string window;
  std::size_t next = 0;
  Clock::time_point due{}, lostAt{};
  bool reachedTitle = true;
  launch.drive = [&](pid_t) {
    if (next >= c.phase.steps.size()) return;
    if (window.empty()) window = findGameWindow(display.name());
    if (window.empty()) return;
    if (due == Clock::time_point{})
      due = Clock::now() + std::chrono::milliseconds(int(1000 * c.phase.steps[0].after));
    if (Clock::now() < due) return;
    const Step& step = c.phase.steps[next++];
    if (step.key == kTitle) {
      reachedTitle = reachesTheTitle(display.name(), window);
    } else if (step.key) {
      typeKeys(display.name(), window, {step.key});
    } else {
      lostAt = Clock::now();
      lose(c.loss, display, window);
    }
    if (next < c.phase.steps.size())
      due = Clock::now() + std::chrono::milliseconds(int(1000 * c.phase.steps[next].after));
  };
  const GameRun run = runGame(launch);
  const Clock::time_point ended = Clock::now();
  EXPECT_TRUE(reachedTitle);
  ASSERT_NE(lostAt, Clock::time_point{}) << "the display was never taken away; the run said: " << run.out;
  ASSERT_FALSE(run.timedOut) << "still running after the loss";
  const std::chrono::duration<double> took = ended - lostAt;
  EXPECT_LT(took.count(), kEndWithinSeconds);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kLostLine);
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, LostDisplay, ::testing::ValuesIn(allCases()), [](const auto& info) {
  return std::string(info.param.phase.name) + lossName(info.param.loss);
});

}  // namespace
