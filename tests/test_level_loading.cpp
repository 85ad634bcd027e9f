// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Putting each of the six rooms in play: what the room table sets, which
// game.dat objects end up in the room bitmaps, and where the cow comes to rest.
#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

struct RoomCase {
  int entryLevel;
  int room;
  int gravity, gravityh;
  int x, y;
  char letter;
  int heading;
  int speed;
  bool ownTune;
  const char* mission;
};

std::ostream& operator<<(std::ostream& out, const RoomCase& c) { return out << "room " << c.room; }

constexpr int R = kHeadingRight, L = kHeadingLeft;

constexpr RoomCase kRoomCases[] = {
    {0, 1, 2, 1, 10, 15, 'r', R, 1, false, "mission1 (barnyard) - enter the gate to the c-dimension"},
    {1, 2, 2, 1, 470, 15, 'l', L, 1, false, "mission2 (silo7272) - board the raft"},
    {2, 3, 2, 2, 580, 15, 'l', L, 1, false, "mission3 (haybales) - get to the tower"},
    {3, 4, 2, 2, 30, 5, 'r', R, 1, false, "mission4 (buzzbuzz) - enter the portal of the hellcow"},
    {4, 5, 2, 2, 65, 300, 'r', R, 0, false, "mission5 (glimpses) - board the rocketship"},
    {5, 6, 2, 2, 25, 15, 'r', R, 0, true, "(revealed) defeat that evil silly psycho cow!"},
};

class RoomTable : public ::testing::TestWithParam<RoomCase> {
 protected:
  void SetUp() override {
    loadGame();
    // What a game in another room would have left behind.
    clear_to_color(boundaries, kMapSolid);
    clear_to_color(roomlayout, 99);
    clear_to_color(gameroom, 98);
    gravity = gravityh = 7;
    wormx = wormy = 200;
    dummyDir = 'd';
    wormHeading = kHeadingUp;
    wormHeadingold = 1 - GetParam().heading;
    wormSpeed = 2;
    dummyOld = 'u';
    startinglevel = 3;
    stop_midi();
  }
};

TEST_P(RoomTable, PutsTheRoomInPlayWithItsStartAndDropsTheCowOntoTheFloor) {
  const RoomCase& c = GetParam();
  bool missionShown = false;
  int keyWaits = 0;
  runKeyScript({KEY_SPACE},
      [&](WaitKind kind) {
        if (kind != WaitKind::Key) return;
        keyWaits++;
        missionShown = barShows(c.mission);
      });
  level = c.entryLevel;
  zoomcheck = 0;

  loadlevel();

  EXPECT_EQ(level, c.room);
  EXPECT_EQ(gravity, c.gravity);
  EXPECT_EQ(gravityh, c.gravityh);
  EXPECT_EQ(wormx, c.x);
  EXPECT_GE(wormy, c.y) << "the cow only ever drops from its start";
  EXPECT_EQ(dummyDir, c.letter);
  EXPECT_EQ(wormHeading, c.heading);
  EXPECT_EQ(wormHeadingold, c.heading);
  EXPECT_EQ(wormSpeed, c.speed);
  EXPECT_EQ(zoomcheck, 0);
  EXPECT_TRUE(samePixels(boundaries, gameBitmap(roomMapObject(c.room)))) << "collision map";
  EXPECT_TRUE(samePixels(roomlayout, gameBitmap(roomPictureObject(c.room)))) << "picture";
  EXPECT_TRUE(cowStandsOnFloor()) << "cow at (" << wormx << ", " << wormy << ")";

  EXPECT_EQ(keyWaits, 1);
  EXPECT_TRUE(missionShown) << "the mission text waits for the key";
  EXPECT_TRUE(barIsEmpty()) << "the key clears the mission text";
  EXPECT_EQ(keysLeft(), 0u);

  // Only the final room brings a tune of its own.
  EXPECT_EQ(midi_pos >= 0, c.ownTune) << "midi_pos " << midi_pos;
  // Left alone: the last motion letter and the game's start.
  EXPECT_EQ(dummyOld, 'u');
  EXPECT_EQ(startinglevel, 3);
}

INSTANTIATE_TEST_SUITE_P(EveryRoom, RoomTable, ::testing::ValuesIn(kRoomCases),
                         [](const auto& info) { return "Room" + std::to_string(info.param.room); });

}  // namespace
