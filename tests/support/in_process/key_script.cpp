// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/in_process/key_script.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "globals.h"
#include "platform/waits.h"
#include "support/in_process/harness.h"

namespace {

// Long enough for every sequence of the game; a title screen left running
// forever is a script that forgot its last key.
constexpr long kRunawayRetraces = 40000;

std::vector<ScriptedKey> script;
std::size_t next = 0;
long retracesSinceKey = 0;

void handOver() {
  const ScriptedKey& key = script[next++];
  retracesSinceKey = 0;
  if (key.look) key.look();
  const int ascii = key.ascii >= 0 ? key.ascii : scancode_to_ascii(key.scancode);
  simulate_keypress((key.scancode << 8) | ascii);
}

void onWait(WaitKind kind) {
  if (kind == WaitKind::Retrace) retracesSinceKey++;
  if (next == script.size()) {
    if (retracesSinceKey > kRunawayRetraces) {
      std::fprintf(stderr, "the game ran on for %ld retraces after the last key\n",
                   retracesSinceKey);
      std::abort();
    }
    return;
  }
  if (keypressed()) return;
  if (kind == WaitKind::Key || (script[next].afterRetraces > 0 &&
                                retracesSinceKey >= script[next].afterRetraces))
    handOver();
}

int scancodeOf(char c) {
  if (c >= 'a' && c <= 'z') return KEY_A + (c - 'a');
  if (c >= '1' && c <= '9') return KEY_1 + (c - '1');
  if (c == '0') return KEY_0;
  ADD_FAILURE() << "no key for '" << c << "'";
  return KEY_SPACE;
}

}  // namespace

void driveKeys(std::vector<ScriptedKey> keys) {
  script = std::move(keys);
  next = 0;
  retracesSinceKey = 0;
  useInstantWaits(onWait);
}

std::size_t keysLeft() { return script.size() - next; }

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void GameTest::SetUp() {
  loadGame();
  stop_midi();
}

void GameTest::play(Keys keys) {
  driveKeys(std::move(keys));
  game();
  EXPECT_EQ(keysLeft(), 0u) << "the game ended before the script did";
}

std::vector<ScriptedKey> typed(const std::string& text) {
  std::vector<ScriptedKey> keys;
  for (char c : text) keys.push_back({scancodeOf(c)});
  return keys;
}
