// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The game's standard streams through the real binary: started with one of
// them closed, or writing into a pipe whose reader has gone, it plays as
// always and ends by its own status, never hanging or killed by the pipe.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "support/real_run/game_process.h"
#include "support/in_process/harness.h"

namespace {

// How the wrapper sets up the game's streams before it becomes the game, in
// Perl (always on a Debian system). The wrapper puts the pipe signal back to
// the default first: a test program that ignored it would hand that down and
// hide a game that does not ignore it itself.
struct StreamCase {
  const char* name;
  const char* setup;
  int status;  // the game's exit status after a close request
};

const StreamCase kStreamCases[] = {
    {"StderrClosed", "close STDERR;", 0},
    {"StdoutClosed", "close STDOUT;", 0},
    {"StdinClosed", "close STDIN;", 0},
    {"AllThreeClosed", "close STDIN; close STDOUT; close STDERR;", 0},
    // The farewell cannot be written: a failed write, as on a full disc.
    {"StdoutReaderGone", "pipe(my $r, my $w) or die; close $r; open(STDOUT, '>&', $w) or die;", 1},
    {"StderrReaderGone", "pipe(my $r, my $w) or die; close $r; open(STDERR, '>&', $w) or die;", 0},
};

void PrintTo(const StreamCase& c, std::ostream* os) { *os << c.name; }

// The game folder's program becomes a wrapper that sets up the streams and
// then runs the game in its own place (same pid, same folder).
void wrapTheGame(const std::string& folder, const std::string& setup) {
  ASSERT_EQ(std::rename((folder + "/herdtrek").c_str(), (folder + "/herdtrek.game").c_str()), 0);
  const std::string wrapper = folder + "/herdtrek";
  std::ofstream(wrapper) << "#!/usr/bin/perl\n"
                         << "$SIG{PIPE} = 'DEFAULT';\n"
                         << setup << "\n"
                         << "exec { './herdtrek.game' } './herdtrek', @ARGV or exit 127;\n";
  ASSERT_EQ(chmod(wrapper.c_str(), 0755), 0);
}

class Streams : public ::testing::TestWithParam<StreamCase> {};

TEST_P(Streams, TheGameReachesTheTitleAndAnswersTheCloseButton) {
  const StreamCase& c = GetParam();
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  wrapTheGame(launch.folder, c.setup);
  launch.timeoutSeconds = 30;
  bool shown = false;
  launch.drive = [&](pid_t pid) {
    const std::string window = findGameWindowOf(display.name(), pid, true);
    if (window.empty()) return;
    shown = true;
    requestWindowClose(display.name(), window);
  };
  const GameRun run = runGame(launch);
  EXPECT_TRUE(shown) << "no window: " << run.err;
  EXPECT_FALSE(run.timedOut) << run.err;
  EXPECT_EQ(run.signal, 0) << "ended by signal " << run.signal;
  EXPECT_EQ(run.exitStatus, c.status) << run.err;
}

INSTANTIATE_TEST_SUITE_P(StartedWith, Streams, ::testing::ValuesIn(kStreamCases),
                         [](const auto& info) { return std::string(info.param.name); });

// With its error output closed, the game's lines must not land in whatever
// the descriptor was given to next (the X connection): a stop signal still
// ends it, by that signal.
TEST(Streams, WithStderrClosedAStopSignalStillEndsIt) {
  PrivateDisplay display;
  ASSERT_TRUE(display.ok());
  GameLaunch launch = launchOn(display);
  wrapTheGame(launch.folder, "close STDERR;");
  launch.timeoutSeconds = 30;
  bool sent = false;
  launch.drive = [&](pid_t pid) {
    if (sent || findGameWindowOf(display.name(), pid, true).empty()) return;
    sent = true;
    kill(pid, SIGTERM);
  };
  const GameRun run = runGame(launch);
  EXPECT_TRUE(sent);
  EXPECT_FALSE(run.timedOut);
  EXPECT_EQ(run.signal, SIGTERM);
}

}  // namespace
