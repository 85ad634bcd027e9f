// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The collision map read around the cow box: the walking test, the outline
// test and the one-pixel step, each on a tiny map drawn per case.
#include <gtest/gtest.h>

#include <functional>

#include "globals.h"
#include "support/fixtures/physics_fixture.h"

namespace {

// The cow box of every case: columns 100..107, rows 50..55; floor row 56.
constexpr int kX = 100;
constexpr int kY = 50;
constexpr int kRight = kX + kTestCowW - 1;
constexpr int kBottom = kY + kTestCowH - 1;
constexpr int kFloorRow = kY + kTestCowH;

// The floor runs from column 60 to 160, well past both ends of the box, so a step of one or two
// pixels either way stays over it. A case that wants a hazard in the floor paints this first,
// because later paint replaces earlier paint.
void solidFloor() { paint(60, kFloorRow, 160, kFloorRow + 3, kMapSolid); }

// One row of a table: draw lays the map out on a cleared background, and name is printed when the
// row fails. The outline cases leave letter and speed at 0, as that test looks at the box where it
// stands.
struct MapCase {
  const char* name;
  std::function<void()> draw;
  char letter;
  int speed;
  int expected;
};

// The collision functions take no arguments. They work on the globals that place() fills in, so a
// test must set those before each call.
class Collision : public ::testing::Test {
 protected:
  void SetUp() override { makeTestWorld(); }

