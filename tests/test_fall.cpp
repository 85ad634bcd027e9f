// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Falling onto a floor drawn in the test, the tumble and its pacing, the
// message, and a fall out of an open map.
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

class Fall : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTestWorld();
    placeCow(kX, kY, kHeadingRight);
    clear_to_color(screen, kColourBlack);
  }
  // A floor whose top row is `drop` pixels below the cow's floor row.
  static void floorBelow(int drop, int index = kMapSolid) {
    const int top = kY + kTestCowH + drop;
    paint(kX - 20, top, kX + 30, top + 2, index);
  }
};

TEST_F(Fall, LandsJustAboveTheFloor) {
  struct DropCase {
    int drop;
    bool message;
    bool tumbles;
  };
  const DropCase cases[] = {{0, false, false},  {4, false, false},  {5, true, false}, {16, true, false},
                            {17, true, false},  {18, true, true},   {100, true, true}};
  for (const DropCase& c : cases) {
    clear_to_color(boundaries, kColourBlack);
    rectfill(screen, 5, 5, 633, 24, kColourBlack);
    floorBelow(c.drop);
    wormy = kY;
    bool tumbled = false;
    runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
      if (kind == WaitKind::Retrace && cowAt(gameroom, wormx, wormy).flip != 'n') tumbled = true;
    });
    const long retraces = waitsDone(WaitKind::Retrace);
    cow_fall();
    EXPECT_EQ(wormy, kY + c.drop) << "drop " << c.drop;
    EXPECT_EQ(wormx, kX) << "drop " << c.drop;
    EXPECT_EQ(barShows("mooohoooo"), c.message) << "drop " << c.drop;
    if (!c.message) {
      EXPECT_TRUE(barIsEmpty()) << "drop " << c.drop;
    }
    EXPECT_EQ(tumbled, c.tumbles) << "drop " << c.drop;
    if (!c.tumbles) {
      // The pixel tried by a refused tumbling pass is not drawn.
      const int drawn = c.drop <= 15 ? c.drop : c.drop - 1;
      EXPECT_EQ(waitsDone(WaitKind::Retrace) - retraces, drawn) << "one retrace a pixel";
    }
  }
}

TEST_F(Fall, StandingCowIsNotDrawn) {
  floorBelow(0);
  const long retraces = waitsDone(WaitKind::Retrace);
  const int frame = wormFrame;
  cow_fall();
  EXPECT_EQ(wormy, kY);
  EXPECT_EQ(waitsDone(WaitKind::Retrace), retraces);
  EXPECT_EQ(wormFrame, frame);
}

TEST_F(Fall, LandsOnAnyColour) {
  const int indices[] = {kMapGoal, kMapWater, kMapMine, kMapLava, kMapIce};
  for (int index : indices) {
    clear_to_color(boundaries, kColourBlack);
    floorBelow(30, index);
    wormy = kY;
    cow_fall();
    EXPECT_EQ(wormy, kY + 30) << "index " << index;
  }
}

TEST_F(Fall, TumbleTurnsEveryPassAndEachPassIsShown) {
  floorBelow(15 + 3 * 30);  // 30 tumbling passes before the landing
  std::string turns;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Retrace) return;
    const SeenCow seen = cowAt(gameroom, wormx, wormy);
    turns += seen.flip;
    // Each pass's picture is on the screen when the wait comes.
    EXPECT_EQ(cowAt(screen, wormx + kRoomScreenX, wormy + kRoomScreenY).flip, seen.flip);
  });
  cow_fall();
  // 21 turns, then again from the start: 5 upside down, 5 upside down and
  // mirrored, 5 as stored, 6 mirrored.
  const std::string cycle = "vvvvvbbbbbnnnnnhhhhhh";
  ASSERT_GE(turns.size(), 45u);
  EXPECT_EQ(turns.substr(0, 15), std::string(15, 'n')) << "the first 15 pixels walk";
  EXPECT_EQ(turns.substr(15, 30), (cycle + cycle).substr(0, 30));
}

TEST_F(Fall, TumblingDiscardsPendingKeys) {
  floorBelow(10);
  pressKey(KEY_A);
  cow_fall();
  EXPECT_TRUE(keypressed()) << "a slow fall leaves keys queued";
  clear_keybuf();

  clear_to_color(boundaries, kColourBlack);
  wormy = kY;
  floorBelow(60);
  pressKey(KEY_A);
  cow_fall();
  EXPECT_FALSE(keypressed());
}

TEST_F(Fall, OutOfAnOpenMapTheRoomStartsOver) {
  // Room 1 starts the cow at (10, 15): give it a floor to land on.
  rectfill(testRoomMap(1), 0, 40, kRoomW - 1, 42, kMapSolid);
  level = 1;
  startinglevel = 0;
  dummyDir = 'r';
  wormSpeed = 1;
  bool lostMessage = false;
  int keyWaits = 0;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Key) return;
    if (++keyWaits == 1) lostMessage = barShows("mmuouu...");
  });
  moveWorm();  // off the floor into a map open below: nothing at all stops the fall
  EXPECT_TRUE(lostMessage);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(startinglevel, 0);
  EXPECT_EQ(wormx, 10);
  EXPECT_EQ(wormy, 40 - kTestCowH);
}

// The fall itself only says that the cow is gone; the room is started over by
// the step of play, so a fall inside the room's loading cannot load it again.
TEST_F(Fall, OutOfTheMapTheFallAloneRestartsNothing) {
  rectfill(testRoomMap(1), 0, 40, kRoomW - 1, 42, kMapSolid);
  level = 1;
  int keyWaits = 0;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) { keyWaits += kind == WaitKind::Key; });
  cow_fall();
  EXPECT_EQ(keyWaits, 0) << "no message waits inside the fall";
  EXPECT_GE(wormy, kRoomH) << "the cow is left below the map";
  EXPECT_EQ(level, 1);
}

struct Nested {};

// A room whose start has nothing under it: every restart loses the cow again.
// Each "mmuouu..." must wait at the same depth of the stack, one restart per
// step of play, instead of each key going one room load deeper.
TEST_F(Fall, AStartWithNoFloorRestartsTheRoomWithoutNesting) {
  constexpr int kRestarts = 6;
  constexpr int kMostSteps = 200;
  level = 0;
  startinglevel = 0;
  zoomcheck = 0;
  std::vector<const void*> depths;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Key || !barShows("mmuouu...")) return;
    depths.push_back(__builtin_frame_address(0));
    if (depths.size() > 1 && depths.back() != depths.front()) throw Nested{};
  });
  bool nested = false;
  try {
    loadlevel();
    for (int step = 0; step < kMostSteps && static_cast<int>(depths.size()) < kRestarts; step++) {
      moveWorm();
      drawWorm();
      EXPECT_EQ(level, 1) << "step " << step;
    }
  } catch (const Nested&) {
    nested = true;
  }
  EXPECT_FALSE(nested) << "the room restarted inside its own loading";
  EXPECT_EQ(static_cast<int>(depths.size()), kRestarts);
}

}  // namespace
