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

#include "support/audio_probe.h"
#include "support/harness.h"

namespace {

constexpr const char* kSoundFont = "/usr/share/sounds/sf2/FluidR3_GM.sf2";
constexpr int kDrumChannel = 9;
constexpr double kShortest = 30, kLongest = 90;  // seconds of one pass
constexpr int kHighestBassKey = 55;              // G3
constexpr double kAudible = 0.003;               // rms of a channel heard alone

struct Tune {
  int position;
  const char* name;
};

std::ostream& operator<<(std::ostream& out, const Tune& t) { return out << t.name; }

constexpr Tune kTunes[] = {{0, "attract"}, {1, "game"}, {2, "theend"}, {3, "finalevel"}};

struct NoteOn {
  std::uint32_t start;
  std::uint32_t end;
  int channel;
  int key;
};

// What a tune holds, read from the tracks as the library keeps them.
struct Score {
  int division = 0;
  std::vector<std::pair<std::uint32_t, int>> tempos;  // tick, microseconds a quarter
  int beatsPerBar = 4, beatUnit = 4;
  std::vector<std::uint32_t> trackEnds;
  std::vector<NoteOn> notes;
  std::map<int, std::pair<std::uint32_t, int>> programs;  // channel -> first (tick, program)
  bool unmatchedNoteOff = false;
  bool noteLeftSounding = false;

  std::uint32_t end() const { return trackEnds.empty() ? 0 : *std::max_element(trackEnds.begin(), trackEnds.end()); }
  std::uint32_t barLength() const {
    return static_cast<std::uint32_t>(division * 4 * beatsPerBar / beatUnit);
  }
  double secondsAt(std::uint32_t tick) const {
    double seconds = 0;
    std::uint32_t from = 0;
    int micros = 500000;
    for (const auto& [at, value] : tempos) {
      if (at >= tick) break;
      seconds += static_cast<double>(at - from) * micros / 1e6 / division;
      from = at;
      micros = value;
    }
    return seconds + static_cast<double>(tick - from) * micros / 1e6 / division;
  }
  std::set<int> channels() const {
    std::set<int> used;
    for (const NoteOn& n : notes) used.insert(n.channel);
    return used;
  }
};

std::uint32_t varLen(const unsigned char*& p, const unsigned char* end) {
  std::uint32_t v = 0;
  while (p < end) {
    const unsigned char b = *p++;
    v = v << 7 | (b & 0x7f);
    if (!(b & 0x80)) break;
  }
  return v;
}

void readTrack(const unsigned char* p, int length, Score& score) {
  const unsigned char* end = p + length;
  std::uint32_t tick = 0;
  unsigned char running = 0;
  std::map<std::pair<int, int>, std::vector<std::size_t>> sounding;  // (channel, key) -> notes
  bool ended = false;
  while (p < end && !ended) {
    tick += varLen(p, end);
    unsigned char status = *p;
    if (status & 0x80) p++; else status = running;
    if (status == 0xff) {
      const unsigned char type = *p++;
      const std::uint32_t size = varLen(p, end);
      if (type == 0x51) score.tempos.push_back({tick, p[0] << 16 | p[1] << 8 | p[2]});
      if (type == 0x58) {
        score.beatsPerBar = p[0];
        score.beatUnit = 1 << p[1];
      }
      if (type == 0x2f) ended = true;
      p += size;
      continue;
    }
    if (status == 0xf0 || status == 0xf7) {
      p += varLen(p, end);
      continue;
    }
    running = status;
    const int kind = status & 0xf0, channel = status & 0x0f;
    const int data1 = *p++;
    const int data2 = (kind == 0xc0 || kind == 0xd0) ? 0 : *p++;
    if (kind == 0x90 && data2 > 0) {
      sounding[{channel, data1}].push_back(score.notes.size());
      score.notes.push_back({tick, tick, channel, data1});
    } else if (kind == 0x80 || kind == 0x90) {
      auto& open = sounding[{channel, data1}];
      if (open.empty()) {
        score.unmatchedNoteOff = true;
      } else {
        score.notes[open.front()].end = tick;
        open.erase(open.begin());
      }
    } else if (kind == 0xc0 && !score.programs.count(channel)) {
      score.programs[channel] = {tick, data1};
    }
  }
  for (const auto& [key, open] : sounding) score.noteLeftSounding = score.noteLeftSounding || !open.empty();
  score.trackEnds.push_back(tick);
}

Score readScore(const MIDI* midi) {
  Score score;
  score.division = midi->divisions;
  for (const auto& track : midi->track)
    if (track.data) readTrack(track.data, track.len, score);
  std::sort(score.tempos.begin(), score.tempos.end());
  return score;
}

// The tune as a Standard MIDI File again, for a synthesizer outside the game.
void writeSmf(const MIDI* midi, const std::string& path) {
  std::ofstream out(path, std::ios::binary);
  const auto big = [&](std::uint32_t v, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) out.put(static_cast<char>(v >> shift));
  };
  int tracks = 0;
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
    return std::any_of(score_.notes.begin(), score_.notes.end(),
                       [&](const NoteOn& n) { return n.start <= tick && tick < std::max(n.end, n.start + 1); });
  };
  EXPECT_TRUE(at(0)) << "the tune starts with silence";
  const std::uint32_t beat = static_cast<std::uint32_t>(score_.division);
  bool lastBeatSounds = false;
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
    if (melody < 0 || average(notes) > average(byChannel[melody])) melody = channel;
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
  std::ofstream(dir + "/fluid.cfg") << "soundfont " << kSoundFont << "\n";
  for (int channel : score_.channels()) {
    const std::string wav = dir + "/channel" + std::to_string(channel + 1) + ".wav";
    // -Q 0 silences every channel, -Q -N lets channel N (counted from 1) back in.
    const std::string command = "timidity -c " + dir + "/fluid.cfg -Q 0,-" + std::to_string(channel + 1) +
                                " -Ow -s 22050 -o " + wav + " " + dir + "/tune.mid";
    std::string output;
    ASSERT_EQ(runCommand(command, &output), 0) << output;
    const Audio heard = readWav(wav);
    ASSERT_GT(heard.seconds(), kShortest / 2) << output;
    EXPECT_GT(rms(heard, 0, heard.seconds()), kAudible) << "channel " << channel + 1 << " is silent";
  }
}

INSTANTIATE_TEST_SUITE_P(MusicDat, TuneTest, ::testing::ValuesIn(kTunes),
                         [](const ::testing::TestParamInfo<Tune>& info) { return std::string(info.param.name); });

}  // namespace
