// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The commands that do not move the cow: pause, the two kinds of help and the
// mission reminder, with the keys that end them used up or left waiting.
#include <gtest/gtest.h>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/fixtures/physics_fixture.h"

namespace {

// options() acts on the letter in dummyDir, so each test sets the letter and the level, calls it
// once or more and looks at the bar, the key buffer and the count of key waits.
class Options : public ::testing::Test {
 protected:
  void SetUp() override {
    makeTestWorld();
    clear_to_color(screen, kColourBlack);
    wormHeading = wormHeadingold = kHeadingRight;
  }
};

TEST_F(Options, PauseWaitsForAKeyAndUsesItUp) {
  level = 2;
  startinglevel = 0;
  dummyDir = 's';
  bool paused = false;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    // The message can only be seen during the wait, since the bar is empty again when options()
    // returns.
    if (kind == WaitKind::Key) paused = barShows("paused");
  });
  options();
  EXPECT_TRUE(paused);
  EXPECT_TRUE(barIsEmpty());
  EXPECT_FALSE(keypressed());

  // This key is in the buffer before the pause begins. It must be gone afterwards without having
  // turned the cow, and the letter stays 's' because options() does not reset it.
  pressKey(KEY_LEFT);  // the key that ends the pause turns nothing
  options();
  EXPECT_FALSE(keypressed());
  EXPECT_EQ(wormHeading, kHeadingRight);
  EXPECT_EQ(dummyDir, 's');
}

TEST_F(Options, PauseLetterOnTheTitleScreenDoesNothing) {
  level = startinglevel = 0;
  dummyDir = 's';
  // The counter runs on across tests, so only the difference counts: an unchanged number means
  // options() returned without waiting.
  const long keyWaits = waitsDone(WaitKind::Key);
  options();
  EXPECT_EQ(waitsDone(WaitKind::Key), keyWaits);
  EXPECT_TRUE(barIsEmpty());
}

TEST_F(Options, HelpPictureOnTheTitleScreenLeavesTheKeyWaiting) {
  level = startinglevel = 0;
  dummyDir = 'h';
  // Two different colours tell the bitmaps apart: 77 found in rbuffer afterwards must have come
  // from gameroom, not from roomlayout.
  clear_to_color(gameroom, 77);  // the title page being shown
  clear_to_color(roomlayout, 78);
  bool titleWord = false;
  int helpOnScreen = -1;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Key) return;
    titleWord = barShows("herdTrek");
    helpOnScreen = roomPixelOnScreen(kRoomW / 2, kRoomH / 2);
    // The key is pressed during the wait, as a player would do it. On the title screen it stays in
    // the buffer, so directWorm() can still turn it into the letter 'g'.
    pressKey(KEY_F2);
  });
  options();
  EXPECT_TRUE(titleWord);
  EXPECT_EQ(helpOnScreen, kHelpBody);
  EXPECT_EQ(getpixel(rbuffer, 10, 10), 77) << "the title frame is kept";
  EXPECT_EQ(getpixel(roomlayout, 10, 10), kColourBlack);
  EXPECT_TRUE(barIsEmpty());
  ASSERT_TRUE(keypressed());
  directWorm();
  EXPECT_EQ(dummyDir, 'g') << "F2 starts a game straight from the help picture";
}

TEST_F(Options, HelpDuringPlayShowsTwoLinesAndUsesTheKey) {
  level = 4;
  startinglevel = 3;
  dummyDir = 'h';
  bool upper = false, lower = false;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind != WaitKind::Key) return;
    // The help fills both lines of the bar at once, so both are read in the same wait, each at its
    // own centre.
    upper = barShows("[f2] = new game, [f4] = enter password, [pause] = pause, [esc] = quit",
                     kBarUpperCentre);
    lower = barShows("[f3] = level mission - Complete all the 5 levels to defeat the cows! ",
                     kBarLowerCentre);
  });
  // The pixel is compared with itself from before the call, so the test needs no knowledge of what
  // the room shows there.
  const int before = roomPixelOnScreen(5, 5);
  options();
  EXPECT_TRUE(upper);
  EXPECT_TRUE(lower);
  EXPECT_TRUE(barIsEmpty());
  EXPECT_FALSE(keypressed());
  EXPECT_EQ(roomPixelOnScreen(5, 5), before) << "no help picture during play";
}

TEST_F(Options, MissionReminder) {
  level = 3;
  startinglevel = 0;
  dummyDir = 'm';
  bool mission = false;
  runKeyScript({}, Unscripted::Space, [&](WaitKind kind) {
    if (kind == WaitKind::Key) mission = barShows("mission3 (haybales) - get to the tower");
  });
  options();
  EXPECT_TRUE(mission);
  EXPECT_TRUE(barIsEmpty());
  EXPECT_FALSE(keypressed());
}

TEST_F(Options, OtherLettersChangeNothing) {
  level = 1;
  // These are letters other than the 's', 'h' and 'm' tested above, and 0 for no letter. Each must
  // survive the call, because other code such as the play loop still has to act on it.
  const char letters[] = {'c', 'd', 'y', 'n', 'e', 'q', 'l', 'r', 'u', 'g', 'p', 0};
  const long keyWaits = waitsDone(WaitKind::Key);
  for (char letter : letters) {
    dummyDir = letter;
    options();
    EXPECT_EQ(dummyDir, letter);
  }
  // The count was taken before the loop, so one wait by any of the letters would show here.
  EXPECT_EQ(waitsDone(WaitKind::Key), keyWaits);
  EXPECT_TRUE(barIsEmpty());
}

}  // namespace
