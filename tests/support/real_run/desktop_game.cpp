// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/desktop_game.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <chrono>
#include <memory>
#include <thread>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/screen_probe.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kLookEvery = std::chrono::milliseconds(100);
constexpr auto kStillFor = std::chrono::milliseconds(400);
constexpr double kWindowWithin = 30;
constexpr const char* kRoomOneMission = "mission1 (barnyard) - enter the gate to the c-dimension";

// The game's palette, read once from its own files.
RGB* palette() {
  // Kept for the whole test program, so the game's files are loaded on the first call alone. The
  // check has no lock, so that first call must come before a second thread can make one.
  static RGB* kept = nullptr;
  if (!kept) {
    loadGame();
    kept = gamePalette();
  }
  return kept;
}

}  // namespace

void DesktopSession::type(const std::vector<std::string>& keys) const { typeKeys(display_, window_, keys); }

void DesktopSession::typeAnywhere(const std::vector<std::string>& keys) const {
  // The keys go out in one xdotool run, in order: Escape and y become "xdotool key Escape key y".
  // No window is named, so the keyboard focus decides who gets them.
  std::string command = "DISPLAY=" + display_ + " xdotool";
  for (const auto& k : keys) command += " key " + k;
  runCommand(command + " >/dev/null 2>&1");
}

bool DesktopSession::waitUntil(const std::function<bool()>& holds, double seconds) const {
  const auto until = Clock::now() + std::chrono::milliseconds(static_cast<int>(seconds * 1000));
  // The time is checked only between looks, so a slow `holds` can run past the deadline, and with
  // zero seconds it is not asked at all.
  while (!ended_ && Clock::now() < until) {
    if (holds()) return true;
    std::this_thread::sleep_for(kLookEvery);
  }
  return false;
}

bool DesktopSession::barShows(const char* text) const {
  const Capture picture = capture();
  return picture.ok() && barShowsIn(showsInCapture(picture, palette()), text);
}

bool DesktopSession::waitForBar(const char* text, double seconds) const {
  return waitUntil([&] { return barShows(text); }, seconds);
}

bool DesktopSession::standsStill() const {
  const Capture before = capture();
  std::this_thread::sleep_for(kStillFor);
  return before.ok() && capture() == before;
}

bool DesktopSession::reachTitle() const { return reachesTheTitle(display_, window_); }

// runGame keeps the calling thread until the game ends, so the script runs on a second thread. The
// two share `pid`, which tells that thread the game has started, and `ended`, which stops its
// loops and the session's waits.
GameRun runOnDesktop(const DesktopLaunch& launchAsked, const std::function<void(DesktopSession&)>& script) {
  palette();  // the library is started here, before any thread needs it
  // With monitors given, the desktop's size, server options and depth are all left unread.
  const std::unique_ptr<PrivateDisplay> server =
      launchAsked.monitors.empty()
          ? std::make_unique<PrivateDisplay>(launchAsked.desktop.w, launchAsked.desktop.h,
                                             launchAsked.serverOptions, launchAsked.depth)
          : std::make_unique<PrivateDisplay>(launchAsked.monitors);
  PrivateDisplay& display = *server;
  if (!display.ok()) {
    ADD_FAILURE() << "no X server for the desktop";
    return {};
  }
  if (launchAsked.prepare) launchAsked.prepare(display.name());
  GameLaunch launch;
  launch.folder = launchAsked.folder.empty() ? makeGameFolder() : launchAsked.folder;
  launch.display = display.name();
  launch.args = launchAsked.args;
  launch.env = launchAsked.env;
  launch.timeoutSeconds = launchAsked.timeoutSeconds;
  launch.pollSeconds = 0.05;
  std::atomic<pid_t> pid{0};
  std::atomic<bool> ended{false}, scripted{false};
  launch.drive = [&](pid_t p) { pid = p; };
  std::thread beside([&] {
    while (pid == 0 && !ended) std::this_thread::sleep_for(kLookEvery);
    std::string window;
    const auto until = Clock::now() + std::chrono::seconds(static_cast<int>(kWindowWithin));
    while (!ended && window.empty() && Clock::now() < until) {
      window = findGameWindowOf(display.name(), pid, true);
      if (window.empty()) std::this_thread::sleep_for(kLookEvery);
    }
    if (window.empty()) {
      ADD_FAILURE() << "the game's window never showed";
    } else {
      DesktopSession session(display.name(), window, pid, ended);
      script(session);
      scripted = true;
    }
    // Asks again every half second until runGame has returned. With no window to ask, or when the
    // request cannot be sent, the game is killed instead, so that runGame need not wait out its
    // timeout.
    while (!ended) {
      if (window.empty() || !requestWindowClose(display.name(), window)) kill(pid, SIGKILL);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
  });
  const GameRun run = runGame(launch);
  // Must be set before the join: the thread beside loops until it sees this.
  ended = true;
  beside.join();
  EXPECT_TRUE(scripted) << "the game ended before its script did: " << run.err;
  return run;
}

bool cowWalks(const DesktopSession& game) {
  constexpr double kWalksWithin = 10;
  // One look takes at least the 400 ms between its two pictures, and the first pair that differs
  // is enough.
  return game.waitUntil([&] { return !game.standsStill(); }, kWalksWithin);
}

bool playRoomOne(const DesktopSession& game, const std::string& answer) {
  if (!game.reachTitle()) return false;
  game.type({"F2"});
  if (!game.waitForBar(kRoomOneMission)) return false;
  game.type({answer});
  return cowWalks(game);
}

std::string settingsFolderOf(const std::string& gameFolder) {
  // mkdir makes one level at a time, so the parent comes first. A folder already there makes it
  // fail harmlessly, and its result goes unread.
  const std::string config = gameFolder + "/config";
  mkdir(config.c_str(), 0755);
  mkdir((config + "/herdtrek").c_str(), 0755);
  return config + "/herdtrek";
}
