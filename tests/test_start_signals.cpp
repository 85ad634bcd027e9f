// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A stop asked for while the real game is still starting (SIGTERM from a
// session ending, SIGINT from Ctrl+C) ends it by that signal, whatever it was
// doing at that moment: loading, opening its display, making its window. No
// core, no word from the library's own handler, and no longer than the
// start-up itself takes: the game answers once its start-up can stop.
#include <gtest/gtest.h>

#include <signal.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "support/real_run/game_process.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kLibraryHandlerLine = "Shutting down Allegro";
// The moments after launch, in milliseconds: before the program runs at all,
// in its loader, while the library and the display come up, while the files
// load and the window opens.
constexpr int kMomentsMs[] = {0, 5, 10, 20, 40, 80, 160, 250};
constexpr int kRunsAtEachMoment = 3;
// A stop comes no later than the end of start-up: the run is over within the
// moment of the signal and this many whole start-ups, as measured here (the
// signalled runs are many, and the machine's load may change between them).
constexpr double kStartUpsAllowed = 4.0;
constexpr int kReferenceRuns = 3;
constexpr double kReferenceTimeoutSeconds = 60;
constexpr double kSignalRunTimeoutSeconds = 60;
constexpr double kWindowPollSeconds = 0.01;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct Shared {
  PrivateDisplay display;
  std::string folder = makeGameFolder({"patches.dat"});
  double startUpSeconds = -1;  // launch to the window, the longest of the reference runs
};

std::unique_ptr<Shared> shared;

GameLaunch launch() {
  GameLaunch l;
  l.folder = shared->folder;
  l.display = shared->display.name();
  l.timeoutSeconds = kSignalRunTimeoutSeconds;
  return l;
}

// How long a whole start-up takes on this machine now: launch until the
// window is there, then ended by a stop as the player would.
double measureStartUp() {
  double longest = -1;
  for (int i = 0; i < kReferenceRuns; ++i) {
    GameLaunch l = launch();
    l.timeoutSeconds = kReferenceTimeoutSeconds;
    l.pollSeconds = kWindowPollSeconds;
    bool sent = false;
    double seen = -1;
    const Clock::time_point start = Clock::now();
    l.drive = [&](pid_t pid) {
      if (sent || findGameWindowOf(shared->display.name(), pid).empty()) return;
      seen = secondsSince(start);
      sent = kill(pid, SIGTERM) == 0;
    };
    const GameRun run = runGame(l);
    if (!sent) return -1;
    longest = std::max(longest, seen);
    (void)run;
  }
  return longest;
}

class StartSignal : public ::testing::TestWithParam<int> {
 protected:
  static void SetUpTestSuite() {
    shared = std::make_unique<Shared>();
    if (shared->display.ok()) shared->startUpSeconds = measureStartUp();
  }
  static void TearDownTestSuite() { shared.reset(); }
};

struct SignalRun {
  GameRun run;
  bool sent = false;
  double endedAfterLaunch = -1;
};

SignalRun stopAfter(int signal, int ms) {
  SignalRun result;
  GameLaunch l = launch();
  const Clock::time_point start = Clock::now();
  l.drive = [&](pid_t pid) {
    if (result.sent) return;
    std::this_thread::sleep_until(start + std::chrono::milliseconds(ms));
    result.sent = kill(pid, signal) == 0;
  };
  result.run = runGame(l);
  result.endedAfterLaunch = secondsSince(start);
  return result;
}

TEST_P(StartSignal, EndsByThatSignalWithNoCoreOnceStartUpCanStop) {
  ASSERT_TRUE(shared->display.ok());
  ASSERT_GT(shared->startUpSeconds, 0) << "the reference start-up never showed its window";
  const int ms = GetParam();
  for (const int signal : {SIGTERM, SIGINT}) {
    for (int i = 0; i < kRunsAtEachMoment; ++i) {
      SCOPED_TRACE("signal " + std::to_string(signal) + ", run " + std::to_string(i));
      const SignalRun r = stopAfter(signal, ms);
      ASSERT_TRUE(r.sent);
      ASSERT_FALSE(r.run.timedOut) << "still running after the signal";
      EXPECT_EQ(r.run.signal, signal) << "status " << r.run.exitStatus << "; " << r.run.err;
      EXPECT_FALSE(r.run.coreDumped);
      EXPECT_EQ(r.run.err.find(kLibraryHandlerLine), std::string::npos) << r.run.err;
      EXPECT_EQ(r.run.out.find(kLibraryHandlerLine), std::string::npos) << r.run.out;
      EXPECT_LT(r.endedAfterLaunch, ms / 1000.0 + kStartUpsAllowed * shared->startUpSeconds)
          << "a whole start-up takes " << shared->startUpSeconds << " s here";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(FirstMoments, StartSignal, ::testing::ValuesIn(kMomentsMs),
                         [](const auto& info) { return std::to_string(info.param) + "ms"; });

}  // namespace
