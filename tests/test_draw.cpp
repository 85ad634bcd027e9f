// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// One frame of play: the image the counter picks, the facing, the compose in
// the work bitmap, the copy to the screen and the retrace wait.
#include <gtest/gtest.h>

#include "globals.h"
#include "platform/waits.h"
#include "support/fixtures/physics_fixture.h"

namespace {

constexpr int kX = 200;
constexpr int kY = 100;

// Each test starts with the cow at (200, 100) heading right, and sets the counter, heading or
// position it needs before it calls drawWorm().
class Draw : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTestWorld();
    placeCow(kX, kY, kHeadingRight);
    // Black the screen, so that a colour read from it later was put there by the test's own
    // drawWorm().
    clear_to_color(screen, kColourBlack);
  }
};

TEST_F(Draw, ImageByCounter) {
  struct FrameCase {
    int frame;
    int body;
    int next;
  };
  // The cases take the two ends of each band of the counter. Body 0 shows for 1 to 9, then 1, 2
  // and 3 for ten counts each, and from 40 the row 1, 2, 3 runs again without 0.
  const FrameCase cases[] = {
      {1, kCowBody[0], 2},   {9, kCowBody[0], 10},  {10, kCowBody[1], 11}, {19, kCowBody[1], 20},
      {20, kCowBody[2], 21}, {29, kCowBody[2], 30}, {30, kCowBody[3], 31}, {39, kCowBody[3], 40},
      {40, kCowBody[1], 41}, {49, kCowBody[1], 50}, {50, kCowBody[2], 51}, {59, kCowBody[2], 60},
      {60, kCowBody[3], 61}, {69, kCowBody[3], 1},
  };
  for (const FrameCase& c : cases) {
    wormFrame = c.frame;
    drawWorm();
    // The image goes by the counter as it stood before the call: at 9 the cow still has body 0,
    // though the counter is left at 10.
    EXPECT_EQ(cowAt(gameroom, kX, kY).body, c.body) << "frame " << c.frame;
    EXPECT_EQ(wormFrame, c.next) << "frame " << c.frame;
  }
}

TEST_F(Draw, OneCycleIsSixtyNineCalls) {
  wormFrame = 1;
  int cowCalls = 0;
  // The counter runs 1 to 69 and wraps to 1, not 0, so body 0 comes up at counts 1 to 9, nine
  // times a cycle.
  for (int i = 0; i < 69; ++i) {
    drawWorm();
    cowCalls += cowAt(gameroom, kX, kY).body == kCowBody[0];
  }
  EXPECT_EQ(wormFrame, 1);
  EXPECT_EQ(cowCalls, 9);
}

TEST_F(Draw, FacingFollowsTheHeading) {
  struct FacingCase {
    int heading;
    int headingOld;
    char flip;
  };
  // A left or right heading decides the flip whatever the old one was. Up and down have no side of
  // their own, so there the old heading decides.
  const FacingCase cases[] = {
      {kHeadingRight, kHeadingRight, 'n'}, {kHeadingLeft, kHeadingLeft, 'h'},
      {kHeadingLeft, kHeadingRight, 'h'},  {kHeadingRight, kHeadingLeft, 'n'},
      {kHeadingDown, kHeadingLeft, 'h'},   {kHeadingDown, kHeadingRight, 'n'},
      {kHeadingUp, kHeadingLeft, 'h'},     {kHeadingUp, kHeadingRight, 'n'},
  };
  for (const FacingCase& c : cases) {
    wormHeading = c.heading;
    wormHeadingold = c.headingOld;
    wormFrame = 1;
    drawWorm();
    EXPECT_EQ(cowAt(gameroom, kX, kY).flip, c.flip) << "heading " << c.heading << ", old " << c.headingOld;
  }
}

TEST_F(Draw, ComposesTheWholeRoomAndShowsItOnce) {
  clear_to_color(gameroom, 33);  // an old frame, to be cleared
  rectfill(roomlayout, 0, 0, 20, 20, 44);
  // The room's last pixel, so that a copy one column or row short would miss it.
  putpixel(roomlayout, kRoomW - 1, kRoomH - 1, 45);
  wormFrame = 1;
  // The count runs on from earlier waits, so the test compares it with its value before the call.
  const long retraces = waitsDone(WaitKind::Retrace);
  drawWorm();
  EXPECT_EQ(waitsDone(WaitKind::Retrace), retraces + 1);
  EXPECT_EQ(getpixel(gameroom, 10, 10), 44);
  EXPECT_EQ(getpixel(gameroom, 300, 300), kColourBlack) << "the old frame is cleared";
  EXPECT_EQ(roomPixelOnScreen(10, 10), 44);
  EXPECT_EQ(roomPixelOnScreen(kRoomW - 1, kRoomH - 1), 45) << "the full 630 x 420 is copied";
  EXPECT_EQ(roomPixelOnScreen(kX + 3, kY + 3), kCowBody[0]);
}

TEST_F(Draw, ACowOverTheEdgeIsClipped) {
  // Half the cow hangs over the left edge and half over the bottom, so the room's bottom left
  // corner still shows its body.
  wormx = -kTestCowW / 2;
  wormy = kRoomH - kTestCowH / 2;
  wormFrame = 1;
  drawWorm();
  EXPECT_EQ(getpixel(gameroom, 0, kRoomH - 1), kCowBody[0]);
  // The screen pixel just left of that corner must stay black: the cow may not spill out of the
  // room area.
  EXPECT_EQ(getpixel(screen, kRoomScreenX - 1, kRoomScreenY + kRoomH - 1), kColourBlack);
}

}  // namespace
