// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The rooms as built into game.dat: every collision map uses only the map's
// colour codes, the cow lands on a floor at its start, the region it can reach
// is closed all round, and its goal lies on that region's edge. Also what the
// pictures rely on: the packer keeps palette indices, and the palette entries
// the game draws with are what their names promise.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_play.h"

namespace {

// Free, solid, goal, water, lava, mine, ice: the map format's indices as numbers.
constexpr std::array<int, 7> kMapIndices = {0, 215, 6, 7, 8, 9, 17};

bool isMapIndex(int c) {
  for (int m : kMapIndices)
    if (c == m) return true;
  return false;
}

BITMAP* roomMap(int room) {
  return gameBitmap(roomMapObject(room));
}

// The free pixels joined to (x, y) left, right, up and down; true in `seen`.
struct Region {
  std::vector<char> seen;
  bool touchesBorder = false;
  bool touchesGoal = false;
};

Region fillFrom(BITMAP* map, int x0, int y0) {
  Region r;
  r.seen.assign(static_cast<size_t>(map->w) * map->h, 0);
  std::vector<std::pair<int, int>> todo = {{x0, y0}};
  auto at = [&](int x, int y) -> char& { return r.seen[static_cast<size_t>(y) * map->w + x]; };
  at(x0, y0) = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x == 0 || y == 0 || x == map->w - 1 || y == map->h - 1) {
      r.touchesBorder = true;
      continue;
    }
    for (const auto& [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
      const int nx = x + dx, ny = y + dy;
      const int c = getpixel(map, nx, ny);
      if (c == kMapGoal) r.touchesGoal = true;
      if (testcollision(c) != kHitFree || at(nx, ny)) continue;
      at(nx, ny) = 1;
      todo.push_back({nx, ny});
    }
  }
  return r;
}

class Room : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { loadGame(); }
};

TEST_P(Room, MapHoldsOnlyCollisionCodes) {
  BITMAP* map = roomMap(GetParam());
  for (int y = 0; y < map->h; y++)
    for (int x = 0; x < map->w; x++)
      ASSERT_TRUE(isMapIndex(getpixel(map, x, y))) << "index " << getpixel(map, x, y) << " at " << x << "," << y;
}

TEST_P(Room, CowLandsOnAFloorAtItsStart) {
  const int room = GetParam();
  room_play::startReplayIn(room);
  ASSERT_EQ(level, room);
  // Standing: one more pixel down meets the map, and nothing of the box does yet.
  EXPECT_EQ(collisioncheck2(), kHitFree) << "the cow starts inside something";
  wormy++;
  EXPECT_NE(collisioncheck2(), kHitFree) << "the cow rests on nothing";
  wormy--;
  EXPECT_GT(wormy, 0);
  EXPECT_LT(wormy + cow->h, kRoomH);
}

TEST_P(Room, RegionReachableFromTheStartIsClosedAndMeetsTheGoal) {
  const int room = GetParam();
  room_play::startReplayIn(room);
  const Region r = fillFrom(boundaries, wormx, wormy);
  EXPECT_FALSE(r.touchesBorder) << "room " << room << " lets the cow out of the map";
  EXPECT_TRUE(r.touchesGoal) << "room " << room << "'s goal is walled off from the start";
}

INSTANTIATE_TEST_SUITE_P(AllRooms, Room, ::testing::Range(1, kRooms + 1),
                         [](const auto& info) { return "room" + std::to_string(info.param); });

// A map with a hole in its frame is caught: the check is not vacuous.
TEST(RoomRegion, LeakThroughTheFrameIsFound) {
  BITMAP* map = create_bitmap(40, 30);
  clear_to_color(map, 0);
  rect(map, 0, 0, 39, 29, kMapSolid);
  EXPECT_FALSE(fillFrom(map, 10, 10).touchesBorder);
  putpixel(map, 39, 12, 0);
  EXPECT_TRUE(fillFrom(map, 10, 10).touchesBorder);
  destroy_bitmap(map);
}

// ---------------------------------------------------------------------------
// The palette
// ---------------------------------------------------------------------------

