// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_loss.h"

#include <allegro.h>
#include <xalleg.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

constexpr const char kLostLine[] = "herdTrek: lost the connection to the display\n";
constexpr int kLostStatus = 1;

// How long the watcher sleeps when all is well (it wakes at once when the
// server ends or the window is destroyed), how often it looks while a window
// is missing, and how long a destroyed window may stay the library's before
// it counts as lost (the library makes a new one when the graphics mode
// changes, and forgets the old one a moment after).
constexpr int kQuietLookMs = 1000;
constexpr int kMissingLookMs = 100;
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

// Asks the server to tell the watcher when `window` is destroyed; false when
// it is gone already.
bool listenTo(Window window) {
  ownRequestFailed = 0;
  XSelectInput(own, window, StructureNotifyMask);
  XSync(own, False);
  return !ownRequestFailed;
}

// Whether the server said `window` was destroyed. A server that has ended
// ends the run from in here, through the connection's I/O error.
bool heardDestroyed(Window window) {
  bool destroyed = false;
  while (XPending(own)) {
    XEvent event;
    XNextEvent(own, &event);
    if (event.type == DestroyNotify && event.xdestroywindow.window == window) destroyed = true;
  }
  return destroyed;
}

void sleepUntilTheServerSpeaks(int ms) {
  pollfd connection{ConnectionNumber(own), POLLIN, 0};
  poll(&connection, 1, ms);
}

void watch() {
  using Clock = std::chrono::steady_clock;
  Window listening = None;  // the window whose end the server will tell of
  Window missing = None;    // destroyed, but still the library's
  Clock::time_point missingSince;
  const auto missingNow = [&](Window window) {
    missing = window;
    missingSince = Clock::now();
  };
  for (;;) {
    const Window window = gameWindow();
    if (window != None && window != listening) {
      listening = window;
      if (!listenTo(window)) missingNow(window);
    }
    if (heardDestroyed(listening) && missing != listening) missingNow(listening);
    if (missing != None && gameWindow() != missing) missing = None;
    if (missing != None && Clock::now() - missingSince > kGrace) endForLostDisplay();
    sleepUntilTheServerSpeaks(missing != None || window == None ? kMissingLookMs : kQuietLookMs);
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
