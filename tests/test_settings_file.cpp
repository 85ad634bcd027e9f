// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The settings file as the player's: each line read on its own (a refused
// value costs its own key alone), everything the game does not know kept
// through a save, and a save that replaces the file whole or not at all,
// with two games saving at once, through links, over a left-over temporary.
#include <gtest/gtest.h>

#include <X11/Xlib.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cctype>
#include <csignal>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/settings.h"
#include "platform/settings_file.h"
#include "support/in_process/harness.h"
#include "support/real_run/desktop_game.h"

namespace {

// ---------------------------------------------------------------------------
// The lines of a file
// ---------------------------------------------------------------------------

struct ReadCase {
  // The name ends up in the test's own name through the generator at the end of the suite, so it
  // must be unique within its table and hold nothing but letters, digits and underscores. The
  // other tables below follow the same rule.
  const char* name;
  const char* text;
  const char* key;
  const char* value;  // nullptr: the key is not read from the text
  int line;
};

// The byte order mark stands in a literal of its own because a hex escape in C++ takes in every
// hex digit after it: joined to "display", the last byte would also swallow the d. The same split
// is kept wherever the mark appears below.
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

// Googletest finds this through the argument's type and prints the case's name when a test fails.
// Without it the struct would be shown as raw bytes.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

class SettingsLines : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SettingsLines, AKeysFirstLineGivesItsValue) {
  const ReadCase& c = GetParam();
  const std::optional<KeptValue> found = findValue(readSettingsDocument(c.text), c.key);
  // This has to stop the test: if a value came back where none is expected, the comparisons below
  // would build on a null c.value.
  ASSERT_EQ(found.has_value(), c.value != nullptr);
  // Both sides agree that the key is absent, so there is nothing more to compare.
  if (!found) return;
  EXPECT_EQ(found->text, c.value);
  EXPECT_EQ(found->line, c.line);
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsLines, ::testing::ValuesIn(kReads),
                         [](const auto& info) { return std::string(info.param.name); });

struct ChangeCase {
  const char* name;
  const char* before;
  // The order counts: keys not yet in the file are added in the order given here, so {b, a} gives
  // b and then a. Of two changes to one key the later wins, as AKeyChangedTwice shows.
  KeptChanges changes;
  const char* after;
};

// A line is rewritten as "key = value" when its value really changes, and otherwise keeps its own
// spelling. In OnlyTheChangedLine, display=window becomes "display = fullscreen" with spaces,
// while scale=2, asked to be 2 again, stays without them. Added lines take the file's line ends,
// and a last line without an end is given one only when something follows it.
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
  // Checked before any change, so that a byte lost in reading or writing is not put down to
  // changeValues.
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
    // This changes the environment of the whole process and is not put back; the next test of this
    // fixture overwrites it with a folder of its own.
    setenv("XDG_CONFIG_HOME", config_.c_str(), 1);
    // A failed assertion here keeps the test body from running, so no test goes on without its
    // folder. The quotes keep the path one word for the shell.
    ASSERT_EQ(runCommand("mkdir -p '" + folder() + "'"), 0);
  }
  // The stream is a temporary, so the text is flushed and the file closed by the end of the
  // statement, before a caller reads it or saves over it.
  void write(const std::string& text) const { std::ofstream(file(), std::ios::binary) << text; }
  std::string folder() const { return config_ + "/herdtrek"; }
  std::string file() const { return folder() + "/settings"; }
  // Everything in the folder but the settings file: "" when nothing is left beside it.
  std::string besides() const {
    std::string listing;
    // With -x grep drops only the line that is exactly "settings", so a temporary such as
    // settings.new is still listed, and ls -A brings in dot files too. Grep exits with 1 when
    // nothing is left to show, which is the good case here, so the command's status is not looked
    // at.
    runCommand("cd '" + folder() + "' && ls -A | grep -vx settings", &listing);
    return listing;
  }
  std::string config_;
};

