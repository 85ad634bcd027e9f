// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Which sample sounds when: the goal's moo or the final room's moof, and the
// psycho cow's cry in the ending. The checks run in a copy of this program
// with the real sound drivers (ALSA writing into a file nobody reads), where
// the library can say which sample each voice is playing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "globals.h"
#include "support/in_process/audio_probe.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

bool withRealSound() { return std::getenv("HERDTREK_TEST_SOUND") != nullptr; }

// The library mixes up to this many voices at once, whatever the driver.
constexpr int kVirtualVoices = 256;

bool playing(const SAMPLE* sample) {
  for (int voice = 0; voice < kVirtualVoices; voice++)
    if (voice_check(voice) == sample) return true;
  return false;
}

// What played during the first millisecond wait after the goal was reached:
// the completion sound's 900 ms.
struct GoalSound {
  bool muu = false, moof = false;
};

GoalSound completeRoom(int room) {
  enterRoom(room);
  GoalSound heard;
  bool first = true;
  runKeyScript({KEY_SPACE, KEY_SPACE},
      [&](WaitKind kind) {
        if (kind != WaitKind::Delay || !first) return;
        first = false;
        heard = {playing(muu), playing(moof)};
      });
  missioncomplete();
  return heard;
}

TEST(RealSoundChild, RoomsOneToFiveEndWithTheMoo) {
  if (!withRealSound()) GTEST_SKIP() << "runs inside SampleChoice";
  loadGame();
  ASSERT_NE(digi_driver->id, DIGI_NONE) << "no digital sound driver";
  for (int room = 1; room < kRooms; room++) {
    stop_sample(muu);
    const GoalSound heard = completeRoom(room);
    EXPECT_TRUE(heard.muu) << "room " << room;
    EXPECT_FALSE(heard.moof) << "room " << room;
  }
}

TEST(RealSoundChild, FinalRoomEndsWithTheMoofAndTheEndingWithTheCry) {
  if (!withRealSound()) GTEST_SKIP() << "runs inside SampleChoice";
  loadGame();
  ASSERT_NE(digi_driver->id, DIGI_NONE) << "no digital sound driver";
  enterRoom(kRooms);
  // A closing picture long enough to reach the cry.
  theendscroll = solidBitmap(40, 150, 50);

  bool moofAtTheGoal = false, muuAtTheGoal = true;
  bool cryBefore = true, cryAfter = false;
  int delays = 0;
  long frame = -1;  // scroll frames are counted by their retraces
  runKeyScript({KEY_SPACE},
      [&](WaitKind kind) {
        if (kind == WaitKind::Delay && delays++ == 0) {
          moofAtTheGoal = playing(moof);
          muuAtTheGoal = playing(muu);
        }
        if (kind != WaitKind::Retrace) return;
        frame++;
        if (frame == 310) cryBefore = playing(psychomuu);
        if (frame == 311) cryAfter = playing(psychomuu);
      });
  missioncomplete();

  EXPECT_TRUE(moofAtTheGoal);
  EXPECT_FALSE(muuAtTheGoal);
  EXPECT_FALSE(cryBefore) << "the cry comes after frame 310, not before";
  EXPECT_TRUE(cryAfter);
  EXPECT_EQ(gamecomplete, 1);
}

TEST(SampleChoice, InACopyWithTheRealSoundDrivers) {
  if (withRealSound()) GTEST_SKIP();
  const std::string dir = makeTempDir();
  const std::string command = "HERDTREK_TEST_SOUND=1 HOME='" + captureHome(dir + "/heard.raw") +
                              "' /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter='RealSoundChild.*'";
  std::string output;
  EXPECT_EQ(runCommand(command, &output), 0) << output;
  EXPECT_EQ(output.find("SKIPPED"), std::string::npos) << output;
}

}  // namespace
