// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A whole session under valgrind's memcheck: the opening, a game through two
// rooms, a death of each kind, the quit sequence and the credits. No invalid
// access, nothing released twice, and nothing lost but what the game keeps on
// purpose until the process ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"

namespace {

constexpr const char* kInsideValgrind = "HERDTREK_MEMORY_SESSION";

// Every wait for a key is answered at once; Enter means nothing in play.
void answerEveryKeyWait() {
  useInstantWaits([](WaitKind kind) {
    if (kind == WaitKind::Key) pressKey(KEY_ENTER, '\r');
  });
}

// Puts one pixel of a hazard right under the standing cow and walks into it.
void walkOnto(int mapIndex) {
  const int floorRow = wormy + cow->h;
  rectfill(boundaries, wormx - 1, floorRow, wormx + cow->w, floorRow, mapIndex);
  dummyDir = 'r';
  wormSpeed = 1;
  moveWorm();
}

void playSession() {
  loadGame();
  answerEveryKeyWait();
  ASSERT_EQ(intro(), 0);
  clear_keybuf();
  set_pallete(gamePalette());
  setupWorm();
  loadlevel();                 // room 1, as a new game
  missioncomplete();           // on to room 2
  missioncomplete();           // and room 3
  ASSERT_EQ(level, 3);
  for (int hazard : {kMapWater, kMapMine, kMapLava, kMapIce}) {
    walkOnto(hazard);
    ASSERT_EQ(level, 3) << "the room restarts after each death";
  }
  quitgame();
  ASSERT_EQ(credits(), 0);
}

TEST(MemorySession, UnderValgrindNothingIsMisusedOrLost) {
  if (std::getenv(kInsideValgrind)) {
    playSession();
    return;
  }
  if (runCommand("command -v valgrind >/dev/null") != 0) GTEST_SKIP() << "valgrind is missing";
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers watch this build; valgrind cannot run beside them";
#endif
  const std::string log = makeTempDir() + "/memcheck.txt";
  const std::string command = std::string(kInsideValgrind) +
                              "=1 valgrind --tool=memcheck --leak-check=full "
                              "--suppressions=" HERDTREK_SOURCE_DIR "/tests/support/in_process/valgrind.supp "
                              "--errors-for-leak-kinds=definite --error-exitcode=3 "
                              "--log-file=" + log + " /proc/" + std::to_string(getpid()) +
                              "/exe --gtest_filter=MemorySession.* 2>&1";
  std::string output;
  const int status = runCommand(command, &output);
  std::string report;
  runCommand("cat " + log, &report);
  EXPECT_EQ(status, 0) << output << report;
  EXPECT_NE(report.find("ERROR SUMMARY: 0 errors"), std::string::npos) << report;
  EXPECT_EQ(report.find("Invalid read"), std::string::npos) << report;
  EXPECT_EQ(report.find("Invalid write"), std::string::npos) << report;
  EXPECT_EQ(report.find("Invalid free"), std::string::npos) << report;
  EXPECT_TRUE(report.find("definitely lost: 0 bytes") != std::string::npos ||
              report.find("no leaks are possible") != std::string::npos)
      << report;
  // The summary, for the record.
  const std::size_t summary = report.find("LEAK SUMMARY:");
  if (summary != std::string::npos) std::printf("%s\n", report.substr(summary, 400).c_str());
}

}  // namespace
