// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The replays of the rooms catch a cow left standing on air: a cow stopped by
// a wall with every hoof over a gap, although the walking test finds floor
// one column beyond its box. Small maps drawn here, in a room of the real
// game.dat, show what the watch reports and what it lets pass.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_play.h"

namespace {

constexpr int kFloorTop = 300;
constexpr int kWallRight = 99;   // the wall's face, the cow walking left into it
constexpr int kGapBottom = 380;  // the floor of a gap deep enough to fall into
constexpr int kStartX = 200;
constexpr int kSteps = 240;

struct FootingCase {
  const char* name;
  int gap;  // columns of open ground at the wall's foot
  bool onAir;
};

// The cow box is 36 columns wide and the walking test reads one more each
// side: a gap narrower than the box leaves the cow held up by the ground
// beyond, with its hooves over the gap.
const FootingCase kCases[] = {
    {"FloorRightUpToTheWall", 0, false},
    {"GapNarrowerThanTheCow", 32, true},
    {"GapUnderTheForelegsOnly", 16, false},
    {"GapTheCowFallsInto", 40, false},
};

void PrintTo(const FootingCase& c, std::ostream* os) { *os << c.name; }

// A wall on the left, a floor to its right with `gap` open columns at the
// wall's foot, and a floor deep below the gap.
void drawWallAndGap(int gap) {
  clear_to_color(boundaries, 0);
  rect(boundaries, 0, 0, kRoomW - 1, kRoomH - 1, kMapSolid);
  rectfill(boundaries, 0, 0, kWallRight, kRoomH - 1, kMapSolid);
  rectfill(boundaries, kWallRight + 1 + gap, kFloorTop, kRoomW - 1, kRoomH - 1, kMapSolid);
  rectfill(boundaries, kWallRight + 1, kGapBottom, kRoomW - 1, kRoomH - 1, kMapSolid);
}

class Footing : public ::testing::TestWithParam<FootingCase> {
 protected:
  void SetUp() override { loadGame(); }
};

TEST_P(Footing, CowStoppedAtAWallIsOnAirOnlyWithItsHoovesOverAGap) {
  const FootingCase& c = GetParam();
  room_play::startReplayIn(3);
  drawWallAndGap(c.gap);
  wormx = kStartX;
  wormy = kFloorTop - cow->h;
  wormSpeed = 1;
  dummyDir = dummyOld = 'l';
  wormHeading = wormHeadingold = kHeadingLeft;

  const room_play::Outcome outcome = room_play::play({}, kSteps);
  EXPECT_EQ(wormx, kWallRight + 1) << "the cow walks up to the wall and stops there";
  EXPECT_EQ(wormSpeed, 0);
  if (c.onAir) {
    EXPECT_GE(outcome.onAirStep, 0) << "stopped at " << wormx << "," << wormy << " over the gap";
    EXPECT_EQ(outcome.onAirX, kWallRight + 1);
    EXPECT_EQ(outcome.onAirY, kFloorTop - cow->h);
  } else {
    EXPECT_EQ(outcome.onAirStep, -1) << room_play::onAirReport(outcome);
  }
}

INSTANTIATE_TEST_SUITE_P(WallFoot, Footing, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A cow braked to a stop with the ground only in the column beyond its box,
// where the walking test still finds floor: standing on air as well.
TEST(FootingAtAnEdge, CowBrakedPastTheEdgeIsReportedOnAir) {
  loadGame();
  room_play::startReplayIn(3);
  clear_to_color(boundaries, 0);
  rect(boundaries, 0, 0, kRoomW - 1, kRoomH - 1, kMapSolid);
  constexpr int kEdge = 300;  // the ground's last column, the cow walking left off it
  rectfill(boundaries, kEdge, kFloorTop, kRoomW - 1, kRoomH - 1, kMapSolid);
  rectfill(boundaries, 0, kGapBottom, kRoomW - 1, kRoomH - 1, kMapSolid);
  wormx = kEdge - cow->w;  // the box just past the edge; its floor row still reads the edge
  wormy = kFloorTop - cow->h;
  wormSpeed = 0;
  dummyDir = dummyOld = 'l';
  wormHeading = wormHeadingold = kHeadingLeft;
  const room_play::Outcome outcome = room_play::play({}, 3);
  EXPECT_EQ(outcome.onAirStep, 0) << "a standing cow does not fall, so it must be reported at once";

  wormx = kEdge - cow->w + 12;  // its hind hooves on the ground
  const room_play::Outcome onTheEdge = room_play::play({}, 3);
  EXPECT_EQ(onTheEdge.onAirStep, -1) << room_play::onAirReport(onTheEdge);
}

}  // namespace
