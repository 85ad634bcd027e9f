// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Asked to stop from outside (SIGTERM, SIGINT, SIGHUP) in any phase, the real
// game shuts the library down and ends by that signal within a moment. The
// library's own handler, which did the shutting down inside the signal,
// could hang the game for good when the signal came during a present; it
// says so on stderr, and must never be the one that answers.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <sstream>

#include <string>
#include <vector>

#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/real_run/timed_run.h"

namespace {

// The longest a stop can wait is the rest of a fade, under a second; the
// hold of the opening's title, which a stop must break, is three.
constexpr double kEndWithinSeconds = 1.5;
constexpr const char* kLibraryHandlerLine = "Shutting down Allegro";

// Each moment ends with the signal: its step without a key. The opening at
// several points of its zooms and flights and in the long hold of its title,
// the title screen, a room in play, the quit fade (which the library runs)
// and the credits' last wait: wherever the game presents often or sleeps long.
struct Moment {
  const char* name;
  std::vector<TimedStep> steps;
};

const Moment kMoments[] = {
    {"OpeningEarly", {{0.3, nullptr}}},
    {"OpeningZoom", {{1.1, nullptr}}},
    {"OpeningLate", {{2.3, nullptr}}},
    {"TitleHold", {{0.3, "Escape"}, {0.6, nullptr}}},  // a sleep of three seconds
    {"TitleScreen", {{0, kUntilTheTitle}, {0.8, nullptr}}},
    {"Play", {{0, kUntilTheTitle}, {0.5, "F2"}, {3.0, nullptr}}},
    {"QuitFade", {{0, kUntilTheTitle}, {0.5, "Escape"}, {0.5, "y"}, {0.2, nullptr}}},
    {"CreditsLastWait", {{0, kUntilTheTitle}, {0.5, "Escape"}, {0.5, "y"}, {7.0, nullptr}}},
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
  const TimedRun timed = runTimed(c.moment.steps, [&](PrivateDisplay&, pid_t pid, const std::string&) {
    return kill(pid, c.signal) == 0;
  });
  ASSERT_TRUE(timed.displayOk);
  const GameRun& run = timed.run;
  EXPECT_TRUE(timed.reachedTitle);
  ASSERT_TRUE(timed.eventDone) << "the signal was never sent; the run said: " << run.out;
  ASSERT_FALSE(run.timedOut) << "still running after the signal";
  EXPECT_LT(timed.endedAfterEvent, kEndWithinSeconds);
  EXPECT_EQ(run.signal, c.signal);
  EXPECT_EQ(run.err.find(kLibraryHandlerLine), std::string::npos) << run.err;
}

// A thread of the game other than its main one that takes `signal` (the
// library's own threads block every signal), or 0 when it has none.
pid_t anotherThreadTaking(pid_t pid, int signal) {
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    const pid_t tid = std::stoi(task.path().filename().string());
    std::istringstream status(readFile(task.path().string() + "/status"));
    for (std::string line; std::getline(status, line);) {
      if (line.rfind("SigBlk:", 0) != 0) continue;
      const unsigned long long blocked = std::stoull(line.substr(7), nullptr, 16);
      if (tid != pid && !(blocked & (1ULL << (signal - 1)))) return tid;
    }
  }
  return 0;
}

// The kernel hands a signal for the process to any thread that takes it:
// the game's own, asleep in its wait, must hear of it all the same. Where
// every other thread (the library's, SDL's) shuts the stop signals out,
// only the game's own thread can take one, and the run ends as any other.
TEST(StopSignalToAThread, BreaksTheGamesSleepAllTheSame) {
  const std::vector<TimedStep> inTheTitleHold = {{0.3, "Escape"}, {0.6, nullptr}};
  const TimedRun timed = runTimed(inTheTitleHold, [](PrivateDisplay&, pid_t pid, const std::string&) {
    const pid_t thread = anotherThreadTaking(pid, SIGTERM);
    return syscall(SYS_tgkill, pid, thread > 0 ? thread : pid, SIGTERM) == 0;
  });
  ASSERT_TRUE(timed.displayOk);
  ASSERT_TRUE(timed.eventDone) << timed.run.out;
  ASSERT_FALSE(timed.run.timedOut);
  EXPECT_LT(timed.endedAfterEvent, kEndWithinSeconds);
  EXPECT_EQ(timed.run.signal, SIGTERM);
}

// A stop that whoever started the game told it to ignore stays ignored:
// nohup's hang-up, the interrupt a shell shuts out of a job it puts in the
// background. The other stops still end the game.
struct IgnoredCase {
  const char* name;
  std::vector<std::string> launcher;
  int ignored;
};

const IgnoredCase kIgnored[] = {
    {"HangUpUnderNohup", {"nohup"}, SIGHUP},
    {"InterruptOfABackgroundJob", {"env", "--ignore-signal=INT"}, SIGINT},
};

void PrintTo(const IgnoredCase& c, std::ostream* os) { *os << c.name; }

class IgnoredAtStart : public ::testing::TestWithParam<IgnoredCase> {};

TEST_P(IgnoredAtStart, StaysIgnoredAndTermStillEndsTheGame) {
  const IgnoredCase& c = GetParam();
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display, {"patches.dat"});
  launch.launcher = c.launcher;
  launch.pollSeconds = 0.1;
  // Well past the moment a stop is answered: the signal, then this long
  // still running, then the end asked for.
  constexpr double kStillRunningSeconds = 2 * kEndWithinSeconds;
  bool ignoredSent = false, termSent = false;
  std::chrono::steady_clock::time_point sentAt;
  launch.drive = [&](pid_t pid) {
    if (!ignoredSent) {
      if (findGameWindowOf(display.name(), pid, true).empty()) return;
      ignoredSent = kill(pid, c.ignored) == 0;
      sentAt = std::chrono::steady_clock::now();
      return;
    }
    const std::chrono::duration<double> since = std::chrono::steady_clock::now() - sentAt;
    if (!termSent && since.count() >= kStillRunningSeconds) termSent = kill(pid, SIGTERM) == 0;
  };
  const GameRun run = runGame(launch);
  ASSERT_TRUE(ignoredSent) << "the window never showed: " << run.err;
  EXPECT_TRUE(termSent) << "the game ended on the ignored signal; it said: " << run.err;
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, SIGTERM) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Launchers, IgnoredAtStart, ::testing::ValuesIn(kIgnored),
                         [](const auto& info) { return std::string(info.param.name); });

INSTANTIATE_TEST_SUITE_P(EveryPhase, StopSignal, ::testing::ValuesIn(allCases()),
                         [](const auto& info) {
                           return std::string(info.param.moment.name) + info.param.signalName;
                         });

}  // namespace
