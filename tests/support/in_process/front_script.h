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

#include "support/in_process/screen_probe.h"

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

// An object of a fixture datafile: a palette, a bitmap, a short silent
// sample or a tune of one quiet note.
struct FixtureObject {
  enum Kind { Palette, Bitmap, Sample, Midi } kind;
  BITMAP* bitmap = nullptr;
};

// Writes a datafile of these objects, in this order, with the library's dat tool.
void writeDatafile(const std::string& path, const std::vector<FixtureObject>& objects);

// Runs `body` in a fresh copy of this test program (gtest's threadsafe death
// test) and expects that copy to end with `status` and to print exactly what
// `stdoutPattern` (an extended regular expression) matches.
void expectChildExit(int status, const std::string& stdoutPattern, std::function<int()> body);
