// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The zooms between rooms, frame by frame, as they land in roombuffer and on
// the screen's room area.
#include <gtest/gtest.h>

#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

constexpr int kPictureIndex = 100;
constexpr Box kNothing = {0, 0, 0, 0};
constexpr Box kFullSize = {0, 0, kRoomW, kRoomH};
constexpr Box kFrame1 = {6, 4, 618, 411};
constexpr Box kFrame46 = {276, 184, 78, 6};

class Zoom : public ::testing::Test {
 protected:
  void SetUp() override {
    roombuffer = create_bitmap(kRoomW, kRoomH);
    roomlayout = solidBitmap(kRoomW, kRoomH, kPictureIndex);
    // Every frame is looked at where it is composed and where it is shown.
    runKeyScript({},[this](WaitKind kind) {
      if (kind != WaitKind::Delay) return;
      frames.push_back(drawnBounds(roombuffer));
      shownAsComposed.push_back(roomAreaShows(roombuffer));
    });
  }

  std::vector<Box> frames;
  std::vector<bool> shownAsComposed;
};

TEST_F(Zoom, OutShrinksFromFullSizeToNothingInFiftyFrames) {
  zoomout();

  ASSERT_EQ(frames.size(), 50u);
  EXPECT_EQ(frames[0], kFullSize);
  EXPECT_EQ(frames[1], kFrame1);
  EXPECT_EQ(frames[46], kFrame46);
  for (int i = 47; i < 50; i++) EXPECT_EQ(frames[i], kNothing) << "frame " << i;
  for (int i = 1; i < 47; i++) {
    EXPECT_LT(frames[i].w, frames[i - 1].w) << "frame " << i;
    EXPECT_LT(frames[i].h, frames[i - 1].h) << "frame " << i;
  }
  for (std::size_t i = 0; i < shownAsComposed.size(); i++)
    EXPECT_TRUE(shownAsComposed[i]) << "frame " << i << " on the screen";
}

TEST_F(Zoom, InGrowsFromNothingAndStopsShortOfFullSize) {
  zoomin();

  // Drawn in the order 50, 49, ..., 1.
  ASSERT_EQ(frames.size(), 50u);
  for (int n = 0; n < 4; n++) EXPECT_EQ(frames[n], kNothing) << "frame " << 50 - n;
  EXPECT_EQ(frames[4], kFrame46);
  EXPECT_EQ(frames[49], kFrame1);
  for (std::size_t i = 0; i < shownAsComposed.size(); i++)
    EXPECT_TRUE(shownAsComposed[i]) << "frame " << 50 - i << " on the screen";
}

TEST_F(Zoom, FirstFrameOutIsTheRoomPictureUnscaledWithItsHolesKept) {
  // Stripes and a hole of index 0: any scaling, shift or unmasked copy shows.
  for (int y = 0; y < kRoomH; y++)
    for (int x = 0; x < kRoomW; x++) putpixel(roomlayout, x, y, 1 + (x * 7 + y * 3) % 200);
  rectfill(roomlayout, 100, 100, 199, 149, kColourBlack);
  clear_to_color(roombuffer, 55);

  bool firstMatches = false;
  bool holeStaysEmpty = true;
  int seen = 0;
  runKeyScript({},[&](WaitKind kind) {
    if (kind != WaitKind::Delay) return;
    if (seen == 0) firstMatches = samePixels(roombuffer, roomlayout);
    // Frame 5 maps the hole to about (130..219, 110..154): its middle must be clear.
    if (seen == 5) holeStaysEmpty = getpixel(roombuffer, 150, 125) == kColourBlack;
    seen++;
  });
  zoomout();

  EXPECT_TRUE(firstMatches);
  EXPECT_TRUE(holeStaysEmpty);
}

TEST_F(Zoom, LeavesTheStatusBarAndTheRoomPictureAlone) {
  rectfill(screen, 5, 5, 633, 24, 77);
  BITMAP* before = create_bitmap(kRoomW, kRoomH);
  blit(roomlayout, before, 0, 0, 0, 0, kRoomW, kRoomH);

  zoomout();
  zoomin();

  for (int x = 5; x <= 633; x += 7) ASSERT_EQ(getpixel(screen, x, 10), 77) << "column " << x;
  EXPECT_TRUE(samePixels(roomlayout, before));
  destroy_bitmap(before);
}

}  // namespace
