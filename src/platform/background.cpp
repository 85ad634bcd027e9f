// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/background.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace {

std::mutex registry;  // guards `functions` and `ending`
std::condition_variable changed;
std::vector<bg_func> functions;
bool ending = false;
std::thread worker;

// The library's drivers shut these calls out while they change what the
// calls read ("disable interrupts"); the calls themselves may do so too.
std::recursive_mutex calls;
std::atomic<int> disabledCount{0};

// Sleeps for good while nothing is registered; otherwise wakes once a period.
// `calls` is taken before the list is read, so that a function removed is
// never called again once remove() has returned.
void run() {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(registry);
      if (functions.empty())
        changed.wait(lock, [] { return ending || !functions.empty(); });
      else
        changed.wait_for(lock, std::chrono::milliseconds(kBackgroundPeriodMs), [] { return ending; });
      if (ending) return;
    }
    std::lock_guard<std::recursive_mutex> held(calls);
    std::vector<bg_func> now;
    {
      std::lock_guard<std::mutex> lock(registry);
      now = functions;
    }
    for (bg_func f : now) f(TRUE);
  }
}

int start() {
  ending = false;
  worker = std::thread(run);
  return 0;
}

void stop() {
  {
    std::lock_guard<std::mutex> lock(registry);
    ending = true;
  }
  changed.notify_all();
  if (worker.joinable()) worker.join();
  functions.clear();
}

int add(bg_func f) {
  {
    std::lock_guard<std::mutex> lock(registry);
    functions.push_back(f);
  }
  changed.notify_all();
  return 0;
}

int remove(bg_func f) {
  std::lock_guard<std::recursive_mutex> held(calls);
  std::lock_guard<std::mutex> lock(registry);
  const auto it = std::find(functions.begin(), functions.end(), f);
  if (it == functions.end()) return -1;
  functions.erase(it);
  return 0;
}

void disable() {
  calls.lock();
  disabledCount++;
}

void enable() {
  disabledCount--;
  calls.unlock();
}

int disabled() { return disabledCount.load() > 0; }

}  // namespace

bg_manager soundBackground = {TRUE, start, stop, add, remove, enable, disable, disabled};
