// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The sequences that lose the room: the mine's push and spinning flight, the
// lava and ice flip-books, and the restart that follows each of them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/fixtures/physics_fixture.h"

namespace {

// Runs cow_mine, cow_lava and cow_ice to their end in a small test world and checks them from
// inside, through a callback that the key script runs whenever the game waits. A wait's kind tells
// the callback where the sequence stands: retraces mark the mine's passes, delays mark flip-book
// pictures, and the first key wait marks the message. State that the restart overwrites has to be
// caught in that callback, while the restart itself is checked once the sequence returns.
// Position, heading and level are globals shared with the game, so tests that loop set them again
// before each run.
constexpr int kX = 300;
constexpr int kY = 200;
constexpr int kRoomOneFloor = 40;  // under room 1's start at (10, 15)

class Hazard : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTestWorld();
    rectfill(testRoomMap(1), 0, kRoomOneFloor, kRoomW - 1, kRoomOneFloor + 2, kMapSolid);
    level = 1;
    startinglevel = 0;
    placeCow(kX, kY, kHeadingRight);
    dummyDir = 'r';
    dummyOld = 'r';
    // Differs from the 1 expected after a restart, so a speed left untouched would show.
    wormSpeed = 2;
  }
  static void expectRestarted() {
    EXPECT_EQ(level, 1);
    EXPECT_EQ(startinglevel, 0);
    EXPECT_EQ(wormx, 10);
    // The restarted cow stands on the floor laid in SetUp, its top edge one cow height above row
    // 40.
    EXPECT_EQ(wormy, kRoomOneFloor - kTestCowH);
    EXPECT_EQ(wormSpeed, 1) << "the room's own start speed";
  }
};

// What the sequence had done when "mmuouu..." first waited for a key.
struct AtMessage {
  bool seen = false;
  bool message = false;
  int x = 0, y = 0, level = 0;
  long retraces = 0, delays = 0;
};

// The returned function keeps a reference to at, so at must outlive the script. Only the first key
// wait is recorded; later ones leave the record alone.
std::function<void(WaitKind)> recordAtMessage(AtMessage& at) {
  return [&at](WaitKind kind) {
    if (kind != WaitKind::Key || at.seen) return;
    at.seen = true;
    at.message = barShows("mmuouu...");
    at.x = wormx;
    at.y = wormy;
    at.level = level;
    at.retraces = waitsDone(WaitKind::Retrace);
    at.delays = waitsDone(WaitKind::Delay);
  };
}

TEST_F(Hazard, MinePushesOnlyWhenHeadingLeftOrRight) {
  // Three pushes of 2 pixels make the 6: heading left ends at 294, heading right at 306.
  const int cases[][2] = {{kHeadingLeft, kX - 6}, {kHeadingRight, kX + 6}, {kHeadingDown, kX}, {kHeadingUp, kX}};
  for (const auto& c : cases) {
    wormx = kX;
    wormy = kY;
    level = 1;
    wormHeading = c[0];
    // A fresh record for each heading, since seen stays set once a message has been recorded.
    AtMessage at;
    runKeyScript({}, Unscripted::Space, recordAtMessage(at));
    // The wait counters are running totals, so the passes are the difference from this reading: 3
    // + 20 = 23 when pushed, 20 when not.
    const long retraces = waitsDone(WaitKind::Retrace);
    cow_mine();
    ASSERT_TRUE(at.seen);
    EXPECT_TRUE(at.message);
    EXPECT_EQ(at.x, c[1]) << "heading " << c[0];
    EXPECT_EQ(at.y, kY) << "the flight goes up and comes back down";
    EXPECT_EQ(at.level, 0) << "lowered before the message";
    const int pushes = c[1] == kX ? 0 : 3;
    EXPECT_EQ(at.retraces - retraces, pushes + 20) << "each push and flight pass shown once";
    expectRestarted();
  }
}

