// SPDX-License-Identifier: GPL-3.0-or-later
// The built resource files hold, at every position the game reads, an object
// of the kind and size it expects.
#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "support/harness.h"

namespace {

struct Expected {
  const char* file;
  int position;
  int type;
  int width;   // bitmaps: exact width, or 0 for any
  int height;
};

constexpr int kPal = DAT_PALETTE, kBmp = DAT_BITMAP, kSmp = DAT_SAMPLE, kMid = DAT_MIDI;

const Expected kExpected[] = {
    {"game.dat", 0, kPal, 0, 0},   {"game.dat", 1, kBmp, 0, 0},
    {"game.dat", 2, kBmp, 0, 0},   {"game.dat", 3, kBmp, 0, 0},
    {"game.dat", 4, kBmp, 0, 0},   {"game.dat", 5, kBmp, 0, 0},
    {"game.dat", 6, kBmp, 0, 0},   {"game.dat", 13, kBmp, 0, 0},
    {"game.dat", 14, kBmp, 0, 0},  {"game.dat", 19, kBmp, 0, 0},
    {"game.dat", 20, kBmp, 0, 0},  {"game.dat", 24, kBmp, 0, 0},
    {"game.dat", 25, kBmp, kRoomW, kRoomH}, {"game.dat", 26, kBmp, kRoomW, kRoomH},
    {"game.dat", 27, kBmp, kRoomW, kRoomH}, {"game.dat", 28, kBmp, kRoomW, kRoomH},
    {"game.dat", 29, kBmp, kRoomW, kRoomH}, {"game.dat", 30, kBmp, kRoomW, kRoomH},
    {"game.dat", 31, kBmp, kRoomW, kRoomH}, {"game.dat", 32, kBmp, kRoomW, kRoomH},
    {"game.dat", 33, kBmp, kRoomW, kRoomH}, {"game.dat", 34, kBmp, kRoomW, kRoomH},
    {"game.dat", 35, kBmp, kRoomW, kRoomH}, {"game.dat", 36, kBmp, kRoomW, kRoomH},
    {"game.dat", 37, kBmp, 0, 0},  {"game.dat", 38, kBmp, kRoomW, kRoomH},
    {"game.dat", 39, kBmp, 0, 0},  {"game.dat", 40, kBmp, 0, 0},
    {"music.dat", 0, kMid, 0, 0},  {"music.dat", 1, kMid, 0, 0},
    {"music.dat", 2, kMid, 0, 0},  {"music.dat", 3, kMid, 0, 0},
    {"sfx.dat", 0, kSmp, 0, 0},    {"sfx.dat", 1, kSmp, 0, 0},
    {"sfx.dat", 2, kSmp, 0, 0},    {"sfx.dat", 3, kSmp, 0, 0},
    {"sfx.dat", 4, kSmp, 0, 0},    {"sfx.dat", 5, kSmp, 0, 0},
    {"sfx.dat", 6, kSmp, 0, 0},    {"sfx.dat", 7, kSmp, 0, 0},
    {"intro.dat", 0, kPal, 0, 0},  {"intro.dat", 1, kBmp, 0, 0},
    {"intro.dat", 2, kBmp, 0, 0},  {"intro.dat", 3, kBmp, 0, 0},
    {"intro.dat", 4, kBmp, 0, 0},  {"intro.dat", 5, kBmp, 0, 0},
    {"credit.dat", 0, kPal, 0, 0}, {"credit.dat", 1, kBmp, 0, 0},
};

class ResourceObject : public ::testing::TestWithParam<Expected> {};

TEST_P(ResourceObject, HasItsKindAndSize) {
  const Expected& e = GetParam();
  DATAFILE* data = load_datafile((std::string(HERDTREK_GAME_DIR) + "/" + e.file).c_str());
  ASSERT_NE(data, nullptr) << e.file;
  int count = 0;
  while (data[count].type != DAT_END) count++;
  ASSERT_LT(e.position, count) << e.file << " is too short";
  const DATAFILE& object = data[e.position];
  EXPECT_EQ(object.type, e.type) << e.file << " object " << e.position;
  if (object.type == DAT_BITMAP) {
    BITMAP* bmp = static_cast<BITMAP*>(object.dat);
    EXPECT_EQ(bitmap_color_depth(bmp), 8);
    if (e.width) {
      EXPECT_EQ(bmp->w, e.width);
      EXPECT_EQ(bmp->h, e.height);
    }
    // No picture of the game is blank.
    bool drawn = false;
    for (int y = 0; y < bmp->h && !drawn; y++)
      for (int x = 0; x < bmp->w && !drawn; x++) drawn = getpixel(bmp, x, y) != 0;
    EXPECT_TRUE(drawn) << e.file << " object " << e.position << " is blank";
  }
  if (object.type == DAT_SAMPLE) {
    SAMPLE* s = static_cast<SAMPLE*>(object.dat);
    EXPECT_GT(s->len, 1000u);
  }
  unload_datafile(data);
}

INSTANTIATE_TEST_SUITE_P(AllFiles, ResourceObject, ::testing::ValuesIn(kExpected),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           name = name.substr(0, name.find('.'));
                           return name + "_" + std::to_string(info.param.position);
                         });

}  // namespace
