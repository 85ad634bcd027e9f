// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/startup.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "platform/desktop_events.h"
#include "platform/desktop_system.h"
#include "platform/display_loss.h"
#include "platform/gamepad.h"
#include "platform/keyboard.h"
#include "platform/options.h"
#include "platform/picture.h"
#include "platform/run_end.h"
#include "platform/stop_signals.h"
#include "platform/waits.h"

namespace {

// A display that answers may still refuse a connection for a moment on a
// busy machine; a few tries a little apart get through.
constexpr int kLibraryStartTries = 5;
constexpr long kPauseBetweenTriesNanos = 200000000L;

std::string line(const std::string& what, const std::string& detail) {
  return what + ": " + detail + "\n";
}

std::string gameLine(const std::string& what, const std::string& detail) {
  return line(std::string(kGameName) + ": " + what, detail);
}

StartupFailure failed(const std::string& text, int status = 1) {
  allegro_exit();
  return {status, text};
}

// The library says nothing when the X display cannot be opened; say which,
// and what the game needs, for a player on a desktop without one.
constexpr const char* kDisplayNeeded = "; the game needs an X11 or XWayland display";

std::string whyNoLibrary() {
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return std::string("no X display (DISPLAY is not set)") + kDisplayNeeded;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::string("cannot open the X display ") + name + kDisplayNeeded;
  XCloseDisplay(display);
  if (allegro_error[0]) return allegro_error;
  return std::string("the X display ") + name + " answers but the library could not start on it";
}

bool startLibrary(std::string& why) {
  for (int attempt = 1;; attempt++) {
    if (startLibraryOnDesktop() == 0) return true;
    why = whyNoLibrary();
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || attempt == kLibraryStartTries) return false;
    const timespec pause{0, kPauseBetweenTriesNanos};
    nanosleep(&pause, nullptr);
  }
}

// The services that need the window: each is installed by one line here.
void installWindowServices(const StartupPlan& plan) {
  installCloseButton();
  if (!plan.playerRun) return;
  watchDisplayConnection();
  startGamepad();
  atRunEnd(stopGamepad);
}

}  // namespace

std::optional<StartupFailure> startPlatform(const StartupPlan& plan) {
  // A stop asked for during start-up is answered once start-up can stop, by
  // the game, never by a handler of the library's.
  installStopSignals();
  if (plan.playerRun) watchForLostServer();
  std::string why;
  if (!startLibrary(why)) return StartupFailure{1, gameLine("cannot start the game library", why)};
  atRunEnd(allegro_exit);
  if (plan.scaleAsked > largestWindowScale()) {
    int w = 0, h = 0;
    get_desktop_resolution(&w, &h);
    return failed(badUsageLine("--scale " + std::to_string(plan.scaleAsked) + " is too big for the " +
                               std::to_string(w) + " x " + std::to_string(h) + " desktop (at most " +
                               std::to_string(largestWindowScale()) + ")") + "\n",
                  kBadUsageStatus);
  }

  // The library must be up before files are loaded and bitmaps made.
  if (plan.loadFiles) {
    if (const char* fault = plan.loadFiles()) return failed(line(kGameName, fault));
  }

  pollKeyboardWith(pumpDesktop);
  install_keyboard();
  // The library's keyboard has an emergency exit, Ctrl+Alt+End, that kills
  // the program on the spot, past its ending: the game ends by its own ways.
  three_finger_flag = 0;
  install_timer();
  if (!startSound(plan.sound, plan.digi, plan.midi) && plan.soundRequired)
    return failed(std::string("Error initialising sound system\n") + allegro_error + "\n");

  set_color_depth(kColorDepth);
  if (const char* fault = openGameDisplay(plan.display))
    return failed(gameLine("cannot set the 640 x 480 graphics mode", fault));
  installWindowServices(plan);
  text_mode(-1);
  clear_keybuf();
  endRunIfStopped();
  return std::nullopt;
}

// Every refusal is an error, on stderr; the console of old, stdout, keeps
// its copy of the lines it always had.
void endRunRefused(const StartupFailure& failure) {
  const bool onConsole = failure.status != kBadUsageStatus;
  endRun(failure.status, {onConsole ? failure.message : "", failure.message});
}
