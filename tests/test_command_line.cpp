// SPDX-License-Identifier: GPL-3.0-or-later
// The command line and start-up through the real binary: --help, --version,
// bad options refused before any window, the kept display choice, and what
// start-up says when there is no display or the farewell cannot be written.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "globals.h"
#include "platform/settings.h"
#include "support/game_process.h"
#include "support/harness.h"
#include "support/window_capture.h"

namespace {

// A run with no display at all: whatever ends it cannot have opened a window.
GameRun runWithoutDisplay(const std::vector<std::string>& args) {
  GameLaunch launch;
  launch.folder = makeGameFolder();
  launch.args = args;
  launch.timeoutSeconds = 20;
  return runGame(launch);
}

TEST(CommandLine, HelpListsEveryOptionOnStdout) {
  const GameRun run = runWithoutDisplay({"--help"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out.rfind("Usage: herdtrek", 0), 0u) << run.out;
  for (const char* option : {"--scale N", "--fullscreen", "--window", "--help", "--version",
                             "Alt+Enter", "F11", "herdtrek/settings"})
    EXPECT_NE(run.out.find(option), std::string::npos) << option;
  EXPECT_EQ(run.err, "");
}

TEST(CommandLine, VersionIsTheTitleScreensVersion) {
  const GameRun run = runWithoutDisplay({"--version"});
  EXPECT_EQ(run.exitStatus, 0);
  EXPECT_EQ(run.out, "herdTrek 2.01\n");
}

struct BadUsage {
  const char* name;
  std::vector<std::string> args;
  const char* named;  // what the line must name
};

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
};

void PrintTo(const BadUsage& b, std::ostream* os) { *os << b.name; }

class BadOption : public ::testing::TestWithParam<BadUsage> {};

TEST_P(BadOption, EndsWithOneLineNamingItAndStatusTwo) {
  const BadUsage& bad = GetParam();
  const GameRun run = runWithoutDisplay(bad.args);
  EXPECT_EQ(run.exitStatus, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(lineCount(run.err), 1) << run.err;
  EXPECT_EQ(run.err.rfind("herdtrek: ", 0), 0u) << run.err;
  EXPECT_NE(run.err.find(bad.named), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--help"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(Options, BadOption, ::testing::ValuesIn(kBadUsages),
                         [](const auto& info) { return std::string(info.param.name); });

// How long the server may take to take down the window of a program that ended.
constexpr double kGoneWithinSeconds = 0.5;

TEST(CommandLine, AScaleTheDesktopCannotHoldEndsBeforeTheWindow) {
  PrivateDisplay display(1920, 1080);
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.args = {"--scale", "3"};
  launch.timeoutSeconds = 20;
  std::set<std::string> seen;
  launch.drive = [&](pid_t pid) {
    const std::string window = findGameWindowOf(display.name(), pid, true);
    if (!window.empty()) seen.insert(window);
  };
  launch.pollSeconds = 0.05;
  const GameRun run = runGame(launch);
  EXPECT_EQ(run.exitStatus, 2);
  // A window of the game's would have gone with it. Now and then this
  // server, its number just freed by another test, shows a window that
  // outlives the run: another run's, whatever the search said.
  sleepFor(kGoneWithinSeconds);
  for (const std::string& window : seen)
    EXPECT_FALSE(windowSize(display.name(), window).w == 0) << "the game showed window " << window;
  EXPECT_EQ(lineCount(run.err), 1) << run.err;
  EXPECT_NE(run.err.find("--scale 3"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("at most 2"), std::string::npos) << run.err;
}

TEST(Startup, WithoutDisplaySaysDisplayIsNotSet) {
  const GameRun run = runWithoutDisplay({});
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(lineCount(run.out), 1) << run.out;
  EXPECT_NE(run.out.find("DISPLAY is not set"), std::string::npos) << run.out;
}

TEST(Startup, ADisplayNobodyServesIsNamed) {
  GameLaunch launch;
  launch.folder = makeGameFolder();
  launch.display = ":" + std::to_string(1000 + getpid() % 1000);
  launch.timeoutSeconds = 20;
  const GameRun run = runGame(launch);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(lineCount(run.out), 1) << run.out;
  EXPECT_NE(run.out.find("cannot open the X display " + launch.display), std::string::npos)
      << run.out;
}

TEST(Startup, AFarewellThatCannotBeWrittenEndsWithStatusOne) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.stdoutPath = "/dev/full";
  launch.drive = [&](pid_t) {
    const std::string window = findGameWindow(display.name(), true);
    if (!window.empty()) requestWindowClose(display.name(), window);
  };
  const GameRun run = runGame(launch);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.exitStatus, 1);
}

// ---------------------------------------------------------------------------
// The kept choice
// ---------------------------------------------------------------------------

struct SettingsCase {
  const char* name;
  const char* text;
  bool valid;
  bool fullscreen;
  int scale;
};

const SettingsCase kSettingsTexts[] = {
    {"Window", "display = window\nscale = 3\n", true, false, 3},
    {"Fullscreen", "display = fullscreen\nscale = 0\n", true, true, 0},
    {"AnyOrderAndBlankLines", "\nscale = 2\n\ndisplay = window\n", true, false, 2},
    {"Empty", "", false, false, 0},
    {"Garbage", "\x7f" "ELF\x02\x01", false, false, 0},
    {"UnknownWord", "display = huge\nscale = 2\n", false, false, 0},
    {"NegativeScale", "display = window\nscale = -1\n", false, false, 0},
    {"NoEquals", "display window\nscale = 1\n", false, false, 0},
    {"TwiceTheSameKey", "display = window\ndisplay = fullscreen\nscale = 1\n", false, false, 0},
    {"UnknownKey", "display = window\nscale = 1\ncolour = red\n", false, false, 0},
    {"ScaleMissing", "display = window\n", false, false, 0},
    {"TrailingWord", "display = window now\nscale = 1\n", false, false, 0},
};

void PrintTo(const SettingsCase& c, std::ostream* os) { *os << c.name; }

class SettingsText : public ::testing::TestWithParam<SettingsCase> {};

TEST_P(SettingsText, IsReadOrRefusedWhole) {
  const SettingsCase& c = GetParam();
  RememberedDisplay read{true, 7};
  EXPECT_EQ(readSettingsText(c.text, read), c.valid);
  if (c.valid) {
    EXPECT_EQ(read.fullscreen, c.fullscreen);
    EXPECT_EQ(read.scale, c.scale);
  } else {
    EXPECT_TRUE(read.fullscreen) << "a refused text changes nothing";
    EXPECT_EQ(read.scale, 7);
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, SettingsText, ::testing::ValuesIn(kSettingsTexts),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, EveryChoiceRoundTrips) {
  for (bool fullscreen : {false, true})
    for (int scale : {0, 1, 2, 4, 12}) {
      RememberedDisplay read;
      ASSERT_TRUE(readSettingsText(settingsText({fullscreen, scale}), read));
      EXPECT_EQ(read.fullscreen, fullscreen);
      EXPECT_EQ(read.scale, scale);
    }
}

// The game on a 1920 x 1080 desktop with its settings in `config`; what its
// window was once shown: the named window's width, 0 when in fullscreen.
struct Opened {
  GameRun run;
  bool fullscreen = false;
  int windowW = 0;
};

Opened openWith(const std::string& config, const std::vector<std::string>& args,
                const std::vector<std::string>& keys = {}) {
  PrivateDisplay display(1920, 1080);
  EXPECT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.args = args;
  launch.env = {{"XDG_CONFIG_HOME", config}};
  Opened opened;
  bool done = false;
  launch.drive = [&](pid_t) {
    const std::string window = findGameWindow(display.name());
    if (done || window.empty()) return;
    std::this_thread::sleep_for(std::chrono::seconds(2));
    done = true;
    for (const auto& key : keys) {
      runCommand("DISPLAY=" + display.name() + " xdotool key " + key);
      std::this_thread::sleep_for(std::chrono::seconds(2));
    }
    opened.fullscreen = !waitForShownGame(display.name(), true, 1920, 1080, 0.5).empty();
    opened.windowW = opened.fullscreen ? 0 : windowSize(display.name(), window).w;
    requestWindowClose(display.name(), window);
  };
  opened.run = runGame(launch);
  return opened;
}

TEST(Settings, AChoiceOnTheCommandLineIsKeptForTheNextRun) {
  const std::string config = makeTempDir() + "/config";
  const Opened first = openWith(config, {"--scale", "1"});
  EXPECT_EQ(first.windowW, kScreenW);
  EXPECT_EQ(readFile(config + "/herdtrek/settings"), "display = window\nscale = 1\n");
  const Opened second = openWith(config, {});
  EXPECT_EQ(second.windowW, kScreenW);
  const Opened winning = openWith(config, {"--fullscreen"});
  EXPECT_TRUE(winning.fullscreen);
  EXPECT_TRUE(openWith(config, {}).fullscreen);
}

TEST(Settings, ASwitchByF11IsKept) {
  const std::string config = makeTempDir() + "/config";
  const Opened switched = openWith(config, {}, {"F11"});
  EXPECT_TRUE(switched.fullscreen);
  EXPECT_EQ(readFile(config + "/herdtrek/settings"), "display = fullscreen\nscale = 0\n");
  EXPECT_TRUE(openWith(config, {}).fullscreen);
}

TEST(Settings, ADamagedFileMeansTheDefaults) {
  const std::string config = makeTempDir() + "/config";
  ASSERT_EQ(runCommand("mkdir -p '" + config + "/herdtrek'"), 0);
  std::ofstream(config + "/herdtrek/settings") << "display = fullscreen\nscale = lots\n";
  const Opened opened = openWith(config, {});
  EXPECT_EQ(opened.run.exitStatus, 0) << opened.run.err;
  EXPECT_FALSE(opened.fullscreen);
  EXPECT_EQ(opened.windowW, 2 * kScreenW);
}

TEST(Settings, AFolderThatCannotBeWrittenOnlyLosesTheChoice) {
  // A file where the folder should be: nothing can be made below it.
  const std::string config = makeTempDir() + "/not-a-folder";
  std::ofstream(config) << "x";
  const Opened opened = openWith(config, {"--scale", "1"});
  EXPECT_EQ(opened.run.exitStatus, 0);
  EXPECT_EQ(opened.windowW, kScreenW);
  EXPECT_NE(opened.run.err.find("cannot keep the display settings"), std::string::npos)
      << opened.run.err;
}

}  // namespace
