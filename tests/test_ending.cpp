// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The ending: the final room shrinking over the ending's background, the
// closing picture rising through the room area, the moo and the tunes at
// their frames, and the last "victory!".
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

constexpr int kBackground = 30;
constexpr int kFinalRoom = 60;
constexpr int kScrollText = 50;
constexpr int kScrollWidth = 40;
constexpr Volumes kPlay = {gamevols, gamevolm};
constexpr Volumes kUnderTheMoo = {215, 200};

// The boundaries of one index within a bitmap.
Box boundsOf(BITMAP* bmp, int index) {
  OwnedBitmap only(create_bitmap(bmp->w, bmp->h));
  for (int y = 0; y < bmp->h; y++)
    for (int x = 0; x < bmp->w; x++) only->line[y][x] = bmp->line[y][x] == index ? 1 : 0;
  return drawnBounds(only.get());
}

// What a frame of the ending showed while it waited.
struct Frame {
  Volumes volumes;
  bool musicPlaying;
  Box room;    // the final room's pixels in the shrink
  Box scroll;  // the closing picture's pixels in the scroll
  bool shownAsComposed;
  bool victoryShown;
};

class Ending : public ::testing::Test {
 protected:
  void SetUp() override {
    loadGame();
    level = 6;
    theendbg = solidBitmap(kRoomW, kRoomH, kBackground);
    clear_to_color(roomlayout, kFinalRoom);
    set_volume(gamevols, gamevolm);
    play_midi(finalevel_theme, TRUE);
  }

  // A closing picture of the given height with a hole of index 0 in its middle.
  void scrollOf(int height) {
    theendscroll = solidBitmap(kScrollWidth, height, kScrollText);
    rectfill(theendscroll, 10, height / 2, 29, height / 2, kColourBlack);
  }

  // The shrink's frames are its 10 ms waits; each scroll frame waits for a
  // retrace and then 50 ms, and is looked at in its retrace.
  void run(Keys keys = {KEY_SPACE}) {
    runKeyScript(std::move(keys),
        [this](WaitKind kind) {
          if (kind == WaitKind::Key) {
            victoryAtTheKey = barShows("victory!");
            return;
          }
          const bool scrolling = kind == WaitKind::Retrace;
          if (!scrolling && !scroll.empty()) return;  // the pause after the scroll
          Frame f{currentVolumes(), midi_pos >= 0, boundsOf(gameroom, kFinalRoom),
                  boundsOf(gameroom, kScrollText), roomAreaShows(gameroom), barShows("victory!")};
          (scrolling ? scroll : shrink).push_back(f);
          if (pressDuringScroll && !keypressed()) pressKey(KEY_LEFT, 0);
        });
    theend();
  }

  std::vector<Frame> shrink, scroll;
  bool victoryAtTheKey = false;
  bool pressDuringScroll = false;
};

TEST_F(Ending, FinalRoomShrinksOverTheBackgroundLikeAZoom) {
  scrollOf(100);
  run();

  ASSERT_EQ(shrink.size(), 50u);
  EXPECT_EQ(shrink[0].room, (Box{0, 0, kRoomW, kRoomH}));
  EXPECT_EQ(shrink[46].room, (Box{276, 184, 78, 6}));
  for (int i = 47; i < 50; i++) EXPECT_EQ(shrink[i].room.w, 0) << "frame " << i;
  for (const Frame& f : shrink) {
    EXPECT_TRUE(f.shownAsComposed);
    EXPECT_TRUE(f.victoryShown);
  }
}

