// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The samples of sfx.dat sound like what they stand for: moos with a cow's
// pitch, a blast that bursts and dies away, a bright sizzle, bubbles, a low
// gust, and a whoosh that lasts the whole flight of the opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "support/in_process/audio_probe.h"
#include "support/in_process/harness.h"

namespace {

constexpr int kRate = 22050;
constexpr double kFrame = 0.04;  // seconds per pitch or loudness reading

enum Effect { kDrown, kLava, kMine, kMoof, kMuu, kPsychomuu, kStarwars, kWind };

class SoundEffects : public ::testing::Test {
 protected:
  void SetUp() override {
    sfx_ = load_datafile(HERDTREK_GAME_DIR "/sfx.dat");
    ASSERT_NE(sfx_, nullptr);
  }
  void TearDown() override {
    if (sfx_) unload_datafile(sfx_);
  }
  const SAMPLE* sample(Effect e) const { return static_cast<const SAMPLE*>(sfx_[e].dat); }
  Audio audio(Effect e) const { return fromSample(sample(e)); }
  DATAFILE* sfx_ = nullptr;
};

// The strongest repeating period between 60 and 400 Hz, as a frequency, and
// how strongly it repeats (1 a perfect tone, near 0 noise).
struct Pitch {
  double hz;
  double clarity;
};

Pitch pitchAt(const Audio& a, double at) {
  const int from = static_cast<int>(at * a.rate);
  const int window = static_cast<int>(kFrame * a.rate);
  const int shortest = a.rate / 400, longest = a.rate / 60;
  if (from < 0 || from + window + longest > static_cast<int>(a.samples.size())) return {0, 0};
  std::vector<double> score(longest + 1, 0);
  double best = 0;
  for (int lag = shortest; lag <= longest; lag++) {
    double dot = 0, e1 = 0, e2 = 0;
    for (int k = 0; k < window; k++) {
      const double x = a.samples[from + k], y = a.samples[from + k + lag];
      dot += x * y;
      e1 += x * x;
      e2 += y * y;
    }
    score[lag] = (e1 > 0 && e2 > 0) ? dot / std::sqrt(e1 * e2) : 0;
    best = std::max(best, score[lag]);
  }
  // The shortest lag that repeats almost as well as the best is the
  // fundamental; longer ones are its multiples.
  for (int lag = shortest; lag <= longest; lag++)
    if (score[lag] >= 0.9 * best) return {static_cast<double>(a.rate) / lag, best};
  return {0, 0};
}

// The pitch readings of the loud, voiced part of a moo.
std::vector<double> pitchTrack(const Audio& a) {
  const double loudest = rms(a, 0, a.seconds());
  std::vector<double> track;
  for (double t = 0; t + 2 * kFrame < a.seconds(); t += kFrame) {
    if (rms(a, t, t + kFrame) < 0.5 * loudest) continue;
    const Pitch p = pitchAt(a, t);
    if (p.clarity > 0.5) track.push_back(p.hz);
  }
  return track;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

double semitoneSpan(const std::vector<double>& track) {
  if (track.empty()) return 0;
  const auto [lo, hi] = std::minmax_element(track.begin(), track.end());
  return 12 * std::log2(*hi / *lo);
}

// Sign changes a second: high for hiss, low for rumble.
double crossingsPerSecond(const Audio& a, double from, double to) {
  const int first = static_cast<int>(from * a.rate), last = static_cast<int>(to * a.rate);
  int count = 0;
  for (int i = first + 1; i < last && i < static_cast<int>(a.samples.size()); i++)
    count += (a.samples[i - 1] < 0) != (a.samples[i] < 0);
  return count / (to - from);
}

struct Shape {
  Effect effect;
  const char* name;
  double shortest, longest;  // seconds
};

std::ostream& operator<<(std::ostream& out, const Shape& s) { return out << s.name; }

constexpr Shape kShapes[] = {
    {kDrown, "drown", 1.0, 3.0},         {kLava, "lava", 0.6, 2.5},
    {kMine, "mine", 0.8, 3.0},           {kMoof, "moof", 1.2, 2.5},
    {kMuu, "muu", 0.8, 1.5},             {kPsychomuu, "psychomuu", 1.0, 2.5},
    // As long as the flight of the opening: 999 frames at 60 a second.
    {kStarwars, "starwars", 16.0, 18.0}, {kWind, "wind", 1.0, 4.0},
};

class EffectShape : public SoundEffects, public ::testing::WithParamInterface<Shape> {};

TEST_P(EffectShape, IsAMonoSampleOfItsLengthLoudEnoughToHear) {
  const SAMPLE* s = sample(GetParam().effect);
  EXPECT_EQ(s->freq, kRate);
  EXPECT_EQ(s->stereo, 0);
  const Audio a = fromSample(s);
  EXPECT_GE(a.seconds(), GetParam().shortest);
  EXPECT_LE(a.seconds(), GetParam().longest);
  double peak = 0;
  for (double x : a.samples) peak = std::max(peak, std::fabs(x));
  EXPECT_GT(peak, 0.6) << "too quiet beside the music";
  // It begins and ends near silence, so it starts and stops without a click.
  EXPECT_LT(std::fabs(a.samples.front()), 0.1);
  EXPECT_LT(std::fabs(a.samples.back()), 0.1);
}

INSTANTIATE_TEST_SUITE_P(SfxDat, EffectShape, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& info) { return std::string(info.param.name); });

TEST_F(SoundEffects, TheMooHasACowsPitchAndTheSatisfiedMooIsDeeper) {
  const std::vector<double> muu = pitchTrack(audio(kMuu)), moof = pitchTrack(audio(kMoof));
  ASSERT_GT(muu.size(), 5u) << "the moo has no steady pitch";
  ASSERT_GT(moof.size(), 5u);
  EXPECT_GT(median(muu), 95);
  EXPECT_LT(median(muu), 160);
  EXPECT_LT(median(moof), median(muu) * 0.9);
  EXPECT_GT(median(moof), 55);
  // A moo glides a few semitones; it does not leap about.
  EXPECT_LT(semitoneSpan(muu), 8);
  EXPECT_LT(semitoneSpan(moof), 8);
}

TEST_F(SoundEffects, ThePsychoMooBendsWildly) {
  const std::vector<double> psycho = pitchTrack(audio(kPsychomuu));
  ASSERT_GT(psycho.size(), 5u);
  EXPECT_GT(semitoneSpan(psycho), 12) << "less than an octave of bend";
}

TEST_F(SoundEffects, TheMineBurstsAtOnceAndDiesAway) {
  const Audio a = audio(kMine);
  EXPECT_GT(rms(a, 0, 0.1), 0.15) << "no burst at the start";
  EXPECT_LT(rms(a, a.seconds() / 2, a.seconds()), 0.25 * rms(a, 0, 0.3));
  // A boom, not a hiss: its body is low.
  EXPECT_LT(crossingsPerSecond(a, 0.3, a.seconds()), 1500);
}

TEST_F(SoundEffects, TheLavaSizzlesBrightlyAndFades) {
  const Audio a = audio(kLava);
  EXPECT_GT(crossingsPerSecond(a, 0, 0.5), 3000) << "not a hiss";
  EXPECT_LT(rms(a, a.seconds() - 0.3, a.seconds()), rms(a, 0, 0.3) / 3);
  EXPECT_LT(pitchAt(a, 0.1).clarity, 0.5) << "a sizzle has no note";
}

TEST_F(SoundEffects, TheDrowningBubblesInManyShortBursts) {
  const Audio a = audio(kDrown);
  // A bubble pops out of the rumble: within 20 ms the sound is three times
  // as loud. Wind swells far slower; a sizzle crackles, but not this often.
  constexpr double kStep = 0.01;
  std::vector<double> level;
  for (double t = 0; t + kStep < a.seconds(); t += kStep) level.push_back(rms(a, t, t + kStep));
  int bubbles = 0;
  for (std::size_t i = 2; i < level.size(); i++)
    if (level[i] > 3 * level[i - 2] && level[i] >= level[i - 1]) bubbles++;
  EXPECT_GE(bubbles, 20);
}

TEST_F(SoundEffects, TheWindIsALowGustThatBuildsAndFades) {
  const Audio a = audio(kWind);
  EXPECT_LT(crossingsPerSecond(a, 0, a.seconds()), 2500) << "too bright for wind";
  const double middle = rms(a, a.seconds() * 0.25, a.seconds() * 0.6);
  EXPECT_GT(middle, 1.5 * rms(a, 0, 0.2)) << "the gust does not build";
  EXPECT_GT(middle, 1.5 * rms(a, a.seconds() - 0.3, a.seconds())) << "the gust does not fade";
}

TEST_F(SoundEffects, TheWhooshLastsTheWholeFlight) {
  const Audio a = audio(kStarwars);
  for (double t = 0; t < 15; t += 1)
    EXPECT_GT(rms(a, t, t + 1), 0.04) << "the whoosh drops out at " << t << " s";
  EXPECT_LT(pitchAt(a, 2).clarity, 0.9) << "a whoosh is more than a plain tone";
}

}  // namespace
