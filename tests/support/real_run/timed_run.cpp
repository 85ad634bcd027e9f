// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/timed_run.h"

#include <chrono>

#include "support/real_run/window_capture.h"

namespace {

using Clock = std::chrono::steady_clock;

// Long enough for the slowest phase a test reaches, the credits' last wait.
constexpr double kRunSeconds = 60;
constexpr double kPollSeconds = 0.05;

// Fractions of a millisecond are cut off: 0.0505 s becomes 50 ms.
Clock::time_point secondsFromNow(double seconds) {
  return Clock::now() + std::chrono::milliseconds(static_cast<int>(1000 * seconds));
}

}  // namespace

TimedRun runTimed(const std::vector<TimedStep>& steps, const TimedEvent& event) {
  TimedRun timed;
  PrivateDisplay display;
  timed.displayOk = display.ok();
  if (!timed.displayOk) return timed;
  GameLaunch launch = launchOn(display, {"patches.dat"});
  launch.timeoutSeconds = kRunSeconds;
  launch.pollSeconds = kPollSeconds;
  std::string window;
  std::size_t next = 0;
  Clock::time_point due{}, eventAt{};
  // Handles at most one step a call and keeps its place in `next`, `due` and `window`, which it
  // holds by reference; they live until runGame() has returned.
  launch.drive = [&](pid_t pid) {
    if (next >= steps.size()) return;
    if (window.empty()) window = findGameWindow(display.name());
    if (window.empty()) return;
    // A zero `due` means no step is timed yet, so the first delay starts when the window is found,
    // not at launch.
    if (due == Clock::time_point{}) due = secondsFromNow(steps[0].after);
    if (Clock::now() < due) return;
    const TimedStep& step = steps[next];
    if (step.key == kUntilTheTitle) {
      // After one missed title the && skips the wait in later title steps, and the result stays
      // false.
      timed.reachedTitle = timed.reachedTitle && reachesTheTitle(display.name(), window);
    } else if (step.key) {
      typeKeys(display.name(), window, {step.key});
    } else {
      // Set anew on each try, so the time counts from the call that reported done. Returning early
      // leaves `next` alone, which repeats this step.
      eventAt = Clock::now();
      if (!event(display, pid, window)) return;
      timed.eventDone = true;
    }
    if (++next < steps.size()) due = secondsFromNow(steps[next].after);
  };
  timed.run = runGame(launch);
  if (timed.eventDone)
    timed.endedAfterEvent = std::chrono::duration<double>(Clock::now() - eventAt).count();
  return timed;
}
