// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/desktop_events.h"

#include <SDL.h>

#include "platform/desktop_system.h"
#include "platform/display.h"
#include "platform/display_loss.h"
#include "platform/gamepad.h"
#include "platform/keyboard.h"

namespace {

bool waitingForKey = false;
bool pumping = false;  // a handler that asks the keyboard must not pump again

void handleWindow(const SDL_Event& event) {
  noticeLostWindow(event);
  if (event.type == SDL_QUIT) {
    pressCloseButton();
    return;
  }
  if (event.type != SDL_WINDOWEVENT) return;
  switch (event.window.event) {
    case SDL_WINDOWEVENT_CLOSE: pressCloseButton(); break;
    case SDL_WINDOWEVENT_FOCUS_LOST: keyboardFocusLost(waitingForKey); break;
    default: handleWindowEvent(event); break;
  }
}

}  // namespace

void pumpDesktop() {
  if (pumping) return;
  pumping = true;
  SDL_PumpEvents();
  SDL_Event event;
  while (SDL_PeepEvents(&event, 1, SDL_GETEVENT, SDL_QUIT, SDL_SYSWMEVENT) > 0) handleWindow(event);
  handleKeyEvents(waitingForKey);
  pollGamepad();
  // Nothing else the desktop says (the mouse, typed text...) means anything here.
  SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  pumping = false;
}

void noteWaitingForKey(bool waiting) { waitingForKey = waiting; }

bool atKeyWait() { return waitingForKey; }
