// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/background.h"

#include <allegro/internal/aintern.h>
#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The device's buffer: four fragments of 1024 frames, about 93 ms at
// 44.1 kHz. A late wake-up has three fragments (70 ms) in hand before the
// device runs dry; an effect is heard at most one buffer after it starts.
constexpr int kFragmentFrames = 1024;
constexpr int kFragments = 4;
// The rate the library's sound drivers ask for when the configuration names
// none, for the time before a driver has said what it got.
constexpr int kDefaultFramesPerSecond = 44100;
// A device's clock may run a little faster than the system's: waking this
// much sooner than a fragment lasts keeps ahead of it, while a device that
// paces nothing (a file) gets its stream at real time within as much.
constexpr double kEarlyShare = 0.02;
// Past this many periods behind (a stopped process, a suspended machine) the
// clock starts afresh rather than calling the update in a burst to catch up.
constexpr int kMostPeriodsCaughtUp = kFragments;
// What the thread is called in /proc and in a debugger.
constexpr const char* kThreadName = "background";
// As many as the library's own manager takes.
constexpr std::size_t kMostFunctions = 16;

struct Background {
  std::mutex state;  // guards functions, alive, and wakes the thread
  std::condition_variable changed;
  std::vector<bg_func> functions;
  bool alive = false;
  std::thread thread;
  // Held while the functions run, and by the library around what they must
  // not run across (DISABLE()/ENABLE()); a function may itself take it.
  std::recursive_mutex calls;
  std::atomic<int> disabled{0};
};

Background& background() {
  static Background b;
  return b;
}

double fragmentSeconds(int framesPerSecond) {
  return static_cast<double>(kFragmentFrames) / framesPerSecond;
}

Clock::duration period() {
  const int rate = _sound_freq > 0 ? _sound_freq : kDefaultFramesPerSecond;
  return std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(fragmentSeconds(rate) * (1 - kEarlyShare)));
}

void callEveryFunction() {
  Background& b = background();
  std::lock_guard<std::recursive_mutex> hold(b.calls);
  std::vector<bg_func> now;
  {
    std::lock_guard<std::mutex> lock(b.state);
    now = b.functions;
  }
  for (bg_func f : now) f(TRUE);
}

// Sleeps while nothing is registered; otherwise wakes at each period's end.
void run() {
  pthread_setname_np(pthread_self(), kThreadName);
  Background& b = background();
  std::unique_lock<std::mutex> lock(b.state);
  Clock::time_point due = Clock::now();
  while (b.alive) {
    if (b.functions.empty()) {
      b.changed.wait(lock, [&] { return !b.alive || !b.functions.empty(); });
      due = Clock::now();
      continue;
    }
    if (b.changed.wait_until(lock, due) == std::cv_status::no_timeout) continue;
    lock.unlock();
    callEveryFunction();
    lock.lock();
    const Clock::time_point now = Clock::now();
    due += period();
    if (now - due > period() * kMostPeriodsCaughtUp) due = now;
  }
}

// The library's ALSA driver reads its buffer's shape from the configuration
// when it starts; these go over whatever allegro.cfg says.
void tellTheSoundDriverItsFragments() {
  char text[128];
  const int length = std::snprintf(text, sizeof text, "[sound]\nalsa_fragsize = %d\nalsa_numfrags = %d\n",
                                   kFragmentFrames, kFragments);
  override_config_data(text, length);
}

int init() {
  Background& b = background();
  tellTheSoundDriverItsFragments();
  std::lock_guard<std::mutex> lock(b.state);
  b.functions.clear();
  b.alive = true;
  try {
    b.thread = std::thread(run);
  } catch (const std::system_error&) {
    b.alive = false;
    return -1;
  }
  return 0;
}

void exit() {
  Background& b = background();
  {
    std::lock_guard<std::mutex> lock(b.state);
    b.alive = false;
  }
  b.changed.notify_all();
  if (b.thread.joinable()) b.thread.join();
  std::lock_guard<std::mutex> lock(b.state);
  b.functions.clear();
}

int registerFunction(bg_func f) {
  Background& b = background();
  {
    std::lock_guard<std::mutex> lock(b.state);
    if (b.functions.size() >= kMostFunctions) return -1;
    b.functions.push_back(f);
  }
  b.changed.notify_all();
  return 0;
}

// Once this returns the function is never called again: a call under way
// holds `calls` until it is done.
int unregisterFunction(bg_func f) {
  Background& b = background();
  std::lock_guard<std::recursive_mutex> hold(b.calls);
  {
    std::lock_guard<std::mutex> lock(b.state);
    const auto gone = std::remove(b.functions.begin(), b.functions.end(), f);
    if (gone == b.functions.end()) return -1;
    b.functions.erase(gone, b.functions.end());
  }
  b.changed.notify_all();
  return 0;
}

void disableInterrupts() {
  Background& b = background();
  b.calls.lock();
  b.disabled++;
}

void enableInterrupts() {
  Background& b = background();
  b.disabled--;
  b.calls.unlock();
}

int interruptsDisabled() { return background().disabled > 0; }

bg_manager manager = {TRUE,
                      init,
                      exit,
                      registerFunction,
                      unregisterFunction,
                      enableInterrupts,
                      disableInterrupts,
                      interruptsDisabled};

}  // namespace

bg_manager* sleepingBackground() { return &manager; }
