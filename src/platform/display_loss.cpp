// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_loss.h"

#include <allegro.h>
#include <xalleg.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr const char kLostLine[] = "herdTrek: lost the connection to the display\n";
constexpr int kLostStatus = 1;

// How often the watcher looks, and how long a destroyed window may stay the
// library's before it counts as lost (the library makes a new one when the
// graphics mode changes, and forgets the old one a moment after).
constexpr auto kLookEvery = std::chrono::milliseconds(100);
constexpr auto kGrace = std::chrono::milliseconds(300);

// The watcher's own connection: its errors say only that the window it asked
// about is gone.
Display* own = nullptr;
volatile int ownRequestFailed = 0;
XErrorHandler libraryErrors = nullptr;

// Any thread may get here, the library's input thread while it holds its
// locks included: no stdio, no exit handlers, nothing that could wait.
// Two threads can meet the loss at once (the library's input thread and the
// watcher, or the main thread drawing): the first says it, the others wait
// for its _exit.
std::atomic_flag lossSaid = ATOMIC_FLAG_INIT;

[[noreturn]] void endForLostDisplay() {
  if (lossSaid.test_and_set()) {
    for (;;) pause();
  }
  const ssize_t written = write(STDOUT_FILENO, kLostLine, sizeof kLostLine - 1);
  (void)written;
  _exit(kLostStatus);
}

int onIoError(Display*) { endForLostDisplay(); }

int onError(Display* display, XErrorEvent* error) {
  if (display == own) {
    ownRequestFailed = 1;
    return 0;
  }
  if (error->error_code == BadWindow || error->error_code == BadDrawable) endForLostDisplay();
  return libraryErrors ? libraryErrors(display, error) : 0;
}

// The window the library draws in, or None between graphics modes.
Window gameWindow() { return gfx_driver ? _xwin.window : None; }

// Asks the server about the window on the watcher's connection; false when
// it no longer exists.
bool stillThere(Window window) {
  ownRequestFailed = 0;
  XWindowAttributes attributes;
  XGetWindowAttributes(own, window, &attributes);
  XSync(own, False);
  return !ownRequestFailed;
}

void watch() {
  using Clock = std::chrono::steady_clock;
  Window missing = None;
  Clock::time_point missingSince;
  for (;;) {
    std::this_thread::sleep_for(kLookEvery);
    const Window window = gameWindow();
    if (window == None || stillThere(window)) {
      missing = None;
      continue;
    }
    if (window != missing) {
      missing = window;
      missingSince = Clock::now();
    } else if (Clock::now() - missingSince > kGrace) {
      endForLostDisplay();
    }
  }
}

}  // namespace

void watchDisplayConnection() {
  // A second call would take its own handler for the library's.
  static bool installed = false;
  if (installed) return;
  installed = true;
  XSetIOErrorHandler(onIoError);
  libraryErrors = XSetErrorHandler(onError);
  // A connection of its own: a server that ends or a window destroyed while
  // the game waits for a key, drawing nothing, is noticed all the same.
  own = XOpenDisplay(nullptr);
  if (own) std::thread(watch).detach();
}
