// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The status bar read back from the screen: where each row clears and writes,
// the width limit, the waits and the erasing after them.
#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/fixtures/physics_fixture.h"

namespace {

constexpr int kOld = 50;  // what the field shows before a call
constexpr int kFieldX1 = 5, kFieldX2 = 633;
constexpr int kUpperY1 = 5, kUpperY2 = 15;
constexpr int kLowerY1 = 16, kLowerY2 = 24;

struct BarArea {
  int x1, y1, x2, y2;
};

int countIn(const BarArea& b, int index) {
  int n = 0;
  for (int y = b.y1; y <= b.y2; ++y)
    for (int x = b.x1; x <= b.x2; ++x) n += getpixel(screen, x, y) == index;
  return n;
}

int pixelsIn(const BarArea& b) { return (b.x2 - b.x1 + 1) * (b.y2 - b.y1 + 1); }

constexpr BarArea kUpper = {kFieldX1, kUpperY1, kFieldX2, kUpperY2};
constexpr BarArea kLower = {kFieldX1, kLowerY1, kFieldX2, kLowerY2};
constexpr BarArea kField = {kFieldX1, kUpperY1, kFieldX2, kLowerY2};

class StatusBar : public ::testing::Test {
 protected:
  void SetUp() override {
    runKeyScript({}, Unscripted::Space);
    clear_to_color(screen, kColourBlack);
    rect(screen, 4, 4, 634, 25, kColourFrame);
    fillField();
  }
  static void fillField() { rectfill(screen, kField.x1, kField.y1, kField.x2, kField.y2, kOld); }
};

// "HH" is 16 pixels wide, 8 high: its ink must lie inside the box given.
constexpr const char* kText = "HH";

struct RowCase {
  int row;
  BarArea cleared;  // all of it ends up as background or ink
  BarArea kept;     // untouched: still the old colour (x2 < x1 for none)
  BarArea ink;      // where the text's pixels must lie (x2 < x1 for none)
};

TEST_F(StatusBar, RowsClearTheirBandAndPlaceTheText) {
  const BarArea none = {0, 0, -1, -1};
  const RowCase cases[] = {
      {1, kUpper, kLower, {8, 7, 23, 14}},
      {2, kLower, kUpper, {8, 16, 23, 23}},
      {3, kUpper, kLower, {311, 7, 326, 14}},
      {4, kLower, kUpper, {311, 16, 326, 23}},
      {5, kField, none, {311, 11, 326, 18}},
      {0, kField, none, none},
      {6, kField, none, none},
      {-1, kField, none, none},
  };
  for (const RowCase& c : cases) {
    fillField();
    statusbar(kText, c.row, 0, 0);
    const int ink = countIn(kField, kColourMessage);
    EXPECT_EQ(countIn(c.cleared, kColourBlack) + countIn(c.cleared, kColourMessage), pixelsIn(c.cleared))
        << "row " << c.row;
    if (c.kept.x2 >= c.kept.x1) {
      EXPECT_EQ(countIn(c.kept, kOld), pixelsIn(c.kept)) << "row " << c.row;
    }
    if (c.ink.x2 >= c.ink.x1) {
      EXPECT_GT(ink, 0) << "row " << c.row;
      EXPECT_EQ(countIn(c.ink, kColourMessage), ink) << "row " << c.row << ": text outside its place";
    } else {
      EXPECT_EQ(ink, 0) << "row " << c.row;
    }
    EXPECT_EQ(getpixel(screen, 4, 4), kColourFrame) << "the frame is never touched";
    EXPECT_EQ(getpixel(screen, 634, 25), kColourFrame);
  }
}

TEST_F(StatusBar, CentredTextIsHalvedWithTruncation) {
  // "HHH" is 24 wide: it starts at 319 - 12 = 307. "I" alone in the 8x8
  // font leaves its first column blank, so use a full-width glyph.
  statusbar("HHH", 3, 0, 0);
  int first = -1;
  for (int x = kFieldX1; x <= kFieldX2 && first < 0; ++x)
    for (int y = 7; y < 15; ++y)
      if (getpixel(screen, x, y) == kColourMessage) first = x;
  int inkLeft = -1;  // where the glyph's own ink starts
  clear_to_color(screen, kColourBlack);
  textout(screen, font, "H", 0, 0, kColourMessage);
  for (int x = 0; x < 8 && inkLeft < 0; ++x)
    for (int y = 0; y < 8; ++y)
      if (getpixel(screen, x, y) == kColourMessage) inkLeft = x;
  EXPECT_EQ(first, 307 + inkLeft);
}

TEST_F(StatusBar, WidthLimit) {
  const std::string fits(78, 'H');
  statusbar(fits.c_str(), 5, 0, 0);
  EXPECT_GT(countIn(kField, kColourMessage), 0);
  EXPECT_EQ(countIn(kField, kColourError), 0);

  fillField();
  const long keyWaits = waitsDone(WaitKind::Key);
  const std::string tooLong(79, 'H');
  statusbar(tooLong.c_str(), 5, 3, 1);  // neither clears nor waits
  EXPECT_EQ(countIn(kField, kColourMessage), 0);
  const int error = countIn(kField, kColourError);
  EXPECT_GT(error, 0);
  EXPECT_EQ(countIn({8, 7, 8 + 20 * 8 - 1, 14}, kColourError), error) << "error text at (8, 7)";
  EXPECT_EQ(countIn(kField, kOld) + error, pixelsIn(kField)) << "nothing cleared";
  EXPECT_EQ(waitsDone(WaitKind::Key), keyWaits);
}

TEST_F(StatusBar, EmptyMessageOnlyClears) {
  statusbar("", 1, 0, 0);
  EXPECT_EQ(countIn(kUpper, kColourBlack), pixelsIn(kUpper));
  EXPECT_EQ(countIn(kLower, kOld), pixelsIn(kLower));
}

TEST_F(StatusBar, ErasingAfterwards) {
  struct ClearCase {
    int clear;
    int upperInk;  // row 3 writes in the upper band
    bool lowerKept;
  };
  const ClearCase cases[] = {{0, 1, true}, {1, 0, true}, {2, 1, false}, {3, 0, false}, {4, 1, true}};
  for (const ClearCase& c : cases) {
    fillField();
    statusbar(kText, 3, c.clear, 0);
    EXPECT_EQ(countIn(kUpper, kColourMessage) > 0, c.upperInk == 1) << "clear " << c.clear;
    EXPECT_EQ(countIn(kLower, kOld) == pixelsIn(kLower), c.lowerKept) << "clear " << c.clear;
    if (!c.lowerKept) {
      EXPECT_EQ(countIn(kLower, kColourBlack), pixelsIn(kLower)) << "clear " << c.clear;
    }
  }
}

TEST_F(StatusBar, RowFiveClearThreeLeavesAnEmptyField) {
  statusbar("loading level...", 5, 3, 0);
  EXPECT_EQ(countIn(kField, kColourBlack), pixelsIn(kField));
}

TEST_F(StatusBar, HaltOneTakesTheKey) {
  pressKey(KEY_A, 'a');
  statusbar(kText, 5, 0, 1);
  EXPECT_FALSE(keypressed());
}

TEST_F(StatusBar, HaltTwoLeavesTheKey) {
  pressKey(KEY_A, 'a');
  statusbar(kText, 5, 3, 2);
  ASSERT_TRUE(keypressed());
  EXPECT_EQ(readkey() >> 8, KEY_A);
  EXPECT_EQ(countIn(kField, kColourBlack), pixelsIn(kField));
}

TEST_F(StatusBar, HaltWaitsBeforeErasing) {
  int inkWhileWaiting = -1;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind == WaitKind::Key) inkWhileWaiting = countIn(kField, kColourMessage);
  });
  statusbar(kText, 5, 3, 1);
  EXPECT_GT(inkWhileWaiting, 0);
  EXPECT_EQ(countIn(kField, kColourMessage), 0);
}

TEST_F(StatusBar, HaltThreeReadsCommandsUntilEnter) {
  level = 1;
  dummyDir = 'r';
  dummyOld = 'r';
  wormSpeed = 2;
  wormHeading = wormHeadingold = kHeadingRight;
  runKeyScript({KEY_LEFT, KEY_Y, KEY_ENTER, KEY_A});
  statusbar(kText, 5, 3, 3);
  EXPECT_EQ(dummyDir, 'e');
  EXPECT_EQ(keysLeft(), 1u) << "the key after Enter is not read";
  EXPECT_EQ(wormSpeed, 1) << "the left arrow braked the cow on the way";
  EXPECT_EQ(countIn(kField, kColourBlack), pixelsIn(kField));
}

TEST_F(StatusBar, HaltThreeWithNoKeyButEnter) {
  dummyDir = 'e';  // a previous Enter does not end the wait
  runKeyScript({KEY_DOWN, KEY_ENTER});
  statusbar(kText, 5, 0, 3);
  EXPECT_EQ(dummyDir, 'e');
  EXPECT_EQ(keysLeft(), 0u);
  EXPECT_EQ(wormHeading, kHeadingDown);
}

}  // namespace
