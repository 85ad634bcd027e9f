// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/startup.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "globals.h"
#include "platform/display_loss.h"
#include "platform/gamepad.h"
#include "platform/keyboard_quirks.h"
#include "platform/options.h"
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

StartupFailure failed(const std::string& text, int status = 1) {
  allegro_exit();
  return {status, text};
}

// The library says nothing when the X display cannot be opened; say which.
std::string whyNoLibrary() {
  if (allegro_error[0]) return allegro_error;
  const char* name = std::getenv("DISPLAY");
  if (!name || !*name) return "no X display (DISPLAY is not set)";
  Display* display = XOpenDisplay(nullptr);
  if (!display) return std::string("cannot open the X display ") + name;
  XCloseDisplay(display);
  return std::string("the X display ") + name + " answers but the library could not start on it";
}

bool startLibrary(std::string& why) {
  for (int attempt = 1;; attempt++) {
    if (allegro_init() == 0) return true;
    why = whyNoLibrary();
    const char* name = std::getenv("DISPLAY");
    if (!name || !*name || attempt == kLibraryStartTries) return false;
    const timespec pause{0, kPauseBetweenTriesNanos};
    nanosleep(&pause, nullptr);
  }
}

// Without a sound card the digital driver is the silent one, which has no
// voices for the MIDI synthesizer to play on once its patch set is found;
// then the game goes on without music rather than not at all.
bool startSound(int digi, int midi) {
  if (install_sound(digi, midi, nullptr) == 0) return true;
  const std::string firstError = allegro_error;
  if (install_sound(digi, MIDI_NONE, nullptr) == 0) return true;
  ustrzcpy(allegro_error, ALLEGRO_ERROR_SIZE, firstError.c_str());
  return false;
}

// The services that need the window: each is installed by one line here.
void installWindowServices(const StartupPlan& plan) {
  installCloseButton();
  if (!plan.playerRun) return;
  watchDisplayConnection();
  startGamepad();
}

}  // namespace

std::optional<StartupFailure> startPlatform(const StartupPlan& plan) {
  std::string why;
  if (!startLibrary(why)) return StartupFailure{1, line("herdTrek: cannot start the game library", why)};
  installStopSignals();
  if (plan.scaleAsked > largestWindowScale()) {
    int w = 0, h = 0;
    get_desktop_resolution(&w, &h);
    return failed(badUsageLine("--scale " + std::to_string(plan.scaleAsked) + " is too big for the " +
                               std::to_string(w) + " x " + std::to_string(h) + " desktop (at most " +
                               std::to_string(largestWindowScale()) + ")") + "\n",
                  kBadUsageStatus);
  }

  // The library must be up before files are loaded and bitmaps made.
  if (plan.gameFiles) {
    if (const char* fault = loadGameResources()) return failed(line(kGameName, fault));
  }

  install_keyboard();
  installKeyboardQuirks();
  three_finger_flag = 0;
  installDisplayKeys();
  install_timer();
  if (!startSound(plan.digi, plan.midi) && plan.soundRequired)
    return failed(std::string("Error initialising sound system\n") + allegro_error + "\n");

  set_color_depth(kColorDepth);
  if (const char* fault = openGameDisplay(plan.display))
    return failed(line("herdTrek: cannot set the 640 x 480 graphics mode", fault));
  installWindowServices(plan);
  text_mode(-1);
  clear_keybuf();
  return std::nullopt;
}

int reportStartupFailure(const StartupFailure& failure) {
  std::fputs(failure.message.c_str(), failure.status == kBadUsageStatus ? stderr : stdout);
  std::fflush(nullptr);
  return failure.status;
}

int endWithFarewell() {
  allegro_exit();
  const bool written = std::fputs(kFarewell, stdout) >= 0;
  return written && std::fflush(stdout) == 0 ? 0 : 1;
}
