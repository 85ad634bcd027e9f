// SPDX-License-Identifier: GPL-3.0-or-later
#include "bench/first_frame.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "globals.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr double kGiveUpSeconds = 5.0;
// The peak memory is read after the game has run its opening a while.
constexpr double kRunAfterFirstFrameSeconds = 3.0;

bool anyPixelLit(Display* display, Window root) {
  // The game's window is mapped at the top left of a bare Xvfb screen.
  XImage* image = XGetImage(display, root, 0, 0, kScreenW, kScreenH, AllPlanes, ZPixmap);
  if (!image) return false;
  bool lit = false;
  for (int y = 0; y < image->height && !lit; y += 2)
    for (int x = 0; x < image->width && !lit; x += 2) lit = (XGetPixel(image, x, y) & 0xffffff) != 0;
  XDestroyImage(image);
  return lit;
}

}  // namespace

StartFigures measureStart(const char* binary, const char* folder) {
  StartFigures figures;
  Display* display = XOpenDisplay(nullptr);
  if (!display) return figures;
  const Window root = DefaultRootWindow(display);
  if (anyPixelLit(display, root)) {  // something else is on the screen
    XCloseDisplay(display);
    return figures;
  }

  // A 1 x window, as before the game could scale, and no settings of the
  // user's read or written: the game's settings go to a folder of the run's
  // own, gone again after it.
  char config[] = "/tmp/herdtrek-bench-XXXXXX";
  if (!mkdtemp(config)) {
    XCloseDisplay(display);
    return figures;
  }
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (chdir(folder) != 0) _exit(127);
    setenv("XDG_CONFIG_HOME", config, 1);
    execl(binary, binary, "--scale", "1", static_cast<char*>(nullptr));
    _exit(127);
  }
  while (std::chrono::duration<double>(Clock::now() - start).count() < kGiveUpSeconds) {
    if (anyPixelLit(display, root)) {
      figures.firstFrameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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
