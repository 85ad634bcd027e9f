// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The walk and the two flip-books as the game shows them from the built
// game.dat: at each of their frames the picture at the cow's place must be the
// one drawn under that picture's own name, and no two of them may be alike,
// so a binding to the wrong object or a swapped pair shows.
#include <gtest/gtest.h>

#include <glob.h>

#include <string>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

// A picture as the generator drew it, under its name, before packing.
struct Drawn {
  std::string name;
  BITMAP* bitmap;
};

BITMAP* loadDrawn(const std::string& name) {
  const std::string pattern = std::string(HERDTREK_STAGE_DIR) + "/game/*_" + name + ".bmp";
  glob_t found{};
  BITMAP* bmp = nullptr;
  if (glob(pattern.c_str(), 0, nullptr, &found) == 0 && found.gl_pathc == 1)
    bmp = load_bitmap(found.gl_pathv[0], nullptr);
  globfree(&found);
  return bmp;
}

// `frame` holds `picture` at (x, y) as stored, drawn as a sprite over the
// room: where the picture is transparent the room shows through.
bool shownAt(BITMAP* frame, BITMAP* picture, int x, int y) {
  for (int py = 0; py < picture->h; py++)
    for (int px = 0; px < picture->w; px++) {
      const int c = getpixel(picture, px, py);
      const int expected = c != kColourBlack ? c : getpixel(roomlayout, x + px, y + py);
      if (getpixel(frame, x + px, y + py) != expected) return false;
    }
  return true;
}

class PictureOrder : public ::testing::Test {
 protected:
  void SetUp() override {
    loadGame();
    for (const char* name : {"cow", "cow2", "cow3", "cow4", "red1", "red2", "red3", "red4", "red5",
                             "ice1", "ice2", "ice3", "ice4", "ice5", "ice6", "ice7", "ice8"}) {
      BITMAP* bmp = loadDrawn(name);
      ASSERT_NE(bmp, nullptr) << "no drawn picture named " << name << " in " << HERDTREK_STAGE_DIR;
      drawn.push_back({name, bmp});
    }
  }
  void TearDown() override {
    for (const Drawn& d : drawn) destroy_bitmap(d.bitmap);
  }

  // The names of the drawn pictures that the frame shows at the cow's place.
  std::string namesShown(BITMAP* frame) const {
    std::string names;
    for (const Drawn& d : drawn)
      if (shownAt(frame, d.bitmap, wormx, wormy)) names += (names.empty() ? "" : " ") + d.name;
    return names;
  }

  std::vector<Drawn> drawn;
};

TEST_F(PictureOrder, NoTwoPicturesAreAlike) {
  for (std::size_t i = 0; i < drawn.size(); i++)
    for (std::size_t j = i + 1; j < drawn.size(); j++)
      EXPECT_FALSE(samePixels(drawn[i].bitmap, drawn[j].bitmap)) << drawn[i].name << " and " << drawn[j].name;
}

TEST_F(PictureOrder, WalkShowsTheFourCowsInTheirCycle) {
  enterRoom(1);
  std::vector<std::string> shown;
  useInstantWaits([&](WaitKind kind) {
    if (kind == WaitKind::Retrace) shown.push_back(namesShown(gameroom));
  });
  wormHeading = wormHeadingold = kHeadingRight;
  wormFrame = 1;
  for (int call = 0; call < 69; call++) drawWorm();

  ASSERT_EQ(shown.size(), 69u);
  for (int call = 0; call < 69; call++) {
    const int frame = call + 1;
    const char* expected = frame < 10 ? "cow" : (const char*[]){"cow2", "cow3", "cow4"}[(frame / 10 - 1) % 3];
    EXPECT_EQ(shown[call], expected) << "wormFrame " << frame;
  }
}

struct BookPictures {
  const char* name;
  void (*sequence)();
  std::vector<std::string> pictures;
};

TEST_F(PictureOrder, FlipBooksShowTheirPicturesInOrder) {
  const BookPictures books[] = {
      {"lava", cow_lava, {"red1", "red2", "red3", "red4", "red5"}},
      {"ice", cow_ice, {"ice1", "ice2", "ice3", "ice4", "ice5", "ice6", "ice7", "ice8"}},
  };
  for (const BookPictures& book : books) {
    enterRoom(1);
    wormHeading = wormHeadingold = kHeadingRight;
    std::vector<std::string> shown;
    const int x = wormx, y = wormy;
    runKeyScript({KEY_SPACE, KEY_SPACE}, [&](WaitKind kind) {
      if (kind == WaitKind::Delay && wormx == x && wormy == y) shown.push_back(namesShown(gameroom));
    });
    book.sequence();
    EXPECT_EQ(shown, book.pictures) << book.name;
  }
}

}  // namespace
