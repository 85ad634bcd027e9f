// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Every room can be won by a person, not only by a replay: each key of its
// solution, pressed alone a few steps earlier or later than written, still
// wins the room. The window of steps that still wins is printed for each key,
// and each room asks a smallest window of every key. A key pressed a little
// off may lose the room, but it never leaves the cow standing on air.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/room_play.h"

namespace {

using room_play::keyNameOf;
using room_play::Press;

// How far each way a key is moved. A key that still wins a second away either
// side is untimed: its press falls in a long walk, and its window is reported
// as at least this wide.
constexpr int kSearch = 60;

// The smallest window, in steps of the play loop, that every key of a room
// must have. A walking step is one retrace, 1/60 s. A person times a press by
// watching the cow near an edge, so it is aim, not reaction, that counts; aim
// scatters by a few steps, and a window narrower than about 8 steps (130 ms)
// is missed more often than hit. Room 1 teaches the keys and forgives a press
// an eighth of a second early or late; it cannot ask much more, as a jump in
// rooms 1 and 2 is only 20 steps in the air, so even over the lowest bale the
// window is 20 steps less the bale's height. Each room after it asks a little
// more, down to 8 steps in the psycho cow's lair, where a few tries are
// expected.
constexpr int kLeastWindow[kRooms] = {16, 14, 13, 12, 10, 8};

struct Window {
  int earliest = 0;  // the most steps earlier that still wins (as a negative offset)
  int latest = 0;    // the most steps later that still wins
  int width() const { return latest - earliest + 1; }
};

std::vector<Press> shifted(std::vector<Press> presses, size_t key, int offset) {
  presses[key].step += offset;
  std::stable_sort(presses.begin(), presses.end(),
                   [](const Press& a, const Press& b) { return a.step < b.step; });
  return presses;
}

std::string describe(const std::vector<Press>& presses) {
  std::string keys;
  for (const Press& p : presses)
    keys += " " + std::string(keyNameOf(p.scancode)) + "@" + std::to_string(p.step);
  return keys;
}

// Plays the room from its start with `presses`; true when it is won without a
// death. The state a win leaves behind (the next room, or the ending) is put
// back by entering the room again. A cow left standing on air fails the test.
bool wins(int room, const std::vector<Press>& presses) {
  gamecomplete = 0;
  dummyOld = 0;
  clear_keybuf();
  room_play::startReplayIn(room);
  const room_play::Outcome outcome = room_play::play(presses, room_play::kSolutionMostSteps, 1);
  if (outcome.onAirStep >= 0)
    ADD_FAILURE() << "room " << room << ", keys" << describe(presses) << ": "
                  << room_play::onAirReport(outcome);
  return outcome.completed && outcome.deaths == 0;
}

// The offsets next to 0 that still win, each way up to kSearch. A key cannot
// be pressed before the room's first step, so its window stops there.
Window windowOf(int room, const std::vector<Press>& presses, size_t key) {
  Window w;
  while (w.latest < kSearch && wins(room, shifted(presses, key, w.latest + 1))) w.latest++;
  while (-w.earliest < kSearch && presses[key].step + w.earliest - 1 >= 0 &&
         wins(room, shifted(presses, key, w.earliest - 1)))
    w.earliest--;
  return w;
}

class Fairness : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { loadGame(); }
};

TEST_P(Fairness, EveryKeyOfTheSolutionHasARoomyWindow) {
  const int room = GetParam();
  std::string error;
  const auto presses = room_play::readSolution(room, error);
  ASSERT_TRUE(error.empty()) << error;
  ASSERT_TRUE(wins(room, presses)) << "the solution as written does not win room " << room;

  const int least = kLeastWindow[room - 1];
  for (size_t key = 0; key < presses.size(); key++) {
    const Window w = windowOf(room, presses, key);
    const bool untimed = w.latest == kSearch && -w.earliest == kSearch;
    std::printf("room %d key %zu (%s at step %d): window %+d..%+d, %s%d steps\n", room, key + 1,
                keyNameOf(presses[key].scancode), presses[key].step, w.earliest, w.latest,
                untimed ? "at least " : "", w.width());
    EXPECT_GE(w.width(), least) << "room " << room << ": the " << keyNameOf(presses[key].scancode)
                                << " key at step " << presses[key].step << " wins only from "
                                << w.earliest << " to " << w.latest << " steps off";
  }
}

INSTANTIATE_TEST_SUITE_P(AllRooms, Fairness, ::testing::Range(1, kRooms + 1),
                         [](const auto& info) { return "room" + std::to_string(info.param); });

}  // namespace
