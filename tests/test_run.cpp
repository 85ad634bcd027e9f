// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The real program, started in a folder with its files: a whole run from the
// opening to the farewell, and every way start-up can fail.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "globals.h"
#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"

namespace {

// Finds the window first and types nothing when there is none. The run then has to end by itself
// or at its time limit, which the caller's checks on timedOut and exit status report.
void quitThroughEveryPhase(const std::string& display) {
  const std::string window = findGameWindow(display);
  if (!window.empty()) typeQuitKeys(display, window);
}

// The drive callback holds display by reference, so display has to outlive runGame; it does, as
// both are locals of this test.
TEST(Run, QuitFromTheTitleScreenEndsWithTheFarewell) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.drive = [&](pid_t) { quitThroughEveryPhase(display.name()); };
  const GameRun run = runGame(launch);
  ASSERT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 0) << run.out << run.err;
  // The farewell is the very last output, with no line end after it.
  ASSERT_GE(run.out.size(), std::string(kFarewell).size());
  // Compares only the tail of the output. The size assertion before it keeps the unsigned
  // subtraction from wrapping round, which would make substr throw.
  EXPECT_EQ(run.out.substr(run.out.size() - std::string(kFarewell).size()), kFarewell);
}

// The folder is filled as usual but launch.display is left unset, so the missing display is what
// start-up trips over.
TEST(Run, WithoutADisplayItSaysSoAndEnds) {
  GameLaunch launch;
  launch.folder = makeGameFolder();
  launch.timeoutSeconds = 20;
  const GameRun run = runGame(launch);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(lineCount(run.out), 1) << run.out;
  EXPECT_NE(run.out.find("game library"), std::string::npos) << run.out;
}

struct BrokenFile {
  const char* name;
  const char* file;                     // which file is spoiled
  void (*spoil)(const std::string& path);
  const char* expected;                 // the start of the line's reason
};

void removeFile(const std::string& path) { std::remove(path.c_str()); }

// The whole file is read before the stream opens, because trunc empties it at once. The size is
// halved rounding down: 1001 bytes become 500. The temporary stream closes at the end of the
// statement, so the bytes are written out before the game starts.
void truncateToHalf(const std::string& path) {
  const std::string bytes = readFile(path);
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size() / 2);
}

// Puts a loadable datafile under the wrong name, so the failure comes from an object's kind and
// the message names object 0. The path must contain a slash, as the folder is cut from it.
void replaceWithMusic(const std::string& path) {
  const std::string folder = path.substr(0, path.rfind('/'));
  runCommand("cp '" + folder + "/music.dat' '" + path + "'");
}

const BrokenFile kBrokenFiles[] = {
    {"MissingGameDat", "game.dat", removeFile, "game.dat"},
    {"TruncatedGameDat", "game.dat", truncateToHalf, "game.dat"},
    {"WrongKindInGameDat", "game.dat", replaceWithMusic, "game.dat: object 0"},
    {"MissingMusicDat", "music.dat", removeFile, "music.dat"},
    {"MissingSfxDat", "sfx.dat", removeFile, "sfx.dat"},
};

class StartupFailure : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(StartupFailure, GivesOneLineNamingTheFileAndStatusOne) {
  const BrokenFile& broken = GetParam();
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  launch.timeoutSeconds = 20;
  // Must come after launchOn, which sets the folder, and before runGame.
  broken.spoil(launch.folder + "/" + broken.file);
  const GameRun run = runGame(launch);
  ASSERT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, 0);
  EXPECT_EQ(run.exitStatus, 1);
  EXPECT_EQ(lineCount(run.out), 1) << run.out;
  EXPECT_NE(run.out.find(broken.expected), std::string::npos) << run.out;
  // On stderr the reason must directly follow the program's prefix, while on stdout it may stand
  // anywhere in the single line.
  EXPECT_NE(run.err.find(std::string("herdTrek: ") + broken.expected), std::string::npos) << run.err;
}

// The name becomes part of the test's name, so each entry needs a unique one made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Files, StartupFailure, ::testing::ValuesIn(kBrokenFiles),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
