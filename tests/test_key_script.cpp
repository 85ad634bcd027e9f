// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The key script that feeds the game in the tests' own process: every key
// comes at the moment its entry names, neither a retrace nor a play step
// early or late, so that tests timed by their keys time the game right.
#include <allegro.h>
#include <gtest/gtest.h>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/room_play.h"

namespace {

int takenScancode() { return readkey() >> 8; }

TEST(KeyScript, ARetraceKeyComesAtItsRetraceCountedFromTheKeyBefore) {
  constexpr int kFirst = 3, kSecond = 2;
  runKeyScript({{KEY_A, afterRetraces(kFirst)}, {KEY_B, afterRetraces(kSecond)}});
  for (const auto& [count, scancode] : {std::pair{kFirst, KEY_A}, std::pair{kSecond, KEY_B}}) {
    for (int retrace = 1; retrace < count; retrace++) {
      waitRetrace();
      EXPECT_FALSE(keypressed()) << "key " << scancode << " at retrace " << retrace;
    }
    waitRetrace();
    ASSERT_TRUE(keypressed()) << "key " << scancode << " at retrace " << count;
    EXPECT_EQ(takenScancode(), scancode);
  }
  EXPECT_EQ(keysLeft(), 0u);
}

TEST(KeyScript, AWaitForAKeyTakesTheNextKeyWhateverItsCount) {
  runKeyScript({{KEY_B, afterRetraces(1000)}});
  EXPECT_EQ(readKey() >> 8, KEY_B);
}

TEST(KeyScript, AKeyForAPlayStepIsNotTheAnswerToAWaitBeforeIt) {
  runKeyScript({{KEY_C, atPlayStep(2)}}, Unscripted::Space);
  EXPECT_EQ(readKey() >> 8, KEY_SPACE);
  EXPECT_EQ(keysLeft(), 1u);
}

// A replay's key is pressed just before the pass of the play loop it names,
// which takes it: not one pass before, and not left for the pass after.
TEST(KeyScript, AReplayKeyReachesThePlayLoopAtItsStep) {
  constexpr int kStep = 4;
  loadGame();
  room_play::startReplayIn(1);
  room_play::play({{kStep, KEY_RIGHT}}, kStep);
  EXPECT_EQ(keysLeft(), 1u) << "pressed before step " << kStep;
  EXPECT_FALSE(keypressed());

  room_play::startReplayIn(1);
  room_play::play({{kStep, KEY_RIGHT}}, kStep + 1);
  EXPECT_EQ(keysLeft(), 0u) << "not pressed by step " << kStep;
  EXPECT_FALSE(keypressed()) << "step " << kStep << " left its key waiting";
  EXPECT_EQ(dummyDir, 'r');
}

}  // namespace
