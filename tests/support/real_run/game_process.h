// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Running the real herdTrek binary from a test: in a folder of its own, on an
// X server of its own (so xdotool's keyboard focus is never shared with
// another test), with a bounded wait for it to end.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "support/real_run/monitor_layout.h"

// A private X server for the lifetime of the object: Xvfb, its screen of
// this size; `options` go to the server as they stand (e.g. "-extension",
// "MIT-SHM").
class PrivateDisplay {
 public:
  // `depth`: the bits of the screen's pixels (8, 15, 16, 24 or 30).
  explicit PrivateDisplay(int width = 1024, int height = 768, const std::vector<std::string>& options = {},
                          int depth = 24);
  // A desktop of these monitors, laid out as they say, each an output of
  // its own as a desktop's monitors are.
  explicit PrivateDisplay(const Monitors& monitors);
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;
  const std::string& name() const { return name_; }  // e.g. ":143"
  bool ok() const { return pid_ > 0; }
  // Ends the server at once, as a crash of it would, while clients still run.
  void kill();

 private:
  void start(std::vector<std::string> command);
  std::string name_;
  pid_t pid_ = -1;
};

// A folder holding the game binary and copies of its files, ready to run in.
// Files named in `without` are left out.
std::string makeGameFolder(const std::vector<std::string>& without = {});

struct GameRun {
  int exitStatus = -1;    // when it exited
  int signal = 0;         // when a signal ended it
  bool coreDumped = false;  // it left a core (where the machine keeps cores at all)
  bool timedOut = false;  // killed by the test after the time bound
  std::string out;        // everything written to standard output
  std::string err;
};

struct GameLaunch {
  std::string folder;                              // working directory
  std::string display;                             // "" runs with no DISPLAY at all
  std::vector<std::pair<std::string, std::string>> env;  // extra variables
  std::vector<std::string> args;                   // the command line after the name
  std::vector<std::string> launcher;               // a command that runs the game (e.g. nohup), or none
  std::string stdoutPath;                          // "" keeps it in the folder
  double timeoutSeconds = 60;
  // Called every `pollSeconds` while the game runs; its argument is the pid.
  std::function<void(pid_t)> drive;
  double pollSeconds = 0.7;
};

GameRun runGame(const GameLaunch& launch);

// A launch of a fresh game folder (without the files named) on `display`.
GameLaunch launchOn(const PrivateDisplay& display, const std::vector<std::string>& without = {});

// The windows in what `xdotool search` printed, in its order. xdotool says
// "XGetWindowProperty failed!" on its standard output when a window goes
// while it looks (setup's, as the game takes over): only numbers are windows.
std::vector<std::string> windowsIn(const std::string& searchPrinted);
// The first of them, or "" when there is none.
std::string firstWindowIn(const std::string& searchPrinted);

// The game's window on `display`, or "" when it has none yet (or, asked for
// a visible one, while it is not shown).
std::string findGameWindow(const std::string& display, bool onlyVisible = false);

// The same, of the game with this pid only: on a server that other runs'
// games may have reached, the window this run made.
std::string findGameWindowOf(const std::string& display, pid_t pid, bool onlyVisible = false);

// Focuses the window and types the keys (xdotool key names, e.g. "Escape").
void typeKeys(const std::string& display, const std::string& window,
              const std::vector<std::string>& keys);

// Escape skips the opening, asks to quit on the title screen and ends the
// credits' slide and wait; y confirms the quit prompt. Typed again and again,
// the pair leads a run from any phase to its farewell.
void typeQuitKeys(const std::string& display, const std::string& window);

// Sends the window the close request (WM_DELETE_WINDOW) of its close button.
bool requestWindowClose(const std::string& display, const std::string& window);
