// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// A seeded storm of keys drives the real title loop and play loop through
// every room (reached by password) for a long run: after every step the
// game's state must still make sense, and nothing may crash or hang.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <thread>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"

namespace {

constexpr long kDefaultSteps = 100000;
constexpr int kStallSeconds = 60;

// Every key of the game's key table, and keys it has no use for.
constexpr int kStormKeys[] = {
    KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_ESC, KEY_PAUSE, KEY_C,  KEY_F1,
    KEY_F2,   KEY_F3,    KEY_F4, KEY_Y,    KEY_N,   KEY_ENTER, KEY_A,  KEY_Z,
    KEY_SPACE, KEY_BACKSPACE, KEY_TAB, KEY_F5, KEY_F12, KEY_0, KEY_9, KEY_LSHIFT,
};

constexpr const char* kPasswords[] = {"barnyard", "silo7272", "haybales",
                                      "buzzbuzz", "glimpses", "revealed"};

struct Storm {
  std::mt19937 random{20261218};
  long steps = 0;
  long limit = kDefaultSteps;
  std::set<int> rooms;
  int deaths = 0;
  int games = 0;
  int lastLevel = 0;
  bool deathCounted = false;
  std::atomic<long> progress{0};
  std::string broken;  // the first invariant that failed

  bool chance(double p) { return std::uniform_real_distribution<>(0, 1)(random) < p; }
  int anyKey() { return kStormKeys[random() % std::size(kStormKeys)]; }

  void press(int scancode) { pressKey(scancode, scancode_to_ascii(scancode)); }

  std::string typing;  // a password on its way, one character per key wait

  // F4 now; the entry empties the key buffer, so the letters follow one by
  // one as it waits for them.
  void startPassword() {
    press(KEY_F4);
    typing = std::string(kPasswords[random() % std::size(kPasswords)]) + "\r";
  }

  void typeNext() {
    const char c = typing.front();
    typing.erase(0, 1);
    if (c == '\r') press(KEY_ENTER);
    else pressKey(c >= 'a' ? KEY_A + (c - 'a') : KEY_0 + (c - '0'), c);
  }

  void check() {
    auto fail = [&](const std::string& what) {
      if (broken.empty()) broken = what + " at step " + std::to_string(steps);
    };
    if (dummyOld != 0 && dummyOld != 'l' && dummyOld != 'r' && dummyOld != 'u' && dummyOld != 'd')
      fail("dummyOld holds " + std::to_string(int(dummyOld)));
    if (wormHeadingold != 0 && wormHeadingold != 1) fail("wormHeadingold out of range");
    if (wormSpeed < 0 || wormSpeed > 2) fail("wormSpeed out of range");
    if (level == 0) {
      if (startinglevel != 0) fail("title screen with startinglevel " + std::to_string(startinglevel));
    } else {
      if (level < 1 || level > kRooms) fail("level " + std::to_string(level));
      if (level < startinglevel + 1) fail("level below its starting level");
      if (wormx < -kRoomW || wormx > 2 * kRoomW || wormy < -kRoomH || wormy > 2 * kRoomH)
        fail("the cow has left the room");
    }
  }

  // Called at every wait of the game: the storm's clock.
  void onWait(WaitKind kind) {
    if (kind == WaitKind::Key) {
      // A dead cow's room waits for a key with level lowered by one.
      if (!deathCounted && lastLevel >= 1 && level == lastLevel - 1) {
        deaths++;
        deathCounted = true;
      }
      if (!typing.empty()) typeNext();
      else press(anyKey());
      return;
    }
    if (kind != WaitKind::Retrace) return;
    steps++;
    progress = steps;
    check();
    if (level >= 1) rooms.insert(level);
    lastLevel = level;
    deathCounted = false;
    if (steps >= limit) {
      // Leave: quit whatever runs, as often as it takes.
      press(KEY_ESC);
      press(KEY_Y);
      return;
    }
    if (level == 0 && typing.empty() && chance(0.01)) {
      startPassword();
    } else if (chance(0.02)) {
      press(anyKey());
    } else if (chance(0.002)) {
      for (int i = 0, n = 3 + random() % 8; i < n; i++) press(anyKey());  // a burst
    } else if (chance(0.001)) {
      for (int i = 0, k = anyKey(); i < 30; i++) press(k);  // a key held down
    }
  }
};

TEST(KeyStorm, TitleAndPlayLoopsSurviveAnyKeys) {
  loadGame();
  Storm storm;
  if (const char* steps = std::getenv("HERDTREK_STORM_STEPS")) storm.limit = std::atol(steps);
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    long seen = -1;
    auto since = std::chrono::steady_clock::now();
    while (!done) {
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      if (storm.progress != seen) {
        seen = storm.progress;
        since = std::chrono::steady_clock::now();
      } else if (std::chrono::steady_clock::now() - since > std::chrono::seconds(kStallSeconds)) {
        std::fprintf(stderr, "key storm: no progress since step %ld (level %d, letter %d)\n", seen,
                     level, dummyDir);
        std::_Exit(1);
      }
    }
  });

  useInstantWaits([&](WaitKind kind) { storm.onWait(kind); });
  set_volume(startvols, startvolm);
  // Each pass is one showing of the title screen; a quit or a finished game
  // releases game.dat, so the files are loaded afresh for the next one.
  while (storm.steps < storm.limit && storm.broken.empty()) {
    clear_keybuf();
    clear(screen);
    game();
    storm.games++;
    if (storm.steps >= storm.limit) break;
    releaseGameResources();
    if (loadGameResources() != nullptr) {
      storm.broken = "the resource files did not load again";
    }
  }
  done = true;
  watchdog.join();

  std::printf("key storm: %ld steps, %d title screens, rooms seen:", storm.steps, storm.games);
  for (int r : storm.rooms) std::printf(" %d", r);
  std::printf(", deaths %d\n", storm.deaths);
  EXPECT_EQ(storm.broken, "");
  EXPECT_EQ(storm.rooms.size(), std::size_t(kRooms));
}

}  // namespace