TEST_F(Hazard, MineFlightSpinsThePlainCowUpAndDown) {
  // Heading up means no pushes, so the first 20 retraces are all flight passes.
  wormHeading = kHeadingUp;
  wormHeadingold = kHeadingLeft;  // never mirrored, whatever the heading
  std::vector<int> heights;
  bool cowDrawnNearBox = true;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    // Later retraces are ignored, which keeps the restart's drawing out of the heights.
    if (kind != WaitKind::Retrace || heights.size() >= 20) return;
    heights.push_back(wormy);
    // rotate_sprite turns about the box's centre, so the centre shows the cow.
    cowDrawnNearBox = cowDrawnNearBox &&
                      getpixel(gameroom, wormx + kTestCowW / 2, wormy + kTestCowH / 2) == kCowBody[0];
    EXPECT_EQ(roomPixelOnScreen(wormx + kTestCowW / 2, wormy + kTestCowH / 2), kCowBody[0]);
  });
  cow_mine();
  ASSERT_EQ(heights.size(), 20u);
  // From 200 the cow rises 3 pixels a pass, 197 down to 170, then returns through 173 to 200.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heights[i], kY - 3 * (i + 1));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(heights[10 + i], kY - 30 + 3 * (i + 1));
  EXPECT_TRUE(cowDrawnNearBox);
}

TEST_F(Hazard, KeysPressedDuringTheBlastAreDropped) {
  AtMessage at;
  runKeyScript({}, Unscripted::Space, recordAtMessage(at));
  // This key is already waiting when the blast starts. Were it kept, it could answer the message
  // at once and no key wait would be recorded.
  pressKey(KEY_LEFT);
  cow_mine();
  EXPECT_TRUE(at.seen) << "the message had to wait for a fresh key";
}

TEST_F(Hazard, RepeatedDeathsRestartTheSameRoom) {
  for (int i = 0; i < 3; ++i) {
    wormx = kX;
    wormy = kY;
    cow_mine();
    expectRestarted();
    // Starts from wherever the mine's restart left the cow, not from kX and kY.
    cow_lava();
    expectRestarted();
  }
}

struct BookCase {
  const char* name;
  void (*sequence)();
  // Picture i is recognised by body colour firstBody + i, so the test cow's pictures need
  // consecutive colours.
  int firstBody;
  int pictures;
};

const BookCase kBooks[] = {{"lava", cow_lava, kRedBody, 5}, {"ice", cow_ice, kIceBody, 8}};

TEST_F(Hazard, FlipBookShowsEveryPictureAtTheCowsPlace) {
  for (const BookCase& book : kBooks) {
    for (int facing : {kHeadingLeft, kHeadingRight}) {
      level = 1;
      wormx = kX;
      wormy = kY;
      wormHeadingold = facing;
      wormHeading = kHeadingUp;  // plays no part
      std::vector<SeenCow> shown;
      AtMessage at;
      const auto atMessage = recordAtMessage(at);
      bool roomWithoutCow = false;
      runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
        // One delay follows each picture, so the screen is sampled while that picture is still up.
        // Delays after the message are not pictures.
        if (kind == WaitKind::Delay && !at.seen) {
          shown.push_back(cowAt(screen, kX + kRoomScreenX, kY + kRoomScreenY));
          EXPECT_EQ(wormx, kX);
          EXPECT_EQ(wormy, kY);
        }
        if (kind == WaitKind::Key && !at.seen)
          roomWithoutCow = roomPixelOnScreen(kX + kTestCowW / 2, kY + kTestCowH / 2) == kColourBlack;
        // Must come last: it sets at.seen, and the key check above would then never run.
        atMessage(kind);
      });
      const long delays = waitsDone(WaitKind::Delay);
      book.sequence();
      ASSERT_EQ(static_cast<int>(shown.size()), book.pictures) << book.name;
      const char flip = facing == kHeadingRight ? 'n' : 'h';
      for (int i = 0; i < book.pictures; ++i) {
        EXPECT_EQ(shown[i].body, book.firstBody + i) << book.name << " picture " << i;
        EXPECT_EQ(shown[i].flip, flip) << book.name << " picture " << i;
      }
      EXPECT_EQ(at.delays - delays, book.pictures) << "one 75 ms wait a picture";
      EXPECT_TRUE(at.message) << book.name;
      EXPECT_EQ(at.level, 0) << book.name;
      EXPECT_TRUE(roomWithoutCow) << book.name << ": the cow vanishes before the message";
      expectRestarted();
    }
  }
}

TEST_F(Hazard, FlipBookInTheAirStaysInTheAir) {
  // The restart puts the cow at another height, so only delays during the flip-book can match 120.
  // A cow that fell between pictures would give fewer than 8.
  wormy = 120;  // where a jump's rise stopped
  int picturesAtHeight = 0;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind == WaitKind::Delay && wormy == 120) ++picturesAtHeight;
  });
  cow_ice();
  EXPECT_EQ(picturesAtHeight, 8);
}

}  // namespace