// What the game would play with, as the file writes it.
std::string inPlay() {
  // The display is read before the sound, the order in which RefusedSettings expects the refusals
  // as well.
  const RememberedDisplay display = rememberedDisplayChoice();
  const SoundLevels sound = keptSoundLevels();
  // Stands when the choice is neither Fill nor Integer, which the file writes as 0.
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

// A refused value gives the default for its own key and leaves the others in play: MusicTooLoud
// gives "window 2 100 30", with the music at 100 but the effects and the scale as written. The
// first line of a key decides even when it is refused, so 101 followed by 40 gives 100, not 40.
// The spelling counts as well as the number: 0050 is refused although it would be 50.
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

// The parameter comes from WithParamInterface and not from TestWithParam, because KeptInProcess
// already derives from testing::Test and a second Test base would make the class ambiguous. The
// other parameterised classes built on KeptInProcess do the same.
class KeptSettingsInPlay : public KeptInProcess, public ::testing::WithParamInterface<PlayCase> {};

TEST_P(KeptSettingsInPlay, EachSettingIsReadOnItsOwn) {
  write(GetParam().text);
  EXPECT_EQ(inPlay(), GetParam().inPlay);
}

INSTANTIATE_TEST_SUITE_P(Texts, KeptSettingsInPlay, ::testing::ValuesIn(kPlays),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptInProcess, TheFolderIsTheSettingsFolder) {
  // The other tests write and read through folder() and file(), so they mean something only while
  // these agree with the paths the settings code works out itself.
  EXPECT_EQ(settingsFolder(), folder());
  EXPECT_EQ(settingsPath(), file());
}

TEST_F(KeptInProcess, EveryChoiceRoundTrips) {
  // The default choice, both ends of the whole scales, a scale of two digits and fill. The factor
  // is compared for the choices that do not use it too, so fill must come back with 0.
  constexpr ScaleChoice kChoices[] = {{}, {Scaling::Integer, 1}, {Scaling::Integer, 2},
                                      {Scaling::Integer, 12}, {Scaling::Integer, 64}, {Scaling::Fill, 0}};
  for (bool fullscreen : {false, true})
    for (const ScaleChoice scale : kChoices) {
      // The same file is used throughout, so each save after the first has to replace the values
      // of the one before.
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
  // One choice of display writes four lines: the two keys it sets, and the two volumes the file
  // did not have yet, at the levels in play.
  EXPECT_EQ(readFile(file()), "display = window\nscale = 2\nmusic-volume = 100\neffects-volume = 100\n");
}

TEST_F(KeptInProcess, KeepingADisplayChoiceKeepsTheVolumesAndEveryOtherLine) {
  write("music-volume = 30\n# mine\ndisplay = window\ncolour = red\nscale=2\neffects-volume = 0\n");
  rememberDisplayChoice({true, {Scaling::Fill, 0}});
  // Changed values stay at their old places in the file. Both volumes already have a line here, so
  // nothing is added at the end.
  EXPECT_EQ(readFile(file()),
            "music-volume = 30\n# mine\ndisplay = fullscreen\ncolour = red\nscale = fill\neffects-volume = 0\n");
  EXPECT_EQ(inPlay(), "fullscreen fill 30 0");
}

// A refused volume is the player's line until the game has a volume of its
// own to write there: a display choice leaves it.
TEST_F(KeptInProcess, ARefusedVolumeStaysAsWritten) {
  write("music-volume = 101\n");
  rememberDisplayChoice({true, {}});
  // A key that has a line counts as present even when its value is refused, so music-volume is
  // neither rewritten nor added again. The effects had no line at all and get one at 100.
  EXPECT_EQ(readFile(file()),
            "music-volume = 101\ndisplay = fullscreen\nscale = 0\neffects-volume = 100\n");
}

TEST_F(KeptInProcess, KeptValuesByTheirKeys) {
  write("# mine\r\nkey-jump = SPACE\r\n");
  ASSERT_TRUE(keepValues({{"pad-jump", "east"}, {"key-jump", "A"}}));
  // The pad's key comes first in the call but is new to the file, so it goes to the end, while
  // key-jump is changed in place. The new line ends in CR LF like the rest.
  EXPECT_EQ(readFile(file()), "# mine\r\nkey-jump = A\r\npad-jump = east\r\n");
  const std::optional<KeptValue> pad = keptValue("pad-jump");
  ASSERT_TRUE(pad);
  EXPECT_EQ(pad->text, "east");
  EXPECT_EQ(pad->line, 3);
  EXPECT_FALSE(keptValue("key-help"));
  EXPECT_EQ(besides(), "") << "no temporary left";
}

// ---------------------------------------------------------------------------
// What the game says, each run in a copy of this process of its own (each
// trouble is said once a run)
// ---------------------------------------------------------------------------

struct ChildSaid {
  // Stays -1 for a child that did not exit by itself, such as one ended by a signal, so it differs
  // from both results a body can give.
  int status = -1;
  std::string err;
};

// Runs the body in a forked child with its stderr sent to a file, then returns its result and what
// it wrote. The body answers with a bool because a googletest assertion failing in the child would
// not be counted in the parent. What the body changes in memory, in its limits or in its signal
// handling ends with the child; what it writes to disk stays for the parent to check.
ChildSaid inChild(const std::function<bool()>& body) {
  const std::string errFile = makeTempDir() + "/stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    const int fd = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, STDERR_FILENO);
    // _exit leaves at once: returning would let the child run the rest of the tests as a second
    // copy of this program, and a plain exit would write out output buffered before the fork a
    // second time.
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  // Waiting for the child comes before reading its file, so the text is complete.
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, readFile(errFile)};
}

struct RefusalCase {
  const char* name;
  const char* text;
  // Compared with the whole of stderr, so "" means that nothing at all may be said.
  const char* told;  // every line on stderr
};

const RefusalCase kRefusals[] = {
    {"Volume", "display = fullscreen\nscale = 2\nmusic-volume = 101\n",
     "herdTrek: settings line 3: music-volume = 101 is not a volume from 0 to 100; using 100\n"},
    {"EmptyVolume", "effects-volume =\n",
     "herdTrek: settings line 1: effects-volume = is not a volume from 0 to 100; using 100\n"},
    {"Display", "# mine\ndisplay=huge\n",
     "herdTrek: settings line 2: display = huge is neither window nor fullscreen; using window\n"},
    {"Scale", "scale = lots\r\n",
     "herdTrek: settings line 1: scale = lots is not 0, a whole scale from 1 to 64 or fill; using 0\n"},
    {"OnlyTheFirstOfTwoIsRead", "scale = 2\nscale = lots\n", ""},
    {"TwoKeysEachSaid", "effects-volume = -1\ndisplay = on\n",
     "herdTrek: settings line 2: display = on is neither window nor fullscreen; using window\n"
     "herdTrek: settings line 1: effects-volume = -1 is not a volume from 0 to 100; using 100\n"},
    {"ControlBytesShownAsMarks", "scale = \x1b[2J\a\n",
     "herdTrek: settings line 1: scale = ?[2J? is not 0, a whole scale from 1 to 64 or fill; using 0\n"},
};

void PrintTo(const RefusalCase& c, std::ostream* os) { *os << c.name; }

class RefusedSettings : public KeptInProcess, public ::testing::WithParamInterface<RefusalCase> {};

// Read twice, as start-up and a save do: each refusal is said once.
TEST_P(RefusedSettings, AreSaidOnceWithTheirLine) {
  write(GetParam().text);
  const ChildSaid said = inChild([] {
    for (int time = 0; time < 2; ++time) {
      // The results are dropped: both calls are made for what they say while reading.
      rememberedDisplayChoice();
      keptSoundLevels();
    }
    return true;
  });
  EXPECT_EQ(said.err, GetParam().told);
}

INSTANTIATE_TEST_SUITE_P(Texts, RefusedSettings, ::testing::ValuesIn(kRefusals),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeptInProcess, AKeyOfAnotherPartIsRefusedOnItsOwn) {
  write("# mine\nkey-jump = NOSUCHKEY\n");
  const ChildSaid said = inChild([] {
    const std::optional<KeptValue> value = keptValue("key-jump");
    // A missing value ends the child with status 1, which tells it apart from a refusal that was
    // never written.
    if (!value) return false;
    refuseKeptValue("key-jump", *value, "is not a key's name; using UP");
    // The same refusal again, which must add nothing: one line is expected below.
    refuseKeptValue("key-jump", *value, "is not a key's name; using UP");
    return true;
  });
  EXPECT_EQ(said.status, 0);
  EXPECT_EQ(said.err, "herdTrek: settings line 2: key-jump = NOSUCHKEY is not a key's name; using UP\n");
}

// ---------------------------------------------------------------------------
// A save as editors save
// ---------------------------------------------------------------------------

mode_t modeOf(const std::string& path) {
  struct stat about {};
  // lstat describes a link itself and not what it leads to, which is how the tests see that a link
  // is still one. The 0 for a path with nothing there matches no file type, so S_ISREG and S_ISLNK
  // are both false for it.
  return lstat(path.c_str(), &about) == 0 ? about.st_mode : 0;
}

class KeptMode : public KeptInProcess, public ::testing::WithParamInterface<mode_t> {};

TEST_P(KeptMode, IsTheFilesOwn) {
  write("scale = 1\n");
  // Set after the text is written, since 0444 would keep an ordinary user from writing it.
  ASSERT_EQ(chmod(file().c_str(), GetParam()), 0);
  // The new text goes into a temporary that takes the old file's place. That needs leave to write
  // in the folder, not in the old file, so the save has to work for mode 0444 too.
  ASSERT_TRUE(keepValues({{"scale", "2"}}));
  EXPECT_EQ(readFile(file()), "scale = 2\n");
  // The mask takes off the bits for the file's type and leaves the permissions.
  EXPECT_EQ(modeOf(file()) & 07777, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Modes, KeptMode, ::testing::Values(0600, 0640, 0664, 0604, 0444),
                         [](const auto& info) {
                           // A test's name may not hold arbitrary characters, and a mode is
                           // readable only in octal: 0640 gives Mode640, where a plain number
                           // would give 416.
                           std::ostringstream name;
                           name << "Mode" << std::oct << info.param;
                           return name.str();
                         });

TEST_F(KeptInProcess, ANewFileTakesTheUmask) {
  // A new file is asked for with 0666 less the umask: 022 leaves 0644 and 077 leaves 0600.
  for (const auto& [mask, mode] : {std::pair<mode_t, mode_t>{022, 0644}, {077, 0600}}) {
    // Without this the second round would find the first round's file and keep its mode instead of
    // making a new one.
    unlink(file().c_str());
    const mode_t before = umask(mask);
    // Not an ASSERT, which would leave the test with the changed umask still set for the whole
    // process.
    EXPECT_TRUE(keepValues({{"scale", "2"}}));
    umask(before);
    EXPECT_EQ(modeOf(file()) & 07777, mode) << "umask " << mask;
  }
}

// Where the settings path is a link, the save goes where the link leads and
// the link stays.
struct LinkCase {
  const char* name;
  const char* make;    // shell commands run in the settings folder
  // Compared as text with what readlink gives, so it is the first step alone: in Chained it is
  // "middle", not the file at the end.
  const char* link;    // what `settings` links to, after the save too
  const char* target;  // the file the save writes, from the settings folder
};

// A relative link is followed from the folder it lies in, so "../dotfiles" is a neighbour of the
// settings folder. In the last case the link leads to a file that does not exist, and the save has
// to create it there.
const LinkCase kLinks[] = {
    {"Relative", "mkdir dotfiles && echo '# mine' > dotfiles/settings", "dotfiles/settings",
     "dotfiles/settings"},
    {"UpAndAcross", "mkdir ../dotfiles && echo '# mine' > ../dotfiles/settings",
     "../dotfiles/settings", "../dotfiles/settings"},
    {"Chained", "mkdir dotfiles && echo '# mine' > dotfiles/settings && ln -s dotfiles/settings middle",
     "middle", "dotfiles/settings"},
    {"ToAFileNotThereYet", "mkdir dotfiles", "dotfiles/settings", "dotfiles/settings"},
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class LinkedSettings : public KeptInProcess, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(LinkedSettings, AreSavedWhereTheLinkLeads) {
  const LinkCase& c = GetParam();
  ASSERT_EQ(runCommand("cd '" + folder() + "' && " + c.make + " && ln -s " + c.link + " settings"), 0);
  const std::string target = folder() + "/" + c.target;
  const std::string before = readFile(target);
  ASSERT_TRUE(keepValues({{"scale", "3"}}));
  EXPECT_TRUE(S_ISLNK(modeOf(file())));
  char link[256] = {};
  // readlink writes no terminating null; the zeroed buffer and the byte held back make the result
  // a C string.
  ASSERT_GT(readlink(file().c_str(), link, sizeof link - 1), 0);
  EXPECT_STREQ(link, c.link);
  // What stood in the target is still in front, so the save read through the link as well as
  // writing through it.
  EXPECT_EQ(readFile(target), before + "scale = 3\n");
  EXPECT_EQ(rememberedDisplayChoice().scale.factor, 3);
  std::string temporaries;
  // The search covers the whole config folder because a target can lie outside the settings
  // folder, where besides() would not look. The dot in the pattern leaves out the file "settings"
  // itself.
  runCommand("find '" + config_ + "' -name 'settings.*'", &temporaries);
  EXPECT_EQ(temporaries, "");
}

INSTANTIATE_TEST_SUITE_P(Links, LinkedSettings, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// What a crash or another program left where an earlier game wrote its
// temporary: left as it is, and no link in it followed.
TEST_F(KeptInProcess, WhatLiesBesideTheFileIsLeftAsItIs) {
  const std::string elsewhere = makeTempDir() + "/victim";
  std::ofstream(elsewhere) << "not the game's\n";
  // Three leftovers a save could trip over: a folder, a file that may not be written, and a link.
  // A save that opened settings.new for writing would follow the link and overwrite the file
  // elsewhere, whose text is checked below.
  ASSERT_EQ(runCommand("cd '" + folder() + "' && mkdir settings.new.d && touch settings.new.ro && "
                       "chmod 0444 settings.new.ro && ln -s '" + elsewhere + "' settings.new"),
            0);
  write("scale = 1\n");
  const ChildSaid said = inChild([] { return keepValues({{"scale", "2"}}); });
  EXPECT_EQ(said.status, 0);
  EXPECT_EQ(said.err, "");
  EXPECT_EQ(readFile(file()), "scale = 2\n");
  EXPECT_EQ(readFile(elsewhere), "not the game's\n");
  EXPECT_EQ(besides(), "settings.new\nsettings.new.d\nsettings.new.ro\n");
}

// A save that fails says which file it failed on, leaves the old file whole
// and takes its temporary away.
struct FailedSave {
  const char* name;
  const char* make;   // shell commands run in the settings folder
  std::string told;   // the line's end after "cannot keep the settings in <folder>/"
};

// Exactly 64 KiB: 10 bytes for the scale line, 65525 marks and a line end make 65536. The file can
// still be read at that size, but a save that adds a line pushes it over. TooLarge below has 10 +
// 65530 = 65540 bytes and is refused on reading. The string must be defined before the table,
// which keeps a pointer into it.
const std::string k64KiBOfComments =
    "{ printf 'scale = 1\\n'; head -c 65525 /dev/zero | tr '\\0' '#'; printf '\\n'; } > settings";

const FailedSave kFailedSaves[] = {
    {"Folder", "mkdir settings", "settings: Is a directory"},
    {"Fifo", "mkfifo settings", "settings: not a regular file"},
    {"LinkToItself", "ln -s settings settings", "settings: Too many levels of symbolic links"},
    {"TooLarge", "{ printf 'scale = 1\\n'; head -c 65530 /dev/zero | tr '\\0' '#'; } > settings",
     "settings: larger than 64 KiB"},
    {"WouldGrowTooLarge", k64KiBOfComments.c_str(), "settings: it would grow larger than 64 KiB"},
};

void PrintTo(const FailedSave& c, std::ostream* os) { *os << c.name; }

class FailingSave : public KeptInProcess, public ::testing::WithParamInterface<FailedSave> {};

TEST_P(FailingSave, NamesItsFileAndLeavesTheOldOneWhole) {
  const FailedSave& c = GetParam();
  ASSERT_EQ(runCommand("cd '" + folder() + "' && " + c.make), 0);
  // The type is part of the mode, so comparing it later also shows that a folder, a pipe or a link
  // is still what it was.
  const mode_t mode = modeOf(file());
  // Only a regular file is read back: a pipe would wait for a writer.
  const auto contents = [&] { return S_ISREG(modeOf(file())) ? readFile(file()) : ""; };
  const std::string before = contents();
  const ChildSaid said = inChild([] {
    // The first save fails as well and its result is dropped. With two failures and one line
    // expected on stderr, this also checks that the trouble is said once.
    keepValues({{"music-volume", "40"}});
    return keepValues({{"display", "window"}});
  });
  EXPECT_EQ(said.status, 1);
  EXPECT_EQ(said.err, "herdTrek: cannot keep the settings in " + folder() + "/" + c.told + "\n");
  EXPECT_EQ(modeOf(file()), mode);
  EXPECT_EQ(contents(), before);
  EXPECT_EQ(besides(), "");
}

INSTANTIATE_TEST_SUITE_P(Troubles, FailingSave, ::testing::ValuesIn(kFailedSaves),
                         [](const auto& info) { return std::string(info.param.name); });

// A disk that takes no more: the write of the temporary fails, and it is the
// one named.
TEST_F(KeptInProcess, AWriteThatFailsNamesTheTemporary) {
  // Files may grow to a size that holds the line on stderr, not the settings.
  constexpr rlim_t kLargestFile = 1000;
  // More than 2000 bytes, twice what the child may write to a file, so the temporary cannot be
  // completed. The message on stderr goes into a file under the same limit and has to fit within
  // its 1000 bytes.
  const std::string text = "# " + std::string(2 * kLargestFile, 'x') + "\ndisplay = window\n";
  // Written by the parent, which the limit set in the child does not touch.
  write(text);
  const ChildSaid said = inChild([] {
    const rlimit limit{kLargestFile, kLargestFile};
    // Going over the limit sends SIGXFSZ, which ends the process by default. Ignored, it lets the
    // write fail with an error instead, the "File too large" expected below.
    std::signal(SIGXFSZ, SIG_IGN);
    return setrlimit(RLIMIT_FSIZE, &limit) == 0 && keepValues({{"display", "fullscreen"}});
  });
  EXPECT_EQ(said.status, 1);
  // The temporary's name is the file's and six letters of its own.
  const std::string named = "herdTrek: cannot keep the settings in " + folder() + "/settings.";
  const std::string reason = ": File too large\n";
  constexpr std::size_t kLetters = 6;
  // The length has to be right before the text is taken apart: substr throws when its start lies
  // past the end. This also catches a limit that could not be set, as stderr would then be empty.
  ASSERT_EQ(said.err.size(), named.size() + kLetters + reason.size()) << said.err;
  EXPECT_EQ(said.err.substr(0, named.size()), named);
  EXPECT_EQ(said.err.substr(named.size() + kLetters), reason);
  const std::string letters = said.err.substr(named.size(), kLetters);
  EXPECT_EQ(letters.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"),
            std::string::npos) << letters;
  EXPECT_EQ(readFile(file()), text);
  EXPECT_EQ(besides(), "");
}

TEST_F(KeptInProcess, AFolderThatCannotBeWrittenIsNamed) {
  // Permission bits do not hold root back, so the save would succeed and there would be no failure
  // to look at.
  if (geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
  write("scale = 1\n");
  // The file can still be found and read, but no new entry can be made in the folder. The
  // temporary therefore cannot be created, and the message names the folder and not a file in it.
  ASSERT_EQ(chmod(folder().c_str(), 0555), 0);
  const ChildSaid said = inChild([] { return keepValues({{"scale", "2"}}); });
  // Put back before the checks, so the folder can be written again whatever they give.
  chmod(folder().c_str(), 0755);
  EXPECT_EQ(said.err, "herdTrek: cannot keep the settings in " + folder() + ": Permission denied\n");
  EXPECT_EQ(readFile(file()), "scale = 1\n");
}

// Games saving at the same moment take turns: each reads what the one
// before it kept, so no key is lost, and a reader never sees half a file.
TEST_F(KeptInProcess, GamesSavingAtOnceLoseNothingAndNeverMix) {
  constexpr int kGames = 20;
  constexpr int kSavesEach = 10;
  write("# mine\n");
  std::vector<pid_t> games;
  const std::string errFolder = makeTempDir();
  for (int game = 0; game < kGames; ++game) {
    const pid_t pid = fork();
    if (pid == 0) {
      // One file for each game, so that a message can be traced to the game that wrote it.
      const std::string err = errFolder + "/" + std::to_string(game);
      dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), STDERR_FILENO);
      bool kept = true;
      // The save stands on the left of the && so that it runs even after an earlier one has
      // failed; the other way round, one failure would skip the rest.
      for (int save = 0; save < kSavesEach; ++save)
        kept = keepValues({{"game-" + std::to_string(game), std::to_string(save)}}) && kept;
      _exit(kept ? 0 : 1);
    }
    games.push_back(pid);
  }
  // Whole: the player's line, then whole lines of the games' keys alone.
  const auto whole = [](const std::string& text) {
    const std::string mine = "# mine\n";
    // rfind with position 0 looks only at the start, so it asks whether the text begins with the
    // player's line. It also has to come first: an empty text fails here and never reaches back(),
    // which needs at least one character.
    if (text.rfind(mine, 0) != 0 || text.back() != '\n') return false;
    std::istringstream lines(text.substr(mine.size()));
    for (std::string line; std::getline(lines, line);) {
      const std::size_t equals = line.find(" = ");
      // Three characters for " = " and one digit make 4, so "game-7 = 3" has its equals at 6 and a
      // length of 10. This relies on values of one digit: with more than 10 saves each, whole
      // lines such as "game-7 = 10" would count as broken.
      if (line.rfind("game-", 0) != 0 || equals == std::string::npos || equals + 4 != line.size() ||
          !std::isdigit(static_cast<unsigned char>(line.back())))
        return false;
    }
    return true;
  };
  int halves = 0, running = kGames;
  // The parent reads the file over and over while the games save, and collects the ones that have
  // ended between reads. WNOHANG keeps waitpid from blocking, which would stop the reading.
  while (running > 0) {
    if (!whole(readFile(file()))) ++halves;
    for (pid_t& pid : games) {
      int status = 0;
      if (pid > 0 && waitpid(pid, &status, WNOHANG) == pid) {
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        // Marks the game as collected. The test for pid > 0 then skips it, since waitpid with 0
        // would wait for any child of the process group.
        pid = 0;
        --running;
      }
    }
  }
  EXPECT_EQ(halves, 0);
  for (int game = 0; game < kGames; ++game) {
    const std::optional<KeptValue> last = keptValue("game-" + std::to_string(game));
    ASSERT_TRUE(last) << "game " << game << "'s save was lost";
    // Each game saves 0 to 9 in turn, so its last value has to be 9; a lower one would mean that
    // another game had written back an older text.
    EXPECT_EQ(last->text, std::to_string(kSavesEach - 1));
    EXPECT_EQ(readFile(errFolder + "/" + std::to_string(game)), "");
  }
  EXPECT_EQ(besides(), "");
}

// ---------------------------------------------------------------------------
// The player's file through the real game, kept by F11
// ---------------------------------------------------------------------------

// The lines of stderr that speak of the settings.
std::vector<std::string> settingsLines(const std::string& err) {
  std::vector<std::string> lines;
  std::istringstream text(err);
  for (std::string line; std::getline(text, line);)
    if (line.find("settings") != std::string::npos) lines.push_back(line);
  return lines;
}

// Every entry of a folder with its type, mode and where a link leads.
std::string entriesOf(const std::string& folder) {
  std::string entries;
  // Gives the path, the type with the permissions, and a link's target. Find lists entries in the
  // folder's own order, which a replaced file can change, so the list is sorted before it is
  // compared.
  runCommand("cd '" + folder + "' && find . -printf '%p %M %l\\n' | sort", &entries);
  return entries;
}

struct PlayerFile {
  const char* name;
  const char* make;  // shell commands run first in the empty settings folder
  // Differs from "settings" when that is a link: in Linked the text is written to the target, and
  // the result is read from there.
  const char* file;  // where the text goes, from the settings folder
  const char* text;
  const char* after;  // the file after F11 switched to fullscreen
  std::vector<std::string> told;  // the game's lines on the settings
};

const std::string kVolumes = "music-volume = 30\neffects-volume = 40\n";

// "true" is the shell's command that does nothing, for folders that need no preparing. F11 changes
// the display line and adds the keys that have no line; a volume already there stays even when it
// is refused, so VolumeTooLoud keeps 101 in the file while the game plays at 100.
const PlayerFile kPlayerFiles[] = {
    {"Comment", "true", "settings", "# mine\ndisplay = window\nscale = 1\n",
     "# mine\ndisplay = fullscreen\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n", {}},
    {"ByteOrderMark", "true", "settings", "\xEF\xBB\xBF" "display = window\nscale = 1\n# mine\n",
     "\xEF\xBB\xBF" "display = fullscreen\nscale = 1\n# mine\nmusic-volume = 100\neffects-volume = 100\n",
     {}},
    {"NoSpaces", "true", "settings", "display=window\nscale=1\nmusic-volume=30\neffects-volume=40\n",
     "display = fullscreen\nscale=1\nmusic-volume=30\neffects-volume=40\n", {}},
    {"UnknownKey", "true", "settings", "colour = red\ndisplay = window\nscale = 1\nkey-jump = SPACE\n",
     "colour = red\ndisplay = fullscreen\nscale = 1\nkey-jump = SPACE\n"
     "music-volume = 100\neffects-volume = 100\n",
     {}},
    {"VolumeTooLoud", "true", "settings", "display = window\nscale = 1\nmusic-volume = 101\n",
     "display = fullscreen\nscale = 1\nmusic-volume = 101\neffects-volume = 100\n",
     {"herdTrek: settings line 3: music-volume = 101 is not a volume from 0 to 100; using 100"}},
    {"RepeatedLines", "true", "settings",
     "display = window\nscale = 1\nscale = 3\nmusic-volume = 30\nmusic-volume = 40\n",
     "display = fullscreen\nscale = 1\nscale = 3\nmusic-volume = 30\nmusic-volume = 40\n"
     "effects-volume = 100\n",
     {}},
    {"CrLf", "true", "settings", "display = window\r\nscale = 1\r\n",
     "display = fullscreen\r\nscale = 1\r\nmusic-volume = 100\r\neffects-volume = 100\r\n", {}},
    {"RefusedDisplay", "true", "settings", "display = big\nscale = 1\n",
     "display = fullscreen\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n",
     {"herdTrek: settings line 1: display = big is neither window nor fullscreen; using window"}},
    {"Linked", "mkdir dotfiles && ln -s dotfiles/settings settings", "dotfiles/settings",
     "display = window\nscale = 1\n",
     "display = fullscreen\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n", {}},
    {"OwnerOnly", "touch settings && chmod 0600 settings", "settings", "display = window\nscale = 1\n",
     "display = fullscreen\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n", {}},
    {"ReadOnlyTemporaryLeftBehind", "touch settings.new && chmod 0444 settings.new", "settings",
     "display = window\nscale = 1\n",
     "display = fullscreen\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n", {}},
    {"FolderLeftAsTemporary", "mkdir settings.new", "settings", "display = window\nscale = 1\n",
     "display = fullscreen\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n", {}},
};

void PrintTo(const PlayerFile& c, std::ostream* os) { *os << c.name; }

class PlayersFile : public ::testing::TestWithParam<PlayerFile> {};

// Each file sets a window at 1 x, which the desktop would not choose: a
// window of 640 shows it was read. F11 keeps the switch to fullscreen; the
// folder is as it was but for that line (the same entries, modes and links).
TEST_P(PlayersFile, SurvivesASaveWithItsValuesInPlay) {
  const PlayerFile& c = GetParam();
  DesktopLaunch launch;
  launch.desktop = {1920, 1080};
  launch.folder = makeGameFolder();
  const std::string folder = settingsFolderOf(launch.folder);
  // Runs before the text is written, so that the text goes into a file that already has its mode,
  // or to the place a link leads to. Writing into an existing file leaves its mode alone.
  ASSERT_EQ(runCommand("cd '" + folder + "' && " + c.make), 0);
  const std::string file = folder + "/" + c.file;
  std::ofstream(file, std::ios::binary) << c.text;
  // Taken once the file exists, so the list compared at the end has the same entries to match.
  const std::string entries = entriesOf(folder);
  int windowW = 0;
  const GameRun run = runOnDesktop(launch, [&](DesktopSession& game) {
    // Measured before F11, while the window still has the size the file asked for.
    windowW = windowSize(game.display(), game.window()).w;
    game.type({"F11"});
    // Holds the session open until the save has reached the disk; the checks after the run would
    // otherwise depend on how quickly the game saved.
    game.waitUntil([&] { return readFile(file) == c.after; });
  });
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(windowW, kScreenW);
  EXPECT_EQ(readFile(file), c.after);
  EXPECT_EQ(settingsLines(run.err), c.told) << run.err;
  EXPECT_EQ(entriesOf(folder), entries);
}

INSTANTIATE_TEST_SUITE_P(Files, PlayersFile, ::testing::ValuesIn(kPlayerFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The shown windows of every game on `display`.
std::vector<std::string> gameWindows(const std::string& display) {
  std::string found;
  // The anchored pattern matches the exact title and no longer one. The command's status is not
  // used, so having no window yet simply gives an empty list.
  runCommand("{ DISPLAY=" + display + " xdotool search --onlyvisible --name '^herdTrek$' 2>/dev/null; }", &found);
  return windowsIn(found);
}

// Twenty games started at the same moment, each keeping its command line's
// choice: a reader of the file sees one whole version at every moment, and
// no game says it could not keep its choice.
TEST(SettingsOfManyGames, StartedAtOnceKeepOneWholeVersion) {
  constexpr int kGames = 20;
  PrivateDisplay display(1920, 1080);
  ASSERT_TRUE(display.ok());
  const std::string game = makeGameFolder();
  const std::string file = settingsFolderOf(game) + "/settings";
  const std::string mine = "# mine\ncolour = red\n";
  // The first is the text at the start, which no launch asks for. The second is what the games
  // with an even number write and the third what the odd ones write. The volumes are there from
  // the start, so a save changes the display and scale lines and adds none.
  const std::vector<std::string> versions = {
      mine + "display = fullscreen\nscale = 0\n" + kVolumes,
      mine + "display = fullscreen\nscale = 2\n" + kVolumes,
      mine + "display = window\nscale = 1\n" + kVolumes,
  };
  std::ofstream(file) << versions[0];
  // The shell starts the games in the background, then waits for each by its process number and
  // prints its status, one line a game. A game still running after 120 seconds is killed, which
  // gives a status other than 0 and keeps the test from hanging.
  const std::string launches =
      "cd '" + game + "' && for i in $(seq 1 " + std::to_string(kGames) + "); do "
      "if [ $((i % 2)) = 0 ]; then a='--fullscreen --scale 2'; else a='--window --scale 1'; fi; "
      "DISPLAY=" + display.name() + " XDG_CONFIG_HOME='" + game + "/config' "
      "timeout -s KILL 120 ./herdtrek $a >/dev/null 2>err$i.txt & games=\"$games $!\"; done; "
      "for g in $games; do wait $g; echo $?; done";
  std::string statuses;
  std::atomic<bool> ended{false};
  // The command returns only when the last game has ended, so it runs in a thread of its own while
  // this one reads the file and closes the windows. The statuses are looked at after the join.
  std::thread started([&] {
    runCommand(launches, &statuses);
    ended = true;
  });
  int mixed = 0;
  std::string seenMixed;
  bool closing = false;
  // A window may be gone by the time it is asked to close.
  XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  constexpr int kReadsBetweenLooks = 50;
  // Well before the 120 seconds after which a game is killed, so that even with some windows
  // missing the others are asked to close in time.
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!ended) {
    for (int read = 0; read < kReadsBetweenLooks; ++read) {
      const std::string seen = readFile(file);
      if (std::find(versions.begin(), versions.end(), seen) == versions.end()) {
        ++mixed;
        seenMixed = seen;
      }
    }
    // Closed once every game has shown its window, which it kept its choice
    // before (or once they had all the time they could need).
    const std::vector<std::string> windows = gameWindows(display.name());
    // Once true it stays true. The count drops as soon as the first window closes, and testing it
    // afresh would stop the asking with the other games still open.
    closing = closing || windows.size() == kGames || std::chrono::steady_clock::now() > giveUp;
    for (const std::string& window : windows)
      if (closing) requestWindowClose(display.name(), window);
  }
  started.join();
  EXPECT_EQ(mixed, 0) << seenMixed;
  // The search starts at the second version: the text from the start would be whole too, but would
  // mean that no game had kept its choice.
  EXPECT_NE(std::find(versions.begin() + 1, versions.end(), readFile(file)), versions.end()) << readFile(file);
  EXPECT_EQ(statuses, [] {
    std::string zeros;
    for (int i = 0; i < kGames; ++i) zeros += "0\n";
    return zeros;
  }());
  std::string told;
  runCommand("cat '" + game + "'/err*.txt | grep settings", &told);
  EXPECT_EQ(told, "");
  std::string left;
  runCommand("ls -A '" + settingsFolderOf(game) + "'", &left);
  EXPECT_EQ(left, "settings\n") << "a temporary left behind";
}

}  // namespace
