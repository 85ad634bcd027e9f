// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// Reaching a room's goal: the sound under lowered music, the message, and
// then either the next room with its mission or, after the final room, the
// ending.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "globals.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/in_process/levels_probe.h"
#include "support/in_process/screen_probe.h"

namespace {

constexpr Volumes kPlay = {gamevols, gamevolm};
constexpr Volumes kUnderTheGoalSound = {255, 200};

struct Finished {
  int room;
  const char* message;
  const char* nextMission;
};

std::ostream& operator<<(std::ostream& out, const Finished& f) { return out << "room " << f.room; }

constexpr Finished kMissions[] = {
    {1, "mission1 complete!!!", "mission2 (silo7272) - board the raft"},
    {2, "mission2 complete!!!", "mission3 (haybales) - get to the tower"},
    {3, "mission3 complete!!!", "mission4 (buzzbuzz) - enter the portal of the hellcow"},
    {4, "mission4 complete!!!", "mission5 (glimpses) - board the rocketship"},
    {5, "mission5 complete!!!", "(revealed) defeat that evil silly psycho cow!"},
};

// What the player sees and hears at each wait, in order.
struct Moment {
  WaitKind kind;
  Volumes volumes;
  bool messageShown;
  bool nextMissionShown;
};

// Completes the mission of `room`, entered silently first, and records the
// key waits and millisecond waits on the way.
std::vector<Moment> completeRoom(int room, const char* message, const char* nextMission,
                                 Keys keys) {
  loadGame();
  enterRoom(room);
  set_volume(gamevols, gamevolm);
  std::vector<Moment> moments;
  runKeyScript(std::move(keys),
      [&](WaitKind kind) {
        if (kind == WaitKind::Retrace) return;
        moments.push_back({kind, currentVolumes(), barShows(message), barShows(nextMission)});
      });
  missioncomplete();
  return moments;
}

// The sound's 900 ms come first: music lowered, no message yet.
void expectGoalSoundFirst(const std::vector<Moment>& moments) {
  ASSERT_FALSE(moments.empty());
  EXPECT_EQ(moments[0].kind, WaitKind::Delay);
  EXPECT_EQ(moments[0].volumes, kUnderTheGoalSound);
  EXPECT_FALSE(moments[0].messageShown);
}

// Then the message, at the play volumes, during a wait of the given kind.
void expectMessageDuring(const Moment& m, WaitKind kind) {
  EXPECT_EQ(m.kind, kind);
  EXPECT_TRUE(m.messageShown);
  EXPECT_EQ(m.volumes, kPlay);
}

class MissionComplete : public ::testing::TestWithParam<Finished> {};

TEST_P(MissionComplete, SoundThenMessageThenTheNextRoomAndItsMission) {
  const Finished& f = GetParam();
  const auto moments = completeRoom(f.room, f.message, f.nextMission, {KEY_SPACE, KEY_SPACE});

  ASSERT_GE(moments.size(), 3u);
  expectGoalSoundFirst(moments);
  expectMessageDuring(moments[1], WaitKind::Key);
  // Then the zooms, and the next room's mission waits for a key.
  int zoomFrames = 0;
  for (std::size_t i = 2; i + 1 < moments.size(); i++)
    if (moments[i].kind == WaitKind::Delay) zoomFrames++;
  EXPECT_EQ(zoomFrames, 100);
  EXPECT_EQ(moments.back().kind, WaitKind::Key);
  EXPECT_TRUE(moments.back().nextMissionShown);

  EXPECT_EQ(level, f.room + 1);
  EXPECT_EQ(zoomcheck, 0);
  EXPECT_EQ(gamecomplete, 0);
  EXPECT_EQ(keysLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(RoomsOneToFive, MissionComplete, ::testing::ValuesIn(kMissions),
                         [](const auto& info) { return "Room" + std::to_string(info.param.room); });

TEST(FinalRoomComplete, VictoryStandsWithoutAKeyThenTheEndingEndsTheGame) {
  const auto moments = completeRoom(6, "victory!", "", {KEY_SPACE});

  ASSERT_GE(moments.size(), 2u);
  expectGoalSoundFirst(moments);
  // "victory!" stands through a plain wait: no key is asked for.
  expectMessageDuring(moments[1], WaitKind::Delay);

  int keyWaits = 0;
  for (const Moment& m : moments) keyWaits += m.kind == WaitKind::Key;
  EXPECT_EQ(keyWaits, 1) << "only the ending's last word waits for a key";
  EXPECT_TRUE(moments.back().messageShown);
  EXPECT_EQ(gamecomplete, 1);
  EXPECT_EQ(level, 6);
  EXPECT_TRUE(samePixels(roomlayout, theendbg)) << "the ending leaves its background in play";
}

}  // namespace
