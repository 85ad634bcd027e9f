// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The settings file as the player's: each line read on its own (a refused
// value costs its own key alone), everything the game does not know kept
// through a save, and a save that replaces the file whole or not at all,
// with two games saving at once, through links, over a left-over temporary.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/settings.h"
#include "platform/settings_file.h"
#include "support/in_process/harness.h"

namespace {

// ---------------------------------------------------------------------------
// The lines of a file
// ---------------------------------------------------------------------------

struct ReadCase {
  const char* name;
  const char* text;
  const char* key;
  const char* value;  // nullptr: the key is not read from the text
  int line;
};

const ReadCase kReads[] = {
    {"Spaced", "display = window\n", "display", "window", 1},
    {"NoSpaces", "scale=2\n", "scale", "2", 1},
    {"TabsAndSpaces", "\t scale \t=\t 3 \t\n", "scale", "3", 1},
    {"CrLf", "display = window\r\nscale = 4\r\n", "scale", "4", 2},
    {"ByteOrderMark", "\xEF\xBB\xBF" "display = fullscreen\n", "display", "fullscreen", 1},
    {"LastLineWithoutEnd", "display = window\nscale = fill", "scale", "fill", 2},
    {"AfterACommentAndBlanks", "# mine\n\n   \nscale = 5\n", "scale", "5", 4},
    {"TheFirstOfTwoWins", "scale = 2\nscale = 3\n", "scale", "2", 1},
    {"EmptyValue", "music-volume =\n", "music-volume", "", 1},
    {"ValueHoldingEquals", "key-jump = = \n", "key-jump", "=", 1},
    {"CommentedOut", "# scale = 2\n", "scale", nullptr, 0},
    {"CommentAfterSpaces", "  #scale = 2\n", "scale", nullptr, 0},
    {"NoEquals", "scale 2\n", "scale", nullptr, 0},
    {"OtherKeyOnly", "scaled = 2\n", "scale", nullptr, 0},
    {"KeysAreCaseSensitive", "Scale = 2\n", "scale", nullptr, 0},
    {"ByteOrderMarkOnlyAtTheStart", "display = window\n\xEF\xBB\xBF" "scale = 2\n", "scale", nullptr, 0},
    {"Empty", "", "scale", nullptr, 0},
};

void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsLines, AKeysFirstLineGivesItsValue) {
  const ReadCase& c = GetParam();
  const std::optional<KeptValue> found = findValue(readSettingsDocument(c.text), c.key);
  ASSERT_EQ(found.has_value(), c.value != nullptr);
  if (!found) return;
  EXPECT_EQ(found->text, c.value);
  EXPECT_EQ(found->line, c.line);
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsLines, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
  const char* name;
  const char* before;
  KeptChanges changes;
  const char* after;
};

const ChangeCase kChanges[] = {
    {"OnlyTheChangedLine", "# mine\ndisplay=window\n\ncolour = red\nscale=2\n",
     {{"display", "fullscreen"}, {"scale", "2"}},
     "# mine\ndisplay = fullscreen\n\ncolour = red\nscale=2\n"},
    {"MissingKeysAtTheEndInTheirOrder", "colour = red\n", {{"b", "1"}, {"a", "2"}},
     "colour = red\nb = 1\na = 2\n"},
    {"IntoNothing", "", {{"display", "window"}}, "display = window\n"},
    {"AfterALastLineWithoutEnd", "colour = red", {{"scale", "3"}}, "colour = red\nscale = 3\n"},
    {"ChangedLastLineWithoutEnd", "scale = 1", {{"scale", "3"}}, "scale = 3"},
    {"CrLfKept", "# mine\r\nscale = 1\r\n", {{"scale", "2"}, {"display", "window"}},
     "# mine\r\nscale = 2\r\ndisplay = window\r\n"},
    {"ByteOrderMarkKept", "\xEF\xBB\xBF" "scale = 1\n", {{"scale", "2"}},
     "\xEF\xBB\xBF" "scale = 2\n"},
    {"TheFirstOfTwoIsRewritten", "scale = 1\nscale = 4\n", {{"scale", "2"}},
     "scale = 2\nscale = 4\n"},
    {"ARefusedLineTakesTheGamesValue", "music-volume = 101\n", {{"music-volume", "100"}},
     "music-volume = 100\n"},
    {"NothingToChange", "# mine\nscale=2\n", {}, "# mine\nscale=2\n"},
    {"AKeyChangedTwice", "", {{"scale", "1"}, {"scale", "2"}}, "scale = 2\n"},
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.name; }

