// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The note notation of assets/music/, run through the real resource builder:
// what each way of writing gives as notes, and how a wrong tune stops the
// build with the place of its fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include "support/in_process/harness.h"
#include "support/in_process/midi_score.h"

namespace {

// Each case becomes a complete tune text: kHeader, a settings line, part A and a form. build()
// writes it over the tunes in a temporary copy of the assets, runs the builder on that copy and
// hands back its exit status, its output and the stage folder. Cases that should succeed then read
// the first staged tune as a Score and check its notes; cases that should fail look for the
// message and the line number in the output.
const std::string kBuilder = HERDTREK_GAME_DIR "/../tools/herdtrek-assets";

// Every tune is written over with the same small band; the case adds its
// settings and the lines of part A.
constexpr const char* kHeader =
    "tempo 120\n"
    "meter 4/4\n"
    "voice lead   channel 1  program 106 velocity 90\n"
    "voice chords channel 2  program 26  octave 4\n"
    "voice kit    channel 10\n";
constexpr int kHeaderLines = 5;
constexpr int kFirstBodyLine = kHeaderLines + 3;  // after the settings line and "part A"

struct Built {
  int status;
  std::string output;
  std::string stage;
};

Built build(const std::string& settings, const std::string& body, const std::string& form = "form A") {
  const std::string root = makeTempDir();
  const std::string assets = root + "/assets", stage = root + "/stage";
  runCommand("cp -r '" HERDTREK_SOURCE_DIR "/assets' '" + assets + "' && mkdir '" + stage + "'");
  const std::string tune = kHeader + settings + "\npart A\n" + body + "\n" + form + "\n";
  // All the tunes get the same text, so it does not matter which one a test reads back or which
  // one the builder stops at.
  for (const Tune& t : kTunes) std::ofstream(assets + "/music/" + t.name + ".tune") << tune;
  Built built;
  built.stage = stage;
  built.status = runCommand("'" + kBuilder + "' '" + assets + "' '" + stage + "'", &built.output);
  return built;
}

// start tick, channel (from 0), key
using Heard = std::tuple<std::uint32_t, int, int>;

struct Writing {
  const char* what;
  const char* settings;
  const char* body;
  std::vector<Heard> notes;
};

std::ostream& operator<<(std::ostream& out, const Writing& w) { return out << w.what; }

// Ticks run at 480 to the quarter, so a 4/4 bar is 1920 and a dotted quarter lasts 480 + 240 =
// 720. Swing 60 gives the first eighth of a pair 60 % of 480, which is 288, so the second pair is
// struck at 480 and 768. Chord roots do not all lie above C: with octave 4, C starts at 60 and G7
// at 67, but Am at 57.
const Writing kWritings[] = {
    {"a length holds until the next one", "", "lead | c4:8 d4 e4:4 f4:2 |",
     {{0, 0, 60}, {240, 0, 62}, {480, 0, 64}, {960, 0, 65}}},
    {"a dot adds half", "", "lead | c4:4. d4:8 e4:2 |", {{0, 0, 60}, {720, 0, 62}, {960, 0, 64}}},
    {"sharps flats and octaves", "", "lead | f#4:4 bb3 b3 c5 |",
     {{0, 0, 66}, {480, 0, 58}, {960, 0, 59}, {1440, 0, 72}}},
    {"a rest is silent", "", "lead | r:2 c4 |", {{960, 0, 60}}},
    {"notes joined by plus sound together", "", "lead | c4+e4+g4:1 |", {{0, 0, 60}, {0, 0, 64}, {0, 0, 67}}},
    {"a percent repeats the bar before", "", "lead | c4:2 e4 | % |",
     {{0, 0, 60}, {960, 0, 64}, {1920, 0, 60}, {2880, 0, 64}}},
    {"chord names are voiced from the voice's octave", "", "chords | C:2 Am |",
     {{0, 1, 60}, {0, 1, 64}, {0, 1, 67}, {960, 1, 57}, {960, 1, 60}, {960, 1, 64}}},
    {"seventh chords have four notes", "", "chords | G7:1 |", {{0, 1, 67}, {0, 1, 71}, {0, 1, 74}, {0, 1, 77}}},
    {"drum letters are General MIDI drums", "", "kit | k+h:4 s c b |",
     {{0, 9, 36}, {0, 9, 42}, {480, 9, 38}, {960, 9, 49}, {1440, 9, 56}}},
    {"swing delays every second eighth", "swing 60", "lead | c4:8 d4 e4 f4 g4:2 |",
     {{0, 0, 60}, {288, 0, 62}, {480, 0, 64}, {768, 0, 65}, {960, 0, 67}}},
    {"a line may go on over several lines", "", "lead | c4:1 |\nlead | d4:1 |", {{0, 0, 60}, {1920, 0, 62}}},
};

class NotationWriting : public ::testing::TestWithParam<Writing> {};

TEST_P(NotationWriting, GivesTheseNotes) {
  const Writing& w = GetParam();
  const Built built = build(w.settings, w.body);
  ASSERT_EQ(built.status, 0) << built.output;
  const Score score = readScoreFile(stagedTuneFile(built.stage, kTunes[0]));
  std::vector<Heard> heard;
  for (const NoteOn& n : score.notes) heard.emplace_back(n.start, n.channel, n.key);
  std::sort(heard.begin(), heard.end());
  std::vector<Heard> expected = w.notes;
  // Tuples sort by tick, then channel, then key, so the order of notes within a chord does not
  // matter. Lengths and loudness are left to the tests below.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(heard, expected);
}

INSTANTIATE_TEST_SUITE_P(Notation, NotationWriting, ::testing::ValuesIn(kWritings));

// A half note alone fills 960 ticks, so more than 1700 of the bar's 1920 can be reached only if
// the dash extends it; a dash that struck the note again would give a second note.
TEST(Notation, ADashHoldsTheNoteBeforeIt) {
  const Built built = build("", "lead | c4:2 - |");
  ASSERT_EQ(built.status, 0) << built.output;
  const Score score = readScoreFile(stagedTuneFile(built.stage, kTunes[0]));
  ASSERT_EQ(score.notes.size(), 1u);
  // Held for the whole bar, less the short breath before the next note.
  EXPECT_GT(score.notes[0].end - score.notes[0].start, 1700u);
}

// The unmarked last note is the measure for both, which also shows that a mark ends with its own
// note. The margin of 8 keeps a difference of a few steps from passing.
TEST(Notation, AnAccentIsLouderAndAQuestionMarkSofter) {
  const Built built = build("", "lead | c4:4 c4! c4? c4 |");
  ASSERT_EQ(built.status, 0) << built.output;
  const Score score = readScoreFile(stagedTuneFile(built.stage, kTunes[0]));
  ASSERT_EQ(score.notes.size(), 4u);
  EXPECT_GT(score.notes[1].velocity, score.notes[3].velocity + 8);
  EXPECT_LT(score.notes[2].velocity, score.notes[3].velocity - 8);
}

TEST(Notation, TheFormPlaysPartsInItsOrderAndTheLoopEndsWithTheLastBar) {
  // The body itself opens part B after the bar of part A, since build() writes only the heading of
  // part A.
  const Built built = build("", "lead | c4:1 |\npart B\nlead | d4:1 |", "form A B A");
  ASSERT_EQ(built.status, 0) << built.output;
  const Score score = readScoreFile(stagedTuneFile(built.stage, kTunes[0]));
  std::vector<int> keys;
  for (const NoteOn& n : score.notes) keys.push_back(n.key);
  EXPECT_EQ(keys, (std::vector<int>{60, 62, 60}));
  EXPECT_EQ(score.end(), 3 * score.barLength());
  for (std::uint32_t end : score.trackEnds) EXPECT_EQ(end, score.end());
}

struct Fault {
  const char* what;
  const char* body;
  const char* form;
  int line;  // of the fault in the tune, 0 when only the message counts
  const char* message;
};

std::ostream& operator<<(std::ostream& out, const Fault& f) { return out << f.what; }

const Fault kFaults[] = {
    {"a bar too long", "lead | c4:4 d4 e4 f4 g4 |", "form A", kFirstBodyLine, "holds 5 quarters"},
    {"a line cut short", "lead | c4:4 d4 e4", "form A", kFirstBodyLine, "does not end with a bar line"},
    {"a voice that is not declared", "tuba | c4:1 |", "form A", kFirstBodyLine, "there is no voice 'tuba'"},
    {"a note outside the scale", "lead | h4:1 |", "form A", kFirstBodyLine, "'h4' is not a note"},
    {"a length that is no note value", "lead | c4:3 c4:4 c4:4 |", "form A", kFirstBodyLine, "a length must be"},
    {"an unknown chord", "chords | Cx7:1 |", "form A", kFirstBodyLine, "unknown chord 'Cx7'"},
    {"an unknown drum", "kit | q:1 |", "form A", kFirstBodyLine, "unknown drum 'q'"},
    {"a dash with nothing to hold", "lead | - c4:2. |", "form A", kFirstBodyLine, "holds nothing"},
    {"a percent in the first bar", "lead | % |", "form A", kFirstBodyLine, "no bar before it"},
    {"voices of different lengths", "lead | c4:1 | c4:1 |\nchords | C:1 |", "form A", 0, "lasts"},
    {"a form naming a part never written", "lead | c4:1 |", "form A B", 0, "'B' that is not written"},
};

class NotationFault : public ::testing::TestWithParam<Fault> {};

TEST_P(NotationFault, StopsTheBuildAndSaysWhere) {
  const Fault& f = GetParam();
  const Built built = build("", f.body, f.form);
  EXPECT_NE(built.status, 0);
  EXPECT_NE(built.output.find(f.message), std::string::npos) << built.output;
  if (f.line) {
    // The colon after the number makes the match exact: ".tune:8:" is not found in ".tune:80:".
    EXPECT_NE(built.output.find(".tune:" + std::to_string(f.line) + ":"), std::string::npos) << built.output;
  }
}

INSTANTIATE_TEST_SUITE_P(Notation, NotationFault, ::testing::ValuesIn(kFaults));

}  // namespace
