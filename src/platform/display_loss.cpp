// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/display_loss.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include "platform/display.h"
#include "platform/run_end.h"

namespace {

constexpr const char kLostLine[] = "herdTrek: lost the connection to the display\n";
constexpr int kLostStatus = 1;

XErrorHandler otherErrors = nullptr;
Window ours = None;

// Xlib calls the handlers from whichever call met the loss, and ends the
// process if the I/O handler returns: nothing may wait on the connection
// that is gone, the library's shutdown included.
[[noreturn]] void endForLostDisplay() { endRunAtOnce(kLostLine, kLostStatus); }

int onIoError(Display*) { endForLostDisplay(); }

int onError(Display* display, XErrorEvent* error) {
  // RENDER's error for the window's picture, freed with the window, has a
  // number of its own.
  const bool ourWindowGone =
      (error->resourceid == ours && (error->error_code == BadWindow || error->error_code == BadDrawable)) ||
      (error->resourceid != ours && isOfTheGameWindow(error->resourceid));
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

void watchForLostServer() { XSetIOErrorHandler(onIoError); }

void watchDisplayConnection() {
  // A second call would take its own handler for the one before.
  static bool installed = false;
  if (installed) return;
  installed = true;
  ours = windowOfTheGame();
  watchForLostServer();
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
