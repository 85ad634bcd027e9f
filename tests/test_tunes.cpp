// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The four tunes of music.dat: long enough and short enough, looping on a
// whole bar with no dead air at the seam, written for a band (melody, bass,
// chords, drums), and every channel really sounds when rendered through a
// General MIDI synthesizer with the SoundFont the game's patch set comes from.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "support/in_process/audio_probe.h"
#include "support/in_process/midi_score.h"
#include "support/in_process/harness.h"

namespace {

// Each test takes one tune from kTunes; the fixture loads music.dat and reads its MIDI object into
// a Score before the test body runs. Three tests judge the Score alone: its length, its seam and
// the parts of the band. The last returns to the MIDI object, writes it out with writeSmf and has
// timidity render it once per channel, which also catches notes that exist but make no sound.
constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr double kShortest = 30, kLongest = 90;  // seconds of one pass
constexpr int kHighestBassKey = 55;              // G3
constexpr double kAudible = 0.003;               // rms of a channel heard alone

// The tune as a Standard MIDI File again, for a synthesizer outside the game.
void writeSmf(const MIDI* midi, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  // Puts the lowest bytes of v in the file with the highest first, as Standard MIDI Files need
  // whatever the byte order of the host. big(480, 2) writes 480 >> 8 = 1 and then the low byte,
  // 0xE0.
  const auto big = [&](std::uint32_t v, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.put(static_cast<char>(v >> shift));
  };
  int tracks = 0;
  // The header must give the number of chunks that follow, so this counts by the same test on data
  // that the writing loop uses to skip empty slots.
  for (const auto& track : midi->track) tracks += track.data ? 1 : 0;
  out << "MThd";
  big(6, 4);
  big(1, 2);
  big(static_cast<std::uint32_t>(tracks), 2);
  big(static_cast<std::uint32_t>(midi->divisions), 2);
  for (const auto& track : midi->track) {
    if (!track.data) continue;
    out << "MTrk";
    big(static_cast<std::uint32_t>(track.len), 4);
    out.write(reinterpret_cast<const char*>(track.data), track.len);
  }
}

class TuneTest : public ::testing::TestWithParam<Tune> {
 protected:
  void SetUp() override {
    music_ = load_datafile(HERDTREK_GAME_DIR "/music.dat");
    ASSERT_NE(music_, nullptr);
    ASSERT_EQ(music_[GetParam().position].type, DAT_MIDI);
    // midi_ points into the datafile, so it is valid until TearDown unloads music_ and is not
    // freed by itself.
    midi_ = static_cast<MIDI*>(music_[GetParam().position].dat);
    score_ = readScore(midi_);
    ASSERT_FALSE(score_.notes.empty());
  }
  void TearDown() override {
    if (music_) unload_datafile(music_);
  }
  DATAFILE* music_ = nullptr;
  MIDI* midi_ = nullptr;
  Score score_;
};

TEST_P(TuneTest, OnePassLastsHalfAMinuteToAMinuteAndAHalf) {
  const double seconds = score_.secondsAt(score_.end());
  EXPECT_GE(seconds, kShortest);
  EXPECT_LE(seconds, kLongest);
}

TEST_P(TuneTest, LoopsOnAWholeBarWithNoDeadAirAtTheSeam) {
  const std::uint32_t end = score_.end();
  for (std::uint32_t trackEnd : score_.trackEnds) EXPECT_EQ(trackEnd, end) << "a track ends early";
  EXPECT_EQ(end % score_.barLength(), 0u) << "the loop point is not on a bar line";
  const auto at = [&](std::uint32_t tick) {
    // A note covers its start tick but not its end tick, so one from 0 to 480 is no longer heard
    // at 480. The max gives a note of no length one tick.
    return std::any_of(score_.notes.begin(), score_.notes.end(),
                       [&](const NoteOn& n) { return n.start <= tick && tick < std::max(n.end, n.start + 1); });
  };
  EXPECT_TRUE(at(0)) << "the tune starts with silence";
  const std::uint32_t beat = static_cast<std::uint32_t>(score_.division);
  bool lastBeatSounds = false;
  // One sounding tick anywhere in the beat is enough. Were the tune shorter than a beat, end -
  // beat would wrap round to a huge tick, the loop would not run and the check would fail.
  for (std::uint32_t tick = end - beat; tick < end; tick++) lastBeatSounds = lastBeatSounds || at(tick);
  EXPECT_TRUE(lastBeatSounds) << "the last beat before the loop is silent";
  EXPECT_FALSE(score_.noteLeftSounding) << "a note still sounds when the loop comes round";
  EXPECT_FALSE(score_.unmatchedNoteOff);
}

TEST_P(TuneTest, IsPlayedByMelodyBassChordsAndDrums) {
  std::map<int, std::vector<const NoteOn*>> byChannel;
  for (const NoteOn& n : score_.notes) byChannel[n.channel].push_back(&n);
  ASSERT_TRUE(byChannel.count(kDrumChannel)) << "no drums on channel 10";
  for (const auto& [channel, notes] : byChannel) {
    if (channel == kDrumChannel) continue;
    ASSERT_TRUE(score_.programs.count(channel)) << "channel " << channel + 1 << " never chooses its instrument";
    EXPECT_LE(score_.programs[channel].first, notes.front()->start)
        << "channel " << channel + 1 << " plays before choosing its instrument";
  }
  const auto average = [](const std::vector<const NoteOn*>& notes) {
    double sum = 0;
    for (const NoteOn* n : notes) sum += n->key;
    return sum / static_cast<double>(notes.size());
  };
  int bass = -1, melody = -1, chords = -1;
  for (const auto& [channel, notes] : byChannel) {
    if (channel == kDrumChannel) continue;
    const bool low = std::all_of(notes.begin(), notes.end(), [](const NoteOn* n) { return n->key <= kHighestBassKey; });
    if (low) bass = channel;
    // The melody is the channel with the highest average key; on a tie the lower channel number
    // stays, as the map runs in rising order.
    if (melody < 0 || average(notes) > average(byChannel[melody])) melody = channel;
    // Three notes starting on exactly the same tick make a chord; a triad spread over ticks 0, 10
    // and 20 counts as three single notes.
    std::map<std::uint32_t, int> together;
    for (const NoteOn* n : notes) together[n->start]++;
    const bool strums = std::any_of(together.begin(), together.end(), [](const auto& t) { return t.second >= 3; });
    if (strums) chords = channel;
  }
  EXPECT_GE(bass, 0) << "no channel stays down in the bass";
  EXPECT_GE(chords, 0) << "no channel plays chords";
  EXPECT_GE(melody, 0);
  EXPECT_NE(melody, bass);
  EXPECT_NE(melody, chords);
}

TEST_P(TuneTest, EveryChannelSoundsWhenRenderedAlone) {
  const std::string dir = makeTempDir();
  writeSmf(midi_, dir + "/tune.mid");
  // The temporary stream closes at the end of this statement, so the configuration is written out
  // before timidity reads it.
  std::ofstream(dir + "/fluid.cfg") << "soundfont " << kSoundFont << "\n";
  for (int channel : score_.channels()) {
    const std::string wav = dir + "/channel" + std::to_string(channel + 1) + ".wav";
    // -Q 0 silences every channel, -Q -N lets channel N (counted from 1) back in.
    const std::string command = "timidity -c " + dir + "/fluid.cfg -Q 0,-" + std::to_string(channel + 1) +
                                " -Ow -s 22050 -o " + wav + " " + dir + "/tune.mid";
    std::string output;
    ASSERT_EQ(runCommand(command, &output), 0) << output;
    const Audio heard = readWav(wav);
    // Half the shortest pass, 15 s, shows that the render did not break off early; the rms below
    // averages over the whole length, rests included.
    ASSERT_GT(heard.seconds(), kShortest / 2) << output;
    EXPECT_GT(rms(heard, 0, heard.seconds()), kAudible) << "channel " << channel + 1 << " is silent";
  }
}

INSTANTIATE_TEST_SUITE_P(MusicDat, TuneTest, ::testing::ValuesIn(kTunes),
                         [](const ::testing::TestParamInfo<Tune>& info) { return std::string(info.param.name); });

}  // namespace
