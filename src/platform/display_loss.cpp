// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <atomic>
#include <initializer_list>

#include "platform/display.h"

namespace {

constexpr const char kLostLine[] = "herdTrek: lost the connection to the display\n";
constexpr int kLostStatus = 1;

XErrorHandler otherErrors = nullptr;
Window ours = None;

// Xlib calls the handlers from whichever call met the loss, and ends the
// process if the I/O handler returns: no stdio, no exit handlers, nothing
// that could wait on the connection that is gone. Should two threads meet
// it at once, the first says it and the other waits for its _exit.
std::atomic_flag lossSaid = ATOMIC_FLAG_INIT;

[[noreturn]] void endForLostDisplay() {
  if (lossSaid.test_and_set()) {
    for (;;) pause();
  }
  // An error belongs on stderr; stdout, the game's console, keeps its copy.
  for (int fd : {STDERR_FILENO, STDOUT_FILENO}) {
    const ssize_t written = write(fd, kLostLine, sizeof kLostLine - 1);
    (void)written;
  }
  _exit(kLostStatus);
}

int onIoError(Display*) { endForLostDisplay(); }

int onError(Display* display, XErrorEvent* error) {
  const bool ourWindowGone = error->resourceid == ours &&
                             (error->error_code == BadWindow || error->error_code == BadDrawable);
  if (ourWindowGone) endForLostDisplay();
  return otherErrors ? otherErrors(display, error) : 0;
}

Window windowOfTheGame() {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!gameWindow() || !SDL_GetWindowWMInfo(gameWindow(), &info) || info.subsystem != SDL_SYSWM_X11)
    return None;
  return info.info.x11.window;
}

}  // namespace

void watchDisplayConnection() {
  // A second call would take its own handler for the one before.
  static bool installed = false;
  if (installed) return;
  installed = true;
  ours = windowOfTheGame();
  XSetIOErrorHandler(onIoError);
  otherErrors = XSetErrorHandler(onError);
  // The server's word that a window was destroyed comes with the raw events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void noticeLostWindow(const SDL_Event& event) {
  if (event.type != SDL_SYSWMEVENT || event.syswm.msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& raw = event.syswm.msg->msg.x11.event;
  if (raw.type == DestroyNotify && raw.xdestroywindow.window == ours && ours != None)
    endForLostDisplay();
}
