// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The closing credits: where the head and the strip of lines end, what a key
// does during the slide, and a missing credit.dat.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "globals.h"
#include "platform/waits.h"
#include "support/fixtures/datafile.h"
#include "support/in_process/child_exit.h"
#include "support/in_process/harness.h"
#include "support/in_process/screen_probe.h"

namespace {

constexpr int kHeadTop = 71;   // the head's first row: it leaves a trail
constexpr int kHead = 70;      // the rest of it
constexpr int kHeadW = 40, kHeadH = 100;
constexpr int kHeadLeft = 320 - kHeadW / 2;
constexpr int kStripLeft = 220, kStripW = 200, kStripH = 50;

BITMAP* headPicture() {
  BITMAP* head = solidBitmap(kHeadW, kHeadH, kHead);
  hline(head, 0, 0, kHeadW - 1, kHeadTop);
  return head;
}

void enterCreditsFolder() {
  const std::string dir = makeTempDir();
  writeDatafile(dir + "/credit.dat", {{FixtureObject::Palette}, {FixtureObject::Bitmap, headPicture()}});
  ASSERT_EQ(chdir(dir.c_str()), 0);
}

// Hands over a key at the given retrace of the slide (0: none), and one
// whenever the credits wait for a key.
long slideRetraces = 0;
int keyAtRetrace = 0;

void driveCredits(int keyRetrace) {
  keyAtRetrace = keyRetrace;
  slideRetraces = 0;
  useInstantWaits([](WaitKind kind) {
    if (kind == WaitKind::Retrace && ++slideRetraces == keyAtRetrace) pressKey(KEY_SPACE, ' ');
    if (kind == WaitKind::Key) pressKey(KEY_ENTER, '\r');
  });
}

// The four credit lines as they stand in the strip.
BITMAP* expectedStrip() {
  BITMAP* strip = solidBitmap(kStripW, kStripH, 0);
  const char* lines[] = {"herdTrek", kMakerLine, kAuthorLine, kWebLine};
  for (int i = 0; i < 4; i++) textout_centre(strip, font, lines[i], kStripW / 2, 10 * i, kColourCredits);
  return strip;
}

// Whether the screen shows the strip's rows [firstRow, lastRow) with its top at `top`.
bool stripShownAt(int top, int firstRow = 0, int lastRow = kStripH) {
  BITMAP* strip = expectedStrip();
  bool same = true;
  for (int y = firstRow; y < lastRow && same; y++)
    for (int x = 0; x < kStripW && same; x++)
      same = getpixel(screen, kStripLeft + x, top + y) == getpixel(strip, x, y);
  destroy_bitmap(strip);
  return same;
}

class Credits : public ::testing::Test {
 protected:
  void SetUp() override {
    clear_to_color(screen, 0);
    enterCreditsFolder();
  }
};

TEST_F(Credits, WithoutAKeyTheSlideEndsAfter230FramesHeadAt130StripAt260) {
  driveCredits(0);
  ASSERT_EQ(credits(), 0);
  EXPECT_EQ(slideRetraces, 230);
  EXPECT_EQ(getpixel(screen, kHeadLeft, 130), kHeadTop) << "the head's top row";
  EXPECT_EQ(getpixel(screen, kHeadLeft, 131), kHead);
  EXPECT_EQ(getpixel(screen, kHeadLeft + kHeadW - 1, 229), kHead) << "its bottom right";
  EXPECT_EQ(getpixel(screen, kHeadLeft, 230), 0) << "nothing below the head";
  EXPECT_EQ(getpixel(screen, kHeadLeft - 1, 180), 0) << "nothing beside it";
  EXPECT_EQ(getpixel(screen, kHeadLeft, 129), kHeadTop) << "its first row trails above it";
  EXPECT_EQ(getpixel(screen, kHeadLeft, 0), kHeadTop) << "up to the top edge";
  EXPECT_TRUE(stripShownAt(260)) << "the four lines, the strip's top at row 260";
  for (int x = kStripLeft; x < kStripLeft + kStripW; x++)
    ASSERT_EQ(getpixel(screen, x, 259), 0) << "the strip never stood higher";
}

TEST_F(Credits, AKeyDuringTheSlideStopsItAfterThatFrame) {
  driveCredits(50);
  ASSERT_EQ(credits(), 0);
  EXPECT_EQ(slideRetraces, 50) << "the key ended the slide and was the one waited for";
  // p = 440: the head's top at -50, the strip's at 440.
  EXPECT_EQ(getpixel(screen, kHeadLeft, 49), kHead) << "the head's last row";
  EXPECT_EQ(getpixel(screen, kHeadLeft, 50), 0) << "it got no further";
  EXPECT_TRUE(stripShownAt(440, 0, kScreenH - 440));
  EXPECT_FALSE(keypressed());
}

TEST_F(Credits, KeysPressedBeforeTheCreditsAreDiscarded) {
  pressKey(KEY_SPACE, ' ');
  pressKey(KEY_ESC, 27);
  driveCredits(0);
  ASSERT_EQ(credits(), 0);
  EXPECT_EQ(slideRetraces, 230);
  EXPECT_TRUE(stripShownAt(260));
}

TEST_F(Credits, TheMusicFallsIn21StepsTo5) {
  driveCredits(0);
  const long delays = waitsDone(WaitKind::Delay);
  ASSERT_EQ(credits(), 0);
  EXPECT_EQ(waitsDone(WaitKind::Delay) - delays, 21);
  int digital = 0, music = 0;
  get_volume(&digital, &music);
  EXPECT_EQ(digital, 255);
  EXPECT_EQ(music, 225 - 11 * 20);
}

TEST(CreditsMissing, ShutsDownPrintsOneLineAndReturns1) {
  ASSERT_EQ(chdir(makeTempDir().c_str()), 0);
  expectChildExit(1, "^Error loading credit\\.dat!\n\n$", credits);
}

}  // namespace
