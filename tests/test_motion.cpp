// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// One step of the cow end to end on small rooms: walking, climbing, bonking,
// falling off an edge, jumping, the non-motion letters, and the outcomes that
// restart or change the room.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/fixtures/physics_fixture.h"

namespace {

constexpr int kX = 100;
constexpr int kY = 50;
// The cow covers columns kX to kRight and rows kY to kFloorRow - 1, so kRight + 1 is the first
// column ahead of a cow facing right and kFloorRow the row its feet stand on.
constexpr int kRight = kX + kTestCowW - 1;
constexpr int kFloorRow = kY + kTestCowH;
// Room 1 starts the cow at (10, 15); its map holds a floor at this row.
constexpr int kRoomOneFloor = 40;

// Each test paints a few map pixels around a cow at (100, 50), calls moveWorm() and checks where
// that one call leaves it. Sequences that wait are watched through a key script callback, because
// by the time moveWorm() returns the room may already have been loaded again and the pictures and
// messages are gone.
class Motion : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTestWorld();
    // Every room's own map gets a floor, because an accident or a reached goal loads a room during
    // the test and the cow then needs ground to land on.
    for (int room = 1; room <= kRooms; ++room)
      rectfill(testRoomMap(room), 0, kRoomOneFloor, kRoomW - 1, kRoomOneFloor + 2, kMapSolid);
    level = 1;
    startinglevel = 0;
    gravity = 2;
    gravityh = 1;
    placeCow(kX, kY, kHeadingRight);
    dummyDir = dummyOld = 'r';
    wormSpeed = 1;
    clear_to_color(screen, kColourBlack);
  }
  static void floor(int x1 = 0, int x2 = kRoomW - 1) { paint(x1, kFloorRow, x2, kFloorRow + 2, kMapSolid); }
  // The cow is back at room 1's start, standing on its floor.
  static void expectRoomOneRestarted() {
    // A restart lowers level and loading raises it again, so 1 here means the same room was
    // reloaded. The start is at y 15, so the y checked below also shows that the cow has come down
    // onto the floor.
    EXPECT_EQ(level, 1);
    EXPECT_EQ(startinglevel, 0);
    EXPECT_EQ(wormx, 10);
    EXPECT_EQ(wormy, kRoomOneFloor - kTestCowH);
    EXPECT_EQ(dummyDir, 'r');
  }
};

TEST_F(Motion, WalksOnBySpeed) {
  floor();
  const int cases[][3] = {{'r', 1, kX + 1}, {'r', 2, kX + 2}, {'l', 1, kX - 1}, {'l', 2, kX - 2}};
  for (const auto& c : cases) {
    // Position and direction are set afresh for each case, so every expected x counts from 100:
    // speed 2 to the left gives 98.
    wormx = kX;
    dummyDir = static_cast<char>(c[0]);
    wormSpeed = c[1];
    moveWorm();
    EXPECT_EQ(wormx, c[2]);
    EXPECT_EQ(wormy, kY);
    EXPECT_TRUE(barIsEmpty());
  }
}

TEST_F(Motion, StandingCowDoesNothingEvenWithoutFloor) {
  wormSpeed = 0;
  moveWorm();
  EXPECT_EQ(wormx, kX);
  EXPECT_EQ(wormy, kY);
}

TEST_F(Motion, ClimbsAOnePixelStep) {
  floor();
  // The step begins at the very column the cow's right edge reaches at speed 2, and it is one row
  // high, so the cow must end one pixel higher.
  paint(kRight + 2, kFloorRow - 1, kRight + 40, kFloorRow - 1, kMapSolid);
  wormSpeed = 2;
  moveWorm();
  EXPECT_EQ(wormx, kX + 2);
  EXPECT_EQ(wormy, kY - 1);
  EXPECT_EQ(wormSpeed, 2);
  EXPECT_TRUE(barIsEmpty());
}

