// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/damage_runs.h"

#include <chrono>
#include <fstream>

#include "globals.h"

namespace {

constexpr double kRunBoundSeconds = 40;
constexpr double kPollSeconds = 0.4;
// Long enough for the keys to lead a sound run through the opening, the
// title screen's quit and the credits, where credit.dat is read.
constexpr double kKeysBeforeCloseSeconds = 15;

// The opening's and the credits' own messages end with an empty line.
bool isOneLine(std::string text) {
  while (!text.empty() && text.back() == '\n') text.pop_back();
  return !text.empty() && text.find('\n') == std::string::npos;
}

bool endsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

DamagedRun runWithDamagedFile(const std::string& display, const std::string& file,
                              const std::string& bytes, const std::string& soundHome) {
  GameLaunch launch;
  // The synthesizer's patch set is no resource file of the game's and only
  // decides whether music is heard; unless asked for, it stays out so that
  // the run hangs on nothing but the five files.
  launch.folder = soundHome.empty() ? makeGameFolder({file, "patches.dat"}) : makeGameFolder({file});
  if (!soundHome.empty()) launch.env.emplace_back("HOME", soundHome);
  std::ofstream(launch.folder + "/" + file, std::ios::binary).write(bytes.data(), bytes.size());
  launch.display = display;
  launch.timeoutSeconds = kRunBoundSeconds;
  launch.pollSeconds = kPollSeconds;
  bool closeSent = false;
  const auto started = std::chrono::steady_clock::now();
  launch.drive = [&](pid_t) {
    const std::string window = findGameWindow(display);
    if (window.empty()) return;
    const std::chrono::duration<double> running = std::chrono::steady_clock::now() - started;
    if (running.count() < kKeysBeforeCloseSeconds)
      typeQuitKeys(display, window);
    else
      closeSent = requestWindowClose(display, window) || closeSent;
  };

  DamagedRun result;
  result.run = runGame(launch);
  const GameRun& run = result.run;
  if (run.timedOut) {
    result.why = closeSent ? "went on after its window was closed" : "hung";
  } else if (run.signal) {
    result.why = "died by signal " + std::to_string(run.signal);
  } else if (run.exitStatus == 1 && isOneLine(run.out) && run.out.find(file) != std::string::npos) {
    result.end = RunEnd::Refused;
  } else if (run.exitStatus == 0 && endsWith(run.out, kFarewell)) {
    result.end = RunEnd::RanOn;
  } else {
    result.why = "ended with status " + std::to_string(run.exitStatus) + " saying: " + run.out;
  }
  return result;
}