TEST_F(Ending, ClosingPictureRisesAtColumn200UntilItsEndIsAtTheMiddle) {
  const int h = 100;
  scrollOf(h);
  run();

  ASSERT_EQ(scroll.size(), static_cast<std::size_t>(h + 210));
  EXPECT_EQ(scroll[0].scroll.w, 0) << "frame 0 is still below the room area";
  EXPECT_EQ(scroll[1].scroll, (Box{200, kRoomH - 1, kScrollWidth, 1}));
  EXPECT_EQ(scroll[50].scroll, (Box{200, kRoomH - 50, kScrollWidth, 50}));
  EXPECT_EQ(scroll.back().scroll, (Box{200, 211 - h, kScrollWidth, h}));
  for (const Frame& f : scroll) {
    EXPECT_EQ(f.room.w, 0) << "the final room is gone";
    EXPECT_TRUE(f.shownAsComposed);
  }
  // The hole in the picture lets the background through.
  EXPECT_EQ(getpixel(gameroom, 215, 211 - h + h / 2), kBackground);
  EXPECT_EQ(getpixel(gameroom, 205, 211 - h + h / 2), kScrollText);
  // The last frame stays up.
  EXPECT_TRUE(roomAreaShows(gameroom));
}

struct TuneCase {
  int height;
  std::vector<int> changesSeenAt;  // scroll frames whose wait first shows a change
  Volumes volumesAfter;
  bool musicAfter;
};

std::ostream& operator<<(std::ostream& out, const TuneCase& c) { return out << c.height << " rows"; }

class EndingTunes : public Ending, public ::testing::WithParamInterface<TuneCase> {};

TEST_P(EndingTunes, MooAtFrame310AndTheEndingTuneAtFrame440) {
  const TuneCase& c = GetParam();
  scrollOf(c.height);
  run();

  ASSERT_EQ(scroll.size(), static_cast<std::size_t>(c.height + 210));
  EXPECT_EQ(scroll[0].volumes, kPlay);
  EXPECT_TRUE(scroll[0].musicPlaying) << "the final room's tune plays into the scroll";
  // A change made at frame n is first seen in the wait of frame n + 1.
  std::vector<int> changes;
  for (std::size_t i = 1; i < scroll.size(); i++)
    if (!(scroll[i].volumes == scroll[i - 1].volumes) ||
        scroll[i].musicPlaying != scroll[i - 1].musicPlaying)
      changes.push_back(static_cast<int>(i));
  EXPECT_EQ(changes, c.changesSeenAt);
  if (scroll.size() > 311) {
    EXPECT_EQ(scroll[311].volumes, kUnderTheMoo);
    EXPECT_FALSE(scroll[311].musicPlaying) << "the moo cuts the tune off";
  }
  if (scroll.size() > 441) {
    EXPECT_EQ(scroll[441].volumes, kPlay);
    EXPECT_TRUE(scroll[441].musicPlaying) << "the ending tune loops";
  }
  EXPECT_EQ(currentVolumes(), c.volumesAfter);
  EXPECT_EQ(midi_pos >= 0, c.musicAfter);
  EXPECT_EQ(gamecomplete, 1);
}

INSTANTIATE_TEST_SUITE_P(
    ScrollHeights, EndingTunes,
    ::testing::Values(TuneCase{100, {}, kPlay, true},          // ends at frame 309
                      TuneCase{101, {}, kUnderTheMoo, false},   // frame 310 is its last
                      TuneCase{230, {311}, kUnderTheMoo, false},  // ends at frame 439
                      TuneCase{231, {311}, kPlay, true},          // frame 440 is its last
                      TuneCase{400, {311, 441}, kPlay, true}),
    [](const auto& info) { return "Rows" + std::to_string(info.param.height); });

TEST_F(Ending, KeysDuringTheScrollAreDroppedAndVictoryWaitsForAFreshOne) {
  scrollOf(100);
  pressDuringScroll = true;
  run({KEY_SPACE});

  EXPECT_TRUE(victoryAtTheKey);
  EXPECT_EQ(keysLeft(), 0u) << "the last word took the scripted key, not a stale one";
  EXPECT_TRUE(barIsEmpty());
  EXPECT_EQ(gamecomplete, 1);
}

TEST_F(Ending, LeavesTheBackgroundAsTheRoomPictureAndTheLevelAtSix) {
  scrollOf(100);
  run();

  EXPECT_TRUE(samePixels(roomlayout, theendbg));
  EXPECT_EQ(level, 6);
  EXPECT_EQ(gamecomplete, 1);
}

}  // namespace
