// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The cow let loose in each of the game's own rooms, with a jump now and then:
// whatever it meets, it never leaves the room's map, so the guard for open
// maps never has to act in them.
#include <gtest/gtest.h>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"

namespace {

constexpr int kPasses = 1500;
constexpr int kJumpEvery = 97;

bool insideTheMap() {
  return wormx >= 0 && wormx + cow->w <= kRoomW && wormy + cow->h <= kRoomH;
}

TEST(RealRooms, TheCowStaysInsideEveryRoom) {
  loadGame();
  for (int room = 1; room <= kRooms; ++room) {
    bool inside = true;
    runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
      if (kind == WaitKind::Retrace) inside = inside && insideTheMap();
    });
    level = room - 1;
    startinglevel = 0;
    zoomcheck = 0;
    wormFrame = 1;
    loadlevel();
    ASSERT_EQ(level, room);
    for (int pass = 1; pass <= kPasses && level == room && !gamecomplete; ++pass) {
      if (pass % kJumpEvery == 0) pressKey(KEY_UP);
      playStep();
    }
    EXPECT_TRUE(inside) << "room " << room;
  }
}

}  // namespace
