// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The library's background thread, ours: asleep for good while nothing is
// registered, once a sound fragment otherwise, a removed function never
// called again, the thread joined at exit, and the sound mixed into a file
// at the pace of real time.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "platform/background.h"
#include "support/in_process/audio_probe.h"
#include "support/in_process/harness.h"

namespace {

using Clock = std::chrono::steady_clock;

// One fragment of the device's buffer, 1024 frames, at the rate the
// library's sound drivers ask for.
constexpr double kFragmentSeconds = 1024.0 / kCaptureRate;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

// The background thread's own wake-ups so far; -1 when it is not running.
long backgroundWakeUps() {
  long total = -1;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* task = tasks ? readdir(tasks) : nullptr) {
    const std::string dir = std::string("/proc/self/task/") + task->d_name;
    std::string name;
    std::getline(std::ifstream(dir + "/comm"), name);
    if (name != "background") continue;
    std::ifstream status(dir + "/status");
    total = 0;
    for (std::string line; std::getline(status, line);)
      if (line.find("ctxt_switches:") != std::string::npos) total += std::stol(line.substr(line.find(':') + 1));
  }
  if (tasks) closedir(tasks);
  return total;
}

std::string threadNames() {
  std::string names;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* task = tasks ? readdir(tasks) : nullptr) {
    if (task->d_name[0] == '.') continue;
    std::string name;
    std::getline(std::ifstream(std::string("/proc/self/task/") + task->d_name + "/comm"), name);
    names += name + " ";
  }
  if (tasks) closedir(tasks);
  return names;
}

int threads() {
  int count = 0;
  DIR* tasks = opendir("/proc/self/task");
  while (dirent* task = tasks ? readdir(tasks) : nullptr) count += task->d_name[0] != '.';
  if (tasks) closedir(tasks);
  return count;
}

bool inCapturedChild() { return std::getenv("HERDTREK_TEST_SOUND") != nullptr; }

std::atomic<int> calls{0};
void countCall(int) { calls++; }

TEST(Background, SleepsForGoodWhileNothingIsRegistered) {
  if (inCapturedChild()) GTEST_SKIP();
  const long before = backgroundWakeUps();
  ASSERT_GE(before, 0) << "no background thread";
  sleepFor(20 * kFragmentSeconds);
  EXPECT_EQ(backgroundWakeUps(), before);
}

TEST(Background, CallsWhatIsRegisteredOnceAFragmentAndWakesForNothingElse) {
  if (inCapturedChild()) GTEST_SKIP();
  bg_manager* background = sleepingBackground();
  calls = 0;
  const long wokenBefore = backgroundWakeUps();
  const auto start = Clock::now();
  ASSERT_EQ(background->register_func(countCall), 0);
  constexpr int kCalls = 60;
  while (calls < kCalls && secondsSince(start) < 100 * kCalls * kFragmentSeconds) sleepFor(kFragmentSeconds);
  const double elapsed = secondsSince(start);
  const int made = calls;
  const long woken = backgroundWakeUps() - wokenBefore;
  background->unregister_func(countCall);
  ASSERT_GE(made, kCalls);
  // Late wake-ups are made up for, so the count keeps to the clock: within
  // a tenth of one a fragment (a little more, as it runs early on purpose).
  const double perFragment = made * kFragmentSeconds / elapsed;
  EXPECT_GT(perFragment, 0.95);
  EXPECT_LT(perFragment, 1.1);
  EXPECT_LE(woken, 2 * made) << "the thread wakes for more than its calls";
}

std::atomic<bool> inCall{false};
void slowCall(int) {
  inCall = true;
  std::this_thread::sleep_for(std::chrono::duration<double>(kFragmentSeconds / 4));
  inCall = false;
  calls++;
}

