// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The title screen's status-bar texts and its animated story, drawn with
// pictures of plain colours so that every one of them can be told apart.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/screen_probe.h"

namespace {

// Steps titlestory and titletext one call at a time through their global counters, tstory and
// ttext, then reads back the room bitmap, the screen and the status bar. Solid bitmaps stand in
// for the intro pictures, so the colour at a point tells which picture covers it and where its
// edges lie. Marks turns the first picture's height into ticks, and expectedPixels adds the barn's
// height to make the table that a full run is checked against. The six colours must stay different
// from each other, from 0 for black and from the flash and glow indices, 214 to 238.
constexpr int kFirst = 40, kSecond = 41, kThird = 42, kBarn = 43, kCow = 44, kSixth = 45;

struct Sizes {
  int h1;  // height of the first picture: where the phases fall
  int h4;  // height of the barn: where the turning pictures stand
};

struct Pixel {
  int tick;
  int x, y;
  int colour;
  const char* what;
};

// The story's phase ends, counted from the first picture's height.
struct Marks {
  // Each c mark is the first tick after its phase, so c1 - 1 is still part of the slide, while ev
  // is itself the last tick drawn. For h1 = 10, c1 is 44, c10 is 1892 and ev is 3145.
  int c1, c2, c4, c6, c7, c8, c9, c10, c11, c12, ev;
  explicit Marks(int h1)
      : c1(h1 + 34), c2(h1 + 68), c4(h1 + 568), c6(h1 + 918), c7(h1 + 1118), c8(h1 + 1788),
        c9(h1 + 1818), c10(h1 + 1882), c11(h1 + 2075), c12(h1 + 2135), ev(h1 + 3135) {}
};

// Many entries sit on both sides of a mark, so a phase one tick early or late fails. The cow's x
// is 640 at c7 and drops by one a tick: 640 - 669 = -29 at c8 - 1, which puts the last of its 40
// columns at x 10. The flash falls the same way, from 237 at c10 - 24 to 214 at c10 - 1.
std::vector<Pixel> expectedPixels(const Sizes& s) {
  const Marks m(s.h1);
  // The barn's top is at row 35, so for h4 = 20 its foot is row 54 and the turning row is 90.
  const int turnRow = s.h4 + 70;
  return {
      {0, 15, 0, 0, "the first picture starts above the top edge"},
      {m.c1 - 1, 15, 33, kFirst, "slid down to row 33"},
      {m.c1 - 1, 15, 32, 0, "nothing above it"},
      {m.c1, 15, 34, kFirst, "one row lower as it turns to rise"},
      {m.c1, 15, 33, 0, "the slide was cleared"},
      {m.c2 - 1, 15, 1, kFirst, "risen to row 1"},
      {m.c2 - 1, 15, 0, 0, "not yet at the top"},
      {m.c2 - 1, 35, s.h1 + 10, 0, "the second picture not yet"},
      {m.c2, 35, s.h1 + 10, kSecond, "the second picture below the first"},
      {m.c2, 15, 1, kFirst, "over the first, which stays"},
      {m.c4 - 1, 15, 1, kFirst, "the first stays the whole phase"},
      {m.c4, 0, 70, kThird, "the third picture"},
      {m.c4, 15, 1, 0, "on a cleared room"},
      {m.c6, 100, 35, kBarn, "the barn"},
      {m.c6, 0, 70, 0, "alone"},
      {m.c7, 629, turnRow, 0, "the cow still beyond the right edge"},
      {m.c7 + 11, 629, turnRow, kCow, "the cow coming in"},
      {m.c7 + 11, 100, 35, kBarn, "in front of the barn"},
      {m.c8 - 1, 10, turnRow, kCow, "the cow's right edge at x 10"},
      {m.c8 - 1, 11, turnRow, 0, "the cow at x -29"},
      {m.c8, 9, turnRow, kCow, "one further left at x -30"},
      {m.c8, 10, turnRow, 0, "and turning back"},
      {m.c9 - 1, 38, turnRow, kCow, "back to x -1"},
      {m.c9 - 1, 39, turnRow, 0, "its right edge at 38"},
      {m.c9, 0, turnRow, kCow, "the first turn starts unturned at the left edge"},
      {m.c9, 600, 400, 0, "on black"},
      {m.c9 + 32, 20, turnRow + 6, kCow, "the turning cow keeps its centre"},
      {m.c9 + 32, 1, turnRow + 1, 0, "its corners swing away"},
      {m.c10 - 1, 20, turnRow - 12, kCow, "nearly a quarter turn: standing on end"},
      {m.c10 - 1, 2, turnRow + 6, 214, "its ends swung up and down, the flash behind"},
      {m.c10 - 25, 600, 400, 0, "the flash not yet"},
      {m.c10 - 24, 600, 400, 237, "the flash starts bright"},
      {m.c10 - 11, 100, s.h4, 224, "the flash, no bar yet"},
      {m.c10 - 11, 110, s.h4 + 34, kBarn, "the barn's foot unbarred"},
      {m.c10 - 10, 110, s.h4 + 34, 223, "the bar over the barn's foot"},
      {m.c10 - 10, 100, s.h4, 223, "from the barn's height"},
      {m.c10 - 1, 600, 400, 214, "the flash ends dark"},
      {m.c10, 600, 400, 215, "the second turn glows"},
      {m.c10, 15, turnRow + 12, kSixth, "the last picture starts a quarter turned"},
      {m.c10, 5, turnRow + 2, 215, "lying on its side, the glow behind"},
      {m.c10 + 64, 5, turnRow + 2, kSixth, "half a turn: upright again"},
      {m.c10 + 128, 15, turnRow + 12, kSixth, "three quarters: lying again"},
      {m.c10 + 128, 5, turnRow + 2, 0, "not upright"},
      {m.c10 + 23, 600, 400, 238, "up the ramp"},
      {m.c10 + 24, 600, 400, 0, "then black"},
      {m.c11, 0, turnRow, kSixth, "the last picture at the turning row"},
      {m.c11, 0, turnRow - 1, 0, "nothing above it"},
      {m.c12 - 1, 0, turnRow - 59, kSixth, "risen 59 rows"},
      {m.c12 - 1, 0, turnRow - 60, 0, "and no more"},
      {m.c12, 0, turnRow - 59, kSixth, "the hold keeps the last picture"},
      {m.ev, 0, turnRow - 59, kSixth, "to the very last tick"},
  };
}

class TitleStory : public ::testing::TestWithParam<Sizes> {
 protected:
  void SetUp() override {
    const Sizes& s = GetParam();
    gameroom = create_bitmap(kRoomW, kRoomH);
    intro01 = solidBitmap(20, s.h1, kFirst);
    intro02 = solidBitmap(8, 6, kSecond);
    intro03 = solidBitmap(30, 30, kThird);
    intro04 = solidBitmap(30, s.h4, kBarn);
    // Longer than it is high, so that a quarter turn about its centre uncovers the ends and shows
    // above and below.
    intro05 = solidBitmap(40, 12, kCow);
    intro06 = solidBitmap(10, 30, kSixth);
    // The counter is a global that outlives a test, and the retrace test leaves it in mid-story.
    tstory = 0;
  }
};

TEST_P(TitleStory, DrawsEveryPhaseAtItsTicksAndPlaces) {
  const std::vector<Pixel> expected = expectedPixels(GetParam());
  const int last = Marks(GetParam().h1).ev;
  for (int t = 0; t <= last; t++) {
    // Proves that each call advances the story by exactly one tick, which keeps t in step with the
    // tick about to be drawn.
    ASSERT_EQ(tstory, t);
    titlestory();
    for (const Pixel& p : expected) {
      // An entry whose tick lies beyond ev would never be compared, and nothing would report it.
      if (p.tick != t) continue;
      EXPECT_EQ(getpixel(gameroom, p.x, p.y), p.colour)
          << "tick " << t << " (" << p.x << ", " << p.y << "): " << p.what;
    }
  }
  EXPECT_EQ(tstory, 0) << "the story starts again after its last tick";
}

TEST_P(TitleStory, EveryPassWaitsOneRetraceAndShowsTheRoom) {
  const Marks m(GetParam().h1);
  for (int start : {0, m.c10 - 30, m.c12 + 5}) {  // the flash's retrace is the pass's own
    tstory = start;
    for (int pass = 0; pass < 30; pass++) {
      // Spoils a corner of the room's place on the screen with a colour the story does not use, so
      // a pass that fails to copy the room cannot succeed on the picture left by the pass before.
      rectfill(screen, kRoomScreenX, kRoomScreenY, kRoomScreenX + 10, kRoomScreenY + 10, 99);
      const long before = waitsDone(WaitKind::Retrace);
      titlestory();
      EXPECT_EQ(waitsDone(WaitKind::Retrace) - before, 1) << "tick " << start + pass;
      ASSERT_TRUE(roomAreaShows(gameroom)) << "tick " << start + pass;
    }
  }
}

// Two unlike pairs of heights show that ticks and rows really follow the pictures' sizes; a
// position fixed for one pair would fail with the other.
INSTANTIATE_TEST_SUITE_P(PictureSizes, TitleStory,
                         ::testing::Values(Sizes{10, 20}, Sizes{57, 33}),
                         [](const auto& info) {
                           return "H1_" + std::to_string(info.param.h1) + "_H4_" +
                                  std::to_string(info.param.h4);
                         });

struct TitleLine {
  int tick;
  const char* text;
};

constexpr TitleLine kTitleLines[] = {
    {0, "herdTrek"},          {300, "version 2.01"},  {600, "press [f1] for help"},
    {900, kMakerLine},        {1200, kAuthorLine},    {1500, kWebLine},
    {1800, "cows walk among us"},
};

TEST(TitleText, ShowsEachTextAtItsTickAndLeavesTheBarAloneBetween) {
  for (const TitleLine& line : kTitleLines) {
    statusbar("something else", 5, 0, 0);
    // Starts one tick early: for 300 the call at 299 must leave the bar alone, and the next call
    // writes the text and leaves 301.
    ttext = line.tick - 1;
    if (line.tick > 0) {
      titletext();
      EXPECT_TRUE(barShows("something else")) << "tick " << line.tick - 1;
    } else {
      // Tick 0 has no tick before it, so only the writing call is checked.
      ttext = 0;
    }
    titletext();
    EXPECT_TRUE(barShows(line.text)) << "tick " << line.tick;
    EXPECT_EQ(ttext, line.tick + 1);
  }
}

// The last text, written at 1800, has its place until 2100; that pass sets the counter to 0 and
// the next one writes the first text again. Two passes make two delays.
TEST(TitleText, WrapsAfterTick2100AndWaitsOneMillisecondAPass) {
  ttext = 2100;
  const long before = waitsDone(WaitKind::Delay);
  titletext();
  EXPECT_EQ(ttext, 0);
  titletext();
  EXPECT_TRUE(barShows("herdTrek"));
  EXPECT_EQ(waitsDone(WaitKind::Delay) - before, 2);
}

TEST(TitleText, MakerLinesFitTheCreditsStrip) {
  for (const char* line : {kMakerLine, kAuthorLine, kWebLine})
    EXPECT_LE(text_length(font, line), 200) << line;
}

}  // namespace
