// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The room builder refuses a room that the game could not be played in: the
// cow, dropped from its start in the room table, must land on a floor, and
// the room needs a goal. The refusal names the file and the line to mend.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/in_process/harness.h"

namespace {

const std::string kBuilder = HERDTREK_GAME_DIR "/../tools/herdtrek-assets";

struct Built {
  int status;
  std::string output;
};

// Builds every asset with room 1's description replaced by `description`.
Built buildWithRoom1(const std::string& description) {
  const std::string root = makeTempDir();
  const std::string assets = root + "/assets", stage = root + "/stage";
  runCommand("cp -r '" HERDTREK_SOURCE_DIR "/assets' '" + assets + "' && mkdir '" + stage + "'");
  std::ofstream(assets + "/rooms/room1.txt") << description;
  Built built;
  built.status = runCommand("'" + kBuilder + "' '" + assets + "' '" + stage + "' 2>&1", &built.output);
  return built;
}

struct RoomCase {
  const char* name;
  const char* description;
  int line;            // the line the refusal names
  const char* reason;  // part of the refusal
};

// Room 1's cow starts at (10, 15) and falls straight down from there.
const RoomCase kRooms[] = {
    {"LandsInWater", "theme farm\nframe wood\nwater 4 100 120 20\ngoal gate 300 290 36 50\n", 3,
     "lands in water"},
    {"LandsOnAMine", "theme farm\nframe wood\nsolid grass 4 200 300 10\nmine 8 200\ngoal gate 300 150 36 50\n", 4,
     "lands on a mine"},
    {"LandsInLavaOverTheFloor", "theme farm\nframe wood\nsolid grass 4 200 300 10\nlava 4 180 100 20\ngoal gate 300 150 36 50\n",
     4, "lands in lava"},
    {"FallsOutOfAnOpenRoom", "theme farm\nsolid grass 200 340 200 10\ngoal gate 300 290 36 50\n", 3,
     "no floor under the cow's start"},
    {"HasNoGoal", "theme farm\nframe wood\nsolid grass 4 340 622 76\n# nothing more\n", 4, "no goal"},
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class RoomBuilder : public ::testing::TestWithParam<RoomCase> {};

TEST_P(RoomBuilder, RefusesAnUnplayableRoomNamingItsLine) {
  const RoomCase& c = GetParam();
  const Built built = buildWithRoom1(c.description);
  EXPECT_EQ(built.status, 1) << built.output;
  const std::string place = "room1.txt:" + std::to_string(c.line) + ": room 1 ";
  EXPECT_NE(built.output.find(place), std::string::npos) << built.output;
  EXPECT_NE(built.output.find(c.reason), std::string::npos) << built.output;
}

INSTANTIATE_TEST_SUITE_P(Room1, RoomBuilder, ::testing::ValuesIn(kRooms),
                         [](const auto& info) { return std::string(info.param.name); });

// A hazard the cow sinks into keeps at least one row the cow meets under
// its open rows; a sink that leaves none would be water that never drowns.
TEST(RoomBuilder, RefusesAHazardThatSinksThroughItsBottom) {
  const char* const kSinks[] = {"9", "10", "-1"};
  for (const char* sink : kSinks) {
    const Built built = buildWithRoom1(std::string("theme farm\nframe wood\nsolid grass 4 340 622 76\n") +
                                       "water 100 330 40 10 " + sink + "\ngoal gate 300 290 36 50\n");
    EXPECT_EQ(built.status, 1) << "sink " << sink << ": " << built.output;
    EXPECT_NE(built.output.find("room1.txt:4: a hazard sinks"), std::string::npos) << built.output;
  }
  const Built deepest = buildWithRoom1(
      "theme farm\nframe wood\nsolid grass 4 340 622 76\nwater 100 330 40 10 8\ngoal gate 300 290 36 50\n");
  EXPECT_EQ(deepest.status, 0) << deepest.output;
}

TEST(RoomBuilder, BuildsTheShippedRooms) {
  const std::string root = makeTempDir();
  std::string output;
  const int status = runCommand("'" + kBuilder + "' '" HERDTREK_SOURCE_DIR "/assets' '" + root + "' 2>&1", &output);
  EXPECT_EQ(status, 0) << output;
}

}  // namespace
