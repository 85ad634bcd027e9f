// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The start check of the room maps against the game's own play: a map drawn
// in the test is refused exactly when the game, started in it, loses the
// cow, kills it or ends the room on its first steps, or leaves it standing
// on no floor; or when the room has no goal to be left by.
#include <gtest/gtest.h>

#include <string>

#include "datafiles/room_maps.h"
#include "globals.h"
#include "rooms.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/fixtures/physics_fixture.h"

namespace {

// Room 1: the cow starts at (10, 15), walking right at one pixel a step.
constexpr int kRoom = 1;
constexpr int kStartX = roomRow(kRoom).x;
// A tumbling fall moves three pixels a pass and tests two of them. A box one
// row taller than the test cow's has its top and bottom rows six apart, so
// both skip the same rows and it can pass a line one pixel thick; the test
// cow's own box skips a line with its bottom row and meets it with its top.
constexpr int kBoxW = kTestCowW;
constexpr int kBoxH = 7;
constexpr int kFloorTop = 120;  // far enough below the start for a tumble
constexpr int kGoalX = 600;     // far beyond where the steps below reach
constexpr int kSteps = 200;

// Rows the fall of the taller box, from the start at y 15, tests with
// neither its top nor its bottom row (59), and one it tests (60); a row the
// test cow's bottom row skips and its top row meets (58). Lines there lie
// between the box's side columns, so that only those two rows can meet them.
constexpr int kSkippedRow = 59;
constexpr int kTestedRow = 60;
constexpr int kCaughtByTheTopRow = 58;
constexpr int kInnerLeft = kStartX + 2;
constexpr int kInnerRight = kStartX + kBoxW - 3;

enum class Start {
  WalksOn,      // 200 steps to the right and nothing happens
  StandsStill,  // nothing happens, and the cow never moves
  Stops,        // a death, a lost cow or the room's end: the game waits for a key
};

const char* startName(Start start) {
  switch (start) {
    case Start::WalksOn: return "walks on";
    case Start::StandsStill: return "stands still";
    case Start::Stops: return "stops";
  }
  return "?";
}

struct MapCase {
  const char* name;
  void (*draw)(BITMAP* map);
  const char* refusal;  // part of the reason; "" when the map is accepted
  Start start;          // what the game does when started in the map
  int boxH = kBoxH;
};

// A floor to land on and a goal far to the right of where the cow starts.
void drawFloorAndGoal(BITMAP* map, int floorTop) {
  rectfill(map, 0, floorTop, kRoomW - 1, floorTop + 4, kMapSolid);
  rectfill(map, kGoalX, floorTop - 20, kGoalX + 9, floorTop - 1, kMapGoal);
}

void nothingMore(BITMAP*) {}
void lavaOneColumnBehindTheStart(BITMAP* map) { putpixel(map, kStartX - 1, kFloorTop, kMapLava); }
void lavaUnderTheBox(BITMAP* map) { putpixel(map, kStartX + kBoxW / 2, kFloorTop, kMapLava); }
void mineLineTheFallPasses(BITMAP* map) { hline(map, kInnerLeft, kSkippedRow, kInnerRight, kMapMine); }
void mineLineTheFallMeets(BITMAP* map) { hline(map, kInnerLeft, kTestedRow, kInnerRight, kMapMine); }
// The cow comes to rest with the ledge through its body and nothing under it.
void ledgeCaughtByTheTopRow(BITMAP* map) { hline(map, kInnerLeft, kCaughtByTheTopRow, kInnerRight, kMapSolid); }
void noFloor(BITMAP* map) { rectfill(map, 0, kFloorTop, kRoomW - 1, kRoomH - 1, kColourBlack); }
void noGoal(BITMAP* map) { rectfill(map, kGoalX, 0, kRoomW - 1, kFloorTop - 1, kColourBlack); }
void goalUnderTheBox(BITMAP* map) { hline(map, kStartX, kFloorTop, kStartX + kBoxW, kMapGoal); }

const MapCase kMaps[] = {
    {"AFloorToWalkOn", nothingMore, "", Start::WalksOn},
    {"LavaOneColumnBehindTheStart", lavaOneColumnBehindTheStart, "", Start::WalksOn},
    {"LavaUnderTheBox", lavaUnderTheBox, "lands in lava", Start::Stops},
    {"AMineLineTheFallPasses", mineLineTheFallPasses, "", Start::WalksOn},
    {"AMineLineTheFallMeets", mineLineTheFallMeets, "lands on a mine", Start::Stops},
    {"AThinLedgeCaughtByTheTopRow", ledgeCaughtByTheTopRow, "no floor under the cow's start",
     Start::StandsStill, kTestCowH},
    {"NoFloorAtAll", noFloor, "no floor under the cow's start", Start::Stops},
    {"GoalUnderTheBox", goalUnderTheBox, "lands on the goal", Start::Stops},
    {"NoGoal", noGoal, "no goal", Start::WalksOn},
};

void PrintTo(const MapCase& c, std::ostream* os) { *os << c.name; }

class RoomMap : public ::testing::TestWithParam<MapCase> {
 protected:
  void SetUp() override {
    makeTestWorld();
    destroy_bitmap(cow);
    cow = create_bitmap(kBoxW, GetParam().boxH);
    clear_to_color(cow, kCowBody[0]);
    map_ = testRoomMap(kRoom);
    drawFloorAndGoal(map_, kFloorTop);
    GetParam().draw(map_);
  }

