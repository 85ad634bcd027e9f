// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// What the player really hears: the game's mixed output through the real
// sound drivers, captured by pointing ALSA's default device at a file.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

#include "globals.h"
#include "support/in_process/audio_probe.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"

namespace {

constexpr double kAudible = 0.01;      // a sample value that is clearly not silence
constexpr double kTuneRms = 0.01;      // the title tune, heard on its own
constexpr double kSameSound = 0.9;     // correlation with the sample that was played
constexpr double kCompared = 0.5;      // seconds of a sample compared with the capture
// The opening flies for 999 frames at 60 a second, zooms the title in and
// waits 3.25 s, some 22 s in all; the game is stopped well into the title
// screen, with room to spare for a slow machine.
constexpr double kIntoTheTitleScreen = 40;

constexpr int kStarwars = 6;
constexpr int kMuu = 4;

bool inCapturedChild() { return std::getenv("HERDTREK_TEST_SOUND") != nullptr; }

Audio sampleOfTheGame(int position) {
  DATAFILE* sfx = load_datafile(HERDTREK_GAME_DIR "/sfx.dat");
  if (!sfx) return {};
  Audio audio = fromSample(static_cast<SAMPLE*>(sfx[position].dat));
  unload_datafile(sfx);
  return audio;
}

TEST(OpeningSound, TheFlyingCowWhooshesThenTheTitleTunePlays) {
  if (inCapturedChild()) GTEST_SKIP();
  ASSERT_EQ(access(HERDTREK_GAME_DIR "/patches.dat", R_OK), 0) << "no patch set: the tunes cannot play";
  const std::string folder = makeGameFolder();
  const std::string capture = folder + "/heard.raw";
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch;
  launch.folder = folder;
  launch.display = display.name();
  // Set in our own environment, which the game inherits whole.
  setenv("HOME", captureHome(capture).c_str(), 1);
  launch.timeoutSeconds = kIntoTheTitleScreen;
  const GameRun run = runGame(launch);
  ASSERT_TRUE(run.timedOut) << "the game ended during its opening: " << run.out << run.err;

  const Audio heard = readCapture(capture);
  ASSERT_GT(heard.seconds(), 5) << "nothing was captured: " << run.err;
  const double onset = firstSound(heard, kAudible);
  ASSERT_GE(onset, 0) << "the whole opening is silent";
  // The first thing heard is the whoosh itself, sample for sample.
  EXPECT_GT(bestMatch(heard, sampleOfTheGame(kStarwars), kCompared, onset - 0.1, onset + 0.1), kSameSound);
  // Long after the whoosh was stopped, the title tune goes on.
  const double end = heard.seconds();
  EXPECT_GT(rms(heard, end - 4, end - 2), kTuneRms) << "no title tune";
  EXPECT_GT(rms(heard, end - 2, end), kTuneRms) << "the title tune stops";
}

// Runs inside a program started by the test below, with the real drivers
// and ALSA writing to its capture file: finishes room 1 and lets the sound
// play out.
TEST(CapturedChild, FinishRoomOne) {
  if (!inCapturedChild()) GTEST_SKIP() << "only inside MissionSound";
  loadGame();
  runKeyScript({KEY_SPACE, KEY_SPACE, KEY_SPACE, KEY_SPACE});
  level = 0;
  zoomcheck = 0;
  loadlevel();
  missioncomplete();
  stop_midi();
  // The waits of the game were instant; the mixer plays on in real time.
  std::this_thread::sleep_for(std::chrono::milliseconds(2500));
}

TEST(MissionSound, FinishingARoomMoos) {
  if (inCapturedChild()) GTEST_SKIP();
  const std::string dir = makeTempDir();
  const std::string capture = dir + "/heard.raw";
  std::string output;
  ASSERT_EQ(runWithRealSound("CapturedChild.FinishRoomOne", captureHome(capture), "", &output), 0) << output;
  const Audio heard = readCapture(capture);
  const double onset = firstSound(heard, kAudible);
  ASSERT_GE(onset, 0) << "finishing the room was silent\n" << output;
  EXPECT_GT(bestMatch(heard, sampleOfTheGame(kMuu), kCompared, onset - 0.2, onset + 0.1), kSameSound)
      << "what sounded is not the moo";
}

}  // namespace
