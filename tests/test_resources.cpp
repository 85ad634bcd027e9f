// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The built resource files hold, at every position the game reads, an object
// of the kind and size it expects; and start-up's loader holds all of what
// it loads and makes, or nothing of it.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/fixtures/damage_files.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"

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

// ---------------------------------------------------------------------------
// Start-up's loader: all or nothing, and released again as a whole
// ---------------------------------------------------------------------------

struct Held {
  std::string what;
  const void* value;
};

const void* heldBy(const Handle& h) {
  if (h.bitmap) return *h.bitmap;
  if (h.sample) return *h.sample;
  return *h.midi;
}

// The three files, the work bitmaps and every handle bound to the files.
std::vector<Held> whatStartUpHolds() {
  std::vector<Held> held = {{"game_imgdat", game_imgdat}, {"game_musicdat", game_musicdat},
                            {"game_sfxdat", game_sfxdat}, {"rbuffer", rbuffer},
                            {"gameroom", gameroom},       {"boundaries", boundaries},
                            {"roomlayout", roomlayout},   {"roombuffer", roombuffer}};
  for (const ResourceFile* file : {&kGameDatFile, &kMusicDatFile, &kSfxDatFile})
    for (int i = 0; i < file->count; i++)
      for (const Handle& h : {file->objects[i].handle, file->objects[i].alias})
        if (h.bitmap || h.sample || h.midi)
          held.push_back({std::string(file->name) + " " + file->objects[i].stem, heldBy(h)});
  return held;
}

void expectAllHeld(bool held) {
  for (const Held& h : whatStartUpHolds()) EXPECT_EQ(h.value != nullptr, held) << h.what;
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
}

constexpr int kBitmapHeader = 6;  // depth, width, height

// game.dat with room 1's map all empty: refused once the handles are bound.
void clearRoom1Map(const std::string& folder) {
  const std::string path = folder + "/game.dat";
  const std::string good = readFile(path);
  std::string map = objectContents(good, roomMapObject(1));
  std::fill(map.begin() + kBitmapHeader, map.end(), static_cast<char>(kColourBlack));
  writeFile(path, withObjectContents(good, roomMapObject(1), map));
}

struct Refusal {
  const char* name;
  const char* without;  // a file left out of the folder, or ""
  void (*damage)(const std::string& folder);
  const char* file;     // the one the reason names
};

const Refusal kRefusals[] = {
    {"GameDatMissing", "game.dat", nullptr, "game.dat"},
    {"MusicDatMissing", "music.dat", nullptr, "music.dat"},
    {"SfxDatMissing", "sfx.dat", nullptr, "sfx.dat"},
    {"Room1MapWithoutAFloor", "", clearRoom1Map, "game.dat"},
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

class StartUpRefusal : public ::testing::TestWithParam<Refusal> {};

// Whatever came before the refused file, loaded, bound or made, is gone.
TEST_P(StartUpRefusal, LeavesNothingHeld) {
  const Refusal& r = GetParam();
  const std::string folder = *r.without ? makeGameFolder({r.without}) : makeGameFolder();
  if (r.damage) r.damage(folder);
  ASSERT_EQ(chdir(folder.c_str()), 0);
  const char* why = loadGameResources();
  ASSERT_NE(why, nullptr);
  EXPECT_EQ(std::string(why).rfind(std::string(r.file) + ": ", 0), 0u) << why;
  expectAllHeld(false);
}

INSTANTIATE_TEST_SUITE_P(Files, StartUpRefusal, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StartUpLoader, ReleasesAndForgetsEverythingAndLoadsAgain) {
  loadGame();
  expectAllHeld(true);
  releaseGameResources();
  expectAllHeld(false);
  ASSERT_EQ(loadGameResources(), nullptr);
  expectAllHeld(true);
}

// The end of the game phase releases game_theme and muu on their own; the
// files they came from must still release as a whole, each object once.
TEST(StartUpLoader, ReleasesTheSoundFilesAfterTheGamePhaseEnded) {
  loadGame();
  const DATAFILE* music = game_musicdat;
  quitgame();
  ASSERT_EQ(game_musicdat, music) << "the sound files outlive the game phase";
  releaseGameResources();
  expectAllHeld(false);
  ASSERT_EQ(loadGameResources(), nullptr);
  expectAllHeld(true);
}

}  // namespace
