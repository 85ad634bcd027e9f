// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The jump's straight rise and fall on tiny maps: its length, the refused
// steps, and the codes it reports from the rise.
#include <gtest/gtest.h>

#include "globals.h"
#include "support/fixtures/physics_fixture.h"
#include "support/in_process/key_script.h"

namespace {

constexpr int kX = 200;
constexpr int kY = 200;
constexpr int kFloorRow = kY + kTestCowH;

class Jump : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTestWorld();
    placeCow(kX, kY, kHeadingUp, kHeadingRight);
    gravity = 2;
    gravityh = 1;
    wormSpeed = 1;
  }
  static void floor() { paint(0, kFloorRow, kRoomW - 1, kFloorRow + 2, kMapSolid); }
};

TEST_F(Jump, FullJumpRisesAndFallsInAStraightLine) {
  struct JumpCase {
    int speed;
    int headingOld;
    int gravityh;
    int x;  // afterwards
  };
  const JumpCase cases[] = {
      {1, kHeadingRight, 1, kX + 20}, {2, kHeadingRight, 1, kX + 40}, {2, kHeadingLeft, 1, kX - 40},
      {0, kHeadingLeft, 1, kX},       {1, kHeadingRight, 2, kX + 40},
  };
  for (const JumpCase& c : cases) {
    clear_to_color(boundaries, kColourBlack);
    floor();
    wormx = kX;
    wormy = kY;
    wormSpeed = c.speed;
    wormHeadingold = c.headingOld;
    gravityh = c.gravityh;
    int highest = kY;
    runKeyScript({}, Unscripted::Space, [&](WaitKind) {
      if (wormy < highest) highest = wormy;
    });
    const long retraces = waitsDone(WaitKind::Retrace);
    EXPECT_EQ(cow_jump(), kHitFree);
    EXPECT_EQ(wormx, c.x) << "speed " << c.speed;
    EXPECT_EQ(wormy, kY);
    EXPECT_EQ(highest, kY - 20 * c.gravityh);
    EXPECT_EQ(waitsDone(WaitKind::Retrace) - retraces, 20 * c.gravityh) << "every step drawn once";
    EXPECT_EQ(wormHeading, kHeadingUp) << "the heading is left alone";
  }
}

TEST_F(Jump, LowCeilingGivesNothingAndLeavesTheCowInPlace) {
  floor();
  paint(0, kY - 1, kRoomW - 1, kY - 1, kMapSolid);
  wormSpeed = 2;
  const long retraces = waitsDone(WaitKind::Retrace);
  EXPECT_EQ(cow_jump(), kHitFree);
  EXPECT_EQ(wormx, kX);
  EXPECT_EQ(wormy, kY);
  EXPECT_EQ(waitsDone(WaitKind::Retrace), retraces);
}

TEST_F(Jump, RiseIntoACodedPixelReportsItAndMakesNoDescent) {
  const int indices[][2] = {{kMapGoal, kHitGoal}, {kMapWater, kHitWater}, {kMapMine, kHitMine},
                            {kMapLava, kHitLava}, {kMapIce, kHitIce}};
  for (const auto& index : indices) {
    clear_to_color(boundaries, kColourBlack);
    floor();
    // Five steps up are free; the sixth would reach the band.
    paint(0, kY - 11, kRoomW - 1, kY - 11, index[0]);
    wormx = kX;
    wormy = kY;
    const long retraces = waitsDone(WaitKind::Retrace);
    EXPECT_EQ(cow_jump(), index[1]) << "index " << index[0];
    EXPECT_EQ(wormx, kX + 5) << "at the last free position";
    EXPECT_EQ(wormy, kY - 10);
    EXPECT_EQ(waitsDone(WaitKind::Retrace) - retraces, 5);
  }
}

TEST_F(Jump, WallOnTheRiseEndsItEarlyAndTheDescentStillRuns) {
  // A wall that the fourth rising step walks into.
  paint(kX + kTestCowW + 3, 0, kX + kTestCowW + 10, kY + 20, kMapSolid);
  const long retraces = waitsDone(WaitKind::Retrace);
  EXPECT_EQ(cow_jump(), kHitFree);
  // Three steps up (x + 3, y - 6); the descent's first step runs into the
  // wall's foot too, so the cow hangs there for the caller's fall.
  EXPECT_EQ(wormy, kY - 6);
  EXPECT_EQ(wormx, kX + 3);
  EXPECT_EQ(waitsDone(WaitKind::Retrace) - retraces, 3);
}

TEST_F(Jump, DescentOntoLavaIsNotReported) {
  paint(0, kFloorRow, kRoomW - 1, kFloorRow, kMapLava);
  EXPECT_EQ(cow_jump(), kHitFree);
  EXPECT_EQ(wormy, kY);
}

TEST_F(Jump, OffALedgeTheJumpEndsInTheAir) {
  paint(0, kFloorRow, kX + kTestCowW, kFloorRow, kMapSolid);
  paint(0, kFloorRow + 100, kRoomW - 1, kFloorRow + 100, kMapSolid);
  EXPECT_EQ(cow_jump(), kHitFree);
  EXPECT_EQ(wormy, kY);
  EXPECT_EQ(wormx, kX + 20);
  cow_fall();
  EXPECT_EQ(wormy, kY + 100);
}

}  // namespace