TEST_F(Motion, BonksAtAWallAndStands) {
  floor();
  // Two rows high is already a wall; the test above climbs one row. The bonk takes the speed to 0
  // but keeps the direction, and the cow does not move even one of its two pixels.
  paint(kRight + 1, kFloorRow - 2, kRight + 40, kFloorRow - 1, kMapSolid);
  wormSpeed = 2;
  moveWorm();
  EXPECT_TRUE(barShows("muu *bonk*"));
  EXPECT_EQ(wormSpeed, 0);
  EXPECT_EQ(dummyDir, 'r');
  EXPECT_EQ(wormx, kX);
  moveWorm();  // standing: nothing more
  EXPECT_EQ(wormx, kX);

  // A direction key sets a stopped cow going again, at speed 1 and not at the 2 it had before the
  // bonk.
  pressKey(KEY_LEFT);
  directWorm();
  EXPECT_EQ(wormSpeed, 1);
  EXPECT_EQ(dummyDir, 'l');
  moveWorm();
  EXPECT_EQ(wormx, kX - 1);
}

TEST_F(Motion, NonMotionLetterRestoresTheWalkAndMovesWithoutATest) {
  // A wall right ahead would stop a tested step.
  floor();
  paint(kRight + 1, 0, kRight + 5, kFloorRow - 1, kMapSolid);
  const char letters[] = {'c', 'd', 'y', 'n', 'e', 0};
  // The cow is not put back between letters: six letters at speed 2 take it from 100 to 112,
  // through the wall.
  int x = kX;
  for (char letter : letters) {
    dummyDir = letter;
    dummyOld = 'r';
    wormSpeed = 2;
    moveWorm();
    x += 2;
    EXPECT_EQ(dummyDir, 'r') << "letter " << int(letter);
    EXPECT_EQ(wormx, x) << "letter " << int(letter);
  }
}

TEST_F(Motion, QuitRequestStaysForThePlayLoop) {
  floor();
  dummyDir = 'q';
  moveWorm();
  EXPECT_EQ(dummyDir, 'q');
  EXPECT_EQ(wormx, kX);
}

TEST_F(Motion, JumpSaysItsMessagesAndWalksOnAfterLanding) {
  floor();
  dummyDir = 'u';
  dummyOld = 'r';
  std::vector<std::string> said;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Retrace) return;
    // The bar is read at every retrace, so a text is noted only when it differs from the last one
    // noted. "roaming" must not turn up in the list: it is written after the last retrace of the
    // jump and is checked once moveWorm() has returned.
    for (const char* text : {"muu!!", "roaming"})
      if (barShows(text) && (said.empty() || said.back() != text)) said.push_back(text);
  });
  pressKey(KEY_A);
  moveWorm();
  EXPECT_EQ(said, std::vector<std::string>{"muu!!"});
  EXPECT_TRUE(barShows("roaming"));
  EXPECT_EQ(dummyDir, 'r');
  EXPECT_FALSE(keypressed()) << "keys pressed during the jump are dropped";
  EXPECT_EQ(wormx, kX + 20 + 1) << "twenty jump steps, then one walking step";
  EXPECT_EQ(wormy, kY);
}

TEST_F(Motion, JumpLandingNextToAWallDoesNothingMore) {
  floor();
  // Ten free columns lie between the cow and the wall, so the jump gets 10 of its 20 steps
  // sideways and still comes down to the old height.
  paint(kRight + 11, 0, kRight + 20, kFloorRow - 1, kMapSolid);
  dummyDir = 'u';
  moveWorm();
  EXPECT_EQ(wormx, kX + 10);
  EXPECT_EQ(wormy, kY);
  EXPECT_EQ(wormSpeed, 1) << "no bonk after a jump";
  EXPECT_FALSE(barShows("muu *bonk*"));
}

TEST_F(Motion, FallsOffAnEdgeOntoTheFloorBelow) {
  // The floor ends one column short of the cow's left edge, so nothing is under it. The next
  // ground is 30 rows lower, which makes the landing y 80.
  floor(0, kX - 1);
  paint(0, kFloorRow + 30, kRoomW - 1, kFloorRow + 32, kMapSolid);
  moveWorm();
  EXPECT_EQ(wormy, kY + 30);
  EXPECT_EQ(wormx, kX + 1) << "after the fall the step is tested again and walks on";
  EXPECT_TRUE(barShows("roaming"));
}

