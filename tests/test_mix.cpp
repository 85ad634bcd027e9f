// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The mix as the player hears it: each tune and each effect played through
// the real sound drivers at the volumes the game gives it, captured by ALSA.
// The four tunes lie within 2 dB of one another, and every effect stands at
// least 6 dB above the loudest tune it plays over. The figures are printed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/audio_probe.h"
#include "support/in_process/harness.h"

namespace {

bool inCapturedChild() { return std::getenv("HERDTREK_TEST_SOUND") != nullptr; }

// Each tune at the volumes it is started with.
struct TuneInPlay {
  const char* name;
  MIDI* const* tune;
  int sampleVolume, musicVolume;
};

const TuneInPlay kTunes[] = {
    {"attract", &attract_theme, startvols, startvolm},
    {"game", &game_theme, gamevols, gamevolm},
    {"finalevel", &finalevel_theme, gamevols, gamevolm},
    {"theend", &theend_theme, gamevols, gamevolm},
};

// Each effect at the volumes its sequence sets, and the tunes of the rooms
// where it sounds.
struct EffectInPlay {
  const char* name;
  SAMPLE* const* sample;
  int sampleVolume, musicVolume;
  std::vector<MIDI* const*> over;
};

const std::vector<EffectInPlay>& effects() {
  static const std::vector<EffectInPlay> list = {
      {"drown", &drown, 255, 220, {&game_theme}},
      {"mine", &mine, 225, 220, {&game_theme, &finalevel_theme}},
      {"lava", &lava, 225, 220, {&game_theme, &finalevel_theme}},
      {"muu", &muu, 255, 200, {&game_theme}},
      {"moof", &moof, 255, 200, {&finalevel_theme}},
  };
  return list;
}

const char* nameOf(MIDI* const* tune) {
  for (const TuneInPlay& t : kTunes)
    if (t.tune == tune) return t.name;
  return "?";
}

// What the child plays, one stretch after another: a tune, an effect alone,
// or a tune at the volumes of an effect that plays over it.
struct Stretch {
  std::string name;
  MIDI* const* tune;
  SAMPLE* const* sample;
  int sampleVolume, musicVolume;
};

std::vector<Stretch> stretches() {
  std::vector<Stretch> out;
  for (const TuneInPlay& t : kTunes) out.push_back({t.name, t.tune, nullptr, t.sampleVolume, t.musicVolume});
  for (const EffectInPlay& e : effects()) {
    out.push_back({e.name, nullptr, e.sample, e.sampleVolume, e.musicVolume});
    for (MIDI* const* tune : e.over)
      out.push_back({std::string(nameOf(tune)) + "-under-" + e.name, tune, nullptr, e.sampleVolume,
                     e.musicVolume});
  }
  return out;
}

constexpr double kTuneSeconds = 10;   // of each tune, from its start
constexpr double kSettle = 1.0;       // the start of a stretch left out: the drivers' buffers
constexpr double kGap = 0.6;
constexpr double kSilence = -50;      // dB: below it nothing is heard          // silence between the stretches
constexpr double kBytesPerSecond = kCaptureRate * 2 * 2;  // 16-bit stereo

std::string capturePath() {
  const char* path = std::getenv("HERDTREK_MIX_CAPTURE");
  return path ? path : "";
}

// Where the capture file has got to, in seconds of sound.
double captured() {
  struct stat st {};
  if (stat(capturePath().c_str(), &st) != 0) return 0;
  return static_cast<double>(st.st_size) / kBytesPerSecond;
}

double lengthOf(const SAMPLE* s) { return static_cast<double>(s->len) / s->freq; }

// Runs inside the program started by the test below, with the real drivers:
// plays every stretch and prints where each began in the capture.
TEST(CapturedChild, PlaysEveryTuneAndEffect) {
  if (!inCapturedChild()) GTEST_SKIP() << "only inside Mix";
  loadGame();
  for (const Stretch& s : stretches()) {
    set_volume(s.sampleVolume, s.musicVolume);
    std::printf("MARK %s %f\n", s.name.c_str(), captured());
    if (s.tune) {
      play_midi(*s.tune, TRUE);
      sleepFor(kTuneSeconds);
      stop_midi();
    } else {
      play_sample(*s.sample, 255, 128, 1000, 0);
      sleepFor(lengthOf(*s.sample));
      stop_sample(*s.sample);
    }
    sleepFor(kGap);
  }
  std::fflush(stdout);
}

double decibels(double rmsValue) { return 20 * std::log10(std::max(rmsValue, 1e-9)); }

// The loudness of an effect: its RMS over its own length from where it is
// first heard after its mark.
double effectLevel(const Audio& heard, double mark, double length) {
  Audio after;
  after.rate = heard.rate;
  const size_t from = static_cast<size_t>(mark * heard.rate);
  if (from < heard.samples.size()) after.samples.assign(heard.samples.begin() + from, heard.samples.end());
  constexpr double kHeard = 0.005;
  const double onset = firstSound(after, kHeard);
  if (onset < 0) return 0;
  return rms(after, onset, onset + length);
}

TEST(Mix, TunesLieWithinTwoDecibelsAndEveryEffectStandsSixAboveItsTune) {
  if (inCapturedChild()) GTEST_SKIP();
  loadGame();
  const std::string dir = makeTempDir();
  const std::string capture = dir + "/heard.raw";
  std::string output;
  // The synthesizer of the library finds the game's patch set through the
  // library's configuration in the child's home.
  const std::string home = captureHome(capture);
  std::ofstream(home + "/.allegrorc") << "[sound]\npatches = " HERDTREK_GAME_DIR "/patches.dat\n";
  ASSERT_EQ(runWithRealSound("CapturedChild.PlaysEveryTuneAndEffect", home,
                             "HERDTREK_MIX_CAPTURE='" + capture + "'", &output),
            0)
      << output;
  std::map<std::string, double> marks;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream in(line);
    std::string word, name;
    double at = 0;
    if (in >> word >> name >> at && word == "MARK") marks[name] = at;
  }
  const Audio heard = readCapture(capture);
  ASSERT_GT(heard.seconds(), kTuneSeconds) << output;
  auto tuneDb = [&](const std::string& name) {
    EXPECT_TRUE(marks.count(name)) << name << " was not played\n" << output;
    const double at = marks[name];
    return decibels(rms(heard, at + kSettle, at + kTuneSeconds));
  };

  double loudest = -1e9, quietest = 1e9;
  for (const TuneInPlay& t : kTunes) {
    const double db = tuneDb(t.name);
    std::printf("tune %-10s %6.1f dB\n", t.name, db);
    EXPECT_GT(db, kSilence) << "the " << t.name << " tune is not heard";
    loudest = std::max(loudest, db);
    quietest = std::min(quietest, db);
  }
  EXPECT_LE(loudest - quietest, 2.0) << "the tunes spread over " << loudest - quietest << " dB";

  for (const EffectInPlay& e : effects()) {
    ASSERT_TRUE(marks.count(e.name)) << output;
    const double db = decibels(effectLevel(heard, marks[e.name], lengthOf(*e.sample)));
    for (MIDI* const* tune : e.over) {
      const double under = tuneDb(std::string(nameOf(tune)) + "-under-" + e.name);
      std::printf("effect %-6s %6.1f dB over %-10s %6.1f dB: %+5.1f dB\n", e.name, db, nameOf(tune), under,
                  db - under);
      EXPECT_GE(db - under, 6.0) << e.name << " stands only " << db - under << " dB above the "
                                 << nameOf(tune) << " tune";
    }
  }
}

}  // namespace
