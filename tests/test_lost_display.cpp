// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The display going away under the real game, in every phase: the X server
// ends, the game's connection is killed, or its window is destroyed from
// outside. Each time the game ends by itself at once, with one line on the
// console and status 1.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <thread>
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

// The server killed at any moment of the start: before the game reaches it,
// while SDL opens its connection, while the window is made and first drawn.
// Each run ends by itself with exit 1 and one line of ours: the lost line,
// or, where the server was gone before the game ever reached it, that the
// display could not be opened. Never a signal, a hang or Xlib's own text.
constexpr int kKillSlices = 10, kKillsPerSlice = 10;
constexpr int kLatestKillMs = 300;
constexpr double kRunBoundSeconds = 30;  // a run that hangs is killed by the test after this
constexpr const char* kNeverReachedLine = "herdTrek: cannot start the game library: cannot open the X display ";

// A killed server's number is free at once, and the game, trying again to
// reach a server that refused it, would meet another test's new server
// there: these servers take numbers far above the lowest free ones that the
// others are given, one of this program's own a run.
constexpr int kFirstOwnNumber = 20000, kNumbersPerProgram = 1000, kProgramsApart = 40;
constexpr int kNumberTries = 50;

std::unique_ptr<PrivateDisplay> serverOfItsOwnNumber(int run) {
  const int first = kFirstOwnNumber + static_cast<int>(getpid() % kProgramsApart) * kNumbersPerProgram;
  for (int i = 0; i < kNumberTries; i++) {
    const int number = first + (run * kNumberTries + i) % kNumbersPerProgram;
    auto display = std::make_unique<PrivateDisplay>(1024, 768, std::vector<std::string>{":" + std::to_string(number)});
    if (display->ok()) return display;
  }
  return nullptr;
}

class ServerKilledDuringStart : public ::testing::TestWithParam<int> {};

TEST_P(ServerKilledDuringStart, EndsWithStatus1AndOurLineAtEveryMoment) {
  std::mt19937 random(static_cast<unsigned>(GetParam()) * 7919u + 1u);
  std::uniform_int_distribution<int> moment(0, kLatestKillMs);
  const std::string folder = makeGameFolder();
  for (int i = 0; i < kKillsPerSlice; i++) {
    const int afterMs = moment(random);
    const std::unique_ptr<PrivateDisplay> server = serverOfItsOwnNumber(GetParam() * kKillsPerSlice + i);
    ASSERT_TRUE(server);
    PrivateDisplay& display = *server;
    GameLaunch launch;
    launch.folder = folder;
    launch.display = display.name();
    launch.timeoutSeconds = kRunBoundSeconds;
    launch.args = {"--nosound"};  // no line about the sound device beside ours
    std::thread killer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(afterMs));
      display.kill();
    });
    const GameRun run = runGame(launch);
    killer.join();
    const std::string which = "killed " + std::to_string(afterMs) + " ms after launch; stderr: " + run.err;
    ASSERT_FALSE(run.timedOut) << which;
    EXPECT_EQ(run.signal, 0) << which;
    EXPECT_EQ(run.exitStatus, 1) << which;
    const bool lost = run.err == kLostLine;
    const bool neverReached = run.err.rfind(kNeverReachedLine, 0) == 0 &&
                              run.err.find('\n') == run.err.size() - 1;
    EXPECT_TRUE(lost || neverReached) << which;
  }
}

INSTANTIATE_TEST_SUITE_P(RandomMoments, ServerKilledDuringStart, ::testing::Range(0, kKillSlices));

}  // namespace
