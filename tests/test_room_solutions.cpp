// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Every room can be won: its solution from assets/solutions/, played through
// the real play loop from the room's start, reaches the goal without a death
// and without ever leaving the cow standing on air, and the next room comes
// into play (after room 6, the ending).
#include <gtest/gtest.h>

#include <string>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_play.h"

namespace {

class Solution : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { loadGame(); }
};

TEST_P(Solution, WinsTheRoomWithoutADeath) {
  const int room = GetParam();
  std::string error;
  const auto presses = room_play::readSolution(room, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_FALSE(presses.empty());

  room_play::startReplayIn(room);
  const room_play::Outcome outcome = room_play::play(presses, room_play::kSolutionMostSteps, 1);
  EXPECT_EQ(outcome.deaths, 0) << "the cow died at step " << outcome.firstDeathStep;
  EXPECT_EQ(outcome.onAirStep, -1) << room_play::onAirReport(outcome);
  ASSERT_TRUE(outcome.completed) << "the goal was not reached in " << outcome.steps << " steps";
  if (room < kRooms) {
    EXPECT_EQ(level, room + 1);
  } else {
    EXPECT_EQ(gamecomplete, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(AllRooms, Solution, ::testing::Range(1, kRooms + 1),
                         [](const auto& info) { return "room" + std::to_string(info.param); });

}  // namespace