TEST_F(Motion, FallsOffAnEdgeOntoLavaAndTheRoomStartsOver) {
  floor(0, kX - 1);
  paint(0, kFloorRow + 30, kRoomW - 1, kFloorRow + 32, kMapLava);
  std::vector<int> pictures;
  bool lavaSaid = false;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    // The height picks out the delays at the landing place; after the restart the cow stands
    // elsewhere.
    if (kind == WaitKind::Delay && wormy == kY + 30) {
      pictures.push_back(cowAt(gameroom, wormx, wormy).body);
      lavaSaid = lavaSaid || barShows("lava!!!");
    }
  });
  moveWorm();
  EXPECT_TRUE(lavaSaid);
  EXPECT_EQ(pictures, (std::vector<int>{kRedBody, kRedBody + 1, kRedBody + 2, kRedBody + 3, kRedBody + 4}));
  expectRoomOneRestarted();
}

TEST_F(Motion, DrownsInWaterAndTheRoomStartsOver) {
  floor();
  paint(kRight + 1, kFloorRow, kRight + 1, kFloorRow, kMapWater);
  bool blub = false;
  SeenCow drowned = {0, 0};
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    // Once the message has been seen, later key waits must not overwrite what was recorded. The
    // cow is read from the screen here, hence the room's offset added to its map position.
    if (kind == WaitKind::Key && !blub) {
      blub = barShows("muuhuu *blub*");
      drowned = cowAt(screen, wormx + kRoomScreenX, wormy + kRoomScreenY);
      EXPECT_EQ(level, 0) << "lowered while the message waits";
    }
  });
  moveWorm();
  EXPECT_TRUE(blub);
  EXPECT_EQ(drowned.body, kCowBody[0]);
  EXPECT_EQ(drowned.flip, 'v') << "belly up, facing right all the same";
  expectRoomOneRestarted();
}

TEST_F(Motion, JumpIntoWaterDrownsAtOnce) {
  floor();
  // The water lies nine rows above the cow's top, so after rising eight the cow touches it. A fall
  // before the message would show y 50 instead of 42.
  paint(0, kY - 9, kRoomW - 1, kY - 9, kMapWater);
  dummyDir = 'u';
  bool blub = false;
  int yAtMessage = 0;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind == WaitKind::Key && !blub) {
      blub = barShows("muuhuu *blub*");
      yAtMessage = wormy;
    }
  });
  moveWorm();
  EXPECT_TRUE(blub);
  EXPECT_EQ(yAtMessage, kY - 8) << "no landing fall before drowning";
  expectRoomOneRestarted();
}

TEST_F(Motion, MineWhileWalking) {
  floor();
  paint(kRight + 1, kFloorRow, kRight + 1, kFloorRow, kMapMine);
  bool boom = false;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind == WaitKind::Retrace && !boom) boom = barShows("*BOOM*");
  });
  moveWorm();
  EXPECT_TRUE(boom);
  expectRoomOneRestarted();
}

TEST_F(Motion, IceWhileWalking) {
  floor();
  // The ice is under the cow's left column, where it already stands, so the pictures are looked
  // for at the starting place.
  paint(kX, kFloorRow, kX, kFloorRow, kMapIce);
  bool said = false;
  int pictures = 0;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Delay) return;
    said = said || barShows("freezing ice!!!");
    // The count is also the number of the picture expected next, so it reaches 8 only if the eight
    // ice pictures come in order.
    pictures += cowAt(gameroom, kX, kY).body == kIceBody + pictures;
  });
  moveWorm();
  EXPECT_TRUE(said);
  EXPECT_EQ(pictures, 8);
  expectRoomOneRestarted();
}

TEST_F(Motion, GoalCompletesTheMission) {
  floor();
  // One goal pixel level with the cow's top row, just ahead of it, is enough.
  paint(kRight + 1, kY, kRight + 1, kY, kMapGoal);
  moveWorm();
  EXPECT_EQ(level, 2);
  EXPECT_EQ(zoomcheck, 0);
  EXPECT_EQ(wormx, 470) << "room 2's start";
}

}  // namespace
