// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The patch set built for the game holds an instrument for every channel of
// every tune: each channel, played alone through the library's own software
// synthesizer and the real sound driver, is heard in the captured output.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "support/in_process/audio_probe.h"
#include "support/in_process/harness.h"
#include "support/in_process/midi_score.h"

namespace {

constexpr const char* kChannelVariable = "HERDTREK_TEST_CHANNEL";  // "tune:channel" for the child
constexpr double kAudible = 0.005;  // rms of one instrument through the mixer
constexpr int kListenMs = 2000;     // every voice of our tunes enters within a bar

// The channel of a track's first channel message, or -1 for a track of
// tempo and meter only.
int channelOf(const unsigned char* data, int length) {
  MIDI one{};
  one.divisions = 480;
  one.track[0].data = const_cast<unsigned char*>(data);
  one.track[0].len = length;
  const Score score = readScore(&one);
  return score.notes.empty() ? -1 : score.notes.front().channel;
}

// Inside the child: plays one channel of one tune, everything else left out.
TEST(CapturedChild, PlayOneChannel) {
  const char* which = std::getenv(kChannelVariable);
  if (!which) GTEST_SKIP() << "only inside PatchSet";
  const int position = std::atoi(which);
  const int channel = std::atoi(std::string(which).substr(std::string(which).find(':') + 1).c_str());
  DATAFILE* music = load_datafile(HERDTREK_GAME_DIR "/music.dat");
  ASSERT_NE(music, nullptr);
  const MIDI* tune = static_cast<MIDI*>(music[position].dat);
  MIDI alone = *tune;
  for (auto& track : alone.track) {
    if (!track.data) continue;
    const int own = channelOf(track.data, track.len);
    if (own >= 0 && own != channel) track = {nullptr, 0};
  }
  ASSERT_EQ(play_midi(&alone, 1), 0);
  std::this_thread::sleep_for(std::chrono::milliseconds(kListenMs));
  stop_midi();
  unload_datafile(music);
}

class PatchSet : public ::testing::TestWithParam<Tune> {};

TEST_P(PatchSet, EveryChannelOfTheTuneIsHeard) {
  if (std::getenv(kChannelVariable)) GTEST_SKIP();
  const std::string patches = HERDTREK_GAME_DIR "/patches.dat";
  ASSERT_EQ(access(patches.c_str(), R_OK), 0) << "no patch set was built";
  DATAFILE* music = load_datafile(HERDTREK_GAME_DIR "/music.dat");
  ASSERT_NE(music, nullptr);
  const Score score = readScore(static_cast<MIDI*>(music[GetParam().position].dat));
  unload_datafile(music);
  for (int channel : score.channels()) {
    const std::string dir = makeTempDir();
    const std::string capture = dir + "/heard.raw";
    const std::string home = captureHome(capture);
    // The test program does not stand beside the patch set, so the library
    // is told where it is, as an installed game's configuration does.
    std::ofstream(home + "/.allegrorc") << "[sound]\npatches = " << patches << "\n";
    const std::string which = std::string(kChannelVariable) + "=" + std::to_string(GetParam().position) + ":" +
                              std::to_string(channel);
    std::string output;
    ASSERT_EQ(runWithRealSound("CapturedChild.PlayOneChannel", home, which, &output), 0) << output;
    const Audio heard = readCapture(capture);
    EXPECT_GT(rms(heard, 0, heard.seconds()), kAudible) << "channel " << channel + 1 << " is silent\n" << output;
  }
}

INSTANTIATE_TEST_SUITE_P(MusicDat, PatchSet, ::testing::ValuesIn(kTunes),
                         [](const ::testing::TestParamInfo<Tune>& info) { return std::string(info.param.name); });

}  // namespace
