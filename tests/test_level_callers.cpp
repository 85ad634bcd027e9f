// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The four ways into a room: a new game, a password, a finished mission and a
// dead cow. They differ in the zooms and messages around the load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

constexpr const char* kLoading = "loading level...";

// One zoom frame as it stood on the screen during its 10 ms wait.
struct Seen {
  bool roomEmpty;
  bool loadingShown;
};

class Callers : public ::testing::Test {
 protected:
  void SetUp() override {
    loadGame();
    clear_to_color(gameroom, kColourBlack);
    clear_to_color(roomlayout, kColourBlack);
    clear_to_color(boundaries, kColourBlack);
    clear_to_color(screen, kColourBlack);
  }

  // Loads from the given entry state and records every zoom frame; one key
  // answers the mission text.
  void load(int entryLevel, int entryZoom) {
    runKeyScript({KEY_SPACE},
        [this](WaitKind kind) {
          if (kind == WaitKind::Delay) {
            frames.push_back({roomAreaEmpty(), barShows(kLoading)});
          } else if (kind == WaitKind::Retrace && barShows(kLoading)) {
            loadingDuringPlay = true;
          } else if (kind == WaitKind::Key) {
            missionWaits++;
          }
        });
    level = entryLevel;
    zoomcheck = entryZoom;
    loadlevel();
  }

  std::vector<Seen> frames;
  bool loadingDuringPlay = false;
  int missionWaits = 0;
};

TEST_F(Callers, NewGameGrowsRoomOneWithoutShrinkingAnything) {
  // Whatever the title screen left in the picture must not be zoomed out.
  clear_to_color(roomlayout, 99);

  load(0, 1);

  ASSERT_EQ(frames.size(), 50u) << "a zoom in only";
  EXPECT_TRUE(frames[0].roomEmpty) << "the first frame is the zoom in's empty frame 50";
  EXPECT_FALSE(frames[49].roomEmpty) << "the last frame is frame 1 of the new room";
  for (const Seen& f : frames) EXPECT_TRUE(f.loadingShown);
  EXPECT_EQ(level, 1);
  EXPECT_EQ(zoomcheck, 0);
  EXPECT_EQ(missionWaits, 1);
  EXPECT_TRUE(barIsEmpty());
}

TEST_F(Callers, PasswordStartShrinksAnEmptyPictureThenGrowsItsRoom) {
  load(3, 1);

  ASSERT_EQ(frames.size(), 100u) << "a zoom out and a zoom in";
  for (int i = 0; i < 50; i++) {
    EXPECT_TRUE(frames[i].roomEmpty) << "zoom out frame " << i;
    EXPECT_TRUE(frames[i].loadingShown) << "zoom out frame " << i;
  }
  EXPECT_FALSE(frames[99].roomEmpty);
  EXPECT_EQ(level, 4);
  EXPECT_EQ(zoomcheck, 0);
  EXPECT_TRUE(samePixels(roomlayout, gameBitmap(roomPictureObject(4))));
  EXPECT_EQ(missionWaits, 1);
}

TEST_F(Callers, NextRoomAfterAMissionShrinksTheOldRoomAndGrowsTheNewOne) {
  enterRoom(2);
  OwnedBitmap oldRoom(create_bitmap(kRoomW, kRoomH));
  blit(roomlayout, oldRoom.get(), 0, 0, 0, 0, kRoomW, kRoomH);
  bool firstFrameIsOldRoom = false;
  bool lastFrameIsNewRoom = false;
  int delays = 0;
  OwnedBitmap newRoomFrame1(create_bitmap(kRoomW, kRoomH));
  clear_to_color(newRoomFrame1.get(), kColourBlack);
  stretch_sprite(newRoomFrame1.get(), gameBitmap(roomPictureObject(3)), 6, 4, 618, 411);
  runKeyScript({KEY_SPACE},
      [&](WaitKind kind) {
        if (kind != WaitKind::Delay) return;
        if (delays == 0) firstFrameIsOldRoom = roomAreaShows(oldRoom.get());
        if (delays == 99) lastFrameIsNewRoom = roomAreaShows(newRoomFrame1.get());
        delays++;
      });
  zoomcheck = 1;

  loadlevel();

  EXPECT_EQ(delays, 100);
  EXPECT_TRUE(firstFrameIsOldRoom);
  EXPECT_TRUE(lastFrameIsNewRoom);
  EXPECT_EQ(level, 3);
  EXPECT_EQ(zoomcheck, 0);
}

TEST_F(Callers, DeathReloadsTheFinalRoomSilentlyAndStartsItsTuneAgain) {
  enterRoom(6);
  wormx = 400;
  wormy = 100;
  wormSpeed = 2;
  wormHeading = wormHeadingold = kHeadingLeft;
  stop_midi();

  load(5, 0);  // every death lowers the level by one before the reload

  EXPECT_TRUE(frames.empty()) << "no zoom";
  EXPECT_FALSE(loadingDuringPlay) << "no loading message";
  EXPECT_EQ(level, 6);
  EXPECT_EQ(wormx, 25);
  EXPECT_EQ(wormSpeed, 0);
  EXPECT_EQ(wormHeading, kHeadingRight);
  EXPECT_EQ(wormHeadingold, kHeadingRight);
  EXPECT_TRUE(cowStandsOnFloor());
  EXPECT_GE(midi_pos, 0) << "the final room's tune plays again";
  EXPECT_EQ(missionWaits, 1);
}

TEST_F(Callers, KeysPressedDuringTheZoomsAndTheFallAreDropped) {
  // Every room, as a game reaches it: its fall ends differently in each, some
  // with a last slow pixel after the tumble.
  for (int entry = 0; entry < kRooms; entry++) {
    SCOPED_TRACE("entering with level " + std::to_string(entry));
    // A first load tells how many frames it draws; the last of them is the
    // one drawn after the fall, when keys are welcome again.
    long retraces = waitsDone(WaitKind::Retrace);
    load(entry, 1);
    retraces = waitsDone(WaitKind::Retrace) - retraces;
    ASSERT_GE(retraces, 2);

    int missionKeyWaits = 0;
    long retrace = 0;
    runKeyScript({KEY_SPACE},
        [&](WaitKind kind) {
          const bool zoomFrame = kind == WaitKind::Delay;
          const bool fallFrame = kind == WaitKind::Retrace && ++retrace < retraces;
          if ((zoomFrame || fallFrame) && !keypressed()) pressKey(KEY_LEFT, 0);
          if (kind == WaitKind::Key) missionKeyWaits++;
        });
    level = entry;
    zoomcheck = 1;

    loadlevel();

    EXPECT_EQ(retrace, retraces) << "the second load drew as many frames";
    EXPECT_EQ(missionKeyWaits, 1) << "the mission text waited for a fresh key";
    EXPECT_EQ(keysLeft(), 0u);
  }
}

}  // namespace
