// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The cow of a game shown at 1 x, watched through its window: how high it
// rises and which way it goes after a key, read from the pictures alone.
#pragma once

#include "support/real_run/desktop_game.h"

struct CowWatch {
  int highest;  // the highest row the cow reached (smallest y)
  int movedX;   // how far the cow went, right positive
};

// The cow watched for `seconds`, picture after picture.
CowWatch watchTheCow(const DesktopSession& game, double seconds);

// The keys a walking cow is tried with: the jump and turn left keys, and a
// key each that must give neither.
struct TriedKeys {
  const char* jump, *otherJump, *left, *otherLeft;
};

struct CowOnKeys {
  bool walked = false;          // right, before any key
  bool otherLeftTurned = false;
  bool leftTurned = false;
  bool otherJumpJumped = false;
  bool jumped = false;
};

// From a cow walking right: the other left key pressed as often as a turn
// takes, then the left key until the cow goes left; the other jump key, then
// the jump key.
CowOnKeys tryTheCow(const DesktopSession& game, const TriedKeys& keys);
