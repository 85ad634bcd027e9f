// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "bench/first_frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>


namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGiveUpSeconds = 5.0;
// The peak memory is read after the game has run its opening a while.
constexpr double kRunAfterFirstFrameSeconds = 3.0;
constexpr int kBarePollMs = 20;

// A window's pixels, read every other row and column.
bool windowLit(Display* display, Window window, int w, int h) {
  XImage* image = XGetImage(display, window, 0, 0, w, h, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int y = 0; y < image->height && !lit; y += 2)
    for (int x = 0; x < image->width && !lit; x += 2) lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
  XDestroyImage(image);
  return lit;
}

// A window that went away between the question and the answer is no error.
int ignoreXErrors(Display*, XErrorEvent*) { return 0; }

// Whether any window shown on the bare screen has a lit pixel; the game's
// window stands wherever the game puts it (in the middle of the screen).
bool anyPixelLit(Display* display, Window root, bool* anyShown = nullptr) {
  Window rootAgain, parent;
  Window* children = nullptr;
  unsigned count = 0;
  if (!XQueryTree(display, root, &rootAgain, &parent, &children, &count)) return false;
  bool lit = false, shown = false;
  for (unsigned i = 0; i < count && !lit; i++) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(display, children[i], &a) || a.map_state != IsViewable) continue;
    shown = true;
    lit = windowLit(display, children[i], a.width, a.height);
  }
  if (children) XFree(children);
  if (anyShown) *anyShown = shown;
  return lit;
}

// Until the last run's window has gone from the screen.
bool screenBare(Display* display, Window root) {
  const auto start = Clock::now();
  bool shown = true;
  while (std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
    anyPixelLit(display, root, &shown);
    if (!shown) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(kBarePollMs));
  }
  return false;
}

}  // namespace

StartFigures measureStart(const char* binary, const char* folder, const char* scale,
                          const std::string& padMappings) {
  StartFigures figures;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return figures;
  XSetErrorHandler(ignoreXErrors);
  const Window root = DefaultRootWindow(display);
  // While something else is on the screen the first frame cannot be told;
  // the peak memory still can.
  const bool bare = screenBare(display, root);

  // No settings of the user's read or written: the game's settings go to a folder of the run's
  // own, gone again after it.
  char config[] = "/tmp/herdtrek-bench-XXXXXX";
  if (!mkdtemp(config)) {
    XCloseDisplay(display);
    return figures;
  }
  const std::filesystem::path settings = std::filesystem::path(config) / "herdtrek";
  std::filesystem::create_directories(settings);
  std::ofstream(settings / "gamecontrollerdb.txt") << padMappings;
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder) != 0) _exit(127);
    setenv("XDG_CONFIG_HOME", config, 1);
    execl(binary, binary, "--scale", scale, static_cast<char*>(nullptr));
    _exit(127);
  }
  while (std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
    if (anyPixelLit(display, root)) {
      if (bare) figures.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      break;
    }
  }
  std::this_thread::sleep_for(std::chrono::duration<double>(kRunAfterFirstFrameSeconds));
  kill(pid, SIGTERM);
  int status;
  rusage usage;
  wait4(pid, &status, 0, &usage);
  figures.peakRssMb = usage.ru_maxrss / 1024.0;
  std::filesystem::remove_all(config);
  XCloseDisplay(display);
  return figures;
}
