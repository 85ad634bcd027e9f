// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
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

// Holds the running key script and feeds it to the game. runKeyScript replaces the whole state and
// installs onWait, which hands over at most one scripted key per wait; keys tied to a play step go
// in through pressKeysDueAt instead. Both ways share one position, so a key that is not due holds
// back those behind it.
struct Script {
  Keys keys;
  std::function<void(WaitKind)> onWait;
  Unscripted unscripted = Unscripted::Unanswered;
  long mostRetracesAfterLast = 0;
  std::size_t next = 0;
  long retracesSinceKey = 0;
};

Script script;

void handOver() {
  // This refers into the running script, so `look` must not start a new one.
  const ScriptedKey& key = script.keys[script.next++];
  script.retracesSinceKey = 0;
  if (key.look) key.look();
  const int ascii = key.ascii >= 0 ? key.ascii : scancode_to_ascii(key.scancode);
  simulate_keypress((key.scancode << 8) | ascii);
}

bool dueAt(const When& when, WaitKind kind) {
  switch (when.kind) {
    case When::KeyWait: return kind == WaitKind::Key;
    case When::Retraces: return kind == WaitKind::Key || script.retracesSinceKey >= when.count;
    // No wait brings these keys, not even a wait for a key; they stay until their step is
    // announced.
    case When::PlayStep: return false;
  }
  return false;
}

void stopARunaway() {
  if (script.mostRetracesAfterLast <= 0 || script.retracesSinceKey <= script.mostRetracesAfterLast)
    return;
  std::fprintf(stderr, "the game ran on for %ld retraces after the last key\n",
               script.retracesSinceKey);
  std::abort();
}

void onWait(WaitKind kind) {
  if (kind == WaitKind::Retrace) script.retracesSinceKey++;
  // Runs before the keyboard is checked, so a key queued here makes the scripted one wait its
  // turn.
  if (script.onWait) script.onWait(kind);
  if (script.next == script.keys.size()) {
    stopARunaway();
  } else if (!keypressed() && dueAt(script.keys[script.next].when, kind)) {
    handOver();
    return;
  }
  // Reached also while scripted keys remain but the next is not due, such as one meant for a play
  // step.
  if (kind == WaitKind::Key && script.unscripted == Unscripted::Space && !keypressed())
    simulate_keypress((KEY_SPACE << 8) | ' ');
}

int scancodeOf(char c) {
  if (c >= 'a' && c <= 'z') return KEY_A + (c - 'a');
  if (c >= '1' && c <= '9') return KEY_1 + (c - '1');
  if (c == '0') return KEY_0;
  ADD_FAILURE() << "no key for '" << c << "'";
  return KEY_SPACE;
}

}  // namespace

void runKeyScript(Keys keys, Unscripted unscripted, std::function<void(WaitKind)> onWait,
                  long mostRetracesAfterLast) {
  script = Script{std::move(keys), std::move(onWait), unscripted, mostRetracesAfterLast};
  // The colons pick the hook of this file; the plain name is the caller's function, already moved
  // from.
  useInstantWaits(::onWait);
}

std::size_t keysLeft() { return script.keys.size() - script.next; }

void pressKeysDueAt(long step) {
  while (script.next < script.keys.size()) {
    const When& when = script.keys[script.next].when;
    // Steps must match exactly: a key for step 5 stays in place, and blocks the rest, if step 5 is
    // never announced. Several keys for one step are all pressed, in order.
    if (when.kind != When::PlayStep || when.count != step) return;
    handOver();
  }
}

Keys operator+(Keys a, const Keys& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

void GameTest::SetUp() {
  loadGame();
  stop_midi();
}

void GameTest::play(Keys keys) {
  runKeyScript(std::move(keys), Unscripted::Unanswered, {}, kRunawayRetraces);
  game();
  EXPECT_EQ(keysLeft(), 0u) << "the game ended before the script did";
}

Keys typed(const std::string& text) {
  Keys keys;
  for (char c : text) keys.push_back({scancodeOf(c)});
  return keys;
}
