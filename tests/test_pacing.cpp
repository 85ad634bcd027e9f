// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// How long the game waits, wait by wait: the lengths its pacing rests on, as
// the instant waits report them, and one run against the real clock.
#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <vector>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"
#include "support/in_process/key_script.h"
#include "support/fixtures/physics_fixture.h"

namespace {

// Equal delays in a row: the shape of a sequence's pacing.
struct DelayRun {
  int ms;
  int times;
  bool operator==(const DelayRun& o) const { return ms == o.ms && times == o.times; }
};

std::ostream& operator<<(std::ostream& out, const DelayRun& r) {
  return out << r.times << " x " << r.ms << " ms";
}

using Runs = std::vector<DelayRun>;

std::vector<int> delaysSeen;

Runs delayRuns() {
  Runs runs;
  for (int ms : delaysSeen) {
    if (!runs.empty() && runs.back().ms == ms) {
      runs.back().times++;
    } else {
      runs.push_back({ms, 1});
    }
  }
  return runs;
}

void recordDelay(WaitKind kind) {
  if (kind == WaitKind::Delay) delaysSeen.push_back(lastWaitMs());
}

// The real game's files, every delay recorded, key waits answered from `keys`.
void loadGameRecording(Keys keys) {
  loadGame();
  delaysSeen.clear();
  runKeyScript(std::move(keys), recordDelay);
}

Keys spaces(int count) { return Keys(count, KEY_SPACE); }

TEST(Pacing, EachFlipBookPictureStandsSeventyFiveMilliseconds) {
  struct PacedBook {
    const char* name;
    void (*sequence)();
    int pictures;
  };
  makeTestWorld();
  // A floor under room 1's start, for the restart that follows each book.
  rectfill(testRoomMap(1), 0, 40, kRoomW - 1, 42, kMapSolid);
  for (const PacedBook& book : {PacedBook{"lava", cow_lava, 5}, PacedBook{"ice", cow_ice, 8}}) {
    level = 1;
    delaysSeen.clear();
    runKeyScript({}, Unscripted::Space, recordDelay);
    book.sequence();
    EXPECT_EQ(delayRuns(), (Runs{{75, book.pictures}})) << book.name;
  }
}

TEST(Pacing, ZoomFramesStandTenMillisecondsEach) {
  loadGameRecording({});
  zoomout();
  zoomin();
  EXPECT_EQ(delayRuns(), (Runs{{10, 100}}));
}

TEST(Pacing, PasswordVerdictStandsOneSecond) {
  for (const char* entry : {"barnyard", "wrongpwd"}) {
    Keys keys;
    for (const char* c = entry; *c; c++) keys.push_back(c[0] >= 'a' ? KEY_A + (c[0] - 'a') : KEY_0);
    keys.push_back(KEY_ENTER);
    loadGameRecording(keys);
    password();
    EXPECT_EQ(delayRuns(), (Runs{{1000, 1}})) << entry;
  }
}

// A mission's end: the goal's sound, then the zooms to the next room; the last
// room's victory stands a while, then the ending shrinks the room, scrolls its
// closing words and pauses before them.
TEST(Pacing, MissionCompletePausesBeforeTheNextRoom) {
  loadGameRecording(spaces(2));
  level = 1;
  missioncomplete();
  EXPECT_EQ(delayRuns(), (Runs{{900, 1}, {10, 100}}));
}

TEST(Pacing, VictoryStandsThenTheEndingScrolls) {
  loadGameRecording(spaces(2));
  level = kRooms;
  missioncomplete();
  const int scrollFrames = theendscroll->h + 210;
  EXPECT_EQ(delayRuns(), (Runs{{900, 1}, {1500, 1}, {10, 50}, {50, scrollFrames}, {300, 1}}));
}

TEST(Pacing, OpeningZoomsTheTitleThenHoldsIt) {
  loadGameRecording({});
  ASSERT_EQ(intro(), 0);
  EXPECT_EQ(delayRuns(), (Runs{{10, 99}, {3250, 1}}));
}

TEST(Pacing, SkippedOpeningHoldsTheStandingTitle) {
  loadGameRecording({});
  useInstantWaits([](WaitKind kind) {
    recordDelay(kind);
    if (kind == WaitKind::Retrace && !keypressed()) pressKey(KEY_SPACE, ' ');
  });
  ASSERT_EQ(intro(), 0);
  EXPECT_EQ(delayRuns(), (Runs{{3250, 1}}));
}

TEST(Pacing, CreditsFadeTheMusicOutInFiftyMillisecondSteps) {
  loadGameRecording(spaces(1));
  ASSERT_EQ(credits(), 0);
  EXPECT_EQ(delayRuns(), (Runs{{50, 21}}));
}

TEST(Pacing, RetraceIsReportedAsASixtiethOfASecond) {
  int reported = -1;
  useInstantWaits([&](WaitKind kind) {
    if (kind == WaitKind::Retrace) reported = lastWaitMs();
  });
  waitRetrace();
  EXPECT_EQ(reported, 1000 / 60);
}

// The one test on the real clock: a run of retraces keeps sixty a second.
TEST(RealClock, RetracesKeepSixtyASecond) {
  constexpr int kRetraces = 120;
  constexpr double kSeconds = kRetraces / 60.0;
  useRealWaits();
  waitRetrace();  // the clock starts afresh from here
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kRetraces; i++) waitRetrace();
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  EXPECT_NEAR(took.count(), kSeconds, kSeconds * 0.04);
}

}  // namespace