TEST(Background, AFunctionRemovedIsNeverCalledOnceRemoveHasReturned) {
  if (inCapturedChild()) GTEST_SKIP();
  bg_manager* background = sleepingBackground();
  constexpr int kTries = 20;
  for (int i = 0; i < kTries; i++) {
    calls = 0;
    ASSERT_EQ(background->register_func(slowCall), 0);
    // Removed while a call may be under way: the first one has been made.
    while (calls == 0 && !inCall) std::this_thread::yield();
    ASSERT_EQ(background->unregister_func(slowCall), 0);
    const int made = calls;
    EXPECT_FALSE(inCall) << "a call under way after remove() returned, try " << i;
    sleepFor(3 * kFragmentSeconds);
    EXPECT_EQ(calls, made) << "called after remove(), try " << i;
  }
  EXPECT_EQ(background->unregister_func(slowCall), -1) << "removed twice";
}

TEST(Background, ItsThreadIsJoinedAtExitAndStartsAgain) {
  if (inCapturedChild()) GTEST_SKIP();
  bg_manager* background = sleepingBackground();
  const int before = threads();
  // Ended while a call is under way: exit() waits for it.
  calls = 0;
  ASSERT_EQ(background->register_func(slowCall), 0);
  while (!inCall) std::this_thread::yield();
  background->exit();
  EXPECT_FALSE(inCall) << "a call still under way after exit()";
  // A joined thread may stand in /proc a moment longer, while it finishes
  // leaving the kernel.
  const auto joined = Clock::now();
  while (backgroundWakeUps() != -1 && secondsSince(joined) < 100 * kFragmentSeconds) std::this_thread::yield();
  EXPECT_EQ(backgroundWakeUps(), -1) << threadNames();
  EXPECT_EQ(threads(), before - 1) << threadNames();
  ASSERT_EQ(background->init(), 0);
  EXPECT_EQ(threads(), before);
  calls = 0;
  ASSERT_EQ(background->register_func(countCall), 0);
  const auto start = Clock::now();
  while (calls == 0 && secondsSince(start) < 100 * kFragmentSeconds) sleepFor(kFragmentSeconds);
  background->unregister_func(countCall);
  EXPECT_GT(calls, 0);
}

// Inside the program started below, with the real sound drivers writing to a
// file: how many seconds of sound the file grows by in a stretch of wall time.
constexpr double kStretchSeconds = 3;
constexpr double kSettleSeconds = 0.5;  // the device's buffer filled first
constexpr double kBytesPerSecond = kCaptureRate * 2 * 2;  // 16-bit stereo

double captured(const std::string& path) {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 ? st.st_size / kBytesPerSecond : 0;
}

TEST(CapturedChild, MeasuresThePaceOfTheCapture) {
  if (!inCapturedChild()) GTEST_SKIP() << "only inside Background";
  const std::string path = std::getenv("HERDTREK_PACE_CAPTURE");
  sleepFor(kSettleSeconds);
  const double from = captured(path);
  const auto start = Clock::now();
  sleepFor(kStretchSeconds);
  std::printf("PACE %f\n", (captured(path) - from) / secondsSince(start));
  std::fflush(stdout);
}

// A device that paces nothing (ALSA's file output) still gets one second of
// sound a second: what the game mixes keeps in step with what it shows.
TEST(Background, TheSoundMixedIntoAFileKeepsThePaceOfRealTime) {
  if (inCapturedChild()) GTEST_SKIP();
  const std::string capture = makeTempDir() + "/heard.raw";
  std::string output;
  ASSERT_EQ(runWithRealSound("CapturedChild.MeasuresThePaceOfTheCapture", captureHome(capture),
                             "HERDTREK_PACE_CAPTURE='" + capture + "'", &output),
            0)
      << output;
  const std::size_t at = output.find("PACE ");
  ASSERT_NE(at, std::string::npos) << output;
  const double pace = std::stod(output.substr(at + 5));
  EXPECT_GT(pace, 0.95) << output;
  EXPECT_LT(pace, 1.08) << output;
}

}  // namespace
