// SPDX-License-Identifier: GPL-3.0-or-later
// Driving the title screen and the play loop with keys: the library's
// keyboard, fed at chosen moments of the game's own time (its retraces), or
// whenever the game stops to wait for a key.
#pragma once

#include <allegro.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>


struct ScriptedKey {
  int scancode;
  // 0: handed over when the game next waits for a key. Otherwise pressed once
  // this many retraces have passed since the key before it was handed over
  // (a wait for a key takes it at once, whatever its count).
  int afterRetraces = 0;
  // Runs just before the key is pressed: the moment to look at the game.
  std::function<void()> look = {};
  // The character the key types; -1: the key's own unshifted character.
  int ascii = -1;
};

// Starts feeding the keys. A game that runs on for long after the last key,
// or waits for a key that the script does not have, fails the test program.
void driveKeys(std::vector<ScriptedKey> keys);
std::size_t keysLeft();

using Keys = std::vector<ScriptedKey>;
Keys operator+(Keys a, const Keys& b);

// The real game loaded and no tune playing; play() runs game() to its end
// with these keys, and expects every one of them to have been used.
class GameTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void play(Keys keys);
};

// Typing a text, one key per character (lower case, digits).
std::vector<ScriptedKey> typed(const std::string& text);