  void place(const MapCase& c) {
    // The cases of one test share a single map, so it is wiped first; otherwise a wall from one
    // row would still stand in the next.
    clear_to_color(boundaries, kColourBlack);
    c.draw();
    wormx = kX;
    wormy = kY;
    dummyDir = c.letter;
    wormSpeed = c.speed;
  }
};

// The map format as numbers, the way the room maps are drawn and read: a
// changed constant must fail here rather than agree with itself.
TEST_F(Collision, ColourCodesAreTheMapFormat) {
  // Left is the palette index, right the result code. The zero rows include direct neighbours of
  // the codes, such as 5 beside 6 and 214 and 216 beside 215, so a range test in place of an exact
  // match would fail.
  const int table[][2] = {{215, 1},  // solid
                          {6, 2},    // goal
                          {7, 3},    // water
                          {9, 6},    // mine
                          {8, 7},    // lava
                          {17, 8},   // ice
                          {0, 0},   {5, 0}, {10, 0}, {16, 0}, {18, 0}, {214, 0}, {216, 0}, {-1, 0}};
  for (const auto& row : table) EXPECT_EQ(testcollision(row[0]), row[1]) << "index " << row[0];
}

TEST_F(Collision, WalkingTest) {
  // The expected results fix the order of reading. For each pixel of speed the box is tried one
  // column further on: first the floor row from x - 1 to x + W, then the left and right edges.
  // Walking right from 100, the first try has x = 101 and reads floor columns 100..109.
  const MapCase cases[] = {
      {"speed 0 reads nothing, not even water underfoot",
       [] { paint(60, kFloorRow, 160, kFloorRow, kMapWater); }, 'r', 0, kHitFree},
      {"firm floor, free way", solidFloor, 'r', 1, kHitFree},
      {"nothing underfoot", [] {}, 'r', 1, kHitNoFloor},
      {"one solid pixel at x - 1 is floor (right)", [] { paint(kX, kFloorRow, kX, kFloorRow, kMapSolid); },
       'r', 1, kHitFree},
      {"one solid pixel at x + W is floor (left)",
       [] { paint(kX - 1 + kTestCowW, kFloorRow, kX - 1 + kTestCowW, kFloorRow, kMapSolid); }, 'l', 1,
       kHitFree},
      {"a pixel two columns off is no floor", [] { paint(kX - 1, kFloorRow, kX - 1, kFloorRow, kMapSolid); },
       'r', 1, kHitNoFloor},
      {"water under the right end",
       [] {
         solidFloor();
         // Column 108 is the right end of the box once it has moved to 101..108. The water
         // replaces one pixel of a floor that is otherwise firm, so a hazard outranks the solid
         // pixels around it.
         paint(kRight + 1, kFloorRow, kRight + 1, kFloorRow, kMapWater);
       },
       'r', 1, kHitWater},
      {"lava left of a mine wins walking right",
       [] {
         solidFloor();
         // Lava at column 102 and mine at 105 both lie in the floor row that is read, so the
         // result shows which column comes first.
         paint(kX + 2, kFloorRow, kX + 2, kFloorRow, kMapLava);
         paint(kX + 5, kFloorRow, kX + 5, kFloorRow, kMapMine);
       },
       'r', 1, kHitLava},
      {"lava left of a mine wins walking left",
       [] {
         solidFloor();
         // The same map as the case before. The answer stays lava, so the floor row is scanned
         // from left to right whichever way the cow walks.
         paint(kX + 2, kFloorRow, kX + 2, kFloorRow, kMapLava);
         paint(kX + 5, kFloorRow, kX + 5, kFloorRow, kMapMine);
       },
       'l', 1, kHitLava},
      {"mine left of lava wins walking left",
       [] {
         solidFloor();
         // With the colours exchanged the mine wins, which shows that the position decides and not
         // the kind of hazard.
         paint(kX + 2, kFloorRow, kX + 2, kFloorRow, kMapMine);
         paint(kX + 5, kFloorRow, kX + 5, kFloorRow, kMapLava);
       },
       'l', 1, kHitMine},
      {"goal in the floor row beats a wall ahead",
       [] {
         solidFloor();
         // The wall at columns 108..110 would stop the box at its first step, yet the goal at
         // column 104 is reported, because the floor row is read before the edges.
         paint(kRight + 1, kY, kRight + 3, kBottom, kMapSolid);
         paint(kX + 4, kFloorRow, kX + 4, kFloorRow, kMapGoal);
       },
       'r', 1, kHitGoal},
      {"wall in the left edge beats goal in the right edge",
       [] {
         solidFloor();
         // After the step the edges are columns 101 and 108. Both pixels lie in row 52, so only
         // the order of left before right can separate them.
         paint(kX + 1, kY + 2, kX + 1, kY + 2, kMapSolid);
         paint(kRight + 1, kY + 2, kRight + 1, kY + 2, kMapGoal);
       },
       'r', 1, kHitSolid},
      {"the trailing edge is tested too",
       [] {
         solidFloor();
         // Column 101 lies inside the box as it stands now and becomes its left edge after one
         // step right.
         paint(kX + 1, kY + 3, kX + 1, kY + 3, kMapLava);
       },
       'r', 1, kHitLava},
      {"a wall one pixel ahead", [] {
         solidFloor();
         // A single pixel in the bottom row is enough to count as a wall here. Climbing a rise of
         // that height is the business of steptest().
         paint(kRight + 1, kBottom, kRight + 1, kBottom, kMapSolid);
       },
       'r', 1, kHitSolid},
      {"a wall two pixels ahead is met only at speed 2", [] {
         solidFloor();
         // The wall is in column 109. At speed 1 the right edge gets no further than 108, so the
         // way is still free.
         paint(kRight + 2, kY, kRight + 2, kBottom, kMapSolid);
       },
       'r', 1, kHitFree},
      {"a wall two pixels ahead at speed 2", [] {
         solidFloor();
         // At speed 2 the second sub-step puts the right edge on 109, where the wall is.
         paint(kRight + 2, kY, kRight + 2, kBottom, kMapSolid);
       },
       'r', 2, kHitSolid},
      {"floor seen in the first sub-step holds in the second",
       [] { paint(kX, kFloorRow, kX, kFloorRow, kMapSolid); }, 'r', 2, kHitFree},
      {"floor only under the second sub-step comes too late",
       [] { paint(kRight + 3, kFloorRow, kRight + 3, kFloorRow, kMapSolid); }, 'r', 2, kHitNoFloor},
      {"water met in the second sub-step",
       [] {
         solidFloor();
         // Column 110 is x + W for the second sub-step, 102 + 8. The first one reads the floor up
         // to 109 and finds it firm.
         paint(kRight + 3, kFloorRow, kRight + 3, kFloorRow, kMapWater);
       },
       'r', 2, kHitWater},
  };
  for (const MapCase& c : cases) {
    place(c);
    EXPECT_EQ(collisioncheck(), c.expected) << c.name;
    // The walking test is a probe: it tries positions ahead but must leave the cow where it was,
    // whatever it found.
    EXPECT_EQ(wormx, kX) << c.name;
    EXPECT_EQ(wormy, kY) << c.name;
  }
}

TEST_F(Collision, WalkingOutsideTheMapMeetsNothing) {
  solidFloor();
  // The box covers columns -40..-33 and the two sub-steps keep it left of column 0. Pixels off the
  // map count as neither wall nor floor, so the answer is a missing floor.
  wormx = -40;
  wormy = kY;
  dummyDir = 'r';
  wormSpeed = 2;
  EXPECT_EQ(collisioncheck(), kHitNoFloor);
  wormx = kRoomW + 10;
  EXPECT_EQ(collisioncheck(), kHitNoFloor);
}

TEST_F(Collision, OutlineTest) {
  // These rows fix the order for a box that does not move: top and bottom pixel of each column
  // from left to right, then left and right pixel of each row.
  const MapCase cases[] = {
      {"free", [] {}, 0, 0, kHitFree},
      {"the interior is never read", [] { paint(kX + 1, kY + 1, kRight - 1, kBottom - 1, kMapSolid); }, 0, 0,
       kHitFree},
      {"solid just below the box is not the box", [] { paint(kX, kFloorRow, kRight, kFloorRow, kMapSolid); },
       0, 0, kHitFree},
      {"goal in the top row", [] { paint(kX + 4, kY, kX + 4, kY, kMapGoal); }, 0, 0, kHitGoal},
      {"water in the bottom row", [] { paint(kX + 3, kBottom, kX + 3, kBottom, kMapWater); }, 0, 0, kHitWater},
      {"lava in the left edge", [] { paint(kX, kY + 2, kX, kY + 2, kMapLava); }, 0, 0, kHitLava},
      {"ice in the right edge", [] { paint(kRight, kY + 3, kRight, kY + 3, kMapIce); }, 0, 0, kHitIce},
      {"columns left to right: bottom of column 2 before top of column 5",
       [] {
         paint(kX + 5, kY, kX + 5, kY, kMapGoal);
         // Water at column 102 wins over the goal at 105 although it is in the bottom row, so the
         // two rows are read together, column by column, and not the whole top row first.
         paint(kX + 2, kBottom, kX + 2, kBottom, kMapWater);
       },
       0, 0, kHitWater},
      {"the row pass comes before the edge pass",
       [] {
         paint(kX, kY + 1, kX, kY + 1, kMapMine);
         // The ice at column 106 is close to the end of the row pass, while the mine is high in
         // the left edge. An edge pass run first would return the mine.
         paint(kRight - 1, kBottom, kRight - 1, kBottom, kMapIce);
       },
       0, 0, kHitIce},
      {"wall in the left edge beats goal in the right edge",
       [] {
         paint(kX, kY + 2, kX, kY + 2, kMapSolid);
         paint(kRight, kY + 2, kRight, kY + 2, kMapGoal);
       },
       0, 0, kHitSolid},
      {"goal in the left edge beats a wall in the right edge",
       [] {
         paint(kX, kY + 2, kX, kY + 2, kMapGoal);
         // The mirror of the case before: with wall and goal exchanged the left pixel still wins,
         // so a wall has no priority of its own.
         paint(kRight, kY + 2, kRight, kY + 2, kMapSolid);
       },
       0, 0, kHitGoal},
  };
  for (const MapCase& c : cases) {
    place(c);
    EXPECT_EQ(collisioncheck2(), c.expected) << c.name;
  }
}

TEST_F(Collision, OutlineOutsideTheMapIsFree) {
  // With every map pixel solid, reading even one pixel inside the room would show up as a hit.
  paint(0, 0, kRoomW - 1, kRoomH - 1, kMapSolid);
  // Each position is the nearest one wholly outside on its side. With a width of 8, x = -8 covers
  // columns -8..-1.
  const int outside[][2] = {{-kTestCowW, kY}, {kRoomW, kY}, {kX, -kTestCowH}, {kX, kRoomH}};
  for (const auto& at : outside) {
    wormx = at[0];
    wormy = at[1];
    EXPECT_EQ(collisioncheck2(), kHitFree) << at[0] << "," << at[1];
  }
  wormx = -kTestCowW + 1;  // only the right edge is in the map
  wormy = kY;
  // Here x is -7, so the right edge is at -7 + 8 - 1 = 0, the first column of the map.
  EXPECT_EQ(collisioncheck2(), kHitSolid);
}

struct StepCase {
  const char* name;
  std::function<void()> draw;
  char letter;
  int speed;
  int expected;
  // A refused climb must leave these at the starting position, so the failing rows expect kX and
  // kY.
  int x, y;  // the cow afterwards
};

TEST_F(Collision, StepClimbing) {
  // A step column just right of the box (kRight + 1) or one further on.
  auto stepAt = [](int column, int height, int index) {
    // The captures are copies because the returned function runs from the table, long after the
    // parameters of stepAt are gone.
    return [=] {
      solidFloor();
      // The step stands on the floor: height 1 fills row 55, height 2 fills rows 54 and 55.
      paint(column, kFloorRow - height, column + 20, kFloorRow - 1, index);
    };
  };
  // A climb ends the move in the sub-step that meets the step. At speed 2 a step at column 108
  // leaves the cow at x = 101, not 102, while one at column 109 is met in the second sub-step and
  // leaves it at 102.
  const StepCase cases[] = {
      {"one pixel, speed 1", stepAt(kRight + 1, 1, kMapSolid), 'r', 1, 1, kX + 1, kY - 1},
      {"one pixel met in the first sub-step, speed 2", stepAt(kRight + 1, 1, kMapSolid), 'r', 2, 1, kX + 1,
       kY - 1},
      {"one pixel met in the second sub-step, speed 2", stepAt(kRight + 2, 1, kMapSolid), 'r', 2, 1, kX + 2,
       kY - 1},
      {"one pixel, walking left", [] {
         solidFloor();
         // Walking left, column 99 is the new left edge, so the step ends there.
         paint(kX - 21, kBottom, kX - 1, kBottom, kMapSolid);
       },
       'l', 1, 1, kX - 1, kY - 1},
      {"two pixels is a wall", stepAt(kRight + 1, 2, kMapSolid), 'r', 2, 0, kX, kY},
      {"a goal-coloured step is not climbed", stepAt(kRight + 1, 1, kMapGoal), 'r', 1, 0, kX, kY},
      {"a water step is not climbed", stepAt(kRight + 1, 1, kMapWater), 'r', 2, 0, kX, kY},
      {"a ceiling over the step's edge blocks it",
       [] {
         solidFloor();
         paint(kRight + 1, kBottom, kRight + 21, kBottom, kMapSolid);
         // After the climb the box would cover columns 101..108 and rows 49..54. Its top right
         // pixel, 108 in row 49, would be in this ceiling, so the climb is refused.
         paint(kRight + 1, kY - 1, kRight + 2, kY - 1, kMapSolid);
       },
       'r', 2, 0, kX, kY},
  };
  for (const StepCase& c : cases) {
    // The 0 only fills the expected field of MapCase, which place() does not read. The results are
    // compared with the StepCase below.
    place({c.name, c.draw, c.letter, c.speed, 0});
    EXPECT_EQ(steptest(), c.expected) << c.name;
    EXPECT_EQ(wormx, c.x) << c.name;
    EXPECT_EQ(wormy, c.y) << c.name;
  }
}

}  // namespace