class SettingsChanges : public ::testing::TestWithParam<ChangeCase> {};

TEST_P(SettingsChanges, RewriteOnlyTheLinesOfTheKeysTheyChange) {
  const ChangeCase& c = GetParam();
  SettingsDocument document = readSettingsDocument(c.before);
  EXPECT_EQ(settingsDocumentText(document), c.before) << "read and written unchanged";
  changeValues(document, c.changes);
  EXPECT_EQ(settingsDocumentText(document), c.after);
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsChanges, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------------------
// The settings a file gives, in this test's own process
// ---------------------------------------------------------------------------

// The settings of this test's own process live in a folder of its own.
class KeptInProcess : public ::testing::Test {
 protected:
  void SetUp() override {
    config_ = makeTempDir() + "/config";
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    ASSERT_EQ(runCommand("mkdir -p '" + folder() + "'"), 0);
  }
  void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  std::string folder() const { return config_ + "/herdtrek"; }
  std::string file() const { return folder() + "/settings"; }
  // Everything in the folder but the settings file: "" when nothing is left beside it.
  std::string besides() const {
    std::string listing;
    runCommand("cd '" + folder() + "' && ls -A | grep -vx settings", &listing);
    return listing;
  }
  std::string config_;
};

// What the game would play with, as the file writes it.
std::string inPlay() {
  const RememberedDisplay display = rememberedDisplayChoice();
  const SoundLevels sound = keptSoundLevels();
  std::string scale = "0";
  if (display.scale.how == Scaling::Fill) scale = "fill";
  if (display.scale.how == Scaling::Integer) scale = std::to_string(display.scale.factor);
  return std::string(display.fullscreen ? "fullscreen" : "window") + " " + scale + " " +
         std::to_string(sound.music) + " " + std::to_string(sound.effects);
}

struct PlayCase {
  const char* name;
  const char* text;
  const char* inPlay;  // display, scale, music and effects volumes
};

const PlayCase kPlays[] = {
    {"Defaults", "", "window 0 100 100"},
    {"Window", "display = window\nscale = 3\n", "window 3 100 100"},
    {"Fullscreen", "display = fullscreen\nscale = 0\n", "fullscreen 0 100 100"},
    {"Fill", "display = window\nscale = fill\n", "window fill 100 100"},
    {"LargestKeptScale", "scale = 64\n", "window 64 100 100"},
    {"AnyOrderAndBlankLines", "\nmusic-volume = 0\n\ndisplay = fullscreen\neffects-volume = 70\n",
     "fullscreen 0 0 70"},
    {"VolumesAtTheEnds", "effects-volume = 100\nmusic-volume = 0\n", "window 0 0 100"},
    {"Comment", "# mine\ndisplay = fullscreen\nscale = 2\n", "fullscreen 2 100 100"},
    {"ByteOrderMark", "\xEF\xBB\xBF" "display = fullscreen\nscale = 2\n", "fullscreen 2 100 100"},
    {"NoSpaces", "display=fullscreen\nscale=2\nmusic-volume=30\n", "fullscreen 2 30 100"},
    {"CrLf", "display = fullscreen\r\nscale = 2\r\neffects-volume = 40\r\n", "fullscreen 2 100 40"},
    {"UnknownKey", "colour = red\ndisplay = fullscreen\nscale = 2\n", "fullscreen 2 100 100"},
    {"TheFirstOfTwoWins", "music-volume = 30\nmusic-volume = 40\n", "window 0 30 100"},
    {"UnknownDisplayAlone", "display = huge\nscale = 2\nmusic-volume = 5\n", "window 2 5 100"},
    {"FillInCapitals", "display = fullscreen\nscale = Fill\n", "fullscreen 0 100 100"},
    {"NegativeScale", "display = fullscreen\nscale = -1\n", "fullscreen 0 100 100"},
    {"ScaleTooLarge", "display = fullscreen\nscale = 65\n", "fullscreen 0 100 100"},
    {"TrailingWord", "display = fullscreen now\nscale = 3\n", "window 3 100 100"},
    {"MusicTooLoud", "music-volume = 101\neffects-volume = 30\nscale = 2\n", "window 2 100 30"},
    {"EffectsNegative", "music-volume = 20\neffects-volume = -1\n", "window 0 20 100"},
    {"VolumeNotANumber", "music-volume = loud\neffects-volume = 7\n", "window 0 100 7"},
    {"VolumeInPercent", "music-volume = 50%\n", "window 0 100 100"},
    {"VolumeFraction", "effects-volume = 0.5\n", "window 0 100 100"},
    {"VolumeTooManyDigits", "music-volume = 0050\n", "window 0 100 100"},
    {"EmptyVolume", "music-volume =\neffects-volume = 9\n", "window 0 100 9"},
    {"RefusedFirstOfTwo", "music-volume = 101\nmusic-volume = 40\n", "window 0 100 100"},
    {"Garbage", "\x7f" "ELF\x02\x01\nscale = 3\n", "window 3 100 100"},
};

void PrintTo(const PlayCase& c, std::ostream* os) { *os << c.name; }

class KeptSettingsInPlay : public KeptInProcess, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(KeptSettingsInPlay, EachSettingIsReadOnItsOwn) {
  write(GetParam().text);
  EXPECT_EQ(inPlay(), GetParam().inPlay);
}

INSTANTIATE_TEST_SUITE_P(Texts, KeptSettingsInPlay, ::testing::ValuesIn(kPlays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptInProcess, TheFolderIsTheSettingsFolder) {
  EXPECT_EQ(settingsFolder(), folder());
  EXPECT_EQ(settingsPath(), file());
}

TEST_F(KeptInProcess, EveryChoiceRoundTrips) {
  constexpr ScaleChoice kChoices[] = {{}, {Scaling::Integer, 1}, {Scaling::Integer, 2},
                                      {Scaling::Integer, 12}, {Scaling::Integer, 64}, {Scaling::Fill, 0}};
  for (bool fullscreen : {false, true})
    for (const ScaleChoice scale : kChoices) {
      rememberDisplayChoice({fullscreen, scale});
      const RememberedDisplay kept = rememberedDisplayChoice();
      EXPECT_EQ(kept.fullscreen, fullscreen);
      EXPECT_EQ(kept.scale.how, scale.how);
      EXPECT_EQ(kept.scale.factor, scale.factor);
    }
}

TEST_F(KeptInProcess, WithoutAFileTheVolumesAreFullAndWrittenSo) {
  EXPECT_EQ(inPlay(), "window 0 100 100");
  rememberDisplayChoice({false, {Scaling::Integer, 2}});
  EXPECT_EQ(readFile(file()), "display = window\nscale = 2\nmusic-volume = 100\neffects-volume = 100\n");
}

TEST_F(KeptInProcess, KeepingADisplayChoiceKeepsTheVolumesAndEveryOtherLine) {
  write("music-volume = 30\n# mine\ndisplay = window\ncolour = red\nscale=2\neffects-volume = 0\n");
  rememberDisplayChoice({true, {Scaling::Fill, 0}});
  EXPECT_EQ(readFile(file()),
            "music-volume = 30\n# mine\ndisplay = fullscreen\ncolour = red\nscale = fill\neffects-volume = 0\n");
  EXPECT_EQ(inPlay(), "fullscreen fill 30 0");
}

// A refused volume is the player's line until the game has a volume of its
// own to write there: a display choice leaves it.
TEST_F(KeptInProcess, ARefusedVolumeStaysAsWritten) {
  write("music-volume = 101\n");
  rememberDisplayChoice({true, {}});
  EXPECT_EQ(readFile(file()),
            "music-volume = 101\ndisplay = fullscreen\nscale = 0\neffects-volume = 100\n");
}

TEST_F(KeptInProcess, KeptValuesByTheirKeys) {
  write("# mine\r\nkey-jump = SPACE\r\n");
  ASSERT_TRUE(keepValues({{"pad-jump", "east"}, {"key-jump", "A"}}));
  EXPECT_EQ(readFile(file()), "# mine\r\nkey-jump = A\r\npad-jump = east\r\n");
  const std::optional<KeptValue> pad = keptValue("pad-jump");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->text, "east");
  EXPECT_EQ(pad->line, 3);
  EXPECT_FALSE(keptValue("key-help"));
  EXPECT_EQ(besides(), "") << "no temporary left";
}

}  // namespace
