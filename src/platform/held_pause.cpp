// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "platform/held_pause.h"

#include <allegro.h>

#include "platform/desktop_events.h"
#include "platform/play_state.h"

extern "C" int __real_keypressed();

namespace {

constexpr int kScancodeShift = 8;

bool owed = false;

}  // namespace

void playerLookedAway() {
  if (!atKeyWait()) owed = true;
}

bool pauseOwed() { return owed; }

extern "C" int __wrap_keypressed() {
  const int waiting = __real_keypressed();
  // The waits ask too: the key they wait for must be the player's.
  if (!owed || atKeyWait()) return waiting;
  if (!inGame()) {
    owed = false;
    return waiting;
  }
  // The keys pressed before the player looked away are read first.
  if (waiting) return waiting;
  owed = false;
  simulate_keypress(KEY_PAUSE << kScancodeShift);
  return TRUE;
}
