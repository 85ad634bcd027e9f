// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The pictures of the sequences fit the places the game draws them at: the
// title story inside the room area at every phase, the ending's scroll long
// enough for its moo and tune, the opening's title big enough to zoom, the
// credits' head and colours, and the help picture showing every key.
#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "support/in_process/harness.h"

namespace {

// A loaded resource file, unloaded at the end of the test.
struct Datafile {
  explicit Datafile(const char* name)
      : data(load_datafile((std::string(HERDTREK_GAME_DIR) + "/" + name).c_str())) {}
  ~Datafile() {
    if (data) unload_datafile(data);
  }
  BITMAP* bitmap(int position) const { return static_cast<BITMAP*>(data[position].dat); }
  const RGB* palette(int position) const { return static_cast<const RGB*>(data[position].dat); }
  DATAFILE* data;
};

constexpr int kIntro01 = 14, kIntro02 = 15, kIntro03 = 16, kIntro04 = 17, kIntro05 = 18, kIntro06 = 19;
constexpr int kTheEndScroll = 39;

bool rowIsBlank(BITMAP* bmp, int y) {
  for (int x = 0; x < bmp->w; x++)
    if (getpixel(bmp, x, y) != 0) return false;
  return true;
}

bool anyDrawn(BITMAP* bmp, int y0, int y1) {
  for (int y = y0; y <= y1; y++)
    if (!rowIsBlank(bmp, y)) return true;
  return false;
}

// ---------------------------------------------------------------------------
// The title story
// ---------------------------------------------------------------------------

struct Placement {
  const char* what;
  int object;
  int x, y;  // where the title screen draws it, from the sizes of intro01 and intro04
};

TEST(StoryPictures, EveryPictureLiesInsideTheRoomAreaWhereItIsDrawn) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  const int h1 = game.bitmap(kIntro01)->h;
  const int h4 = game.bitmap(kIntro04)->h;
  const Placement places[] = {
      {"intro01 at the foot of its slide", kIntro01, 15, 33},
      {"intro01 risen to the top", kIntro01, 15, 1},
      {"intro02 under intro01", kIntro02, 35, h1 + 10},
      {"intro03", kIntro03, -2, 70},
      {"intro04", kIntro04, 100, 35},
      {"intro05 under intro04", kIntro05, -1, h4 + 70},
      {"intro06 before it rises", kIntro06, 0, h4 + 70},
      {"intro06 risen", kIntro06, 0, h4 + 11},
  };
  for (const Placement& p : places) {
    BITMAP* bmp = game.bitmap(p.object);
    SCOPED_TRACE(p.what);
    EXPECT_LE(p.x + bmp->w, kRoomW) << "too wide: " << bmp->w;
    EXPECT_LE(p.y + bmp->h, kRoomH) << "too tall: " << bmp->h;
  }
}

TEST(StoryPictures, TheSpinningStripsAreNotBlankWhereTheyTurn) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  // rotate_sprite turns them about their centre: the words must be there.
  for (int object : {kIntro05, kIntro06}) {
    BITMAP* bmp = game.bitmap(object);
    EXPECT_TRUE(anyDrawn(bmp, bmp->h / 2 - 20, bmp->h / 2 + 20)) << "object " << object;
  }
}

// ---------------------------------------------------------------------------
// The ending
// ---------------------------------------------------------------------------

TEST(EndingPictures, TheScrollFitsItsLaneAndRunsPastTheMooAndTheTune) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  BITMAP* scroll = game.bitmap(kTheEndScroll);
  EXPECT_LE(scroll->w, kRoomW - 200);  // drawn at column 200
  // The scroll lasts H + 210 frames; the tune starts at frame 440.
  EXPECT_GT(scroll->h + 210, 440);
}

TEST(EndingPictures, TheLastViewOfTheScrollHasWordsInIt) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  BITMAP* scroll = game.bitmap(kTheEndScroll);
  // The scroll stops with its last row at the middle of the room area, so
  // its last 210 rows are what the player looks at until the final key.
  EXPECT_TRUE(anyDrawn(scroll, scroll->h - 210, scroll->h - 120));
  EXPECT_TRUE(anyDrawn(scroll, scroll->h - 120, scroll->h - 1));
}

// ---------------------------------------------------------------------------
// The opening
// ---------------------------------------------------------------------------

TEST(OpeningPictures, TheTitleArtZoomsAndEndsOnTheScreen) {
  Datafile intro("intro.dat");
  ASSERT_NE(intro.data, nullptr);
  BITMAP* title = intro.bitmap(kIntroTitle);
  const int sx = title->w / 99, sy = title->h / 99;
  ASSERT_GT(sx, 0) << "a step of 0 leaves the title invisible through the zoom";
  ASSERT_GT(sy, 0);
  // The zoom ends at (294 - 99 sx, 220 - 99 sy), 198 sx by 198 sy.
  const int left = 294 - 99 * sx, top = 220 - 99 * sy;
  EXPECT_GE(left, -10);
  EXPECT_LE(left + 198 * sx, kScreenW + 10);
  EXPECT_GE(top, 0);
  EXPECT_LE(top + 198 * sy, kScreenH);
}

