// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
#include "support/real_run/cow_watch.h"

#include <algorithm>

#include "support/in_process/harness.h"

namespace {

// The room area of the picture at 1 x: the status bar below is left out.
constexpr int kRoomLeft = 4, kRoomTop = 35, kRoomRight = 634, kRoomBottom = 455;

constexpr double kLookEvery = 0.1;
constexpr double kWatchATurn = 0.6, kWatchAJump = 0.8;
constexpr int kJumpRise = 8;  // pixels above the walking cow's top: a jump
constexpr int kWalkedAtLeast = 10;
constexpr int kPressesToTurn = 3;  // from the highest speed, 2

struct Box {
  int left = kRoomRight, top = kRoomBottom, right = kRoomLeft, bottom = kRoomTop;
  bool empty() const { return right < left; }
  int centreX() const { return (left + right) / 2; }
};

// Where two pictures of the room differ: around the cow, which alone moves.
Box changedBetween(const Capture& a, const Capture& b) {
  Box box;
  if (!a.ok() || a.w != b.w || a.h != b.h) return box;
  for (int y = kRoomTop; y < kRoomBottom && y < a.h; y++)
    for (int x = kRoomLeft; x < kRoomRight && x < a.w; x++)
      if (a.at(x, y) != b.at(x, y)) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.top = std::min(box.top, y);
        box.bottom = std::max(box.bottom, y);
      }
  return box;
}

}  // namespace

CowWatch watchTheCow(const DesktopSession& game, double seconds) {
  CowWatch watch{kRoomBottom, 0};
  const int looks = static_cast<int>(seconds / kLookEvery);
  Capture before = game.capture();
  int firstX = -1, lastX = -1;
  for (int look = 0; look < looks; look++) {
    sleepFor(kLookEvery);
    const Capture now = game.capture();
    const Box moved = changedBetween(before, now);
    if (!moved.empty()) {
      watch.highest = std::min(watch.highest, moved.top);
      if (firstX < 0) firstX = moved.centreX();
      lastX = moved.centreX();
    }
    before = now;
  }
  watch.movedX = firstX < 0 ? 0 : lastX - firstX;
  return watch;
}

CowOnKeys tryTheCow(const DesktopSession& game, const TriedKeys& keys) {
  CowOnKeys cow;
  const CowWatch walking = watchTheCow(game, kWatchATurn);
  cow.walked = walking.movedX > 0;
  if (!cow.walked) return cow;
  // Braking takes a press for each step of speed, then one turns.
  for (int press = 0; press < kPressesToTurn; press++) game.type({keys.otherLeft});
  cow.otherLeftTurned = watchTheCow(game, kWatchATurn).movedX <= 0;
  for (int press = 0; press < kPressesToTurn && !cow.leftTurned; press++) {
    game.type({keys.left});
    cow.leftTurned = watchTheCow(game, kWatchATurn).movedX < -kWalkedAtLeast;
  }
  game.type({keys.otherJump});
  cow.otherJumpJumped = watchTheCow(game, kWatchAJump).highest <= walking.highest - kJumpRise;
  game.type({keys.jump});
  cow.jumped = watchTheCow(game, kWatchAJump).highest < walking.highest - kJumpRise;
  return cow;
}