int brightness(const RGB& c) { return c.r * 30 + c.g * 59 + c.b * 11; }  // 0..6300

RGB* loadedGamePalette() {
  loadGame();
  return gamePalette();
}

TEST(Palette, MessageAndErrorColoursReadOnBlack) {
  RGB* pal = loadedGamePalette();
  EXPECT_GT(brightness(pal[kColourMessage]), 4000);
  EXPECT_GE(pal[kColourMessage].r, pal[kColourMessage].b + 10) << "messages are a warm colour";
  EXPECT_GE(pal[kColourError].r, 50);
  EXPECT_LT(pal[kColourError].g, 20);
  EXPECT_GT(brightness(pal[kColourFrame]), 5500);
}

TEST(Palette, BackgroundDotsStayDim) {
  RGB* pal = loadedGamePalette();
  EXPECT_GT(brightness(pal[kColourDots]), 0);
  EXPECT_LT(brightness(pal[kColourDots]), 1500);
}

TEST(Palette, TitleFlashRunsSmoothlyFromBrightToDark) {
  RGB* pal = loadedGamePalette();
  for (int i = 213; i < 238; i++) {
    EXPECT_GE(brightness(pal[i]), brightness(pal[i + 1])) << "at " << i;
    EXPECT_LT(brightness(pal[i]) - brightness(pal[i + 1]), 800) << "a jump at " << i;
  }
  EXPECT_GT(brightness(pal[213]), 6000);
  EXPECT_LT(brightness(pal[238]), 1200);
}

// ---------------------------------------------------------------------------
// The packer
// ---------------------------------------------------------------------------

// An 8-bit picture keeps its indices through the packer, even where two
// entries of its palette hold the same colour.
TEST(Packer, KeepsPaletteIndicesExactly) {
  const std::string stage = makeTempDir(), out = makeTempDir();
  ASSERT_EQ(runCommand("mkdir -p " + stage + "/game " + stage + "/music " + stage + "/sfx " +
                       stage + "/intro " + stage + "/credit"),
            0);
  PALETTE pal;
  for (int i = 0; i < PAL_SIZE; i++) pal[i] = {static_cast<unsigned char>(i % 8), 0, 0, 0};
  BITMAP* bmp = create_bitmap_ex(8, 256, 2);
  for (int x = 0; x < 256; x++) {
    putpixel(bmp, x, 0, x);
    putpixel(bmp, x, 1, (x * 37) % 256);
  }
  // The packer takes any kind into any file, so one picture fills all five.
  for (const char* group : {"game", "music", "sfx", "intro", "credit"})
    ASSERT_EQ(save_bmp((stage + "/" + group + "/00_p.bmp").c_str(), bmp, pal), 0);
  destroy_bitmap(bmp);
  std::string log;
  ASSERT_EQ(runCommand(std::string(HERDTREK_SOURCE_DIR) + "/tools/pack-datafiles " + stage + " " + out, &log), 0) << log;

  DATAFILE* data = load_datafile((out + "/game.dat").c_str());
  ASSERT_NE(data, nullptr);
  BITMAP* packed = static_cast<BITMAP*>(data[0].dat);
  for (int x = 0; x < 256; x++) {
    ASSERT_EQ(getpixel(packed, x, 0), x);
    ASSERT_EQ(getpixel(packed, x, 1), (x * 37) % 256);
  }
  unload_datafile(data);
}

TEST(Packer, FailsLoudlyOnAnEmptyFolder) {
  const std::string stage = makeTempDir(), out = makeTempDir();
  ASSERT_EQ(runCommand("mkdir -p " + stage + "/game " + stage + "/music " + stage + "/sfx " +
                       stage + "/intro " + stage + "/credit"),
            0);
  std::string log;
  EXPECT_NE(runCommand(std::string(HERDTREK_SOURCE_DIR) + "/tools/pack-datafiles " + stage + " " + out, &log), 0);
  EXPECT_NE(log.find("empty"), std::string::npos) << log;
  EXPECT_FALSE(std::ifstream(out + "/game.dat").good()) << "no datafile is left behind";
}

}  // namespace
