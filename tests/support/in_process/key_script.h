// SPDX-License-Identifier: GPL-3.0-or-later
// Copyright 2025-2026 The herdTrek developers
// The one way tests feed the game keys in the test's own process: a script of
// keys, each saying when it comes (at a wait for a key, after a number of
// retraces, at a step of the play loop), handed to the library's keyboard
// through the game's waits, which the script makes instant.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/waits.h"

// When a scripted key comes. Keys come in their order: a key's moment is
// looked for only once the key before it has been handed over.
struct When {
  enum Kind {
    KeyWait,   // the game's next wait for a key
    Retraces,  // `count` retraces after the key before it (or the start); a
               // wait for a key that comes first takes it at once
    PlayStep,  // just before pass `count` of a play loop run step by step
               // (whoever runs it says so: pressKeysDueAt)
  };
  Kind kind;
  long count;
};

constexpr When kAtKeyWait{When::KeyWait, 0};
constexpr When afterRetraces(long retraces) { return {When::Retraces, retraces}; }
constexpr When atPlayStep(long step) { return {When::PlayStep, step}; }

struct ScriptedKey {
  ScriptedKey(int scancode, When when = kAtKeyWait, std::function<void()> look = {}, int ascii = -1)
      : scancode(scancode), when(when), look(std::move(look)), ascii(ascii) {}
  int scancode;
  When when;
  // Runs just before the key is pressed: the moment to look at the game.
  std::function<void()> look;
  // The character the key types; -1: the key's own unshifted character.
  int ascii;
};

using Keys = std::vector<ScriptedKey>;
Keys operator+(Keys a, const Keys& b);

// Typing a text, one key per character (lower case, digits), at key waits.
Keys typed(const std::string& text);

// What a wait for a key gets when the script's next key is not for it (or
// the script is done).
enum class Unscripted {
  Unanswered,  // nothing: the wait gives up, as a wait no key will ever end
  Space,       // a space, which ends every message and prompt that waits
};

// From here on every wait is instant and feeds the game `keys`. `onWait` sees
// every wait first and may queue a key of its own, which goes before the
// script's. With `mostRetracesAfterLast`, a game that runs on for longer than
// that after the last key stops the test program (0: no bound).
void runKeyScript(Keys keys, Unscripted unscripted, std::function<void(WaitKind)> onWait = {},
                  long mostRetracesAfterLast = 0);
inline void runKeyScript(Keys keys, std::function<void(WaitKind)> onWait = {}) {
  runKeyScript(std::move(keys), Unscripted::Unanswered, std::move(onWait));
}

// The keys of the script not handed over yet.
std::size_t keysLeft();

// Presses every key of the script due at play step `step`, for a test that
// runs the play loop one step at a time.
void pressKeysDueAt(long step);

// The real game loaded and no tune playing; play() runs game() to its end
// with these keys, and expects every one of them to have been used.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void play(Keys keys);
};