TEST(OpeningPictures, TheTitleLogoLandsOnTheScreenAfterTheZoom) {
  Datafile intro("intro.dat");
  ASSERT_NE(intro.data, nullptr);
  BITMAP* title = intro.bitmap(kIntroTitle);
  BITMAP* logo = intro.bitmap(kIntroTitleLogo);
  const int sx = title->w / 99, sy = title->h / 99;
  const int left = 294 - 99 * sx, top = 220 - 99 * sy, w = 198 * sx, h = 198 * sy;
  const int x = left + w / 4, y = top + h / 2 + h / 4;
  EXPECT_GE(x, 0);
  EXPECT_LE(x + logo->w, kScreenW);
  EXPECT_LE(y + logo->h, kScreenH);
}

TEST(OpeningPictures, TheFlyingCowFillsTheMiddleOfItsSquare) {
  Datafile intro("intro.dat");
  ASSERT_NE(intro.data, nullptr);
  BITMAP* cow = intro.bitmap(kIntroCowfly);
  // Scaled into a square centred on the screen: a square picture keeps the
  // cow's shape, and its middle must be cow, so that the last, tiny frames
  // still show a dot where the cow vanishes.
  EXPECT_EQ(cow->w, cow->h);
  EXPECT_GE(cow->w, 400) << "too small to look good at 1998 pixels";
  EXPECT_NE(getpixel(cow, cow->w / 2, cow->h / 2), 0);
}

// ---------------------------------------------------------------------------
// The credits
// ---------------------------------------------------------------------------

double luminance(const RGB& c) { return 0.299 * c.r + 0.587 * c.g + 0.114 * c.b; }  // 0..63

TEST(CreditPictures, TheCreditColourReadsOnBlack) {
  Datafile credit("credit.dat");
  ASSERT_NE(credit.data, nullptr);
  const RGB* pal = credit.palette(0);
  EXPECT_LT(luminance(pal[0]), 4.0) << "the credits are written on index 0";
  EXPECT_GT(luminance(pal[kColourCredits]), 40.0);
}

TEST(CreditPictures, TheHeadStartsAboveTheScreenAndLeavesNoTrail) {
  Datafile credit("credit.dat");
  ASSERT_NE(credit.data, nullptr);
  BITMAP* head = credit.bitmap(kCreditCowhead);
  // The head's top starts at row -99: about 100 rows keep it out of sight.
  EXPECT_GE(head->h, 90);
  EXPECT_LE(head->h, 110);
  EXPECT_LE(head->w, kScreenW);
  // Each frame leaves the head's first row on the screen as it moves down.
  EXPECT_TRUE(rowIsBlank(head, 0));
}

// ---------------------------------------------------------------------------
// The help picture
// ---------------------------------------------------------------------------

// True when `text`, written with the library's font in one colour, appears
// somewhere in the picture with no pixel of that colour between its strokes.
bool showsText(BITMAP* picture, const char* text) {
  const int w = text_length(font, text), h = text_height(font);
  BITMAP* glyphs = create_bitmap_ex(8, w, h);
  clear_to_color(glyphs, 0);
  textout_ex(glyphs, font, text, 0, 0, 1, -1);
  bool found = false;
  for (int y = 0; y + h <= picture->h && !found; y++) {
    for (int x = 0; x + w <= picture->w && !found; x++) {
      int ink = -1;
      bool match = true;
      for (int gy = 0; gy < h && match; gy++) {
        for (int gx = 0; gx < w && match; gx++) {
          const int c = getpixel(picture, x + gx, y + gy);
          if (getpixel(glyphs, gx, gy)) {
            if (ink < 0) ink = c;
            match = c == ink;
          } else {
            match = c != ink || ink < 0;
          }
        }
      }
      found = match && ink >= 0;
    }
  }
  destroy_bitmap(glyphs);
  return found;
}

TEST(HelpPicture, TheHelpAndTheJokeFillTheRoomArea) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  // Both are drawn at (0, 0) of a cleared room area and replace all of it.
  for (int object : {kHelpPicture, kJokePicture}) {
    EXPECT_EQ(game.bitmap(object)->w, kRoomW) << "object " << object;
    EXPECT_EQ(game.bitmap(object)->h, kRoomH) << "object " << object;
  }
}

TEST(HelpPicture, ShowsEveryCommandKeyAndWhatItDoes) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  BITMAP* help = game.bitmap(kHelpPicture);
  for (const char* text : {"Pause", "or P", "F1", "F2", "F3", "F4", "Esc", "new game", "mission",
                           "password", "quit", "jump", "help", "M", "sound off / on", "F11",
                           "fullscreen", "or Alt+Enter"}) {
    EXPECT_TRUE(showsText(help, text)) << "\"" << text << "\" is not readable in the help picture";
  }
}

TEST(HelpPicture, SaysHowKeysPadsAndTheSoundSignBehave) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  BITMAP* help = game.bitmap(kHelpPicture);
  for (const char* text : {"letters as printed on your keys; any button answers, triggers too",
                           "a pad pulled out pauses; sound off: the title says so"})
    EXPECT_TRUE(showsText(help, text)) << "\"" << text << "\" is not readable in the help picture";
}

TEST(HelpPicture, ShowsThePadsButtonsBesideTheKeys) {
  Datafile game("game.dat");
  ASSERT_NE(game.data, nullptr);
  BITMAP* help = game.bitmap(kHelpPicture);
  for (const char* text : {"start", "back", "A", "X", "Y"})
    EXPECT_TRUE(showsText(help, text)) << "the pad's \"" << text << "\" is not in the help picture";
}

}  // namespace