  // The game started in room 1 of the stand-in game.dat, no key pressed.
  static Start playFromTheStart() {
    level = startinglevel = 0;
    zoomcheck = 0;
    loadlevel();
    int keyWaits = 0;
    runKeyScript({}, Unscripted::Space, [&](WaitKind kind) { keyWaits += kind == WaitKind::Key; });
    const int startX = wormx;
    for (int step = 0; step < kSteps && keyWaits == 0; step++) {
      moveWorm();
      drawWorm();
    }
    if (keyWaits > 0) return Start::Stops;
    return wormx == startX ? Start::StandsStill : Start::WalksOn;
  }

  BITMAP* map_ = nullptr;
};

TEST_P(RoomMap, IsRefusedExactlyWhenTheGameCannotPlayItsStart) {
  const MapCase& c = GetParam();
  const RoomMapFault fault = roomMapFault(map_, kRoom, kBoxW, c.boxH);
  if (*c.refusal == '\0') {
    EXPECT_EQ(fault.why, nullptr) << fault.why << " at (" << fault.x << ", " << fault.y << ")";
  } else {
    ASSERT_NE(fault.why, nullptr);
    EXPECT_NE(std::string(fault.why).find(c.refusal), std::string::npos) << fault.why;
  }
  const Start start = playFromTheStart();
  EXPECT_EQ(start, c.start) << "the game's cow " << startName(start);
}

INSTANTIATE_TEST_SUITE_P(Room1, RoomMap, ::testing::ValuesIn(kMaps),
                         [](const auto& info) { return std::string(info.param.name); });

// Room 5's cow starts standing: what its first step meets is met once the
// first arrow key sets it walking, and the check judges that step.
TEST(RoomMapFault, AStandingStartIsJudgedByTheStepOfTheFirstArrowKey) {
  constexpr int kStandingRoom = 5;
  const RoomRow& start = roomRow(kStandingRoom);
  ASSERT_EQ(start.speed, 0);
  ASSERT_EQ(start.letter, 'r');
  makeTestWorld();
  BITMAP* map = testRoomMap(kStandingRoom);
  const int floorTop = start.y + 40;
  drawFloorAndGoal(map, floorTop);
  putpixel(map, start.x + kTestCowW, floorTop, kMapLava);  // just ahead of the box's right side
  const RoomMapFault fault = roomMapFault(map, kStandingRoom, kTestCowW, kTestCowH);
  ASSERT_NE(fault.why, nullptr);
  EXPECT_NE(std::string(fault.why).find("lands in lava"), std::string::npos) << fault.why;

  level = kStandingRoom - 1;
  startinglevel = 0;
  zoomcheck = 0;
  loadlevel();
  int keyWaits = 0;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) { keyWaits += kind == WaitKind::Key; });
  moveWorm();
  EXPECT_EQ(keyWaits, 0) << "the cow stands until a key";
  pressKey(KEY_RIGHT);
  directWorm();
  moveWorm();
  EXPECT_GT(keyWaits, 0) << "the game's first step right meets the lava, and the room starts over";
  EXPECT_EQ(wormx, start.x);
}

// The refusal names a pixel of what the first step met, so that the room
// builder can name the line of the room's description that drew it.
TEST(RoomMapFault, NamesThePixelTheFirstStepMet) {
  makeTestWorld();
  BITMAP* map = testRoomMap(kRoom);
  drawFloorAndGoal(map, kFloorTop);
  lavaUnderTheBox(map);
  const RoomMapFault fault = roomMapFault(map, kRoom, kBoxW, kBoxH);
  EXPECT_EQ(fault.x, kStartX + kBoxW / 2);
  EXPECT_EQ(fault.y, kFloorTop);
}

}  // namespace
