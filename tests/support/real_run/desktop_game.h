// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The real game on a desktop of a given size, driven by a script on a
// thread of its own while the game runs: the script types keys, reads the
// window back and waits for what it expects to show, each wait with a
// generous deadline, never a fixed sleep.
#pragma once

#include <sys/types.h>

#include <atomic>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/real_run/game_process.h"
#include "support/real_run/window_capture.h"

struct Desktop {
  int w, h;
};

struct DesktopLaunch {
  Desktop desktop{1024, 768};
  std::vector<std::string> args;
  std::vector<std::pair<std::string, std::string>> env;
  std::string folder;  // "" for a fresh game folder
  double timeoutSeconds = 120;
  std::vector<std::string> serverOptions;  // for the desktop's X server
  // Run on the desktop before the game starts (a keyboard layout, a repeat rate).
  std::function<void(const std::string& display)> prepare;
  int depth = 24;                          // of its screen's pixels
  // Several monitors, when the desktop has them (`desktop` then goes unread).
  Monitors monitors;
};

class DesktopSession {
 public:
  DesktopSession(const std::string& display, const std::string& window, pid_t pid,
                 const std::atomic<bool>& ended)
      : display_(display), window_(window), pid_(pid), ended_(ended) {}

  const std::string& display() const { return display_; }
  const std::string& window() const { return window_; }
  pid_t pid() const { return pid_; }
  bool ended() const { return ended_; }
  // The same game's session on another of its windows: the game herdtrek
  // --setup starts in a window of its own.
  DesktopSession onWindow(const std::string& window) const { return {display_, window, pid_, ended_}; }

  // Keys to the game's window, focused first.
  void type(const std::vector<std::string>& keys) const;
  // Keys to whatever has the keyboard (a fullscreen window keeps it).
  void typeAnywhere(const std::vector<std::string>& keys) const;

  Capture capture() const { return captureWindow(display_, window_); }
  Capture captureScreen() const { return captureWindow(display_, "root"); }

  // Polls `holds` until it says yes; false after `seconds` or once the game ended.
  bool waitUntil(const std::function<bool()>& holds, double seconds = kDeadline) const;

  // For a window showing the picture at 1 x from its corner (--scale 1):
  // whether its status bar shows `text`, now or within the deadline.
  bool barShows(const char* text) const;
  bool waitForBar(const char* text, double seconds = kDeadline) const;

  // Whether the window's picture stays the same over a few tenths of a second.
  bool standsStill() const;

  // Space until the title screen shows; false when it never does.
  bool reachTitle() const;

  static constexpr double kDeadline = 30;

 private:
  std::string display_, window_;
  pid_t pid_;
  const std::atomic<bool>& ended_;
};

// Runs the game; once its window shows, `script` runs beside it. When the
// script returns the window's close button is pressed, again and again
// until the game has ended.
GameRun runOnDesktop(const DesktopLaunch& launch, const std::function<void(DesktopSession&)>& script);

// Whether the picture goes on changing within a few seconds: the cow walks.
bool cowWalks(const DesktopSession& game);
// Room 1 begun from the title screen by F2, its mission text answered by
// `answer`, the cow walking; false when any of that fails to show.
bool playRoomOne(const DesktopSession& game, const std::string& answer = "space");

// The settings folder of a game folder's runs, made.
std::string settingsFolderOf(const std::string& gameFolder);
