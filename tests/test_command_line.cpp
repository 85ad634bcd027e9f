// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The command line and start-up through the real binary: --help, --version,
// bad options refused before any window, the kept settings (display choice
// and volumes, and a settings "file" that is no file), and what start-up says
// when there is no display or the farewell cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "globals.h"
#include "platform/options.h"
#include "platform/settings.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"
#include "support/real_run/window_capture.h"

namespace {

// A run with no display at all: whatever ends it cannot have opened a window.
GameRun runWithoutDisplay(const std::vector<std::string>& args) {
  GameLaunch launch;
  // The display field of the launch is left as it is, and that makes this a run without a display.
  // The folder is made anew for each run.
  launch.folder = makeGameFolder();
  launch.args = args;
  launch.timeoutSeconds = 20;
  return runGame(launch);
}

TEST(CommandLine, HelpListsEveryOptionOnStdout) {
  const GameRun run = runWithoutDisplay({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out.rfind("Usage: herdtrek", 0), 0u) << run.out;
  for (const char* option : {"--scale N", "--scale fill", "--fullscreen", "--window", "--nosound",
                             "--nomusic", "--setup", "--help", "--version", "Alt+Enter", "F11",
                             "herdtrek/settings", "volumes"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, VersionIsTheTitleScreensVersion) {
  const GameRun run = runWithoutDisplay({"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  // The whole output is compared, line end included, so a new version number has to be entered
  // here and in the table of good usages.
  EXPECT_EQ(run.out, "herdTrek 2.01\n");
}

// Every option a player may give is taken: with --version beside it the run
// shows the version, where one refused would end with status 2.
struct GoodUsage {
  const char* name;
  std::vector<std::string> args;
  const char* out;  // how stdout begins
};

// Where --help and --version are both given, the first one decides the output. The row with every
// option ends in --help, so its output begins with the usage text instead of the version.
const GoodUsage kGoodUsages[] = {
    {"SoundOff", {"--nosound", "--version"}, "herdTrek 2.01\n"},
    {"MusicOff", {"--version", "--nomusic"}, "herdTrek 2.01\n"},
    {"ScaleFill", {"--scale", "fill", "--version"}, "herdTrek 2.01\n"},
    {"ScaleFillJoined", {"--scale=fill", "--fullscreen", "--version"}, "herdTrek 2.01\n"},
    {"EveryOption", {"--scale", "2", "--window", "--nosound", "--nomusic", "--help"}, "Usage: "},
    {"FirstOfHelpAndVersion", {"--version", "--help"}, "herdTrek 2.01\n"},
};

// GoogleTest calls PrintTo to show a parameter. Without it the struct would be printed as raw
// bytes in listings and failures.
void PrintTo(const GoodUsage& g, std::ostream* os) { *os << g.name; }

// Empty on purpose: the parameter holds everything a case needs, and the class gives the suite its
// name.
class GoodOption : public ::testing::TestWithParam<GoodUsage> {};

TEST_P(GoodOption, IsTaken) {
  const GoodUsage& good = GetParam();
  const GameRun run = runWithoutDisplay(good.args);
  EXPECT_EQ(run.exitStatus, 0) << run.err;
  EXPECT_EQ(run.out.rfind(good.out, 0), 0u) << run.out;
  EXPECT_EQ(run.err, "");
}

// The last argument turns the name field into the test's name. GoogleTest accepts letters, digits
// and underscores there and wants each name once per suite, a rule for new rows in all the tables
// used this way.
INSTANTIATE_TEST_SUITE_P(Options, GoodOption, ::testing::ValuesIn(kGoodUsages),
                         [](const auto& info) { return std::string(info.param.name); });

// What a line that starts the game asks for.
struct LineCase {
  const char* name;
  std::vector<std::string> args;
  // displayGiven tells "--window" from a line that says nothing about the display, as fullscreen
  // is false in both. Only the first is a choice that can override a kept one.
  bool displayGiven, fullscreen;
  // The factor counts for Integer scaling and is 0 with Fill. An empty {} in the table is the
  // default choice, where the line names no scale.
  ScaleChoice scale;
  bool noSound, noMusic;
};

// Repeated options do not clash: the last --scale and the last of --fullscreen and --window are
// taken, as in "--scale fill --scale 2", which gives a whole factor of 2.
const LineCase kLines[] = {
    {"Nothing", {}, false, false, {}, false, false},
    {"Fill", {"--scale", "fill"}, false, false, {Scaling::Fill, 0}, false, false},
    {"FillJoined", {"--scale=fill"}, false, false, {Scaling::Fill, 0}, false, false},
    {"Whole", {"--scale", "3"}, false, false, {Scaling::Integer, 3}, false, false},
    {"TwoDigits", {"--scale=12"}, false, false, {Scaling::Integer, 12}, false, false},
    {"LastScaleWins", {"--scale", "fill", "--scale", "2"}, false, false, {Scaling::Integer, 2},
     false, false},
    {"LastDisplayWins", {"--fullscreen", "--window"}, true, false, {}, false, false},
    {"Fullscreen", {"--fullscreen"}, true, true, {}, false, false},
    {"NoSound", {"--nosound"}, false, false, {}, true, false},
    {"NoMusic", {"--nomusic"}, false, false, {}, false, true},
    {"Everything", {"--nomusic", "--scale", "fill", "--fullscreen", "--nosound"}, true, true,
     {Scaling::Fill, 0}, true, true},
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class StartingLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(StartingLine, AsksForWhatItSays) {
  const LineCase& c = GetParam();
  // The line is parsed in this process, with no game started, so each field can be compared
  // instead of being guessed from a window.
  const CommandLine line = readCommandLine(c.args);
  // ends is false for a line that goes on to start the game.
  EXPECT_FALSE(line.ends);
  EXPECT_EQ(line.displayGiven, c.displayGiven);
  EXPECT_EQ(line.fullscreen, c.fullscreen);
  EXPECT_EQ(line.scale.how, c.scale.how);
  EXPECT_EQ(line.scale.factor, c.scale.factor);
  EXPECT_EQ(line.noSound, c.noSound);
  EXPECT_EQ(line.noMusic, c.noMusic);
}

INSTANTIATE_TEST_SUITE_P(Options, StartingLine, ::testing::ValuesIn(kLines),
                         [](const auto& info) { return std::string(info.param.name); });

struct BadUsage {
  const char* name;
  std::vector<std::string> args;
  // The quotes are part of the text looked for, so '0' is not satisfied by a zero elsewhere in the
  // line.
  const char* named;  // what the line must name
};

// The message names the part that is wrong. That is the value when one was given, as '1.5' for
// "--scale 1.5", and the option itself when its value is missing. The joined form with nothing
// after the equals sign has an empty value, hence the bare pair of quotes.
const BadUsage kBadUsages[] = {
    {"UnknownOption", {"--big"}, "'--big'"},
    {"ShortUnknown", {"-s"}, "'-s'"},
    {"StrayArgument", {"room3"}, "'room3'"},
    {"ScaleWithoutValue", {"--scale"}, "'--scale'"},
    {"ScaleZero", {"--scale", "0"}, "'0'"},
    {"ScaleNegative", {"--scale=-2"}, "'-2'"},
    {"ScaleNotANumber", {"--scale", "two"}, "'two'"},
    {"ScaleFraction", {"--scale", "1.5"}, "'1.5'"},
    {"BadAfterGood", {"--fullscreen", "--windowed"}, "'--windowed'"},
    {"ScaleFillInCapitals", {"--scale", "FILL"}, "'FILL'"},
    {"ScaleFillCut", {"--scale=fil"}, "'fil'"},
    {"ScaleEmptyJoined", {"--scale="}, "''"},
    {"SoundWithValue", {"--nosound=1"}, "'--nosound=1'"},
    // Whatever else the line asks for, a bad option refuses the run.
    {"BadAfterHelp", {"--help", "--bogus"}, "'--bogus'"},
    {"BadAfterVersion", {"--version", "--scale", "0"}, "'0'"},
    {"StrayAfterHelp", {"--help", "now"}, "'now'"},
};

void PrintTo(const BadUsage& b, std::ostream* os) { *os << b.name; }

class BadOption : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadOption, EndsWithOneLineNamingItAndStatusTwo) {
  const BadUsage& bad = GetParam();
  const GameRun run = runWithoutDisplay(bad.args);
  // Status 2 is for a line the game refuses; a start-up that fails for want of a display ends with
  // 1. Scripts can tell the two apart.
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(lineCount(run.err), 1) << run.err;
  EXPECT_EQ(run.err.rfind("herdtrek: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(bad.named), std::string::npos) << run.err;
  // Besides naming the fault, the single line must point the player to --help.
  EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Options, BadOption, ::testing::ValuesIn(kBadUsages),
                         [](const auto& info) { return std::string(info.param.name); });

// How long the server may take to take down the window of a program that ended.
constexpr double kGoneWithinSeconds = 0.5;

TEST(CommandLine, AScaleTheDesktopCannotHoldEndsBeforeTheWindow) {
  // The size matters: this desktop has room for a factor of 2 but not for 3, which is where the
  // "at most 2" below comes from.
  PrivateDisplay display(1920, 1080);
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.args = {"--scale", "3"};
  launch.timeoutSeconds = 20;
  // A set, because the same window can be met at many polls and should be judged once.
  std::set<std::string> seen;
  launch.drive = [&](pid_t pid) {
    // The search is tied to the process id of this run, not to any window that looks like the
    // game.
    const std::string window = findGameWindowOf(display.name(), pid, true);
    if (!window.empty()) seen.insert(window);
  };
  // A window that is up for just a moment would slip between slower polls, so the search runs
  // twenty times a second.
  launch.pollSeconds = 0.05;
  const GameRun run = runGame(launch);
  EXPECT_EQ(run.exitStatus, 2);
  // A window of the game's would have gone with it. Now and then this
  // server, its number just freed by another test, shows a window that
  // outlives the run: another run's, whatever the search said.
  sleepFor(kGoneWithinSeconds);
  // A width of 0 means that the window no longer exists. One that was seen during the run and is
  // gone now went down with the game, and that is the failure; one that still stands belongs to
  // somebody else.
  for (const std::string& window : seen)
    EXPECT_FALSE(windowSize(display.name(), window).w == 0) << "the game showed window " << window;
  EXPECT_EQ(lineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("--scale 3"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("at most 2"), std::string::npos) << run.err;
}

// Without any X display, whatever video driver the player's desktop names
// (a Wayland session exports "wayland"), one line says what is missing and
// what the game needs.
class WithoutAnXDisplay : public ::testing::TestWithParam<const char*> {};

TEST_P(WithoutAnXDisplay, SaysDisplayIsNotSetAndWhatTheGameNeeds) {
  GameLaunch launch;
  launch.folder = makeGameFolder();
  launch.timeoutSeconds = 20;
  if (*GetParam()) launch.env = {{"SDL_VIDEODRIVER", GetParam()}, {"WAYLAND_DISPLAY", "wayland-herdtrek-test"}};
  const GameRun run = runGame(launch);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(lineCount(run.out), 1) << run.out;
  EXPECT_EQ(lineCount(run.err), 1) << run.err;
  EXPECT_NE(run.out.find("DISPLAY is not set"), std::string::npos) << run.out;
  EXPECT_NE(run.err.find("the game needs an X11 or XWayland display"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(VideoDrivers, WithoutAnXDisplay, ::testing::Values("", "wayland"),
                         [](const auto& info) { return std::string(*info.param ? info.param : "NoneNamed"); });

TEST(Startup, ADisplayNobodyServesIsNamed) {
  GameLaunch launch;
  launch.folder = makeGameFolder();
  launch.display = ":" + std::to_string(1000 + getpid() % 1000);
  launch.timeoutSeconds = 20;
  const GameRun run = runGame(launch);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(lineCount(run.out), 1) << run.out;
  EXPECT_NE(run.out.find("cannot open the X display " + launch.display +
                         "; the game needs an X11 or XWayland display"),
            std::string::npos)
      << run.out;
}

TEST(Startup, AFarewellThatCannotBeWrittenEndsWithStatusOne) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  // On Linux each write to /dev/full fails as if the disk were full, so the game runs normally
  // until its text has to go out.
  launch.stdoutPath = "/dev/full";
  // The window is closed in the ordinary way, which leaves the failed write as the reason for a
  // bad status.
  launch.drive = [&](pid_t) {
    const std::string window = findGameWindow(display.name(), true);
    if (!window.empty()) requestWindowClose(display.name(), window);
  };
  const GameRun run = runGame(launch);
  // Checked apart from the status, so that a game that hung is not mistaken for one that ended
  // with 1 by itself.
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
}

// ---------------------------------------------------------------------------
// The kept choice
// ---------------------------------------------------------------------------

// The game on a 1920 x 1080 desktop with its settings in `config`; what its
// window was once shown: the named window's width, 0 when in fullscreen.
struct Opened {
  GameRun run;
  // This and windowW keep their starting values when no window was found. A width of 0 alone
  // therefore does not prove fullscreen.
  bool fullscreen = false;
  int windowW = 0;
};

// Starts the game, waits for its window, presses the keys one after another, notes how the window
// is shown and then closes it. Two calls with the same config act as two runs by one player.
Opened openWith(const std::string& config, const std::vector<std::string>& args,
                const std::vector<std::string>& keys = {}) {
  // Each call has a display of its own, so the config folder is the one thing that carries a
  // choice from run to run.
  PrivateDisplay display(1920, 1080);
  EXPECT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.args = args;
  launch.env = {{"XDG_CONFIG_HOME", config}};
  Opened opened;
  // The drive function is called again and again while the game runs. This flag lets the keys, the
  // measuring and the request to close happen once.
  bool done = false;
  launch.drive = [&](pid_t) {
    const std::string window = findGameWindow(display.name());
    if (done || window.empty()) return;
    // A window can be found before the game is ready for keys, so it gets time to settle. The
    // pause after each key does the same for a switch of display mode.
    std::this_thread::sleep_for(std::chrono::seconds(2));
    done = true;
    for (const auto& key : keys) {
      // No window is named to xdotool, so the key goes wherever the display sends its input at
      // that moment.
      runCommand("DISPLAY=" + display.name() + " xdotool key " + key);
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    // The search asks for a window that fills the 1920 x 1080 desktop and gives an empty name if
    // none is shown within half a second.
    opened.fullscreen = !waitForShownGame(display.name(), true, 1920, 1080, 0.5).empty();
    opened.windowW = opened.fullscreen ? 0 : windowSize(display.name(), window).w;
    // This has to come last, as a closed window can no longer be measured. It also lets the game
    // end normally, so that its exit status means something.
    requestWindowClose(display.name(), window);
  };
  opened.run = runGame(launch);
  return opened;
}

// Four runs share one folder: a choice is made, found again without options, overridden by another
// option, and that later choice is found again in turn.
TEST(Settings, AChoiceOnTheCommandLineIsKeptForTheNextRun) {
  const std::string config = makeTempDir() + "/config";
  const Opened first = openWith(config, {"--scale", "1"});
  // At scale 1 the window is as wide as the game's own screen.
  EXPECT_EQ(first.windowW, kScreenW);
  EXPECT_EQ(readFile(config + "/herdtrek/settings"),
            "display = window\nscale = 1\nmusic-volume = 100\neffects-volume = 100\n");
  const Opened second = openWith(config, {});
  EXPECT_EQ(second.windowW, kScreenW);
  // The kept choice is a window at this point, so this also shows that the command line wins over
  // the file.
  const Opened winning = openWith(config, {"--fullscreen"});
  EXPECT_TRUE(winning.fullscreen);
  EXPECT_TRUE(openWith(config, {}).fullscreen);
}

TEST(Settings, FillOnTheCommandLineIsKept) {
  const std::string config = makeTempDir() + "/config";
  const std::string kept = "display = window\nscale = fill\nmusic-volume = 100\neffects-volume = 100\n";
  // The width is not checked in this test; what counts is that the word fill is kept as a word and
  // not turned into a number.
  const Opened first = openWith(config, {"--scale", "fill"});
  EXPECT_EQ(first.run.exitStatus, 0) << first.run.err;
  EXPECT_EQ(readFile(config + "/herdtrek/settings"), kept);
  // This run has to read "fill" without complaint and leave the file exactly as it was.
  const Opened second = openWith(config, {});
  EXPECT_EQ(second.run.exitStatus, 0) << second.run.err;
  EXPECT_EQ(readFile(config + "/herdtrek/settings"), kept) << "a run without options keeps nothing";
}

TEST(Settings, ASwitchByF11IsKept) {
  const std::string config = makeTempDir() + "/config";
  // With no file and no options the game opens in a window, so one F11 takes it to fullscreen.
  const Opened switched = openWith(config, {}, {"F11"});
  EXPECT_TRUE(switched.fullscreen);
  // The scale was not chosen by the player, so it is kept as 0, the automatic one, and not as the
  // factor in use at the time.
  EXPECT_EQ(readFile(config + "/herdtrek/settings"),
            "display = fullscreen\nscale = 0\nmusic-volume = 100\neffects-volume = 100\n");
  EXPECT_TRUE(openWith(config, {}).fullscreen);
}


// The lines of `text` that hold `word`.
std::vector<std::string> linesWith(const std::string& text, const std::string& word) {
  // The lines come back in the order of the text, which lets a test compare a sequence of messages
  // as well as count them.
  std::vector<std::string> found;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);)
    if (line.find(word) != std::string::npos) found.push_back(line);
  return found;
}

TEST(Settings, AFolderThatCannotBeWrittenOnlyLosesTheChoice) {
  // A file where the folder should be: nothing can be made below it.
  const std::string config = makeTempDir() + "/not-a-folder";
  std::ofstream(config) << "x";
  // Kept at the start and at each switch: told once. (The window must be
  // under the pointer, where the keys go.)
  const Opened opened = openWith(config, {"--scale", "2"}, {"F11", "F11"});
  EXPECT_EQ(opened.run.exitStatus, 0);
  EXPECT_EQ(opened.windowW, 2 * kScreenW);
  const auto told = linesWith(opened.run.err, "settings");
  ASSERT_EQ(told.size(), 1u) << opened.run.err;
  EXPECT_EQ(told[0], "herdTrek: cannot keep the settings in " + config +
                         "/herdtrek/settings: Not a directory");
}

TEST(Settings, AFileThatCannotBeReadIsToldWithItsReason) {
  const std::string config = makeTempDir() + "/config";
  ASSERT_EQ(runCommand("mkdir -p '" + config + "/herdtrek'"), 0);
  const std::string file = config + "/herdtrek/settings";
  // The target is relative to the link's own folder, so the name leads back to itself. Opening it
  // fails with ELOOP, whose text is the reason expected below.
  ASSERT_EQ(symlink("settings", file.c_str()), 0);  // a link to itself
  const Opened opened = openWith(config, {});
  EXPECT_EQ(opened.run.exitStatus, 0);
  // A file that cannot be read has the same effect as none: the game starts in its default window.
  EXPECT_EQ(opened.windowW, 2 * kScreenW);
  const auto told = linesWith(opened.run.err, "settings");
  ASSERT_EQ(told.size(), 1u) << opened.run.err;
  EXPECT_EQ(told[0], "herdTrek: the settings file " + file +
                         " cannot be read: Too many levels of symbolic links; using the defaults");
}

// A choice that cannot take the place of what is there: the reason is the
// rename's, not that of anything done after it.
TEST(Settings, AChoiceThatCannotReplaceWhatIsThereIsToldWithItsReason) {
  const std::string config = makeTempDir() + "/config";
  const std::string file = config + "/herdtrek/settings";
  ASSERT_EQ(runCommand("mkdir -p '" + file + "/inside'"), 0);
  const Opened opened = openWith(config, {"--fullscreen"});
  EXPECT_EQ(opened.run.exitStatus, 0);
  EXPECT_TRUE(opened.fullscreen);
  EXPECT_EQ(linesWith(opened.run.err, "settings"),
            (std::vector<std::string>{
                "herdTrek: the settings file " + file + " is not a regular file; using the defaults",
                "herdTrek: cannot keep the settings in " + file + ": Is a directory"}))
      << opened.run.err;
}

// A settings path that is no file to read, or one too big. Each holds, or
// would hold when read, a fullscreen choice: a game that read it would start
// fullscreen, one that tried to read it whole would never start.
struct NotAFile {
  const char* name;
  const char* make;  // the shell command that makes it, run in the settings folder
  // An empty text marks the case where the file is accepted, and the test then expects no message
  // about settings at all.
  const char* told;  // the end of the line that says so; "" when it is read
  bool fullscreen;
};

// The last two rows sit on either side of the limit. The two settings lines take 21 + 10 = 31
// bytes, so 65505 more give 65536, exactly 64 KiB, which is still read; 65506 give one byte too
// many. The filling is turned into line ends because blank lines are allowed, which leaves the
// size as the only possible reason to refuse.
const NotAFile kNotFiles[] = {
    {"Fifo", "mkfifo settings", " is not a regular file; using the defaults", false},
    {"Zeros", "ln -s /dev/zero settings", " is not a regular file; using the defaults", false},
    {"Noise", "ln -s /dev/urandom settings", " is not a regular file; using the defaults", false},
    {"Folder", "mkdir settings", " is not a regular file; using the defaults", false},
    {"TooBig",
     "{ printf 'display = fullscreen\\nscale = 0\\n'; head -c 65506 /dev/zero | tr '\\0' '\\n'; } > settings",
     " is larger than 64 KiB; using the defaults", false},
    {"AsBigAsMay",
     "{ printf 'display = fullscreen\\nscale = 0\\n'; head -c 65505 /dev/zero | tr '\\0' '\\n'; } > settings",
     "", true},
};

void PrintTo(const NotAFile& c, std::ostream* os) { *os << c.name; }

class SettingsPath : public ::testing::TestWithParam<NotAFile> {};

TEST_P(SettingsPath, OnlyARegularFileOfSensibleSizeIsRead) {
  const NotAFile& c = GetParam();
  const std::string config = makeTempDir() + "/config";
  const std::string folder = config + "/herdtrek";
  // The commands are joined with &&, so a failure in any of them stops the test before a game is
  // started on the wrong setup.
  ASSERT_EQ(runCommand("mkdir -p '" + folder + "' && cd '" + folder + "' && " + c.make), 0);
  const Opened opened = openWith(config, {});
  // Opening a fifo that nobody writes to blocks, and /dev/zero has no end, so a game that tried to
  // read either would be caught here.
  EXPECT_FALSE(opened.run.timedOut);
  EXPECT_EQ(opened.run.exitStatus, 0) << opened.run.err;
  // In the refused cases the game must open in a window, while the file of exactly the largest
  // size has to bring it up in fullscreen.
  EXPECT_EQ(opened.fullscreen, c.fullscreen);
  const auto told = linesWith(opened.run.err, "settings");
  if (*c.told == 0) {
    EXPECT_TRUE(told.empty()) << opened.run.err;
  } else {
    // One line and no more: these runs give no options, so there is no choice to keep and no
    // second message about keeping it.
    ASSERT_EQ(told.size(), 1u) << opened.run.err;
    EXPECT_EQ(told[0], "herdTrek: the settings file " + folder + "/settings" + c.told);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, SettingsPath, ::testing::ValuesIn(kNotFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
