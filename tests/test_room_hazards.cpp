// Each hazard of the rooms kills: a short replay in a room that has it walks
// or jumps the cow into it, the cow dies there, and the room starts again with
// the cow back at its start.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/harness.h"
#include "support/room_play.h"

namespace {

using room_play::Press;

// 50 seconds of play: every hazard below is met within the first few seconds,
// so a replay that runs this long has walked past it.
constexpr int kMostSteps = 3000;

struct HazardCase {
  const char* name;
  int room;
  std::vector<Press> presses;
  int mapIndex;  // what the cow touched
};

const HazardCase kHazards[] = {
    // Never turning back in the farm: into the duck pond.
    {"pond", 1, {}, kMapWater},
    // Walking on from the first ledge of the cavern: down into the lava.
    {"lavalake", 4, {}, kMapLava},
    // Setting off in the snow and walking on: the first mine.
    {"mine", 5, {{0, KEY_RIGHT}}, kMapMine},
    // Over the mine, then on into the frozen puddle.
    {"frozenpuddle", 5, {{0, KEY_RIGHT}, {2, KEY_RIGHT}, {40, KEY_UP}}, kMapIce},
    // Jumping the mine too early in the lair: the rise meets the icicles.
    {"icicles", 6, {{20, KEY_RIGHT}, {150, KEY_RIGHT}, {168, KEY_UP}}, kMapIce},
    // Over the mine in the lair, but no leap after it: off the ledge into the
    // lava floor.
    {"lavafloor", 6, {{20, KEY_RIGHT}, {150, KEY_RIGHT}, {182, KEY_UP}}, kMapLava},
};

void PrintTo(const HazardCase& h, std::ostream* os) { *os << h.name; }

// Whether `index` lies where the step that killed the cow reads the map: its
// box at (x, y) and floor row, one step of a walk (two pixels sideways and the
// column beyond) or of a jump's rise (two pixels up) further.
bool touches(int x, int y, int index) {
  constexpr int kStep = 2;
  for (int yy = y - kStep; yy <= y + cow->h; yy++)
    for (int xx = x - kStep - 1; xx <= x + cow->w + kStep; xx++)
      if (getpixel(boundaries, xx, yy) == index) return true;
  return false;
}

class HazardReplay : public ::testing::TestWithParam<HazardCase> {
 protected:
  void SetUp() override { loadGame(); }
};

TEST_P(HazardReplay, KillsTheCowAndRestartsTheRoom) {
  const HazardCase& h = GetParam();
  room_play::startReplayIn(h.room);
  const int startX = wormx, startY = wormy, startSpeed = wormSpeed;

  const room_play::Outcome outcome = room_play::play(h.presses, kMostSteps, 1);
  ASSERT_EQ(outcome.deaths, 1) << h.name << ": the cow did not die";
  EXPECT_FALSE(outcome.completed);
  EXPECT_TRUE(touches(outcome.deathX, outcome.deathY, h.mapIndex))
      << h.name << ": died at " << outcome.deathX << "," << outcome.deathY << " away from it";

  EXPECT_EQ(level, h.room) << "the same room again";
  EXPECT_EQ(wormx, startX);
  EXPECT_EQ(wormy, startY);
  EXPECT_EQ(wormSpeed, startSpeed);
}

INSTANTIATE_TEST_SUITE_P(Rooms, HazardReplay, ::testing::ValuesIn(kHazards),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
