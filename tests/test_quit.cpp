// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The end of the game phase: quitgame's fade, what it releases and what it
// keeps, checked in the game and under a leak checker.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/key_script.h"
#include "support/in_process/harness.h"

namespace {

constexpr int kTitlePasses = 3;

using QuitGame = GameTest;

TEST_F(QuitGame, ReleasesTheGamesResourcesAndKeepsTheSoundFiles) {
  PALETTE gamePalette;
  for (int i = 0; i < PAL_SIZE; i++) gamePalette[i] = ::gamePalette()[i];
  DATAFILE* music = game_musicdat;
  DATAFILE* sfx = game_sfxdat;
  BITMAP* keptHelp = rbuffer;
  BITMAP* keptZoom = roombuffer;
  play(Keys{{KEY_ESC, afterRetraces(kTitlePasses)}, {KEY_Y}});

  for (BITMAP* gone : {gameroom, boundaries, roomlayout, cow, intro01, intro06})
    EXPECT_EQ(gone, nullptr) << "a released bitmap is not left to be drawn with";
  EXPECT_EQ(game_imgdat, nullptr);
  EXPECT_EQ(game_theme, nullptr);
  EXPECT_EQ(muu, nullptr);
  EXPECT_EQ(game_musicdat, music);
  EXPECT_EQ(game_sfxdat, sfx);
  EXPECT_EQ(rbuffer, keptHelp);
  EXPECT_EQ(roombuffer, keptZoom);
  EXPECT_NE(attract_theme, nullptr) << "the title tune may play on into the credits";

  for (int y = 0; y < kScreenH; y += 7)
    for (int x = 0; x < kScreenW; x += 7) ASSERT_EQ(getpixel(screen, x, y), 0) << x << ", " << y;
  PALETTE now;
  get_palette(now);
  for (int i = 0; i < PAL_SIZE; i++) {
    EXPECT_EQ(now[i].r, gamePalette[i].r) << "after the fade the game palette is set again";
    EXPECT_EQ(now[i].g, gamePalette[i].g);
    EXPECT_EQ(now[i].b, gamePalette[i].b);
  }
}

// Run under valgrind by the test below: a game played, quit, and the phase
// closed; then the program ends with what the game keeps to the end.
using QuitChild = QuitGame;
TEST_F(QuitChild, DISABLED_AGamePlayedAndTheTitleScreenQuit) {
  play(Keys{{KEY_F2, afterRetraces(kTitlePasses)}, {KEY_ENTER}, {KEY_ESC, afterRetraces(5)}, {KEY_Y}, {KEY_ESC, afterRetraces(kTitlePasses)},
            {KEY_Y}});
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitizer = true;
#else
constexpr bool kAddressSanitizer = false;
#endif

// This test program again, running only the game above.
std::string childCommand() {
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "false";
  return "'" + std::string(self, n) +
         "' --gtest_also_run_disabled_tests "
         "--gtest_filter=QuitChild.DISABLED_AGamePlayedAndTheTitleScreenQuit";
}

long bytesAfter(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return -1;
  std::string digits;
  for (std::size_t i = at + label.size(); i < text.size() && text[i] != ' '; i++)
    if (text[i] != ',') digits += text[i];
  return std::stol(digits);
}

// Everything game.dat holds in its bitmaps: what must be gone at the end.
long gameDatBitmapBytes() {
  long bytes = 0;
  for (int i = 0; game_imgdat[i].type != DAT_END; i++)
    if (game_imgdat[i].type == DAT_BITMAP) {
      const BITMAP* b = gameBitmap(i);
      bytes += static_cast<long>(b->w) * b->h;
    }
  return bytes;
}

TEST_F(QuitGame, UnderALeakCheckerNothingIsFreedTwiceUsedAfterOrLost) {
  std::string out;
  if (kAddressSanitizer) {
    // This build checks every access itself and reports leaks at exit.
    EXPECT_EQ(runCommand("ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=" HERDTREK_SOURCE_DIR
                         "/tests/support/in_process/lsan.supp " + childCommand(), &out), 0) << out;
    return;
  }
  if (runCommand("valgrind --version") != 0) GTEST_SKIP() << "valgrind is not installed";
  const int status = runCommand(
      "valgrind --leak-check=full --show-leak-kinds=definite,indirect "
      "--suppressions=" HERDTREK_SOURCE_DIR "/tests/support/in_process/valgrind.supp "
      "--errors-for-leak-kinds=definite,indirect --error-exitcode=99 " + childCommand(), &out);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("[  PASSED  ] 1 test."), std::string::npos) << out;
  EXPECT_NE(out.find("ERROR SUMMARY: 0 errors"), std::string::npos)
      << "an invalid read, write or free" << out;
  EXPECT_EQ(bytesAfter(out, "definitely lost: "), 0) << out;
  EXPECT_EQ(bytesAfter(out, "indirectly lost: "), 0) << out;
  // What stays is music.dat, sfx.dat, two work bitmaps and the library's
  // own: far less than game.dat, which must be gone.
  const long held = bytesAfter(out, "still reachable: ");
  ASSERT_GE(held, 0) << out;
  EXPECT_LT(held, gameDatBitmapBytes()) << out;
}

}  // namespace
