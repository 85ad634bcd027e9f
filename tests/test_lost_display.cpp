// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The display going away under the real game, in every phase: the X server
// ends, the game's connection is killed, or its window is destroyed from
// outside. Each time the game ends by itself at once, with one line on the
// console and status 1.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/real_run/timed_run.h"

namespace {

// How soon after the loss the game must have ended.
constexpr double kEndWithinSeconds = 2;
constexpr const char* kLostLine = "herdTrek: lost the connection to the display\n";

enum class Loss { ServerEnds, ConnectionKilled, WindowDestroyed };

// Each phase ends with the loss: its step without a key.
struct Phase {
  const char* name;
  std::vector<TimedStep> steps;
};

const Phase kPhases[] = {
    {"Opening", {{1.0, nullptr}}},
    {"TitleScreen", {{0, kUntilTheTitle}, {1.0, nullptr}}},
    {"Play", {{0, kUntilTheTitle}, {0.5, "F2"}, {3.0, "space"}, {1.0, nullptr}}},
    {"QuitFade", {{0, kUntilTheTitle}, {0.5, "Escape"}, {0.5, "y"}, {0.3, nullptr}}},
    {"CreditsSlide", {{0, kUntilTheTitle}, {0.5, "Escape"}, {0.5, "y"}, {2.5, nullptr}}},
    {"CreditsLastWait", {{0, kUntilTheTitle}, {0.5, "Escape"}, {0.5, "y"}, {7.0, nullptr}}},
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
  const TimedRun timed =
      runTimed(c.phase.steps, [&](PrivateDisplay& display, pid_t, const std::string& window) {
        lose(c.loss, display, window);
        return true;
      });
  ASSERT_TRUE(timed.displayOk);
  const GameRun& run = timed.run;
  EXPECT_TRUE(timed.reachedTitle);
  ASSERT_TRUE(timed.eventDone) << "the display was never taken away; the run said: " << run.out;
  ASSERT_FALSE(run.timedOut) << "still running after the loss";
  EXPECT_LT(timed.endedAfterEvent, kEndWithinSeconds);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(run.out, kLostLine);
  EXPECT_NE(run.err.find(kLostLine), std::string::npos) << "an error belongs on stderr: " << run.err;
}

INSTANTIATE_TEST_SUITE_P(EveryPhase, LostDisplay, ::testing::ValuesIn(allCases()), [](const auto& info) {
  return std::string(info.param.phase.name) + lossName(info.param.loss);
});

}  // namespace
